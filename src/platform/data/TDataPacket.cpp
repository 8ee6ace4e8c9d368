/*
 * Keeps a packet's cells in a record store typed per field, with two vectors beside it for each
 * row's update status and client row id. appendRow grows all three together, so an index into one
 * is good for the others. Rows added straight to the store get their status and id through
 * syncRowInfo.
 */
#include "platform/data/TDataPacket.h"

namespace {
// One storage kind per field definition, in order, so column i of the store holds field i.
std::vector<TStorageKind> storageOf(const TFieldDefs& defs) {
    std::vector<TStorageKind> kinds;
    kinds.reserve(size_t(defs.size()));
    for (const TFieldDef& d : defs)
        kinds.push_back(storageKindOf(d.DataType));
    return kinds;
}
} // namespace

TDataPacket::TDataPacket(TFieldDefs fieldDefs)
    : m_fieldDefs(std::move(fieldDefs)), m_records(storageOf(m_fieldDefs)) {}

int TDataPacket::appendRow(TUpdateStatus status, qint32 rowId) {
    const int row = m_records.appendRecord();
    m_statuses.push_back(status);
    m_rowIds.push_back(rowId);
    return row;
}

int TDataPacket::appendRow(const VariantList& values, TUpdateStatus status, qint32 rowId) {
    const int row = appendRow(status, rowId);
    // Values past the field count are ignored; fields without a value stay null.
    for (int i = 0; i < std::min(int(values.size()), fieldCount()); ++i)
        m_records.setValue(row, i, values[i]);
    return row;
}

VariantList TDataPacket::row(int row) const {
    VariantList values;
    values.reserve(fieldCount());
    for (int i = 0; i < fieldCount(); ++i)
        values.append(m_records.value(row, i));
    return values;
}

void TDataPacket::setRowInfo(int row, TUpdateStatus status, qint32 rowId) {
    m_statuses[size_t(row)] = status;
    m_rowIds[size_t(row)] = rowId;
}

void TDataPacket::syncRowInfo() {
    // Pads new rows with usUnmodified and id -1, and trims the vectors if the store holds fewer
    // rows.
    m_statuses.resize(size_t(m_records.recordCount()), usUnmodified);
    m_rowIds.resize(size_t(m_records.recordCount()), -1);
}

bool operator==(const TDataPacket& a, const TDataPacket& b) {
    if (a.m_fieldDefs != b.m_fieldDefs || a.rowCount() != b.rowCount() ||
        a.m_statuses != b.m_statuses || a.m_rowIds != b.m_rowIds)
        return false;
    // Cells are compared only after the cheaper checks agree; equal definitions mean equal field
    // counts.
    for (int r = 0; r < a.rowCount(); ++r)
        for (int f = 0; f < a.fieldCount(); ++f)
            if (!(a.value(r, f) == b.value(r, f)))
                return false;
    return true;
}
