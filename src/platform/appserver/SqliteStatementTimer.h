#pragma once

#include <QDeadlineTimer>

struct sqlite3;

// A time limit for each statement on an SQLite connection: a statement still running when its
// time is up is interrupted by SQLite (a progress handler), and rolls back what it did. Another
// connection's statement may hold the write lock as long, so the connection waits for the lock
// that long and a little more before it gives up.
class SqliteStatementTimer {
public:
    SqliteStatementTimer(sqlite3* db, int seconds);
    ~SqliteStatementTimer();
    SqliteStatementTimer(const SqliteStatementTimer&) = delete;
    SqliteStatementTimer& operator=(const SqliteStatementTimer&) = delete;

    int seconds() const { return m_seconds; }
    int lockWaitMilliseconds() const;
    // A statement starts or goes on stepping: its time runs from now.
    void restart() { m_deadline.setRemainingTime(qint64(m_seconds) * 1000); }
    bool expired() const { return m_deadline.hasExpired(); }

private:
    static int progress(void* self);

    sqlite3* m_db;
    int m_seconds;
    QDeadlineTimer m_deadline;
};
