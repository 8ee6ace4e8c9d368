#pragma once

#include "platform/data/TDateTime.h"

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
    // The session of the user that holds the token as it stands in the store now: none for a
    // token that is unknown, of another user or ended, of a user no longer registered, or of an
    // administrator no longer registered for the administrators' application (whose sessions
    // all end then). Checked before each call of a live connection, so it neither expires nor
    // marks the session active.
    std::optional<Logon> standing(const QString& userId, const QString& token, TDateTime now);
    // The standing session of the token when it has not expired either. Marked active unless
    // another connection holds the write lock: a resume never waits for it.
    std::optional<Logon> resume(const QString& userId, const QString& token, TDateTime now);
    void end(const QString& token, TDateTime now);
    // Ends every session of the user but the one of `keepToken`: after a change of the user's
    // password or id, or of the account itself.
    void endAllOf(const QString& userId, TDateTime now, const QString& keepToken = {});

    static QString tokenHash(const QString& token);

private:
    DbConnection& m_db;
};
