#pragma once

#include <QDeadlineTimer>
#include <optional>

struct sqlite3;

// A time limit for each statement on an SQLite connection: a statement still running when its
// time is up is interrupted by SQLite (a progress handler), and rolls back what it did. SQLite
// has one writer at a time, so a client's statements hold the write lock a shorter time, counted
// from when their transaction took it. Another connection's statement may hold the write lock as
// long, so the connection waits for the lock that long and a little more before it gives up.
class SqliteStatementTimer {
public:
    // writeSeconds 0: a writing statement has the time of any other.
    SqliteStatementTimer(sqlite3* db, int seconds, int writeSeconds);
    ~SqliteStatementTimer();
    SqliteStatementTimer(const SqliteStatementTimer&) = delete;
    SqliteStatementTimer& operator=(const SqliteStatementTimer&) = delete;

    int seconds() const { return m_seconds; }
    int writeSeconds() const { return m_writeSeconds; }
    int lockWaitMilliseconds() const;
    // A statement starts or goes on stepping: its time runs from now; a client's is held to the
    // write limit too.
    void restart(bool client);
    bool expired() const { return m_deadline.hasExpired() || m_writeExpired; }
    // The statement was interrupted for holding the write lock too long.
    bool writeExpired() const { return m_writeExpired; }

private:
    static int progress(void* self);
    bool holdsWriteLock() const;

    sqlite3* m_db;
    int m_seconds;
    int m_writeSeconds;
    QDeadlineTimer m_deadline;
    bool m_client = false;
    std::optional<QDeadlineTimer> m_writeDeadline; // since the transaction took the write lock
    bool m_writeExpired = false;
};
