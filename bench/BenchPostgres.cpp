/*
 * Creates a throwaway PostgreSQL schema for a benchmark from the libpq settings in JOV_TEST_PG,
 * and drops it afterwards. The constructor uses an admin connection to create the schema and a
 * client login role. It then builds a location that names both and fills it with rows. The
 * destructor drops the sealed schema, the schema and the role, and ignores any Exception.
 */
#include "BenchPostgres.h"

#include "BenchRows.h"
#include "platform/appserver/DbConnection.h"
#include "platform/data/Exception.h"

#include <QSqlDatabase>
#include <QUuid>

QString BenchPostgres::settings() {
    return qEnvironmentVariable("JOV_TEST_PG").trimmed();
}

QString BenchPostgres::unavailableReason() {
    // The checks run in order: the driver first, then a dbname in the settings. An empty result
    // means the database can be used.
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
        // zrmbsrv runs the clients' statements as a login of their own.
        admin.execute(QStringLiteral("CREATE ROLE ") + clientLogin() + QStringLiteral(" LOGIN"));
    }
    m_location = DatabaseLocation::parse(settings() + QStringLiteral(" schema=") + m_schema +
                                         QStringLiteral(" clientuser=") + clientLogin());
    BenchRows::fillPostgres(m_location, rows);
}

QString BenchPostgres::clientLogin() const {
    return m_schema + QStringLiteral("_client");
}

BenchPostgres::~BenchPostgres() {
    try {
        DbConnection admin(DatabaseLocation::parse(settings()));
        admin.execute(QStringLiteral("SET client_min_messages TO warning"));
        // The sealed schema is dropped before the schema itself, and CASCADE takes their tables
        // with them.
        for (const QString& schema : {DatabaseLocation::sealedSchema(m_schema), m_schema})
            admin.execute(QStringLiteral("DROP SCHEMA IF EXISTS ") + schema +
                          QStringLiteral(" CASCADE"));
        admin.execute(QStringLiteral("DROP ROLE IF EXISTS ") + clientLogin());
    } catch (const Exception&) {
        // A schema left behind costs nothing but space.
    }
}
