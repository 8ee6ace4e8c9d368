#pragma once

#include <QString>

// The tables that decide who may do what: the security store (users, groups, applications and
// permissions), changed by administrators only, and the server's own log-on sessions, changed by
// no client at all. Names compare without regard to case.
class SecurityTables {
public:
    static bool isSecurityTable(const QString& table);
    static bool isServerTable(const QString& table);
    // A column no client reads besides the password columns: the session tokens' hashes.
    static bool isServerColumn(const QString& table, const QString& column);
};
