/*
 * Holds one row's values from the start of an edit or insert until it is posted, then writes them
 * into a record set and keeps its change log. An inserted row becomes a new record, logged as
 * inserted and placed in natural order. A record's first change saves its before-image in origin.
 * Deleting a record inserted here drops it from the order and the log; any other record is logged
 * as deleted. Storing clears the buffer.
 */
#include "platform/data/TEditBuffer.h"

#include "platform/data/TRecordSet.h"

#include <algorithm>

void TEditBuffer::edit(const TRecordStore& store, int record) {
    m_values.clear();
    for (int c = 0; c < store.columnCount(); ++c)
        m_values << store.value(record, c);
}

void TEditBuffer::insert(int columns, int position, int beforeRecord) {
    m_insertPos = position;
    m_insertBefore = beforeRecord;
    m_values = VariantList(columns, Variant::null());
}

int TEditBuffer::postInsert(TRecordSet& data) {
    const int r = data.newRecord();
    data.logChange(r, usInserted);
    // An appended row is looked for nowhere: appending many rows stays linear.
    const auto at = m_insertBefore >= 0
                        ? std::find(data.order.begin(), data.order.end(), m_insertBefore)
                        : data.order.end();
    // If beforeRecord is not in the order, find returns end and the row is appended.
    data.order.insert(at, r);
    store(data, r);
    return r;
}

int TEditBuffer::postEdit(TRecordSet& data, int record) {
    // Only a record not yet logged saves a before-image; later edits, and edits of inserted
    // records, overwrite the store only.
    if (!data.isLogged(record)) {
        if (holdsValuesOf(data.store, record)) {
            // Values set to what they were change nothing, so they leave nothing to apply.
            m_values.clear();
            return record;
        }
        data.origin[size_t(record)] = data.store.duplicateRecord(record);
        data.syncMeta();
        data.logChange(record, usModified);
    }
    store(data, record);
    return record;
}

bool TEditBuffer::holdsValuesOf(const TRecordStore& store, int record) const {
    // The buffer must hold one value per column, as edit() fills it.
    for (int c = 0; c < store.columnCount(); ++c)
        if (!(m_values[c] == store.value(record, c)))
            return false;
    return true;
}

void TEditBuffer::store(TRecordSet& data, int record) {
    for (int c = 0; c < data.store.columnCount(); ++c)
        data.store.setValue(record, c, m_values[c]);
    m_values.clear();
}

void TEditBuffer::remove(TRecordSet& data, int record) const {
    // Only an insert still in the log is taken out entirely; a record logged as modified is marked
    // deleted instead.
    if (data.isLogged(record) && data.statusOf(record) == usInserted) {
        data.removeFromOrder(record);
        data.removeFromLog(record);
    } else {
        data.logChange(record, usDeleted);
    }
}
