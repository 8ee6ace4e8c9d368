#pragma once

#include "TDateTime.h"

#include <QString>

class DbConnection;

// Log-on sessions in SysSessions. A log-on gets a random token; only the token's hash is stored,
// so the table gives nobody a usable token.
class LogonSessions {
public:
    explicit LogonSessions(DbConnection& db) : m_db(db) {}

    QString logon(const QString& userId, const QString& computerName, const QString& alias,
                  TDateTime now);
    // Marks the session active; false when the token is not the user's.
    bool touch(const QString& userId, const QString& token, TDateTime now);

    static QString tokenHash(const QString& token);

private:
    DbConnection& m_db;
};
