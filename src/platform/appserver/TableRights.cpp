/*
 * Keeps table/code pairs in the order they were required; permissionFor returns the code of the
 * first case-insensitive name match, or an empty string.
 */
#include "TableRights.h"

void TableRights::require(const QString& table, const QString& permissionCode) {
    m_tables.append({table, permissionCode});
}

QString TableRights::permissionFor(const QString& table) const {
    for (const auto& [name, code] : m_tables)
        if (name.compare(table, Qt::CaseInsensitive) == 0)
            return code;
    return {};
}
