#pragma once

#include "ServerTestDatabase.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// A fresh, empty database for one test, with a Qt SQL connection of its own opened as the server
// opens it (foreign keys enforced on SQLite; on PostgreSQL a schema of its own in the database
// that JOV_TEST_PG names, dropped again at the end).
class TestDatabase {
public:
    using Engine = ServerTestDatabase::Engine;

    // Empty when the engine can be used, else the reason to skip.
    static QString unavailableReason(Engine engine) {
        return ServerTestDatabase::unavailableReason(engine);
    }

    explicit TestDatabase(Engine engine);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    QSqlDatabase db() const { return QSqlDatabase::database(m_connection); }

    // Loads schema.sql, seed.sql and demo.sql from the db folder; throws Exception on failure.
    void loadAll() const;

    bool exec(const QString& sql, const QVariantList& values = {}) const;
    QVariant value(const QString& sql, const QVariantList& values = {}) const;
    QString lastError() const { return m_lastError; }

private:
    ServerTestDatabase m_database;
    QString m_connection;
    mutable QString m_lastError;
};
