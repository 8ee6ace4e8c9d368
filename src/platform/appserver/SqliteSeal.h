#pragma once

#include "platform/appserver/TablePolicy.h"

#include <QString>
#include <QStringList>
#include <functional>

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;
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
//
// The table policy: the connection knows the session's context as functions (jov_holds, ...).
// While an ordinary user is logged on, each table the policy restricts the reading of is shadowed
// by a temporary view of the same name showing the rows and columns he may see, direct reads of
// the file's table are refused, and temporary triggers on the file's table check every row a
// client's statement writes (a row it may not reach is left alone, one it may not write refuses
// the statement); a client's write of such a table is turned to the file's table.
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

    // The views and checks follow the session's log-on; call outside a client statement.
    void followPolicy();
    // They follow it already: nothing to change.
    bool followsPolicy() const;
    // A client's statement as it is to run: a write of a table the session reads through a view
    // names the file's table. `rewritten` tells whether it did.
    QString clientText(const QString& sql, bool* rewritten);
    // While on, the client's statement is one clientText turned to the file's table: it reads the
    // row it changes there.
    void setWritingThrough(bool on) { m_writingThrough = on; }
    // For the context functions' callbacks: the answer of function number `function`.
    void answer(int function, sqlite3_context* context, sqlite3_value** values) const;

private:
    using Operation = TablePolicy::Operation;

    static int authorize(void* self, int action, const char* first, const char* second,
                         const char* database, const char* trigger);
    int authorize(int action, const QString& first, const QString& second, const QString& database,
                  const QString& responsible);
    int refuse(const QString& why);
    int tableChange(const QString& table, Operation operation);
    int tableRead(const QString& table, const QString& column, const QString& database,
                  const QString& responsible);
    bool isViewed(const QString& table) const;
    void registerContextFunctions();
    // The log-on the views are for; -1: none (nobody logged on, or an administrator).
    int viewsWanted() const;
    void dropViews();
    void createView(const QString& table);
    void createChecks(const QString& table);
    void exec(const QString& sql);
    int schemaChange(const QString& table);
    bool isSealedColumn(const QString& table, const QString& column) const;
    bool isSealedTable(const QString& table) const;

    sqlite3* m_db;
    const PasswordColumns& m_passwords;
    const SecurityChangeRule& m_rule;
    int m_preparedForRights;
    bool m_clientRules = false;
    bool m_writingThrough = false;
    QString m_refusal;
    QStringList m_viewed;  // tables read through the session's views
    QStringList m_checked; // tables whose writes temporary triggers check
    int m_viewsFor = -1;   // the log-on they follow; -1: none
};
