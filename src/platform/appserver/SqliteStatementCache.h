#pragma once

#include <QByteArray>
#include <QHash>

struct sqlite3;
struct sqlite3_stmt;

// Read-only statements a connection's cursors prepared, kept for the next cursor with the same
// text: preparing (parsing, resolving, the seal's checks) costs more than most small reads.
// A statement is lent to one cursor at a time. Writes are never kept, so what the seal decided
// for them at preparation, which can depend on the session, is always decided anew; and none is
// lent out after the schema changed, as its columns may have changed with it.
class SqliteStatementCache {
public:
    SqliteStatementCache() = default;
    ~SqliteStatementCache();
    SqliteStatementCache(const SqliteStatementCache&) = delete;
    SqliteStatementCache& operator=(const SqliteStatementCache&) = delete;

    // The kept statement for this text, now the caller's; null when none is kept.
    sqlite3_stmt* take(sqlite3* db, const QByteArray& sql);
    // The caller is done with the statement: kept reset for the next, or finalized.
    void give(const QByteArray& sql, sqlite3_stmt* statement);
    // Finalizes every statement, before the connection closes.
    void clear();

private:
    int schemaVersion(sqlite3* db);
    void forgetKept();

    QHash<QByteArray, sqlite3_stmt*> m_kept;
    sqlite3_stmt* m_schemaVersion = nullptr;
    int m_keptForVersion = -1;
};
