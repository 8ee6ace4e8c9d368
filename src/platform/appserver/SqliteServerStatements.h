#pragma once

#include <QHash>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// The server's own statements on an SQLite connection, each text prepared once and kept: an
// apply runs the same few texts for every row, and preparing costs more than running them.
// SQLite prepares a kept statement again by itself after the schema or the authorizer changed.
// Client statements are never kept here.
class SqliteServerStatements {
public:
    SqliteServerStatements() = default;
    ~SqliteServerStatements();
    SqliteServerStatements(const SqliteServerStatements&) = delete;
    SqliteServerStatements& operator=(const SqliteServerStatements&) = delete;

    enum class Outcome { Prepared, Failed, Empty, Several };
    // The kept statement for the text, prepared now when none is kept; null unless Prepared
    // (Failed: the connection's error tells why).
    sqlite3_stmt* statement(sqlite3* db, const QString& sql, Outcome& outcome);
    // Finalizes every statement, before the connection closes.
    void clear();

private:
    QHash<QString, sqlite3_stmt*> m_kept;
};
