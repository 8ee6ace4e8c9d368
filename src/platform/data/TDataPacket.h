#pragma once

#include "platform/data/DataSetTypes.h"
#include "platform/data/TFieldDef.h"
#include "platform/data/TRecordStore.h"

// Field definitions and rows as a provider sends them or a dataset hands them over: a result, a
// delta (each row with its update status and the id of the client row it came from) or a copy of
// a dataset's data.
class TDataPacket {
public:
    TDataPacket() = default;
    explicit TDataPacket(TFieldDefs fieldDefs);

    const TFieldDefs& fieldDefs() const { return m_fieldDefs; }
    int fieldCount() const { return int(m_fieldDefs.size()); }
    int fieldIndex(const QString& name) const { return indexOfFieldDef(m_fieldDefs, name); }

    int rowCount() const { return m_records.recordCount(); }
    // A new row with every cell null.
    int appendRow(TUpdateStatus status = usUnmodified, qint32 rowId = -1);
    int appendRow(const VariantList& values, TUpdateStatus status = usUnmodified,
                  qint32 rowId = -1);
    Variant value(int row, int field) const { return m_records.value(row, field); }
    void setValue(int row, int field, const Variant& value) {
        m_records.setValue(row, field, value);
    }
    VariantList row(int row) const;
    TUpdateStatus status(int row) const { return TUpdateStatus(m_statuses[size_t(row)]); }
    qint32 rowId(int row) const { return m_rowIds[size_t(row)]; }
    // Sets a row's update status and the id of its client row.
    void setRowInfo(int row, TUpdateStatus status, qint32 rowId);

    const TRecordStore& records() const { return m_records; }
    TRecordStore& records() { return m_records; }
    const std::vector<quint8>& statuses() const { return m_statuses; }
    const std::vector<qint32>& rowIds() const { return m_rowIds; }
    // Rows added straight to records() get their status and id here.
    void syncRowInfo();

    friend bool operator==(const TDataPacket& a, const TDataPacket& b);

private:
    TFieldDefs m_fieldDefs;
    TRecordStore m_records;
    std::vector<quint8> m_statuses;
    std::vector<qint32> m_rowIds;
};
