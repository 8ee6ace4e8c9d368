/*
 * Puts a time limit on each statement of an SQLite connection through a progress handler that
 * SQLite calls every 10000 virtual machine steps, and that interrupts the statement once its
 * deadline has passed. For a client statement with a write limit, the handler also interrupts once
 * the transaction has held the write lock longer than that limit. The constructor installs the
 * handler and a busy timeout matched to these limits, and the destructor removes the handler and
 * puts back the default busy timeout. restart sets a fresh deadline for each statement, but keeps
 * the write deadline for as long as the lock is held.
 */
#include "platform/appserver/SqliteStatementTimer.h"

#include "platform/appserver/DatabaseLocation.h"

#include <algorithm>
#include <limits>
#include <sqlite3.h>

namespace {

// Virtual machine steps between looks at the clock.
constexpr int kStepsPerCheck = 10000;
// For the holder of the lock to be interrupted and roll back.
constexpr int kLockReleaseSeconds = 5;
// The same for a write limit of a few seconds: a short write rolls back quickly.
constexpr int kWriteReleaseSeconds = 2;

} // namespace

SqliteStatementTimer::SqliteStatementTimer(sqlite3* db, int seconds, int writeSeconds)
    : m_db(db), m_seconds(seconds), m_writeSeconds(writeSeconds) {
    // Sets the deadline before the handler is installed, so the first check compares against a
    // real time; the write limit stays off until restart(true).
    restart(false);
    sqlite3_progress_handler(m_db, kStepsPerCheck, &SqliteStatementTimer::progress, this);
    sqlite3_busy_timeout(m_db, lockWaitMilliseconds());
}

int SqliteStatementTimer::lockWaitMilliseconds() const {
    // Another writer with the same limit rolls back within writeSeconds, so waiting 2 s more
    // covers it: writeSeconds 3 gives 5000 ms.
    if (m_writeSeconds > 0)
        return (m_writeSeconds + kWriteReleaseSeconds) * 1000;
    // Computed in 64 bits so a large seconds cannot overflow, then clamped between the default
    // wait and INT_MAX: seconds 30 gives 35000 ms unless the default is higher.
    return int(std::clamp<qint64>((qint64(m_seconds) + kLockReleaseSeconds) * 1000,
                                  DatabaseLocation::SqliteLockWaitMilliseconds,
                                  std::numeric_limits<int>::max()));
}

SqliteStatementTimer::~SqliteStatementTimer() {
    sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
    sqlite3_busy_timeout(m_db, DatabaseLocation::SqliteLockWaitMilliseconds);
}

void SqliteStatementTimer::restart(bool client) {
    m_deadline.setRemainingTime(qint64(m_seconds) * 1000);
    m_client = client && m_writeSeconds > 0;
    m_writeExpired = false;
    // A held lock keeps its deadline across statements, so the write time counts from when the
    // transaction took the lock rather than from each statement.
    if (!holdsWriteLock())
        m_writeDeadline.reset();
}

bool SqliteStatementTimer::holdsWriteLock() const {
    return sqlite3_txn_state(m_db, nullptr) == SQLITE_TXN_WRITE;
}

// Returning nonzero makes SQLite interrupt the running statement; returning 0 lets it go on.
int SqliteStatementTimer::progress(void* self) {
    auto* timer = static_cast<SqliteStatementTimer*>(self);
    if (timer->m_deadline.hasExpired())
        return 1;
    if (!timer->m_client)
        return 0;
    // The write deadline starts at the first check that finds the lock held, so it begins within
    // 10000 steps of the transaction taking the lock.
    if (!timer->m_writeDeadline && timer->holdsWriteLock())
        timer->m_writeDeadline = QDeadlineTimer(qint64(timer->m_writeSeconds) * 1000);
    if (timer->m_writeDeadline && timer->m_writeDeadline->hasExpired()) {
        timer->m_writeExpired = true;
        return 1;
    }
    return 0;
}
