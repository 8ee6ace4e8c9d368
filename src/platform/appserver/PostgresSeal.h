#pragma once

#include <QString>
#include <QStringList>

class DbConnection;
class DatabaseLocation;
class PasswordColumns;
class TablePolicy;

// On PostgreSQL the clients' statements run under a login of their own (clientuser in the
// database settings) that cannot reach the password hashes or the session tokens' hashes, owns
// nothing, creates nothing (no schema, no temporary object, so no function, trigger or table),
// signals no other backend, changes no server setting, has no settings of its own, and changes
// the administrators' tables (SecurityTables) only while the server has marked its backend as an
// administrator's, the tables of a right (TableRights) only while it has marked the backend as
// one of a session holding that right (PostgresAdministratorBackend), and the product's tables as
// the table policy says: a statement needs one of the rights of its operation, rows are those of
// row-level security policies over the session's context that the mark carries, and a table's
// withheld columns are read through a view of the sealed schema that refuses another's. At start-up
// the server, as the tables' owner, grants that login what it needs, takes from PUBLIC what the
// login must not have where the server's login may (a superuser's: the catalogue's control
// functions and PL/pgSQL; the database owner's: temporary objects), resets the login's own
// settings, puts views in front of the password tables that show their hashes as null (so the
// product's own queries of those tables still run), and installs the check on the administrators'
// tables; then it proves the seal from the catalogue and throws Exception naming what does not
// hold.
class PostgresSeal {
public:
    static const QString BackendsTable;
    // In the sealed schema: the start of the calling backend.
    static const QString BackendStartFunction;

    PostgresSeal(DbConnection& server, const DatabaseLocation& location,
                 const PasswordColumns& passwords, const TablePolicy* policy);

    // Each lock the start waits for it waits at most lockSeconds for; then it throws Exception.
    void establish(int lockSeconds);

private:
    void checkLogin();
    void sealInOneTransaction(int lockSeconds);
    void grant();
    void withholdServerControl();
    void resetLoginSettings();
    void createSealedViews();
    void createBackendStart();
    void installChangeCheck();
    void createContextFunctions();
    void installPolicy();
    void verify();
    void verifyNothingOfItsOwn();
    QStringList tables(const QString& condition);
    QStringList columnsOf(const QString& table);
    // The catalogue's control and advisory lock functions (RefusedStatements::isWithheldFunction)
    // the login may run, as "name(arguments)".
    QStringList controlFunctionsOpenToLogin();
    bool holds(const QString& query, const QVariantList& values = {});
    QStringList triggersOf(const QString& table);
    // The trigger is on the table and enabled.
    bool hasTrigger(const QString& table, const QString& trigger);
    bool isSealedColumn(const QString& table, const QString& column) const;
    [[noreturn]] void refuse(const QString& why) const;

    DbConnection& m_db;
    const DatabaseLocation& m_location;
    const PasswordColumns& m_passwords;
    const TablePolicy* m_policy;
    QString m_client;
    QString m_schema;
};
