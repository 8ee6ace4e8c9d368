/*
 * Reads and edits the change state kept in a shared TRecordSet: its changeLog of changed records,
 * each record's status, and `origin`, which gives the record holding a row's values as fetched
 * (negative when there is none). delta() turns the log into a packet. revert, merge and
 * acceptAllBut hand single records to the record set. resolve carries out one reconcile action on
 * a row the provider refused.
 */
#include "platform/data/TChangeLog.h"

#include "platform/data/FieldText.h"
#include "platform/data/TRecordSet.h"

#include <QSet>

int TChangeLog::count() const {
    return int(m_data.changeLog.size());
}

bool TChangeLog::holds(int record) const {
    return record >= 0 && record < m_data.store.recordCount() && m_data.isLogged(record);
}

TDataPacket TChangeLog::delta() const {
    const TRecordSet& data = m_data;
    TDataPacket delta(data.fieldDefs);
    const int columns = data.dataColumnCount();
    // Rows come in log order. A logged row whose status is usUnmodified adds nothing to the delta.
    for (qint32 r : data.changeLog) {
        const qint32 o = data.origin[size_t(r)];
        switch (data.statusOf(r)) {
        case usModified: {
            const int before = delta.appendRow(usUnmodified, r);
            const int after = delta.appendRow(usModified, r);
            for (int c = 0; c < columns; ++c) {
                const Variant old = data.store.value(o, c);
                const Variant now = data.store.value(r, c);
                delta.setValue(before, c, old);
                // For example, an old value of 5 that is still 5 goes out unassigned, while a new
                // value of 7 goes out as 7.
                delta.setValue(after, c, now == old ? Variant() : now);
            }
            break;
        }
        case usInserted: {
            const int row = delta.appendRow(usInserted, r);
            for (int c = 0; c < columns; ++c)
                delta.setValue(row, c, data.store.value(r, c));
            break;
        }
        case usDeleted: {
            const int row = delta.appendRow(usDeleted, r);
            for (int c = 0; c < columns; ++c)
                delta.setValue(row, c, data.store.value(o >= 0 ? o : r, c));
            break;
        }
        case usUnmodified:
            break;
        }
    }
    return delta;
}

std::vector<qint32> TChangeLog::records() const {
    return m_data.changeLog;
}

bool TChangeLog::revert(int record) {
    if (record < 0 || !m_data.isLogged(record))
        return false;
    m_data.revert(record);
    return true;
}

void TChangeLog::merge() {
    // The loop walks a copy of the log, so that accepting a row can change the log without
    // upsetting the loop.
    const std::vector<qint32> log = m_data.changeLog;
    for (qint32 r : log)
        m_data.accept(r);
}

void TChangeLog::acceptAllBut(const QList<TReconcileError>& refused) {
    QSet<qint32> refusedRows;
    for (const TReconcileError& e : refused)
        refusedRows.insert(e.RowId);
    const std::vector<qint32> log = m_data.changeLog;
    for (qint32 r : log)
        if (!refusedRows.contains(r))
            m_data.accept(r);
}

void TChangeLog::resolve(int record, const TReconcileError& e, TReconcileAction action) {
    TRecordSet& data = m_data;
    const qint32 r = record;
    const qint32 o = data.origin[size_t(r)];
    // Each field of the error holding the given value, typed as the dataset's column.
    const auto eachValue = [&](Variant TReconcileError::FieldValues::*which, auto act) {
        for (const auto& fv : e.Fields) {
            const Variant& value = fv.*which;
            if (!value.isAssigned())
                continue;
            const int col = indexOfFieldDef(data.fieldDefs, fv.FieldName);
            if (col >= 0)
                act(col, FieldText::coerce(value, data.fieldDefs[col].DataType));
        }
    };
    const auto store = [&](int col, const Variant& value) { data.store.setValue(r, col, value); };
    switch (action) {
    case raSkip:
    case raAbort:
        break;
    case raCancel:
        data.revert(r);
        break;
    case raRefresh: {
        // The status is read before revert, which can change it.
        const bool wasInsert = data.statusOf(r) == usInserted;
        data.revert(r);
        if (!wasInsert)
            eachValue(&TReconcileError::FieldValues::CurValue, store);
        break;
    }
    case raMerge:
        eachValue(&TReconcileError::FieldValues::CurValue, [&](int col, const Variant& current) {
            const Variant mine = data.store.value(r, col);
            // An inserted row counts as changed wherever it holds a value. Any other row counts as
            // changed only where it differs from its origin.
            const bool changedHere = data.statusOf(r) == usInserted
                                         ? mine.hasValue()
                                         : (o >= 0 && !(data.store.value(o, col) == mine));
            // The origin takes the server's value, so the next before-image matches the server.
            // The row keeps its own value where it was changed here.
            if (o >= 0)
                data.store.setValue(o, col, current);
            if (!changedHere)
                store(col, current);
        });
        break;
    case raCorrect:
        if (data.statusOf(r) != usDeleted)
            eachValue(&TReconcileError::FieldValues::NewValue, store);
        break;
    }
}
