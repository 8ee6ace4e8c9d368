#pragma once

#include <QString>
#include <QStringList>

class DbConnection;
class DatabaseLocation;
class PasswordColumns;

// On PostgreSQL the clients' statements run under a login of their own (clientuser in the
// database settings) that cannot reach the password hashes or the session tokens' hashes, owns
// nothing, and changes the security tables only while the server has marked its backend as an
// administrator's (PostgresAdministratorBackend). At start-up the server, as the tables' owner,
// grants that login what it needs, puts views in front of the password tables that show their
// hashes as null (so the product's own queries of those tables still run), and installs the check
// on the security tables; then it proves the seal from the catalogue and throws Exception naming
// what does not hold.
class PostgresSeal {
public:
    static const QString BackendsTable;

    PostgresSeal(DbConnection& server, const DatabaseLocation& location,
                 const PasswordColumns& passwords);

    void establish();

private:
    void checkLogin();
    void grant();
    void createSealedViews();
    void installChangeCheck();
    void verify();
    QStringList tables(const QString& condition);
    QStringList columnsOf(const QString& table);
    bool isSealedColumn(const QString& table, const QString& column) const;
    [[noreturn]] void refuse(const QString& why) const;

    DbConnection& m_db;
    const PasswordColumns& m_passwords;
    QString m_client;
    QString m_schema;
};
