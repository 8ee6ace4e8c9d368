#include "platform/appserver/SecurityTables.h"

#include <QStringList>

namespace {

// Besides the security store: what the server runs (stored relations) or shows (their fields, the
// nodes and the parameter catalogue) for every user, and the settings every program reads at its
// start or runs as SQL (the framework's version and log-on switches, the scheduler's stored
// import query).
const QStringList kSharedDefinitions = {
    QStringLiteral("SysApplication"),    QStringLiteral("SysRelations"),
    QStringLiteral("sysrelationfields"), QStringLiteral("SysNodeList"),
    QStringLiteral("SysParameters"),     QStringLiteral("SysParametersDtl"),
    QStringLiteral("SysSystemSettings"), QStringLiteral("SystemSettings")};

} // namespace

bool SecurityTables::isAdministratorsTable(const QString& table) {
    return table.startsWith(QLatin1String("SysSec"), Qt::CaseInsensitive) ||
           kSharedDefinitions.contains(table, Qt::CaseInsensitive);
}

bool SecurityTables::isServerTable(const QString& table) {
    return table.compare(QLatin1String("SysSessions"), Qt::CaseInsensitive) == 0;
}

bool SecurityTables::isServerColumn(const QString& table, const QString& column) {
    return isServerTable(table) &&
           column.compare(QLatin1String("TokenHash"), Qt::CaseInsensitive) == 0;
}
