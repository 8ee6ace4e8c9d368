#include "SecurityTables.h"

bool SecurityTables::isSecurityTable(const QString& table) {
    return table.startsWith(QLatin1String("SysSec"), Qt::CaseInsensitive) ||
           table.compare(QLatin1String("SysApplication"), Qt::CaseInsensitive) == 0;
}

bool SecurityTables::isServerTable(const QString& table) {
    return table.compare(QLatin1String("SysSessions"), Qt::CaseInsensitive) == 0;
}

bool SecurityTables::isServerColumn(const QString& table, const QString& column) {
    return isServerTable(table) &&
           column.compare(QLatin1String("TokenHash"), Qt::CaseInsensitive) == 0;
}
