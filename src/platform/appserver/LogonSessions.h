#pragma once

#include "TDateTime.h"

#include <QString>
#include <optional>

class DbConnection;

// Log-on sessions in SysSessions. A log-on gets a random token; only the token's hash is stored,
// so the table gives nobody a usable token. A session lives while it is active: one not touched
// for longer than Lifetime has expired, one ended stays ended.
class LogonSessions {
public:
    // Longer than the client's keep-alive period of three hours.
    static constexpr int LifetimeSeconds = 4 * 3600;

    struct Logon {
        QString userId; // as stored
        bool administrator = false;
    };

    explicit LogonSessions(DbConnection& db) : m_db(db) {}

    QString logon(const QString& userId, const QString& computerName, const QString& alias,
                  bool administrator, TDateTime now);
    // Marks the session active; false when the token is not the user's.
    bool touch(const QString& userId, const QString& token, TDateTime now);
    // The live session of the user that holds the token, as the security store holds the user
    // now: none for a token that is unknown, of another user, ended or expired, or of a user no
    // longer registered; an administrator's only while the user is still registered for the
    // administrators' application. Marked active unless another connection holds the write lock:
    // a resume never waits for it.
    std::optional<Logon> resume(const QString& userId, const QString& token, TDateTime now);
    void end(const QString& token, TDateTime now);

    static QString tokenHash(const QString& token);

private:
    DbConnection& m_db;
};
