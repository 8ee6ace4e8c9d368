#pragma once

#include "TempFolder.h"
#include "platform/appserver/DatabaseLocation.h"
#include "platform/appserver/DbConnection.h"

#include <QVariant>
#include <memory>

// A fresh database built from db/schema.sql, seed.sql and demo.sql (or an empty one) for one test:
// an SQLite file in a temporary folder, or a schema of its own in the PostgreSQL database that
// JOV_TEST_PG names
// ("host=127.0.0.1 port=5433 user=jov dbname=jov"), dropped at the end. A connection of its own
// arranges and checks rows behind the server's back.
class ServerTestDatabase {
public:
    enum class Engine { SQLite, PostgreSQL };
    // Empty: no tables, for tests of loading the scripts themselves.
    enum class Contents { Empty, SchemaSeedAndDemo };

    // Empty when the engine can be used, else the reason to skip.
    static QString unavailableReason(Engine engine);

    explicit ServerTestDatabase(Engine engine, Contents contents = Contents::SchemaSeedAndDemo);
    ~ServerTestDatabase();

    const DatabaseLocation& location() const { return m_location; }
    // The location with a login for client statements, made when it names none.
    static DatabaseLocation withClientLogin(const DatabaseLocation& database);
    Engine engine() const { return m_engine; }

    qint64 exec(const QString& sql, const QVariantList& values = {}) const;
    QVariant value(const QString& sql, const QVariantList& values = {}) const;

private:
    Engine m_engine;
    TempFolder m_folder;
    DatabaseLocation m_location;
    QString m_schema;
    std::unique_ptr<DbConnection> m_db;
};

inline const char* engineName(ServerTestDatabase::Engine engine) {
    return engine == ServerTestDatabase::Engine::SQLite ? "SQLite" : "PostgreSQL";
}
