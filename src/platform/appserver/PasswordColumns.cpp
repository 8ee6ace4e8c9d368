/*
 * Keeps table and column pairs in lower case, and add skips a pair that is already listed. Every
 * lookup lowers its arguments and then compares exactly, so "Users"/"Hash" and "users"/"HASH"
 * count as one entry.
 */
#include "platform/appserver/PasswordColumns.h"

void PasswordColumns::add(const QString& table, const QString& column) {
    if (!contains(table, column))
        m_columns.append({table.toLower(), column.toLower()});
}

bool PasswordColumns::contains(const QString& table, const QString& column) const {
    return m_columns.contains(QPair<QString, QString>(table.toLower(), column.toLower()));
}

// True when at least one listed column belongs to the table.
bool PasswordColumns::hasTable(const QString& table) const {
    const QString name = table.toLower();
    for (const auto& c : m_columns)
        if (c.first == name)
            return true;
    return false;
}
