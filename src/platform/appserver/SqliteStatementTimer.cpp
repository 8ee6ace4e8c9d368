#include "SqliteStatementTimer.h"

#include <sqlite3.h>

namespace {

// Virtual machine steps between looks at the clock.
constexpr int kStepsPerCheck = 10000;

} // namespace

SqliteStatementTimer::SqliteStatementTimer(sqlite3* db, int seconds)
    : m_db(db), m_seconds(seconds) {
    restart();
    sqlite3_progress_handler(m_db, kStepsPerCheck, &SqliteStatementTimer::progress, this);
}

SqliteStatementTimer::~SqliteStatementTimer() {
    sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
}

int SqliteStatementTimer::progress(void* self) {
    return static_cast<SqliteStatementTimer*>(self)->expired() ? 1 : 0;
}
