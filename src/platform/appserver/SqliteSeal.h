#pragma once

#include <QString>
#include <functional>

struct sqlite3;
class PasswordColumns;
class SecurityChangeRule;

// The rules of an SQLite connection that runs a client's statements, checked by SQLite itself as
// it prepares each statement (an authorizer), so they hold for every expression, subquery, view
// and trigger: a password hash or a token hash reads as null and is never written, the tables
// holding them keep their shape, no client creates or drops a trigger (it would run for others),
// the administrators' tables (SecurityTables), the tables of a right and the schema change only
// as the session's SecurityChangeRule says, the server's own tables not at all, and transaction
// control, ATTACH/DETACH, writing
// PRAGMAs and load_extension are refused. Statements the server runs for itself pass; what a view
// or a trigger does follows the client's rules even then. Extension loading is switched off.
class SqliteSeal {
public:
    SqliteSeal(sqlite3* db, const PasswordColumns& passwords, const SecurityChangeRule& rule);
    ~SqliteSeal();
    SqliteSeal(const SqliteSeal&) = delete;
    SqliteSeal& operator=(const SqliteSeal&) = delete;

    // Client statements follow the rules; the server's own pass.
    void setClientRules(bool on);

    // Why the last statement was refused; empty when it was not. Cleared by the call.
    QString takeRefusal();

private:
    static int authorize(void* self, int action, const char* first, const char* second,
                         const char* database, const char* trigger);
    int authorize(int action, const QString& first, const QString& second, bool byTrigger);
    int refuse(const QString& why);
    int tableChange(const QString& table);
    int schemaChange(const QString& table);
    bool isSealedColumn(const QString& table, const QString& column) const;
    bool isSealedTable(const QString& table) const;

    sqlite3* m_db;
    const PasswordColumns& m_passwords;
    const SecurityChangeRule& m_rule;
    int m_preparedForRights;
    bool m_clientRules = false;
    QString m_refusal;
};
