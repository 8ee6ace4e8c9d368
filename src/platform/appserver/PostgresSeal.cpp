#include "PostgresSeal.h"

#include "DatabaseLocation.h"
#include "DbConnection.h"
#include "DbTransaction.h"
#include "Exception.h"
#include "PasswordColumns.h"
#include "SecurityTables.h"
#include "SqlIdentifier.h"

const QString PostgresSeal::BackendsTable = QStringLiteral("sysadministratorbackends");

namespace {

const QString kCheckFunction = QStringLiteral("jov_security_change_check");
const QString kCheckTrigger = QStringLiteral("jov_security_change");
// Membership in any of these reaches the server's files or programs.
const QStringList kFileRoles = {QStringLiteral("pg_read_server_files"),
                                QStringLiteral("pg_write_server_files"),
                                QStringLiteral("pg_execute_server_program")};

} // namespace

PostgresSeal::PostgresSeal(DbConnection& server, const DatabaseLocation& location,
                           const PasswordColumns& passwords)
    : m_db(server), m_passwords(passwords),
      m_client(location.value(QStringLiteral("clientuser")).toLower()) {}

void PostgresSeal::refuse(const QString& why) const {
    throw Exception(
        QStringLiteral(
            "The login for client statements \"%1\" does not seal the security store: %2")
            .arg(m_client, why));
}

void PostgresSeal::establish() {
    if (!isSqlIdentifier(m_client))
        refuse(QStringLiteral("it is not a plain name"));
    m_schema = m_db.selectValue(QStringLiteral("SELECT current_schema()")).toString();
    checkLogin();
    DbTransaction transaction(m_db);
    // Several servers starting at once over one database take turns.
    m_db.execute(QStringLiteral("SELECT pg_catalog.pg_advisory_xact_lock(4711)"));
    m_db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1.%2 (pid integer PRIMARY KEY,"
                                " started timestamptz NOT NULL)")
                     .arg(m_schema, BackendsTable));
    // Backends gone since leave no mark a new backend could inherit.
    m_db.execute(QStringLiteral("DELETE FROM %1.%2 a WHERE NOT EXISTS (SELECT 1 FROM"
                                " pg_catalog.pg_stat_activity s WHERE s.pid = a.pid)")
                     .arg(m_schema, BackendsTable));
    grant();
    createSealedViews();
    installChangeCheck();
    transaction.commit();
    verify();
}

void PostgresSeal::checkLogin() {
    const QList<QVariantList> role =
        m_db.select(QStringLiteral("SELECT rolsuper OR rolcreaterole OR rolcreatedb OR rolbypassrls"
                                   " OR rolreplication, rolname = current_user"
                                   " FROM pg_catalog.pg_roles WHERE rolname = ?"),
                    {m_client});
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
    for (const QString& fileRole : kFileRoles)
        if (m_db.selectValue(
                    QStringLiteral(
                        "SELECT EXISTS (SELECT 1 FROM pg_catalog.pg_roles"
                        " WHERE rolname = ?) AND"
                        " pg_catalog.pg_has_role(CAST(? AS name), CAST(? AS name), 'MEMBER')"),
                    {fileRole, m_client, fileRole})
                .toBool())
            refuse(QStringLiteral("it is a member of %1").arg(fileRole));
}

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

QStringList PostgresSeal::columnsOf(const QString& table) {
    QStringList names;
    for (const QVariantList& row : m_db.select(
             QStringLiteral("SELECT column_name FROM information_schema.columns"
                            " WHERE table_schema = ? AND table_name = ? ORDER BY ordinal_position"),
             {m_schema, table}))
        names << row.value(0).toString();
    return names;
}

bool PostgresSeal::isSealedColumn(const QString& table, const QString& column) const {
    return m_passwords.contains(table, column) || SecurityTables::isServerColumn(table, column);
}

void PostgresSeal::grant() {
    const QString& to = m_client;
    m_db.execute(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(m_schema, to));
    m_db.execute(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %1"
                                " TO %2")
                     .arg(m_schema, to));
    m_db.execute(QStringLiteral("GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA %1 TO %2")
                     .arg(m_schema, to));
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
        for (const QString& column : columnsOf(table))
            if (!isSealedColumn(table, column) && isSqlIdentifier(column))
                open << column;
        const QString list = open.join(QStringLiteral(", "));
        m_db.execute(QStringLiteral("GRANT SELECT (%1), INSERT (%1), UPDATE (%1), DELETE ON %2"
                                    " TO %3")
                         .arg(list, qualified, to));
    }
}

void PostgresSeal::createSealedViews() {
    const QString sealed = DatabaseLocation::sealedSchema(m_schema);
    m_db.execute(QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(sealed));
    m_db.execute(QStringLiteral("REVOKE ALL ON SCHEMA %1 FROM PUBLIC").arg(sealed));
    m_db.execute(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(sealed, m_client));
    for (const QString& table : tables(QStringLiteral("true"))) {
        if (!m_passwords.hasTable(table))
            continue;
        QStringList columns;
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

void PostgresSeal::installChangeCheck() {
    // Everything it names is qualified, so nothing a client creates can stand in for it.
    m_db.execute(
        QStringLiteral(
            "CREATE OR REPLACE FUNCTION %1.%2() RETURNS trigger LANGUAGE plpgsql"
            " SET search_path = pg_catalog, pg_temp AS $check$ BEGIN"
            " IF NOT pg_catalog.pg_has_role(session_user, (SELECT c.relowner FROM"
            " pg_catalog.pg_class c WHERE c.oid = TG_RELID), 'MEMBER') AND NOT EXISTS (SELECT 1"
            " FROM %1.%3 a WHERE a.pid = pg_catalog.pg_backend_pid() AND a.started = (SELECT"
            " s.backend_start FROM pg_catalog.pg_stat_activity s WHERE s.pid ="
            " pg_catalog.pg_backend_pid())) THEN"
            " RAISE EXCEPTION 'Only an administrator may change the security table \"%\"',"
            " TG_TABLE_NAME USING ERRCODE = '42501'; END IF; RETURN NULL; END $check$")
            .arg(m_schema, kCheckFunction, BackendsTable));
    QStringList security;
    for (const QString& table : tables(QStringLiteral("true")))
        if (SecurityTables::isSecurityTable(table))
            security << table;
    for (const QString& table : security) {
        const QString qualified = m_schema + u'.' + table;
        m_db.execute(
            QStringLiteral("CREATE OR REPLACE TRIGGER %1 BEFORE INSERT OR UPDATE OR DELETE OR"
                           " TRUNCATE ON %2 FOR EACH STATEMENT EXECUTE FUNCTION %3.%4()")
                .arg(kCheckTrigger, qualified, m_schema, kCheckFunction));
    }
}

void PostgresSeal::verify() {
    for (const QString& table : tables(QStringLiteral("true"))) {
        for (const QString& column : columnsOf(table)) {
            if (!isSealedColumn(table, column))
                continue;
            if (m_db.selectValue(QStringLiteral("SELECT pg_catalog.has_column_privilege(CAST(? AS "
                                                "name), CAST(? AS text),"
                                                " CAST(? AS text),"
                                                " 'SELECT, INSERT, UPDATE, REFERENCES')"),
                                 {m_client, m_schema + u'.' + table, column})
                    .toBool())
                refuse(QStringLiteral("it may read or write %1.%2").arg(table, column));
            if (m_db.selectValue(QStringLiteral("SELECT count(*) FROM"
                                                " information_schema.view_column_usage WHERE"
                                                " table_schema = ? AND table_name = ? AND"
                                                " column_name = ?"),
                                 {m_schema, table, column})
                    .toLongLong() > 0)
                refuse(QStringLiteral("a view shows %1.%2").arg(table, column));
        }
        if (SecurityTables::isSecurityTable(table) &&
            m_db.selectValue(QStringLiteral("SELECT count(*) FROM pg_catalog.pg_trigger t JOIN"
                                            " pg_catalog.pg_class c ON c.oid = t.tgrelid JOIN"
                                            " pg_catalog.pg_namespace n ON n.oid ="
                                            " c.relnamespace WHERE n.nspname = ? AND"
                                            " c.relname = ? AND t.tgname = ? AND"
                                            " t.tgenabled <> 'D'"),
                             {m_schema, table, kCheckTrigger})
                    .toLongLong() != 1)
            refuse(QStringLiteral("the table %1 has no change check").arg(table));
    }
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
}
