/*
 * Enforces a session's rights on an SQLite connection from inside SQLite itself. An authorizer
 * callback judges every read, write and schema action while a statement is prepared, and SQL
 * functions named jov_* answer questions about the session from the SecurityChangeRule. For an
 * ordinary user, followPolicy replaces the temporary views and check triggers that carry the table
 * policy, and clientText turns a client's write of a viewed table to the table in main. The caller
 * switches m_clientRules on around client statements. m_refusal keeps the first reason a statement
 * was denied until takeRefusal hands it back and clears it.
 */
#include "platform/appserver/SqliteSeal.h"

#include "platform/appserver/PasswordColumns.h"
#include "platform/appserver/RefusedStatements.h"
#include "platform/appserver/SecurityChangeRule.h"
#include "platform/appserver/SecurityTables.h"
#include "platform/data/Exception.h"

#include <QRegularExpression>
#include <algorithm>
#include <sqlite3.h>

namespace {

const QString kSchemaIsTheAdministrators =
    QStringLiteral("Only an administrator may change the schema");
// Alias of the file's table inside each view; the policy's conditions are written against it
// through TablePolicy::Names.
const QString kViewRow = QStringLiteral("jov_row");

// The context functions the policy's conditions call, each with its number of arguments.
enum class ContextFunction { Administrator, Holds, Employee, InScope, Client, Refuse, Withheld };
struct ContextFunctionName {
    const char* name;
    int arguments;
    ContextFunction function;
};
constexpr ContextFunctionName kContextFunctions[] = {
    {"jov_administrator", 0, ContextFunction::Administrator},
    {"jov_holds", 1, ContextFunction::Holds},
    {"jov_employee", 0, ContextFunction::Employee},
    {"jov_in_scope", 1, ContextFunction::InScope},
    {"jov_client", 0, ContextFunction::Client},
    {"jov_refuse", 1, ContextFunction::Refuse},
    {"jov_withheld", 2, ContextFunction::Withheld},
};

// sqlite3_value_text gives a null pointer for an SQL NULL argument; that case reads as the empty
// string, so callers never get a null QString.
QString textOf(sqlite3_value* value) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return QString::fromUtf8(text ? text : "");
}

// Makes an SQL string literal by doubling each single quote: O'Neil becomes 'O''Neil'.
QString quoted(const QString& text) {
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

} // namespace

// m_preparedForRights starts at the current generation, so setClientRules resets the authorizer
// only once the rights have changed after construction.
SqliteSeal::SqliteSeal(sqlite3* db, const PasswordColumns& passwords,
                       const SecurityChangeRule& rule)
    : m_db(db), m_passwords(passwords), m_rule(rule), m_preparedForRights(rule.generation()) {
    // Turns extension loading off at the C level; the authorizer also refuses load_extension by
    // name.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    registerContextFunctions();
    sqlite3_set_authorizer(m_db, &SqliteSeal::authorize, this);
}

// One callback for each function, its number fixed at compile time; the user data is the seal
// given at registration, so answer runs on that seal.
template <int Function>
void contextFunction(sqlite3_context* context, int, sqlite3_value** values) {
    static_cast<const SqliteSeal*>(sqlite3_user_data(context))->answer(Function, context, values);
}

void SqliteSeal::registerContextFunctions() {
    // The context stands still while a statement runs: SQLite may work a call with constant
    // arguments out once per statement instead of once per row. Not the refusals, which must
    // run only for the row that needs them.
    const int context = SQLITE_UTF8 | SQLITE_INNOCUOUS | SQLITE_DETERMINISTIC;
    // jov_client is registered with these flags too, so SQLite reads m_clientRules at each call
    // rather than once for a whole statement.
    const int refusal = SQLITE_UTF8 | SQLITE_INNOCUOUS;
    const auto add = [&](const char* name, int arguments, int flags, auto callback) {
        sqlite3_create_function_v2(m_db, name, arguments, flags, this, callback, nullptr, nullptr,
                                   nullptr);
    };
    add("jov_administrator", 0, context, &contextFunction<int(ContextFunction::Administrator)>);
    add("jov_holds", 1, context, &contextFunction<int(ContextFunction::Holds)>);
    add("jov_employee", 0, context, &contextFunction<int(ContextFunction::Employee)>);
    add("jov_in_scope", 1, context, &contextFunction<int(ContextFunction::InScope)>);
    add("jov_client", 0, refusal, &contextFunction<int(ContextFunction::Client)>);
    add("jov_refuse", 1, refusal, &contextFunction<int(ContextFunction::Refuse)>);
    add("jov_withheld", 2, refusal, &contextFunction<int(ContextFunction::Withheld)>);
}

// Answers from the session as it stands at the moment of the call; `function` is a ContextFunction
// number.
void SqliteSeal::answer(int function, sqlite3_context* context, sqlite3_value** values) const {
    const SessionState& session = m_rule.session();
    switch (ContextFunction(function)) {
    case ContextFunction::Administrator:
        sqlite3_result_int(context, session.isAdministrator() ? 1 : 0);
        return;
    case ContextFunction::Holds:
        sqlite3_result_int(context, session.holds(textOf(values[0])) ? 1 : 0);
        return;
    // With no employee in the session's context the result is NULL, so any SQL comparison with it
    // is not true.
    case ContextFunction::Employee:
        if (session.context().employee)
            sqlite3_result_int(context, *session.context().employee);
        else
            sqlite3_result_null(context);
        return;
    // A NULL argument counts as out of scope without asking the session.
    case ContextFunction::InScope:
        sqlite3_result_int(context, sqlite3_value_type(values[0]) != SQLITE_NULL &&
                                            session.inScope(sqlite3_value_int(values[0]))
                                        ? 1
                                        : 0);
        return;
    case ContextFunction::Client:
        sqlite3_result_int(context, m_clientRules ? 1 : 0);
        return;
    // The message goes in first because sqlite3_result_error also sets SQLITE_ERROR; the code call
    // after it turns the failure into SQLITE_AUTH.
    case ContextFunction::Refuse: {
        const QByteArray why = textOf(values[0]).toUtf8();
        sqlite3_result_error(context, why.constData(), int(why.size()));
        sqlite3_result_error_code(context, SQLITE_AUTH);
        return;
    }
    // With withheld rights A and B the message ends: with the right "A" or "B"; without a policy
    // the quotes stand empty.
    case ContextFunction::Withheld: {
        const QString table = textOf(values[0]);
        const QByteArray why =
            QStringLiteral("The column \"%1\" of the table \"%2\" is read only for the user's own"
                           " employee, the employees he approves, or with the right \"%3\"")
                .arg(textOf(values[1]), table,
                     m_rule.policy()
                         ? m_rule.policy()->withheldRights(table).join(QStringLiteral("\" or \""))
                         : QString())
                .toUtf8();
        sqlite3_result_error(context, why.constData(), int(why.size()));
        sqlite3_result_error_code(context, SQLITE_AUTH);
        return;
    }
    }
    // Reached only for a number outside the enumeration, which yields NULL.
    sqlite3_result_null(context);
}

// Runs the seal's own DDL. The authorizer sees these statements too, which is why followPolicy
// switches client rules off before it builds. A failure becomes an Exception carrying SQLite's
// message, which is freed here.
void SqliteSeal::exec(const QString& sql) {
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString why = QString::fromUtf8(error ? error : "");
        sqlite3_free(error);
        throw Exception(QStringLiteral("The server could not set up the session's view of the"
                                       " table policy: %1")
                            .arg(why));
    }
}

// Case-insensitive, as SQLite compares table names.
bool SqliteSeal::isViewed(const QString& table) const {
    return m_viewed.contains(table, Qt::CaseInsensitive);
}

// IF EXISTS lets this run after a build that stopped partway. Each checked table has three
// triggers, one per operation, named as createChecks names them.
void SqliteSeal::dropViews() {
    for (const QString& table : std::as_const(m_viewed))
        exec(QStringLiteral("DROP VIEW IF EXISTS temp.%1").arg(table));
    for (const QString& table : std::as_const(m_checked))
        for (const char* operation : {"insert", "update", "delete"})
            exec(QStringLiteral("DROP TRIGGER IF EXISTS temp.jov_check_%1_%2")
                     .arg(QLatin1String(operation), table));
    m_viewed.clear();
    m_checked.clear();
}

// Example: a policy that holds, a non-administrator and generation 7 give 7; an administrator, or
// no policy, gives -1, meaning no views at all.
int SqliteSeal::viewsWanted() const {
    const bool ordinary = m_rule.policyHolds() && !m_rule.session().isAdministrator();
    return ordinary ? m_rule.generation() : -1;
}

bool SqliteSeal::followsPolicy() const {
    return viewsWanted() == m_viewsFor;
}

void SqliteSeal::followPolicy() {
    const int wanted = viewsWanted();
    const bool ordinary = wanted != -1;
    if (wanted == m_viewsFor)
        return;
    // Client rules are off while the views and triggers are dropped and built, or the authorizer
    // would refuse this DDL, such as creating triggers. They are restored at the end.
    const bool clientRules = std::exchange(m_clientRules, false);
    dropViews();
    // Stays -1 until every table is done, so an exception partway leaves followsPolicy false and
    // the next call builds again.
    m_viewsFor = -1;
    if (ordinary) {
        const TablePolicy& policy = *m_rule.policy();
        for (const QString& table : policy.tables()) {
            // A table the database does not hold has nothing to show.
            const bool exists = sqlite3_table_column_metadata(
                                    m_db, "main", table.toUtf8().constData(), nullptr, nullptr,
                                    nullptr, nullptr, nullptr, nullptr) == SQLITE_OK;
            // sqlite3_table_column_metadata without a column name returns SQLITE_OK only when the
            // table is found in main.
            if (!exists)
                continue;
            // A right that reads every row and column of the table needs no view of it: the
            // session then reads the file's table, its columns with their declared types.
            const auto holdsAny = [&](const QStringList& rights) {
                return std::any_of(rights.begin(), rights.end(), [&](const QString& right) {
                    return m_rule.session().holds(right);
                });
            };
            // Rows are whole when the policy puts no read condition on the table or the session
            // holds one of its whole-read rights. Columns are whole when none is withheld or a
            // withheld right is held. If either falls short, the table gets a view.
            const bool rowsWhole = !policy.restricts(table, Operation::Read) ||
                                   holdsAny(policy.wholeRights(table, Operation::Read));
            const bool columnsWhole =
                policy.withheldColumns(table).isEmpty() || holdsAny(policy.withheldRights(table));
            if (!rowsWhole || !columnsWhole)
                createView(table);
            // Checks follow the policy's write conditions alone, not the session's rights, so a
            // table may be checked without being viewed.
            if (policy.restricts(table, Operation::Insert) ||
                policy.restricts(table, Operation::Update) ||
                policy.restricts(table, Operation::Delete))
                createChecks(table);
        }
        m_viewsFor = wanted;
    }
    m_clientRules = clientRules;
}

void SqliteSeal::createView(const QString& table) {
    const TablePolicy& policy = *m_rule.policy();
    const TablePolicy::Names names{kViewRow, QStringLiteral("main."), QString()};
    const QStringList withheld = policy.withheldColumns(table);
    const QString visible = policy.withheldCondition(table, names);
    QStringList columns;
    sqlite3_stmt* info = nullptr;
    sqlite3_prepare_v2(m_db,
                       QStringLiteral("SELECT name FROM pragma_table_info(%1, 'main')")
                           .arg(quoted(table))
                           .toUtf8()
                           .constData(),
                       -1, &info, nullptr);
    while (info && sqlite3_step(info) == SQLITE_ROW) {
        const QString column =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 0)));
        // A withheld column c of table t becomes CASE WHEN <visible> THEN jov_row.c ELSE
        // jov_withheld('t', 'c') END AS c, so the error is raised for a row whose value is hidden;
        // every other column passes as jov_row.c.
        columns << (withheld.contains(column, Qt::CaseInsensitive)
                        ? QStringLiteral("CASE WHEN %1 THEN %2.%3 ELSE jov_withheld(%4, %5) END"
                                         " AS %3")
                              .arg(visible, kViewRow, column, quoted(table), quoted(column))
                        : kViewRow + u'.' + column);
    }
    sqlite3_finalize(info);
    // For table t this builds CREATE TEMP VIEW t AS SELECT <columns> FROM main.t AS jov_row WHERE
    // <read condition>. Since SQLite searches the temp schema before main, an unqualified t in a
    // client statement reaches the view.
    exec(QStringLiteral("CREATE TEMP VIEW %1 AS SELECT %2 FROM main.%1 AS %3 WHERE %4")
             .arg(table, columns.join(QStringLiteral(", ")), kViewRow,
                  policy.condition(table, Operation::Read, TablePolicy::Image::Old, names)));
    m_viewed << table;
}

// Only a client's statements are checked here: the server checks the rows of an apply itself.
// A row the statement may not reach is left as it is, as row-level security leaves it; a row it
// may not write refuses the statement.
void SqliteSeal::createChecks(const QString& table) {
    const TablePolicy& policy = *m_rule.policy();
    const auto names = [](const char* row) {
        return TablePolicy::Names{QString::fromLatin1(row), QStringLiteral("main."), QString()};
    };
    const auto condition = [&](Operation operation, TablePolicy::Image image, const char* row) {
        return policy.condition(table, operation, image, names(row));
    };
    // Insert: fires only when jov_client() is 1, so the server's own writes pass; a NEW row
    // failing the insert condition makes jov_refuse fail the statement with the rule's text.
    const QString refusal = quoted(m_rule.rowRefusal(table, Operation::Insert));
    exec(QStringLiteral("CREATE TEMP TRIGGER jov_check_insert_%1 BEFORE INSERT ON main.%1 FOR EACH"
                        " ROW WHEN jov_client() AND NOT (%2) BEGIN SELECT jov_refuse(%3); END")
             .arg(table, condition(Operation::Insert, TablePolicy::Image::New, "NEW"), refusal));
    // Update: RAISE(IGNORE) first skips a row whose OLD image fails the update condition; a
    // reachable row whose NEW image fails it then refuses the statement.
    exec(QStringLiteral(
             "CREATE TEMP TRIGGER jov_check_update_%1 BEFORE UPDATE ON main.%1 FOR EACH ROW WHEN"
             " jov_client() BEGIN SELECT RAISE(IGNORE) WHERE NOT (%2); SELECT jov_refuse(%3)"
             " WHERE NOT (%4); END")
             .arg(table, condition(Operation::Update, TablePolicy::Image::Old, "OLD"),
                  quoted(m_rule.rowRefusal(table, Operation::Update)),
                  condition(Operation::Update, TablePolicy::Image::New, "NEW")));
    // Delete: a row whose OLD image fails the delete condition is skipped by RAISE(IGNORE);
    // nothing here refuses.
    exec(QStringLiteral("CREATE TEMP TRIGGER jov_check_delete_%1 BEFORE DELETE ON main.%1 FOR EACH"
                        " ROW WHEN jov_client() AND NOT (%2) BEGIN SELECT RAISE(IGNORE); END")
             .arg(table, condition(Operation::Delete, TablePolicy::Image::Old, "OLD")));
    m_checked << table;
}

// Example: with orders viewed, UPDATE orders SET x = 1 becomes UPDATE main.orders SET x = 1, and
// "orders" becomes main."orders". Capture 1 is the optional quote, which the \1 back-reference
// requires again after the name; capture 2 is the bare name checked against the views.
QString SqliteSeal::clientText(const QString& sql, bool* rewritten) {
    *rewritten = false;
    // Without views there is nothing to turn, and rewritten stays false.
    if (m_viewed.isEmpty())
        return sql;
    // The statement's verb and the table it writes, at its start; any other form stays as it
    // is (and fails on the view, changing nothing).
    static const QRegularExpression write(
        QStringLiteral(
            R"(^\s*(?:INSERT\s+(?:OR\s+\w+\s+)?INTO|REPLACE\s+INTO|UPDATE(?:\s+OR\s+\w+)?|)"
            R"(DELETE\s+FROM)\s+("?)([A-Za-z_][A-Za-z0-9_]*)\1(?=[\s(]|$))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = write.match(sql);
    if (!match.hasMatch() || !isViewed(match.captured(2)))
        return sql;
    // The file's table is named only here: a client naming it himself reads it past his view.
    for (const QString& token : RefusedStatements::tokensOf(sql))
        if (token == u"main")
            return sql;
    *rewritten = true;
    // main. goes in before the opening quote, if there is one, so the quote still surrounds the
    // name.
    return sql.left(match.capturedStart(1)) + QStringLiteral("main.") +
           sql.mid(match.capturedStart(1));
}

// Unhooks the callback so SQLite cannot call authorize with a destroyed seal.
SqliteSeal::~SqliteSeal() {
    sqlite3_set_authorizer(m_db, nullptr, nullptr);
}

void SqliteSeal::setClientRules(bool on) {
    m_clientRules = on;
    if (!on)
        return;
    // A prepared statement keeps what the rules allowed when it was prepared; setting the
    // authorizer again makes SQLite prepare every statement anew, under the rights of now.
    if (m_rule.generation() != m_preparedForRights) {
        m_preparedForRights = m_rule.generation();
        sqlite3_set_authorizer(m_db, &SqliteSeal::authorize, this);
    }
}

// Hands back the first refusal since the last call and leaves it empty for the next statement.
QString SqliteSeal::takeRefusal() {
    return std::exchange(m_refusal, QString());
}

// SQLite's C callback. `trigger` names the innermost trigger or view the access comes from, and is
// null for the statement's own text. Null arguments become empty strings for the member overload.
int SqliteSeal::authorize(void* self, int action, const char* first, const char* second,
                          const char* database, const char* trigger) {
    auto* seal = static_cast<SqliteSeal*>(self);
    // The server's own statements pass at once: they are most of what is prepared.
    if (!seal->m_clientRules && !trigger)
        return SQLITE_OK;
    return seal->authorize(
        action, QString::fromUtf8(first ? first : ""), QString::fromUtf8(second ? second : ""),
        QString::fromUtf8(database ? database : ""), QString::fromUtf8(trigger ? trigger : ""));
}

// Only the first reason is kept, so the message names the earliest denied action; SQLITE_DENY
// makes the statement's preparation fail.
int SqliteSeal::refuse(const QString& why) {
    if (m_refusal.isEmpty())
        m_refusal = why;
    return SQLITE_DENY;
}

// A password column or a server column; reading it yields NULL (see authorize).
bool SqliteSeal::isSealedColumn(const QString& table, const QString& column) const {
    return m_passwords.contains(table, column) || SecurityTables::isServerColumn(table, column);
}

bool SqliteSeal::isSealedTable(const QString& table) const {
    return m_passwords.hasTable(table) || SecurityTables::isServerTable(table);
}

// The file's table of one the session reads through a view: only through that view or the
// server's checks, or in the row a client's write changes (see clientText).
int SqliteSeal::tableRead(const QString& table, const QString& column, const QString& database,
                          const QString& responsible) {
    // Only the main database's viewed tables are guarded here: temp, where the views live, and
    // tables without a view pass.
    if (database.compare(QLatin1String("main"), Qt::CaseInsensitive) != 0 || !isViewed(table))
        return SQLITE_OK;
    // Reads made by the view itself, whose name is its table's, or by one of the check triggers
    // belong to the policy's own machinery.
    if (!responsible.isEmpty() &&
        (isViewed(responsible) || responsible.startsWith(QLatin1String("jov_check_"))))
        return SQLITE_OK;
    // A read of no column at all is also what SQLite reports for the view's own table once the
    // view is taken into the statement: it shows no value, at most how many rows there are.
    if (m_writingThrough || column.isEmpty())
        return SQLITE_OK;
    // A table may be viewed only for its withheld columns; a read of one of its other columns then
    // passes.
    const TablePolicy& policy = *m_rule.policy();
    if (!policy.restricts(table, Operation::Read) &&
        !policy.withheldColumns(table).contains(column, Qt::CaseInsensitive))
        return SQLITE_OK;
    return refuse(QStringLiteral("The table \"%1\" is read only as the table policy shows it to"
                                 " this user")
                      .arg(table));
}

// Server tables are refused outright. The administrators' tables need mayChangeSecurity. Only then
// does the rule's text for this table and operation decide, and an empty text allows the change.
int SqliteSeal::tableChange(const QString& table, Operation operation) {
    if (SecurityTables::isServerTable(table))
        return refuse(QStringLiteral("The table \"%1\" is the server's own").arg(table));
    if (SecurityTables::isAdministratorsTable(table) && !m_rule.mayChangeSecurity())
        return refuse(
            QStringLiteral("Only an administrator may change the table \"%1\"").arg(table));
    if (const QString refused = m_rule.refusalOfChange(table, operation); !refused.isEmpty())
        return refuse(refused);
    return SQLITE_OK;
}

// Tables, indexes and views: an administrator's, except for the tables that keep their shape.
int SqliteSeal::schemaChange(const QString& table) {
    // Sealed tables refuse even an administrator; any other schema change needs mayChangeSecurity.
    if (isSealedTable(table))
        return refuse(QStringLiteral("The table \"%1\" keeps its shape").arg(table));
    if (!m_rule.mayChangeSecurity())
        return refuse(kSchemaIsTheAdministrators);
    return SQLITE_OK;
}

int SqliteSeal::authorize(int action, const QString& first, const QString& second,
                          const QString& database, const QString& responsible) {
    // responsible is the innermost trigger or view, so byTrigger means the access comes through
    // one.
    const bool byTrigger = !responsible.isEmpty();
    // Views and triggers may be the client's, even inside the server's own statements.
    if (!m_clientRules && !byTrigger)
        return SQLITE_OK;
    const QString hashes = QStringLiteral("Password hashes change only through the server's own "
                                          "password operations");
    switch (action) {
    // SQLITE_IGNORE makes SQLite read the column as NULL instead of failing the statement.
    case SQLITE_READ:
        if (isSealedColumn(first, second))
            return SQLITE_IGNORE;
        return tableRead(first, second, database, responsible);
    case SQLITE_UPDATE:
        if (isSealedColumn(first, second))
            return refuse(hashes);
        return tableChange(first, Operation::Update);
    // Any insert into a table holding a password column is refused, whichever columns it names.
    case SQLITE_INSERT:
        if (m_passwords.hasTable(first))
            return refuse(hashes);
        return tableChange(first, Operation::Insert);
    case SQLITE_DELETE:
        return tableChange(first, Operation::Delete);
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_TEMP_TRIGGER:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_TEMP_TRIGGER:
        return refuse(QStringLiteral("The server does not create or drop triggers for its "
                                     "clients; the statement was refused"));
    case SQLITE_ALTER_TABLE:
        // The table is the second argument here.
        return schemaChange(second);
    // For index actions the first argument is the index and the second its table.
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TEMP_INDEX:
        return schemaChange(second);
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_VIEW:
    case SQLITE_DROP_TEMP_VIEW:
    case SQLITE_DROP_VTABLE:
        return schemaChange(first);
    case SQLITE_ANALYZE:
        // It writes the statistics every statement is planned by.
        return m_rule.mayChangeSecurity() ? SQLITE_OK : refuse(kSchemaIsTheAdministrators);
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_VIEW:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_CREATE_VTABLE:
        // A temporary table of the same name would stand in for the real one.
        if (isSealedTable(first) || SecurityTables::isAdministratorsTable(first) ||
            (m_rule.policy() && m_rule.policy()->governs(first)))
            return refuse(QStringLiteral("\"%1\" is a name of the server's").arg(first));
        return schemaChange(first);
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
        return refuse(QStringLiteral("The server does not run transaction control for its "
                                     "clients; the statement was refused"));
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
        return refuse(QStringLiteral("The server does not run ATTACH and DETACH for its "
                                     "clients; the statement was refused"));
    case SQLITE_PRAGMA:
        if (!second.isEmpty() &&
            !RefusedStatements::refusedKind(QStringLiteral("PRAGMA %1(x)").arg(first)).isEmpty())
            return refuse(QStringLiteral("The server does not run a writing PRAGMA for its "
                                         "clients; the statement was refused"));
        return SQLITE_OK;
    // second is the function's name; these two are refused by name wherever they appear in a
    // statement.
    case SQLITE_FUNCTION:
        if (second.compare(QLatin1String("load_extension"), Qt::CaseInsensitive) == 0 ||
            second.compare(QLatin1String("fts3_tokenizer"), Qt::CaseInsensitive) == 0)
            return refuse(QStringLiteral("The server does not run extension loading for its "
                                         "clients; the statement was refused"));
        return SQLITE_OK;
    // Every action not named above passes.
    default:
        return SQLITE_OK;
    }
}
