/*
 * Keeps the per-record meta vectors in step with the record store and moves records in and out of
 * the change log. Each vector is indexed by record number, so syncMeta must follow any growth of
 * the store before the other methods touch the new records.
 */
#include "platform/data/TRecordSet.h"

#include <algorithm>

void TRecordSet::syncMeta() {
    const size_t n = size_t(store.recordCount());
    // New records start unmodified, with no before-image, unlogged and not the user's.
    status.resize(n, usUnmodified);
    origin.resize(n, -1);
    logged.resize(n, 0);
    byUser.resize(n, 0);
}

int TRecordSet::newRecord() {
    const int r = store.appendRecord();
    syncMeta();
    return r;
}

void TRecordSet::removeFromOrder(int record) {
    const auto it = std::find(order.begin(), order.end(), record);
    if (it != order.end())
        order.erase(it);
}

void TRecordSet::logChange(int record, TUpdateStatus newStatus) {
    status[size_t(record)] = newStatus;
    if (!isLogged(record)) {
        logged[size_t(record)] = 1;
        changeLog.push_back(record);
    }
}

void TRecordSet::removeFromLog(int record) {
    const auto it = std::find(changeLog.begin(), changeLog.end(), record);
    if (it != changeLog.end())
        changeLog.erase(it);
    logged[size_t(record)] = 0;
    byUser[size_t(record)] = 0;
}

bool TRecordSet::holdsUserChanges() const {
    return std::any_of(changeLog.begin(), changeLog.end(),
                       [this](qint32 record) { return byUser[size_t(record)] != 0; });
}

void TRecordSet::revert(int record) {
    if (!isLogged(record))
        return;
    const size_t r = size_t(record);
    // A reverted insert only leaves the natural order; the record itself stays in the store.
    if (status[r] == usInserted)
        removeFromOrder(record);
    else if (origin[r] >= 0)
        store.copyRecord(origin[r], record);
    status[r] = usUnmodified;
    origin[r] = -1;
    removeFromLog(record);
}

void TRecordSet::accept(int record) {
    if (!isLogged(record))
        return;
    const size_t r = size_t(record);
    // order keeps deleted rows until the delete is accepted.
    if (status[r] == usDeleted)
        removeFromOrder(record);
    status[r] = usUnmodified;
    origin[r] = -1;
    removeFromLog(record);
}
