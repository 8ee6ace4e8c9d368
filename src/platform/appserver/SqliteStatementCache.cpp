#include "platform/appserver/SqliteStatementCache.h"

#include <sqlite3.h>

namespace {

constexpr qsizetype kMostKept = 64;

} // namespace

SqliteStatementCache::~SqliteStatementCache() {
    clear();
}

int SqliteStatementCache::schemaVersion(sqlite3* db) {
    if (!m_schemaVersion &&
        sqlite3_prepare_v2(db, "PRAGMA schema_version", -1, &m_schemaVersion, nullptr) != SQLITE_OK)
        return -1;
    const int version =
        sqlite3_step(m_schemaVersion) == SQLITE_ROW ? sqlite3_column_int(m_schemaVersion, 0) : -1;
    sqlite3_reset(m_schemaVersion);
    return version;
}

sqlite3_stmt* SqliteStatementCache::take(sqlite3* db, const QByteArray& sql) {
    const int version = schemaVersion(db);
    if (version < 0 || version != m_keptForVersion) {
        forgetKept();
        m_keptForVersion = version;
    }
    return m_kept.take(sql);
}

void SqliteStatementCache::give(const QByteArray& sql, sqlite3_stmt* statement) {
    // A statement is finalized instead of kept if it writes, if its text is already kept, or if it
    // comes back while the version is unknown.
    if (!sqlite3_stmt_readonly(statement) || m_kept.contains(sql) || m_keptForVersion < 0) {
        sqlite3_finalize(statement);
        return;
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    // Texts that never come again would otherwise hold the place of those that do.
    if (m_kept.size() >= kMostKept)
        forgetKept();
    m_kept.insert(sql, statement);
}

void SqliteStatementCache::forgetKept() {
    for (sqlite3_stmt* statement : std::as_const(m_kept))
        sqlite3_finalize(statement);
    m_kept.clear();
}

void SqliteStatementCache::clear() {
    forgetKept();
    sqlite3_finalize(m_schemaVersion);
    m_schemaVersion = nullptr;
    m_keptForVersion = -1;
}
