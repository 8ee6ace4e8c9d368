#pragma once

#include <QString>

class DbConnection;

// The mark that lets one backend of the login for client statements change the security tables
// (see PostgresSeal): set by the server, on its own connection, while the session's user is an
// administrator, and taken away when that ends. The mark names the backend by its process id and
// start time, which the client cannot choose. A client connection opened again is a new backend:
// the mark moves to it.
class PostgresAdministratorBackend {
public:
    PostgresAdministratorBackend(DbConnection& server, DbConnection& client);
    ~PostgresAdministratorBackend();
    PostgresAdministratorBackend(const PostgresAdministratorBackend&) = delete;
    PostgresAdministratorBackend& operator=(const PostgresAdministratorBackend&) = delete;

    void follow(bool administrator);

private:
    void identify();
    void mark(bool administrator);

    DbConnection& m_server;
    DbConnection& m_client;
    int m_generation = 0;
    int m_pid = 0;
    QString m_started;
    bool m_marked = false;
};
