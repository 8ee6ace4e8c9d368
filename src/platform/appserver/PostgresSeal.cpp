/*
 * Seals one PostgreSQL schema against the login that runs client statements, working through the
 * server's own connection. establish first checks the login's role and memberships. Then, in one
 * transaction under a lock timeout and an advisory lock, it sets up the backend-mark table, the
 * grants, the views that hide password columns, the backend-start and context functions, the
 * statement triggers and the row-security policies. After commit it clears the login's own role
 * settings and checks the catalog again, and any privilege left open throws through refuse, which
 * names the login and the reason.
 */
#include "platform/appserver/PostgresSeal.h"

#include "platform/appserver/DatabaseLocation.h"
#include "platform/appserver/DbConnection.h"
#include "platform/appserver/DbTransaction.h"
#include "platform/appserver/ESqlError.h"
#include "platform/appserver/PasswordColumns.h"
#include "platform/appserver/RefusedStatements.h"
#include "platform/appserver/SecurityTables.h"
#include "platform/appserver/SqlIdentifier.h"
#include "platform/appserver/TablePolicy.h"
#include "platform/data/Exception.h"

// Both names go unquoted into the generated SQL. The table lives in the sealed schema's base
// schema, and the function lives in the sealed schema.
const QString PostgresSeal::BackendsTable = QStringLiteral("sysadministratorbackends");
const QString PostgresSeal::BackendStartFunction = QStringLiteral("jov_backend_start");

namespace {

// hasTrigger and verify look these names up later, so they must match the names installChangeCheck
// creates.
const QString kCheckFunction = QStringLiteral("jov_security_change_check");
const QString kCheckTrigger = QStringLiteral("jov_security_change");
const QString kRightCheckTrigger = QStringLiteral("jov_right_change");
// Pairs each change operation with its SQL verb. The lower-cased verb is also appended to the
// right-check trigger's name, giving for example jov_right_change_update.
const std::pair<TablePolicy::Operation, const char*> kChangeOperations[] = {
    {TablePolicy::Operation::Insert, "INSERT"},
    {TablePolicy::Operation::Update, "UPDATE"},
    {TablePolicy::Operation::Delete, "DELETE"}};
// These three queries each take the login's name as their one parameter. Both the sealing steps
// and verifyNothingOfItsOwn use them.
const QString kMayCreateInDatabase =
    QStringLiteral("SELECT pg_catalog.has_database_privilege(CAST(? AS name),"
                   " pg_catalog.current_database(), 'CREATE, TEMPORARY')");
const QString kMayUsePlpgsql = QStringLiteral(
    "SELECT EXISTS (SELECT 1 FROM pg_catalog.pg_language l WHERE l.lanname = 'plpgsql' AND"
    " pg_catalog.has_language_privilege(CAST(? AS name), l.oid, 'USAGE'))");
// Finds settings attached to the role itself, either for every database (setdatabase 0) or for the
// current one.
const QString kHasOwnSettings = QStringLiteral(
    "SELECT EXISTS (SELECT 1 FROM pg_catalog.pg_db_role_setting s JOIN pg_catalog.pg_roles r ON"
    " r.oid = s.setrole WHERE r.rolname = ? AND s.setdatabase IN (0, (SELECT d.oid FROM"
    " pg_catalog.pg_database d WHERE d.datname = pg_catalog.current_database())))");
// Membership in any of these reaches the server's files or programs, other backends, or every
// table's rows past their grants.
const QStringList kServerRoles = {QStringLiteral("pg_read_server_files"),
                                  QStringLiteral("pg_write_server_files"),
                                  QStringLiteral("pg_execute_server_program"),
                                  QStringLiteral("pg_signal_backend"),
                                  QStringLiteral("pg_read_all_data"),
                                  QStringLiteral("pg_write_all_data"),
                                  QStringLiteral("pg_checkpoint")};

// quote_ident makes the name fit to paste into GRANT, REVOKE and ALTER ROLE statements.
QString quotedDatabase(DbConnection& db) {
    return db
        .selectValue(QStringLiteral("SELECT pg_catalog.quote_ident(pg_catalog.current_database())"))
        .toString();
}

} // namespace

// The client login's name is stored in lower case from the location's clientuser value. Every
// generated statement and every refusal uses that form.
PostgresSeal::PostgresSeal(DbConnection& server, const DatabaseLocation& location,
                           const PasswordColumns& passwords, const TablePolicy* policy)
    : m_db(server), m_location(location), m_passwords(passwords), m_policy(policy),
      m_client(location.value(QStringLiteral("clientuser")).toLower()) {}

void PostgresSeal::refuse(const QString& why) const {
    throw Exception(
        QStringLiteral(
            "The login for client statements \"%1\" does not seal the security store: %2")
            .arg(m_client, why));
}

// Order matters here. The name must be a plain identifier before it goes into any SQL. The login
// checks run before anything is changed. Verification runs last, after commit and after the
// settings reset, so it sees the final state.
void PostgresSeal::establish(int lockSeconds) {
    if (!isSqlIdentifier(m_client))
        refuse(QStringLiteral("it is not a plain name"));
    // Every step works in the server connection's current schema, and this value qualifies the
    // names of that schema's tables.
    m_schema = m_db.selectValue(QStringLiteral("SELECT current_schema()")).toString();
    checkLogin();
    try {
        sealInOneTransaction(lockSeconds);
    } catch (const ESqlError& e) {
        // Only PostgreSQL's lock_not_available code, raised when lock_timeout runs out, becomes
        // the longer message below. Any other SQL error passes on unchanged.
        if (e.code() != QLatin1String("55P03"))
            throw;
        throw Exception(QStringLiteral("The start waited %1 seconds for a lock of the database and"
                                       " gave up: the start-up turn of the servers over it"
                                       " (advisory lock 4711) or a table the start changes is"
                                       " held by another backend (see pg_locks)")
                            .arg(lockSeconds));
    }
    // Runs outside the sealing transaction, on a separate connection as the client login.
    resetLoginSettings();
    verify();
}

void PostgresSeal::sealInOneTransaction(int lockSeconds) {
    // Both the advisory lock and SET LOCAL are scoped to this transaction, so they cover every
    // step and end with it. For example, lockSeconds 30 sets lock_timeout to 30000 milliseconds.
    DbTransaction transaction(m_db);
    // A lock somebody holds on and on stops the start instead of freezing it.
    m_db.execute(QStringLiteral("SET LOCAL lock_timeout = %1").arg(qint64(lockSeconds) * 1000));
    // Several servers starting at once over one database take turns.
    m_db.execute(QStringLiteral("SELECT pg_catalog.pg_advisory_xact_lock(4711)"));
    // The table is created with IF NOT EXISTS and the columns below are added the same way, so a
    // table from an earlier start gains the newer columns and keeps its rows.
    m_db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1.%2 (pid integer PRIMARY KEY,"
                                " started timestamptz NOT NULL)")
                     .arg(m_schema, BackendsTable));
    // What the mark allows: everything an administrator may, or the tables of the rights named
    // between bars ("|CODE|").
    m_db.execute(QStringLiteral("ALTER TABLE %1.%2 ADD COLUMN IF NOT EXISTS administrator boolean"
                                " NOT NULL DEFAULT true, ADD COLUMN IF NOT EXISTS permissions text"
                                " NOT NULL DEFAULT ''")
                     .arg(m_schema, BackendsTable));
    // The session's context the table policy reads: its employee and approver scope.
    m_db.execute(QStringLiteral("ALTER TABLE %1.%2 ADD COLUMN IF NOT EXISTS employee integer,"
                                " ADD COLUMN IF NOT EXISTS scope integer[] NOT NULL DEFAULT '{}'")
                     .arg(m_schema, BackendsTable));
    // Backends gone since leave no mark a new backend could inherit.
    m_db.execute(QStringLiteral("DELETE FROM %1.%2 a WHERE NOT EXISTS (SELECT 1 FROM"
                                " pg_catalog.pg_stat_activity s WHERE s.pid = a.pid)")
                     .arg(m_schema, BackendsTable));
    // Grants come first, so that grant() leaves the login SELECT on the backends table, which the
    // change check and the context functions read as the caller.
    grant();
    withholdServerControl();
    createSealedViews();
    // Must come before the change check and the context functions. The context functions are plain
    // SQL functions whose bodies call it, and those bodies are checked when they are created.
    createBackendStart();
    createContextFunctions();
    installChangeCheck();
    installPolicy();
    // Reached only when every step above succeeded.
    transaction.commit();
}

// pg_has_role with MEMBER also counts membership reached indirectly through granted roles, so a
// login that gets a refused role by way of another role is refused too.
void PostgresSeal::checkLogin() {
    const QList<QVariantList> role =
        m_db.select(QStringLiteral("SELECT rolsuper OR rolcreaterole OR rolcreatedb OR rolbypassrls"
                                   " OR rolreplication, rolname = current_user"
                                   " FROM pg_catalog.pg_roles WHERE rolname = ?"),
                    {m_client});
    // No row means no role has this name.
    if (role.isEmpty())
        refuse(QStringLiteral("no such role"));
    if (role.first().value(1).toBool())
        refuse(QStringLiteral("it is the server's own login"));
    if (role.first().value(0).toBool())
        refuse(QStringLiteral("it may create roles or databases, replicate or pass row security"));
    if (m_db.selectValue(
                QStringLiteral(
                    "SELECT pg_catalog.pg_has_role(CAST(? AS name), current_user, 'MEMBER')"),
                {m_client})
            .toBool())
        refuse(QStringLiteral("it may act as the server's login"));
    // The EXISTS guard keeps pg_has_role from raising an error for a server role that this
    // PostgreSQL does not have.
    for (const QString& serverRole : kServerRoles)
        if (m_db.selectValue(
                    QStringLiteral(
                        "SELECT EXISTS (SELECT 1 FROM pg_catalog.pg_roles"
                        " WHERE rolname = ?) AND"
                        " pg_catalog.pg_has_role(CAST(? AS name), CAST(? AS name), 'MEMBER')"),
                    {serverRole, m_client, serverRole})
                .toBool())
            refuse(QStringLiteral("it is a member of %1").arg(serverRole));
}

// The condition is pasted into the WHERE clause as SQL text. Every caller here passes "true",
// which lists every table of the schema.
QStringList PostgresSeal::tables(const QString& condition) {
    QStringList names;
    for (const QVariantList& row :
         m_db.select(QStringLiteral("SELECT tablename FROM pg_catalog.pg_tables"
                                    " WHERE schemaname = ? AND (%1)")
                         .arg(condition),
                     {m_schema}))
        names << row.value(0).toString();
    return names;
}

// Returns the column names in the table's own order.
QStringList PostgresSeal::columnsOf(const QString& table) {
    QStringList names;
    for (const QVariantList& row : m_db.select(
             QStringLiteral("SELECT column_name FROM information_schema.columns"
                            " WHERE table_schema = ? AND table_name = ? ORDER BY ordinal_position"),
             {m_schema, table}))
        names << row.value(0).toString();
    return names;
}

// A column is sealed when PasswordColumns lists it or SecurityTables counts it as one of the
// server's own columns.
bool PostgresSeal::isSealedColumn(const QString& table, const QString& column) const {
    return m_passwords.contains(table, column) || SecurityTables::isServerColumn(table, column);
}

QStringList PostgresSeal::triggersOf(const QString& table) {
    QStringList names;
    for (const QVariantList& row :
         m_db.select(QStringLiteral("SELECT t.tgname FROM pg_catalog.pg_trigger t JOIN"
                                    " pg_catalog.pg_class c ON c.oid = t.tgrelid JOIN"
                                    " pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE"
                                    " n.nspname = ? AND c.relname = ?"),
                     {m_schema, table}))
        names << row.value(0).toString();
    return names;
}

// True only when exactly one enabled trigger has that name. A tgenabled value of 'D' marks a
// disabled trigger, which does not count.
bool PostgresSeal::hasTrigger(const QString& table, const QString& trigger) {
    return m_db.selectValue(QStringLiteral("SELECT count(*) FROM pg_catalog.pg_trigger t JOIN"
                                           " pg_catalog.pg_class c ON c.oid = t.tgrelid JOIN"
                                           " pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
                                           " WHERE n.nspname = ? AND c.relname = ? AND t.tgname"
                                           " = ? AND t.tgenabled <> 'D'"),
                            {m_schema, table, trigger})
               .toLongLong() == 1;
}

// Reads a one-value query as a boolean, so a null value counts as false.
bool PostgresSeal::holds(const QString& query, const QVariantList& values) {
    return m_db.selectValue(query, values).toBool();
}

// Returns the pg_catalog functions the login may execute whose names RefusedStatements withholds.
// Each comes as name(argument types), because REVOKE needs the types to pick out one overload.
QStringList PostgresSeal::controlFunctionsOpenToLogin() {
    QStringList open;
    for (const QVariantList& row :
         m_db.select(QStringLiteral(
                         "SELECT p.proname, pg_catalog.pg_get_function_identity_arguments(p.oid)"
                         " FROM pg_catalog.pg_proc p WHERE p.pronamespace ="
                         " CAST('pg_catalog' AS regnamespace) AND"
                         " pg_catalog.has_function_privilege(CAST(? AS name), p.oid, 'EXECUTE')"),
                     {m_client}))
        if (RefusedStatements::isWithheldFunction(row.value(0).toString()))
            open << QStringLiteral("%1(%2)").arg(row.value(0).toString(), row.value(1).toString());
    return open;
}

// The login first gets row access to every table and sequence. Then each server table, the
// backends table and each table with password columns loses all of it. Only the backends table
// gets SELECT back, and only the password tables get their unsealed columns back.
void PostgresSeal::grant() {
    const QString& to = m_client;
    m_db.execute(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(m_schema, to));
    // With CREATE withdrawn from everyone, the login cannot add objects to the schema.
    m_db.execute(QStringLiteral("REVOKE CREATE ON SCHEMA %1 FROM PUBLIC, %2").arg(m_schema, to));
    m_db.execute(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %1"
                                " TO %2")
                     .arg(m_schema, to));
    m_db.execute(QStringLiteral("GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA %1 TO %2")
                     .arg(m_schema, to));
    // For example, a server table ends with nothing granted, while a table listed in
    // PasswordColumns keeps all its columns except its password column.
    for (const QString& table : tables(QStringLiteral("true"))) {
        const bool server = SecurityTables::isServerTable(table) ||
                            table.compare(BackendsTable, Qt::CaseInsensitive) == 0;
        if (!server && !m_passwords.hasTable(table))
            continue;
        const QString qualified = m_schema + u'.' + table;
        m_db.execute(QStringLiteral("REVOKE ALL ON %1 FROM PUBLIC, %2").arg(qualified, to));
        if (table.compare(BackendsTable, Qt::CaseInsensitive) == 0) {
            // The change check reads it as the client.
            m_db.execute(QStringLiteral("GRANT SELECT ON %1 TO %2").arg(qualified, to));
            continue;
        }
        if (server)
            continue;
        QStringList open;
        // Columns whose names are not plain identifiers are left out, because the names go
        // unquoted into the grant list.
        for (const QString& column : columnsOf(table))
            if (!isSealedColumn(table, column) && isSqlIdentifier(column))
                open << column;
        const QString list = open.join(QStringLiteral(", "));
        // DELETE is granted on the whole table, since it cannot be limited to columns.
        m_db.execute(QStringLiteral("GRANT SELECT (%1), INSERT (%1), UPDATE (%1), DELETE ON %2"
                                    " TO %3")
                         .arg(list, qualified, to));
    }
}

// Granted to PUBLIC by PostgreSQL itself. Every session's statements run as the one client login,
// and a login may signal its own backends: one session could end or cancel the others', or hold
// an advisory lock for as long as its connection lives. It could also change its settings past
// the server's limits, and make functions and tables in pg_temp.
void PostgresSeal::withholdServerControl() {
    // The revokes on catalog functions and on plpgsql run only when the server's login is a
    // superuser. Otherwise whatever stays open is refused later by verifyNothingOfItsOwn.
    const bool superuser = holds(
        QStringLiteral("SELECT rolsuper FROM pg_catalog.pg_roles WHERE rolname = current_user"));
    if (superuser) {
        for (const QString& function : controlFunctionsOpenToLogin())
            m_db.execute(QStringLiteral("REVOKE EXECUTE ON FUNCTION pg_catalog.%1 FROM PUBLIC, %2")
                             .arg(function, m_client));
        if (holds(kMayUsePlpgsql, {m_client}))
            m_db.execute(
                QStringLiteral("REVOKE USAGE ON LANGUAGE plpgsql FROM PUBLIC, %1").arg(m_client));
    }
    // There is nothing to withdraw when the login can neither create schemas nor make temporary
    // objects.
    if (!holds(kMayCreateInDatabase, {m_client}))
        return;
    // The database-level revoke runs only when the server's login is a superuser or can use the
    // database owner's rights.
    if (superuser || holds(QStringLiteral("SELECT pg_catalog.pg_has_role(current_user, d.datdba,"
                                          " 'USAGE') FROM pg_catalog.pg_database d WHERE"
                                          " d.datname = pg_catalog.current_database()")))
        m_db.execute(QStringLiteral("REVOKE CREATE, TEMPORARY ON DATABASE %1 FROM PUBLIC, %2")
                         .arg(quotedDatabase(m_db), m_client));
}

// A login may give itself defaults (ALTER ROLE CURRENT_USER SET ...) that every later session of
// it starts with; it may take them away again too, where the server's login may not.
void PostgresSeal::resetLoginSettings() {
    // There is nothing to reset unless the login keeps settings of its own.
    if (!holds(kHasOwnSettings, {m_client}))
        return;
    DbConnection client(*m_location.clientLogin());
    // Its defaults hold for this session too.
    client.execute(QStringLiteral("SET default_transaction_read_only = off"));
    client.execute(QStringLiteral("SET statement_timeout = 0"));
    // The two SETs above turn off any read-only default or statement timeout the login gave
    // itself, so these resets can run. The first reset clears the role's settings for every
    // database, and the second clears those kept for this database.
    client.execute(QStringLiteral("ALTER ROLE CURRENT_USER RESET ALL"));
    client.execute(QStringLiteral("ALTER ROLE CURRENT_USER IN DATABASE %1 RESET ALL")
                       .arg(quotedDatabase(client)));
}

// For each table with password columns, a view with the same name in the sealed schema shows every
// column, but puts a NULL of the column's own type in place of each sealed one. For example:
// SELECT id, CAST(NULL AS text) AS hash FROM the table.
void PostgresSeal::createSealedViews() {
    const QString sealed = DatabaseLocation::sealedSchema(m_schema);
    m_db.execute(QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(sealed));
    // Only the login is given usage of the sealed schema.
    m_db.execute(QStringLiteral("REVOKE ALL ON SCHEMA %1 FROM PUBLIC").arg(sealed));
    m_db.execute(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(sealed, m_client));
    for (const QString& table : tables(QStringLiteral("true"))) {
        if (!m_passwords.hasTable(table))
            continue;
        QStringList columns;
        // format_type keeps type modifiers, such as character varying(64), so the null column has
        // exactly the table column's type.
        for (const QVariantList& row : m_db.select(
                 QStringLiteral("SELECT a.attname, pg_catalog.format_type(a.atttypid, a.atttypmod)"
                                " FROM pg_catalog.pg_attribute a WHERE a.attrelid ="
                                " CAST(? AS regclass) AND a.attnum > 0 AND NOT a.attisdropped"
                                " ORDER BY a.attnum"),
                 {m_schema + u'.' + table})) {
            const QString column = row.value(0).toString();
            columns << (isSealedColumn(table, column) ? QStringLiteral("CAST(NULL AS %1) AS %2")
                                                            .arg(row.value(1).toString(), column)
                                                      : column);
        }
        const QString view = sealed + u'.' + table;
        m_db.execute(QStringLiteral("CREATE OR REPLACE VIEW %1 AS SELECT %2 FROM %3.%4")
                         .arg(view, columns.join(QStringLiteral(", ")), m_schema, table));
        m_db.execute(
            QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON %1 TO %2").arg(view, m_client));
    }
}

// The client login reads no backend's activity, its own neither; the marks and the change check
// know a backend by its start, which this gives of the calling backend alone.
void PostgresSeal::createBackendStart() {
    // SECURITY DEFINER runs the query with the owner's rights, so it returns a backend_start value
    // the login could not read itself. The fixed search_path keeps names the caller creates out of
    // the function's body.
    const QString function = DatabaseLocation::sealedSchema(m_schema) + u'.' + BackendStartFunction;
    m_db.execute(QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS timestamptz LANGUAGE sql"
                                " STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS"
                                " $start$ SELECT s.backend_start FROM pg_catalog.pg_stat_activity s"
                                " WHERE s.pid = pg_catalog.pg_backend_pid() $start$")
                     .arg(function));
    // PUBLIC's default EXECUTE is taken away, so the login is the only role given the function.
    m_db.execute(QStringLiteral("REVOKE ALL ON FUNCTION %1() FROM PUBLIC").arg(function));
    m_db.execute(QStringLiteral("GRANT EXECUTE ON FUNCTION %1() TO %2").arg(function, m_client));
}

// The trigger function lets a statement through when session_user is a member of the table's owner
// role. It also lets it through when the backends table holds a mark with this backend's pid and
// start that is either an administrator's mark or, when arguments are given, has one of them
// between bars in its permissions, compared in upper case. For example, argument 'pay' matches
// permissions "|HR|PAY|". The single argument '-' refuses everyone who is not an owner. Every
// refusal uses error code 42501.
void PostgresSeal::installChangeCheck() {
    // Everything it names is qualified, so nothing a client creates can stand in for it. Without
    // an argument it lets administrators' backends through, with one (a right) also the backends
    // of sessions holding that right.
    m_db.execute(
        QStringLiteral(
            "CREATE OR REPLACE FUNCTION %1.%2() RETURNS trigger LANGUAGE plpgsql"
            " SET search_path = pg_catalog, pg_temp AS $check$ BEGIN"
            " IF TG_NARGS > 0 AND TG_ARGV[0] = '-' AND NOT pg_catalog.pg_has_role(session_user,"
            " (SELECT c.relowner FROM pg_catalog.pg_class c WHERE c.oid = TG_RELID), 'MEMBER')"
            " THEN RAISE EXCEPTION 'Nobody may % the table \"%\"', CASE TG_OP WHEN 'INSERT' THEN"
            " 'add rows to' WHEN 'DELETE' THEN 'delete rows of' ELSE 'change' END,"
            " pg_catalog.upper(TG_TABLE_NAME) USING ERRCODE = '42501'; END IF;"
            " IF NOT pg_catalog.pg_has_role(session_user, (SELECT c.relowner FROM"
            " pg_catalog.pg_class c WHERE c.oid = TG_RELID), 'MEMBER') AND NOT EXISTS (SELECT 1"
            " FROM %1.%3 a WHERE a.pid = pg_catalog.pg_backend_pid() AND a.started ="
            " %4.%5() AND (a.administrator OR (TG_NARGS > 0 AND EXISTS (SELECT 1 FROM"
            " pg_catalog.unnest(TG_ARGV) r WHERE pg_catalog.strpos(a.permissions, '|' ||"
            " pg_catalog.upper(r) || '|') > 0)))) THEN IF TG_NARGS > 0 THEN RAISE EXCEPTION"
            " 'Only a user with the right \"%\" may % the table \"%\"',"
            " pg_catalog.array_to_string(TG_ARGV, '\" or \"'), CASE TG_OP WHEN 'INSERT' THEN"
            " 'add rows to' WHEN 'DELETE' THEN 'delete rows of' ELSE 'change' END,"
            " pg_catalog.upper(TG_TABLE_NAME) USING ERRCODE = '42501'; END IF; RAISE EXCEPTION "
            "'Only an"
            " administrator may change the table \"%\"', TG_TABLE_NAME USING ERRCODE ="
            " '42501'; END IF; RETURN NULL; END $check$")
            .arg(m_schema, kCheckFunction, BackendsTable, DatabaseLocation::sealedSchema(m_schema),
                 BackendStartFunction));
    // Each administrators table gets one statement trigger that also covers TRUNCATE and is called
    // with no argument, so only owners and administrators' backends can change it.
    QStringList administrators;
    for (const QString& table : tables(QStringLiteral("true")))
        if (SecurityTables::isAdministratorsTable(table))
            administrators << table;
    for (const QString& table : administrators) {
        const QString qualified = m_schema + u'.' + table;
        m_db.execute(
            QStringLiteral("CREATE OR REPLACE TRIGGER %1 BEFORE INSERT OR UPDATE OR DELETE OR"
                           " TRUNCATE ON %2 FOR EACH STATEMENT EXECUTE FUNCTION %3.%4()")
                .arg(kCheckTrigger, qualified, m_schema, kCheckFunction));
    }
    // The rights a statement needs before any row is looked at, per operation.
    for (const QString& table : tables(QStringLiteral("true"))) {
        // Only the checks the policy asks for stay; the one check of earlier starts goes.
        const QStringList installed = triggersOf(table);
        if (installed.contains(kRightCheckTrigger))
            m_db.execute(QStringLiteral("DROP TRIGGER %1 ON %2.%3")
                             .arg(kRightCheckTrigger, m_schema, table));
        // Each operation gets its own trigger. It is created or replaced when the policy names
        // rights for that operation, and dropped when it names none.
        for (const auto& [operation, verb] : kChangeOperations) {
            const QString trigger = kRightCheckTrigger + u'_' + QString::fromLatin1(verb).toLower();
            TablePolicy::Need need =
                m_policy ? m_policy->need(table, operation) : TablePolicy::Need();
            // A nobody need becomes the single argument '-', which the check function turns into a
            // refusal for everyone except the table's owners.
            if (need.nobody)
                need.rights = {QStringLiteral("-")};
            if (need.rights.isEmpty()) {
                if (installed.contains(trigger))
                    m_db.execute(
                        QStringLiteral("DROP TRIGGER %1 ON %2.%3").arg(trigger, m_schema, table));
                continue;
            }
            QStringList rights;
            for (const QString& right : need.rights) {
                // The rights go into the trigger's arguments as quoted literals, so each must be a
                // plain identifier. '-' is the only exception.
                if (!isSqlIdentifier(right) && right != u"-")
                    refuse(QStringLiteral("the right \"%1\" of the table %2 is not a plain name")
                               .arg(right, table));
                rights << u'\'' + right + u'\'';
            }
            // For example, rights HR and PAY on an update give a BEFORE UPDATE trigger that calls
            // the check function with ('HR', 'PAY').
            m_db.execute(QStringLiteral("CREATE OR REPLACE TRIGGER %1 BEFORE %2 ON %3.%4 FOR EACH"
                                        " STATEMENT EXECUTE FUNCTION %3.%5(%6)")
                             .arg(trigger, QLatin1String(verb), m_schema, table, kCheckFunction,
                                  rights.join(QStringLiteral(", "))));
        }
    }
}

// What the policy's conditions read of the session's context, from the mark of the calling
// backend (PostgresAdministratorBackend). Plain SQL functions: the planner takes them into the
// statement and reads the mark once per statement.
void PostgresSeal::createContextFunctions() {
    const QString sealed = DatabaseLocation::sealedSchema(m_schema);
    // Builds a scalar subquery on the calling backend's mark. Its column stays as a %1
    // placeholder, because the multi-argument arg fills all five markers in a single pass. A
    // backend without a mark gets null.
    const QString mark =
        QStringLiteral("(SELECT a.%3 FROM %1.%2 a WHERE a.pid ="
                       " pg_catalog.pg_backend_pid() AND a.started = %4.%5())")
            .arg(m_schema, BackendsTable, QStringLiteral("%1"), sealed, BackendStartFunction);
    // These functions run with the caller's rights. That works because grant() left the login
    // SELECT on the backends table.
    const auto define = [&](const QString& signature, const QString& returns, const QString& body) {
        m_db.execute(QStringLiteral("CREATE OR REPLACE FUNCTION %1.%2 RETURNS %3 LANGUAGE sql"
                                    " STABLE AS $context$ SELECT %4 $context$")
                         .arg(sealed, signature, returns, body));
    };
    // A missing mark reads as false, so a session without a mark is never an administrator.
    define(QStringLiteral("jov_administrator()"), QStringLiteral("boolean"),
           QStringLiteral("COALESCE(%1, false)").arg(mark.arg(QStringLiteral("administrator"))));
    // Matches the right between bars in upper case. For example, jov_holds('pay') is true for
    // permissions "|PAY|HR|" and false when there is no mark.
    define(QStringLiteral("jov_holds(text)"), QStringLiteral("boolean"),
           QStringLiteral("COALESCE(pg_catalog.strpos(%1, '|' || pg_catalog.upper($1) || '|') > 0,"
                          " false)")
               .arg(mark.arg(QStringLiteral("permissions"))));
    // Null when there is no mark, and also when the mark names no employee, since the mark stores
    // -1 as null.
    define(QStringLiteral("jov_employee()"), QStringLiteral("integer"),
           mark.arg(QStringLiteral("employee")));
    // The scope is an integer array. For example, 5 is in scope for {1,5}, while no mark, or a
    // null argument, gives false.
    define(QStringLiteral("jov_in_scope(integer)"), QStringLiteral("boolean"),
           QStringLiteral("COALESCE($1 = ANY (CAST(%1 AS integer[])), false)")
               .arg(mark.arg(QStringLiteral("scope"))));
    // A withheld value read: refused, naming the column.
    m_db.execute(
        QStringLiteral(
            "CREATE OR REPLACE FUNCTION %1.jov_withheld(anyelement, text, text, text) RETURNS"
            " anyelement LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp AS"
            " $withheld$"
            " BEGIN RAISE EXCEPTION 'The column \"%\" of the table \"%\" is read only for the"
            " user''s own employee, the employees he approves, or with the right \"%\"', $3, $2, $4"
            " USING ERRCODE = '42501'; END $withheld$")
            .arg(sealed));
    // Each function is named with its argument types, as REVOKE and GRANT require, so that only
    // the login may call it.
    for (const QString& signature :
         {QStringLiteral("jov_administrator()"), QStringLiteral("jov_holds(text)"),
          QStringLiteral("jov_employee()"), QStringLiteral("jov_in_scope(integer)"),
          QStringLiteral("jov_withheld(anyelement, text, text, text)")}) {
        m_db.execute(
            QStringLiteral("REVOKE ALL ON FUNCTION %1.%2 FROM PUBLIC").arg(sealed, signature));
        m_db.execute(QStringLiteral("GRANT EXECUTE ON FUNCTION %1.%2 TO %3")
                         .arg(sealed, signature, m_client));
    }
}

// Row-level security on the tables whose rows the policy restricts, for the login of client
// statements; and for a table with withheld columns a view in the sealed schema that stands for
// it (the login reads the table's other columns only).
void PostgresSeal::installPolicy() {
    // Without a policy, no row security is set up and no views with withheld columns are made.
    if (!m_policy)
        return;
    const QString sealed = DatabaseLocation::sealedSchema(m_schema);
    for (const QString& table : tables(QStringLiteral("true"))) {
        if (!m_policy->governs(table))
            continue;
        const QString qualified = m_schema + u'.' + table;
        const TablePolicy::Names names{table, m_schema + u'.', sealed + u'.'};
        using Operation = TablePolicy::Operation;
        using Image = TablePolicy::Image;
        // Row security is switched on when reads are restricted, or when any operation is
        // restricted without rights being named. A restriction covered by rights alone is left to
        // the triggers.
        bool rowRules = false;
        for (Operation o :
             {Operation::Read, Operation::Insert, Operation::Update, Operation::Delete})
            rowRules = rowRules ||
                       (m_policy->restricts(table, o) && m_policy->need(table, o).rights.isEmpty());
        rowRules = rowRules || m_policy->restricts(table, Operation::Read);
        // Policies named with jov_ from an earlier start are dropped first, so the CREATE POLICY
        // statements below never meet an existing name. The backslash escapes the underscore,
        // which LIKE would otherwise match against any character.
        for (const QVariantList& row :
             m_db.select(QStringLiteral("SELECT policyname FROM pg_catalog.pg_policies WHERE"
                                        " schemaname = ? AND tablename = ? AND policyname LIKE"
                                        " 'jov\\_%'"),
                         {m_schema, table}))
            m_db.execute(
                QStringLiteral("DROP POLICY %1 ON %2").arg(row.value(0).toString(), qualified));
        if (rowRules) {
            // Old asks the policy for a condition on the row as it stands (USING), and New for the
            // row as written (WITH CHECK).
            const auto condition = [&](Operation o, Image image) {
                return m_policy->condition(table, o, image, names);
            };
            m_db.execute(QStringLiteral("CREATE POLICY jov_read ON %1 FOR SELECT TO %2 USING (%3)")
                             .arg(qualified, m_client, condition(Operation::Read, Image::Old)));
            m_db.execute(
                QStringLiteral("CREATE POLICY jov_insert ON %1 FOR INSERT TO %2 WITH CHECK (%3)")
                    .arg(qualified, m_client, condition(Operation::Insert, Image::New)));
            m_db.execute(QStringLiteral("CREATE POLICY jov_update ON %1 FOR UPDATE TO %2 USING (%3)"
                                        " WITH CHECK (%4)")
                             .arg(qualified, m_client, condition(Operation::Update, Image::Old),
                                  condition(Operation::Update, Image::New)));
            m_db.execute(
                QStringLiteral("CREATE POLICY jov_delete ON %1 FOR DELETE TO %2 USING (%3)")
                    .arg(qualified, m_client, condition(Operation::Delete, Image::Old)));
            m_db.execute(QStringLiteral("ALTER TABLE %1 ENABLE ROW LEVEL SECURITY").arg(qualified));
        } else {
            // A governed table without row rules has row security switched off, which undoes what
            // an earlier start may have switched on.
            m_db.execute(
                QStringLiteral("ALTER TABLE %1 DISABLE ROW LEVEL SECURITY").arg(qualified));
        }
        const QStringList withheld = m_policy->withheldColumns(table);
        if (withheld.isEmpty())
            continue;
        // Inside the view the table is aliased jov_row, so the condition is written against that
        // name.
        const TablePolicy::Names viewNames{QStringLiteral("jov_row"), m_schema + u'.',
                                           sealed + u'.'};
        const QString visible = m_policy->withheldCondition(table, viewNames);
        const QString rights = m_policy->withheldRights(table).join(QStringLiteral("\" or \""));
        QStringList columns;
        QStringList open;
        for (const QString& column : columnsOf(table)) {
            if (withheld.contains(column, Qt::CaseInsensitive)) {
                // A withheld column shows its value when the condition holds. Otherwise it calls
                // jov_withheld, which raises an error naming the table and column in upper case
                // and the rights joined by " or ".
                columns << QStringLiteral("CASE WHEN %1 THEN jov_row.%2 ELSE %3.jov_withheld("
                                          "jov_row.%2, '%4', '%5', '%6') END AS %2")
                               .arg(visible, column, sealed, table.toUpper(), column.toUpper(),
                                    rights);
            } else {
                columns << QStringLiteral("jov_row.") + column;
                open << column;
            }
        }
        const QString view = sealed + u'.' + table;
        // Any existing view of that name is dropped and made again, rather than replaced. Dropping
        // it also removes its grants, which is why they are given again below.
        if (holds(QStringLiteral("SELECT pg_catalog.to_regclass(CAST(? AS text)) IS NOT NULL"),
                  {view}))
            m_db.execute(QStringLiteral("DROP VIEW %1").arg(view));
        m_db.execute(QStringLiteral("CREATE VIEW %1 AS SELECT %2 FROM %3 AS jov_row")
                         .arg(view, columns.join(QStringLiteral(", ")), qualified));
        m_db.execute(
            QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON %1 TO %2").arg(view, m_client));
        // Past the view, the table's withheld columns stay out of the login's reach.
        m_db.execute(
            QStringLiteral("REVOKE SELECT ON %1 FROM PUBLIC, %2").arg(qualified, m_client));
        // After the table-wide SELECT is revoked, the login keeps SELECT only on the open columns.
        // The view is checked with its owner's rights, so it still reads the withheld columns.
        m_db.execute(QStringLiteral("GRANT SELECT (%1) ON %2 TO %3")
                         .arg(open.join(QStringLiteral(", ")), qualified, m_client));
    }
}

// Checks the committed state in the catalog and refuses at the first gap it finds. It looks at
// sealed columns the login can reach or a view uses, missing change or right checks, extra table
// privileges, write access to the marks, ownership in either schema, owner-rights functions, and
// then the login's own defaults.
void PostgresSeal::verify() {
    for (const QString& table : tables(QStringLiteral("true"))) {
        for (const QString& column : columnsOf(table)) {
            if (!isSealedColumn(table, column))
                continue;
            // Holding any one of the four privileges counts. has_column_privilege is also true
            // when the login holds the privilege on the whole table.
            if (m_db.selectValue(QStringLiteral("SELECT pg_catalog.has_column_privilege(CAST(? AS "
                                                "name), CAST(? AS text),"
                                                " CAST(? AS text),"
                                                " 'SELECT, INSERT, UPDATE, REFERENCES')"),
                                 {m_client, m_schema + u'.' + table, column})
                    .toBool())
                refuse(QStringLiteral("it may read or write %1.%2").arg(table, column));
            // The sealed views put NULL in place of these columns and never reference them, so any
            // view that does reference one is refused.
            if (m_db.selectValue(QStringLiteral("SELECT count(*) FROM"
                                                " information_schema.view_column_usage WHERE"
                                                " table_schema = ? AND table_name = ? AND"
                                                " column_name = ?"),
                                 {m_schema, table, column})
                    .toLongLong() > 0)
                refuse(QStringLiteral("a view shows %1.%2").arg(table, column));
        }
        // Each administrators table must still carry its change-check trigger, and the trigger
        // must be enabled.
        if (SecurityTables::isAdministratorsTable(table) && !hasTrigger(table, kCheckTrigger))
            refuse(QStringLiteral("the table %1 has no change check").arg(table));
        // When the policy names rights, or nobody, for an operation, the table must carry that
        // operation's enabled right-check trigger.
        for (const auto& [operation, verb] : kChangeOperations)
            if (m_policy &&
                (!m_policy->need(table, operation).rights.isEmpty() ||
                 m_policy->need(table, operation).nobody) &&
                !hasTrigger(table, kRightCheckTrigger + u'_' + QString::fromLatin1(verb).toLower()))
                refuse(QStringLiteral("the table %1 has no check of its rights").arg(table));
        // TRUNCATE fires none of the per-operation checks. TRIGGER and REFERENCES would let the
        // login attach its own triggers or foreign keys to the table.
        if (holds(QStringLiteral("SELECT pg_catalog.has_table_privilege(CAST(? AS name), CAST(? AS"
                                 " text), 'TRUNCATE, REFERENCES, TRIGGER')"),
                  {m_client, m_schema + u'.' + table}))
            refuse(QStringLiteral("it may truncate %1 or put triggers or references on it")
                       .arg(table));
    }
    // The login may only read the marks, because writing one would give its own backend any right.
    if (m_db.selectValue(
                QStringLiteral(
                    "SELECT pg_catalog.has_table_privilege(CAST(? AS name), CAST(? AS text),"
                    " 'INSERT, UPDATE, DELETE, TRUNCATE')"),
                {m_client, m_schema + u'.' + BackendsTable})
            .toBool())
        refuse(QStringLiteral("it may mark its own backend as an administrator's"));
    // An owner may change a table's rights and switch its checks off.
    if (m_db.selectValue(QStringLiteral("SELECT count(*) FROM pg_catalog.pg_class c JOIN"
                                        " pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
                                        " WHERE n.nspname IN (?, ?) AND"
                                        " pg_catalog.pg_has_role(CAST(? AS name), c.relowner,"
                                        " 'MEMBER')"),
                         {m_schema, DatabaseLocation::sealedSchema(m_schema), m_client})
            .toLongLong() > 0)
        refuse(QStringLiteral("it owns tables of the schema %1").arg(m_schema));
    // A function running with its owner's rights could hand the hashes on.
    if (m_db.selectValue(QStringLiteral("SELECT count(*) FROM pg_catalog.pg_proc p JOIN"
                                        " pg_catalog.pg_namespace n ON n.oid = p.pronamespace"
                                        " WHERE n.nspname = ? AND p.prosecdef"),
                         {m_schema})
            .toLongLong() > 0)
        refuse(QStringLiteral("the schema %1 holds functions that run with their owner's rights")
                   .arg(m_schema));
    // Checks last the defaults PostgreSQL grants every login, and the settings a login can give
    // itself.
    verifyNothingOfItsOwn();
}

// What PostgreSQL gives every login unless it is taken away, and what a login may do to itself.
void PostgresSeal::verifyNothingOfItsOwn() {
    // Only the first open function is named in the refusal, together with the revoke a superuser
    // would run.
    const QStringList control = controlFunctionsOpenToLogin();
    if (!control.isEmpty())
        refuse(QStringLiteral("it may run pg_catalog.%1 (as a superuser: REVOKE EXECUTE ON FUNCTION"
                              " pg_catalog.%1 FROM PUBLIC)")
                   .arg(control.first()));
    struct Breach {
        QString query;
        int logins; // how many "?" stand for the login
        QString what;
    };
    // Each query is true when its breach is present, and the text of the first one found becomes
    // the refusal.
    const QList<Breach> breaches = {
        {kMayCreateInDatabase, 1,
         QStringLiteral("it may create schemas or temporary objects (as the database's owner:"
                        " REVOKE CREATE, TEMPORARY ON DATABASE ... FROM PUBLIC)")},
        {QStringLiteral("SELECT EXISTS (SELECT 1 FROM pg_catalog.pg_namespace n WHERE"
                        " pg_catalog.has_schema_privilege(CAST(? AS name), n.oid, 'CREATE'))"),
         1, QStringLiteral("it may create objects in a schema")},
        {kMayUsePlpgsql, 1,
         QStringLiteral("it may run PL/pgSQL (as a superuser: REVOKE USAGE ON LANGUAGE plpgsql"
                        " FROM PUBLIC)")},
        {kHasOwnSettings, 1, QStringLiteral("it keeps settings of its own (ALTER ROLE ... SET)")},
        {QStringLiteral("SELECT EXISTS (SELECT 1 FROM pg_catalog.pg_database d WHERE d.datname ="
                        " pg_catalog.current_database() AND pg_catalog.pg_has_role(CAST(? AS"
                        " name), d.datdba, 'MEMBER')) OR EXISTS (SELECT 1 FROM"
                        " pg_catalog.pg_namespace n WHERE pg_catalog.pg_has_role(CAST(? AS name),"
                        " n.nspowner, 'MEMBER')) OR EXISTS (SELECT 1 FROM pg_catalog.pg_proc p"
                        " WHERE pg_catalog.pg_has_role(CAST(? AS name), p.proowner, 'MEMBER'))"),
         3, QStringLiteral("it owns the database, a schema or a function")},
    };
    // The login's name fills every placeholder. For example, the ownership query gets three
    // copies.
    for (const Breach& breach : breaches)
        if (holds(breach.query, QVariantList(breach.logins, m_client)))
            refuse(breach.what);
}
