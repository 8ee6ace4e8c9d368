#pragma once

#include <QString>
#include <optional>

class DbConnection;

// The mark that lets one backend of the login for client statements change the security tables
// or the tables of a right (see PostgresSeal): set by the server, on its own connection, while the
// session's user is an administrator or holds such a right, and taken away when that ends. The mark
// names the backend by its process id and start time, which the client cannot choose. A client
// connection opened again is a new backend: the mark moves to it.
class PostgresAdministratorBackend {
public:
    PostgresAdministratorBackend(DbConnection& server, DbConnection& client);
    ~PostgresAdministratorBackend();
    PostgresAdministratorBackend(const PostgresAdministratorBackend&) = delete;
    PostgresAdministratorBackend& operator=(const PostgresAdministratorBackend&) = delete;

    // What the session may change: everything an administrator may, and the tables of these
    // rights ("|CODE|...", upper case; empty: none); and the context the table policy reads:
    // the session's employee (-1: none) and approver scope ("{1,2}").
    struct Rights {
        bool administrator = false;
        QString permissions;
        int employee = -1;
        QString scope = QStringLiteral("{}");
        bool operator==(const Rights&) const = default;
    };
    void follow(const Rights& rights);

private:
    void identify();
    void mark(const Rights& rights);

    DbConnection& m_server;
    DbConnection& m_client;
    int m_generation = 0;
    int m_pid = 0;
    QString m_started;
    std::optional<Rights> m_marked;
};
