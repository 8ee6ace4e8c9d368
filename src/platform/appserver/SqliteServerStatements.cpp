/*
 * Keeps one prepared statement per SQL text for the server's own use and returns that same
 * statement on later calls. statement() reports through `outcome`: a failed prepare, a text with
 * no statement and a text with several are never kept. Statements live until clear, which the
 * destructor also calls.
 */
#include "platform/appserver/SqliteServerStatements.h"

#include <sqlite3.h>

namespace {

constexpr qsizetype kMostKept = 64;

} // namespace

SqliteServerStatements::~SqliteServerStatements() {
    clear();
}

sqlite3_stmt* SqliteServerStatements::statement(sqlite3* db, const QString& sql, Outcome& outcome) {
    if (sqlite3_stmt* kept = m_kept.value(sql)) {
        outcome = Outcome::Prepared;
        return kept;
    }
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement, &tail) !=
        SQLITE_OK) {
        outcome = Outcome::Failed;
        return nullptr;
    }
    if (!statement) {
        outcome = Outcome::Empty;
        return nullptr;
    }
    // Anything but whitespace after the first statement gives Several, and that statement is
    // finalized here.
    if (tail && !QByteArray(tail).trimmed().isEmpty()) {
        sqlite3_finalize(statement);
        outcome = Outcome::Several;
        return nullptr;
    }
    // Texts that never come again would otherwise hold the place of those that do.
    if (m_kept.size() >= kMostKept)
        clear();
    m_kept.insert(sql, statement);
    outcome = Outcome::Prepared;
    return statement;
}

void SqliteServerStatements::clear() {
    for (sqlite3_stmt* statement : std::as_const(m_kept))
        sqlite3_finalize(statement);
    m_kept.clear();
}
