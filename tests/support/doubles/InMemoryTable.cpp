/*
 * Stores a named table's field definitions and its rows of variants, turning field names into
 * column indexes and throwing on unknown names. Each appended row is padded or cut to the field
 * count, and unassigned values become null.
 */
#include "InMemoryTable.h"

#include "platform/data/Exception.h"

InMemoryTable::InMemoryTable(const QString& name, const TFieldDefs& fieldDefs)
    : m_name(name), m_fieldDefs(fieldDefs) {}

int InMemoryTable::fieldIndex(const QString& fieldName) const {
    const int i = indexOfFieldDef(m_fieldDefs, fieldName);
    if (i < 0)
        throw Exception(QStringLiteral("Table %1 has no field %2").arg(m_name, fieldName));
    return i;
}

int InMemoryTable::appendRow(const VariantList& values) {
    VariantList row = values;
    // For example, two values appended to a three-field table get a null third value, and a fourth
    // value would be dropped.
    row.resize(m_fieldDefs.size());
    for (Variant& v : row)
        if (v.isUnassigned())
            v = Variant::null();
    m_rows.push_back(std::move(row));
    return rowCount() - 1;
}

Variant InMemoryTable::value(int row, const QString& fieldName) const {
    return m_rows[size_t(row)][fieldIndex(fieldName)];
}

void InMemoryTable::setValue(int row, const QString& fieldName, const Variant& value) {
    m_rows[size_t(row)][fieldIndex(fieldName)] = value;
}
