#pragma once

#include "TempFolder.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// A fresh, empty database for one test: an SQLite file in a temporary folder (foreign keys
// enforced, as the server opens it), or a schema of its own in the PostgreSQL database that the
// environment variable JOV_TEST_PG names, as "host=127.0.0.1 port=5433 user=jov dbname=jov"
// (password=... optional). The PostgreSQL schema is dropped again at the end.
class TestDatabase {
public:
    enum class Engine { SQLite, PostgreSQL };

    // Empty when the engine can be used, else the reason to skip.
    static QString unavailableReason(Engine engine);

    explicit TestDatabase(Engine engine);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    QSqlDatabase db() const { return QSqlDatabase::database(m_connection); }
    Engine engine() const { return m_engine; }

    // Loads schema.sql, seed.sql and demo.sql from the db folder; throws Exception on failure.
    void loadAll() const;

    bool exec(const QString& sql, const QVariantList& values = {}) const;
    QVariant value(const QString& sql, const QVariantList& values = {}) const;
    QString lastError() const { return m_lastError; }

private:
    Engine m_engine;
    TempFolder m_folder;
    QString m_connection;
    QString m_schema;
    mutable QString m_lastError;
};
