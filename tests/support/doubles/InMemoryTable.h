#pragma once

#include "platform/data/TFieldDef.h"
#include "platform/data/Variant.h"

#include <vector>

// A table of the in-memory server: field definitions and rows of values.
class InMemoryTable {
public:
    InMemoryTable() = default;
    InMemoryTable(const QString& name, const TFieldDefs& fieldDefs);

    const QString& name() const { return m_name; }
    const TFieldDefs& fieldDefs() const { return m_fieldDefs; }
    // Throws Exception when the table has no such field.
    int fieldIndex(const QString& fieldName) const;

    int rowCount() const { return int(m_rows.size()); }
    const VariantList& row(int row) const { return m_rows[size_t(row)]; }
    // Missing values are null.
    int appendRow(const VariantList& values);
    void removeRow(int row) { m_rows.erase(m_rows.begin() + row); }
    Variant value(int row, const QString& fieldName) const;
    void setValue(int row, const QString& fieldName, const Variant& value);
    void setValue(int row, int field, const Variant& value) { m_rows[size_t(row)][field] = value; }

    std::vector<VariantList>& rows() { return m_rows; }

private:
    QString m_name;
    TFieldDefs m_fieldDefs;
    std::vector<VariantList> m_rows;
};
