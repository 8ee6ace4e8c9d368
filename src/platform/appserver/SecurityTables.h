#pragma once

#include <QString>

// The tables that decide who may do what and what the server runs or shows for others: the
// security store (users, groups, applications and permissions), the stored relations and their
// fields, the navigation nodes, the parameter catalogue and the system settings (which hold SQL
// that others' programs run and the switches of every program's start), changed by
// administrators only; and the server's own log-on sessions, changed by no client at all. Names
// compare without regard to case.
class SecurityTables {
public:
    static bool isAdministratorsTable(const QString& table);
    static bool isServerTable(const QString& table);
    // A column no client reads besides the password columns: the session tokens' hashes.
    static bool isServerColumn(const QString& table, const QString& column);
};
