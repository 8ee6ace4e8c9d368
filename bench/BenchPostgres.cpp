#include "BenchPostgres.h"

#include "BenchRows.h"
#include "DbConnection.h"
#include "Exception.h"

#include <QSqlDatabase>
#include <QUuid>

QString BenchPostgres::settings() {
    return qEnvironmentVariable("JOV_TEST_PG").trimmed();
}

QString BenchPostgres::unavailableReason() {
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        return QStringLiteral("the Qt SQL driver QPSQL is not installed");
    if (!settings().contains(QStringLiteral("dbname=")))
        return QStringLiteral("JOV_TEST_PG names no PostgreSQL database");
    return {};
}

BenchPostgres::BenchPostgres(int rows)
    : m_schema(QStringLiteral("jovbench_") + QUuid::createUuid().toString(QUuid::Id128).left(16)) {
    {
        DbConnection admin(DatabaseLocation::parse(settings()));
        admin.execute(QStringLiteral("SET client_min_messages TO warning"));
        admin.execute(QStringLiteral("CREATE SCHEMA ") + m_schema);
    }
    m_location = DatabaseLocation::parse(settings() + QStringLiteral(" schema=") + m_schema);
    BenchRows::fillPostgres(m_location, rows);
}

BenchPostgres::~BenchPostgres() {
    try {
        DbConnection admin(DatabaseLocation::parse(settings()));
        admin.execute(QStringLiteral("SET client_min_messages TO warning"));
        admin.execute(QStringLiteral("DROP SCHEMA ") + m_schema + QStringLiteral(" CASCADE"));
    } catch (const Exception&) {
        // A schema left behind costs nothing but space.
    }
}
