#include "SqliteStatementTimer.h"

#include "DatabaseLocation.h"

#include <algorithm>
#include <limits>
#include <sqlite3.h>

namespace {

// Virtual machine steps between looks at the clock.
constexpr int kStepsPerCheck = 10000;
// For the holder of the lock to be interrupted and roll back.
constexpr int kLockReleaseSeconds = 5;

} // namespace

SqliteStatementTimer::SqliteStatementTimer(sqlite3* db, int seconds)
    : m_db(db), m_seconds(seconds) {
    restart();
    sqlite3_progress_handler(m_db, kStepsPerCheck, &SqliteStatementTimer::progress, this);
    sqlite3_busy_timeout(m_db, lockWaitMilliseconds());
}

int SqliteStatementTimer::lockWaitMilliseconds() const {
    return int(std::clamp<qint64>((qint64(m_seconds) + kLockReleaseSeconds) * 1000,
                                  DatabaseLocation::SqliteLockWaitMilliseconds,
                                  std::numeric_limits<int>::max()));
}

SqliteStatementTimer::~SqliteStatementTimer() {
    sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
    sqlite3_busy_timeout(m_db, DatabaseLocation::SqliteLockWaitMilliseconds);
}

int SqliteStatementTimer::progress(void* self) {
    return static_cast<SqliteStatementTimer*>(self)->expired() ? 1 : 0;
}
