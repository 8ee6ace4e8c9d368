#pragma once

#include <QSqlDatabase>
#include <QString>

// Applies SQL scripts (the schema, seed and demo files under db/) to an open database, one
// statement at a time. Each script runs in one transaction, so a failing script leaves nothing
// behind; the failure raises Exception naming the script, the statement and the driver's text.
// Connection settings such as SQLite's foreign_keys pragma are the caller's.
class SchemaLoader {
public:
    explicit SchemaLoader(QSqlDatabase database);

    // Returns the number of statements run.
    int applyFile(const QString& path) const;
    int applyScript(const QString& script, const QString& sourceName) const;

private:
    QSqlDatabase m_database;
};
