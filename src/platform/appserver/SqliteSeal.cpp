#include "SqliteSeal.h"

#include "PasswordColumns.h"
#include "RefusedStatements.h"
#include "SecurityChangeRule.h"
#include "SecurityTables.h"

#include <sqlite3.h>

namespace {

const QString kSchemaIsTheAdministrators =
    QStringLiteral("Only an administrator may change the schema");

} // namespace

SqliteSeal::SqliteSeal(sqlite3* db, const PasswordColumns& passwords,
                       const SecurityChangeRule& rule)
    : m_db(db), m_passwords(passwords), m_rule(rule), m_preparedForRights(rule.generation()) {
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_set_authorizer(m_db, &SqliteSeal::authorize, this);
}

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

QString SqliteSeal::takeRefusal() {
    return std::exchange(m_refusal, QString());
}

int SqliteSeal::authorize(void* self, int action, const char* first, const char* second,
                          const char*, const char* trigger) {
    auto* seal = static_cast<SqliteSeal*>(self);
    // The server's own statements pass at once: they are most of what is prepared.
    if (!seal->m_clientRules && !trigger)
        return SQLITE_OK;
    return seal->authorize(action, QString::fromUtf8(first ? first : ""),
                           QString::fromUtf8(second ? second : ""), trigger != nullptr);
}

int SqliteSeal::refuse(const QString& why) {
    if (m_refusal.isEmpty())
        m_refusal = why;
    return SQLITE_DENY;
}

bool SqliteSeal::isSealedColumn(const QString& table, const QString& column) const {
    return m_passwords.contains(table, column) || SecurityTables::isServerColumn(table, column);
}

bool SqliteSeal::isSealedTable(const QString& table) const {
    return m_passwords.hasTable(table) || SecurityTables::isServerTable(table);
}

int SqliteSeal::tableChange(const QString& table) {
    if (SecurityTables::isServerTable(table))
        return refuse(QStringLiteral("The table \"%1\" is the server's own").arg(table));
    if (SecurityTables::isAdministratorsTable(table) && !m_rule.mayChangeSecurity())
        return refuse(
            QStringLiteral("Only an administrator may change the table \"%1\"").arg(table));
    if (const QString missing = m_rule.missingRightToChange(table); !missing.isEmpty())
        return refuse(SecurityChangeRule::refusal(table, missing));
    return SQLITE_OK;
}

// Tables, indexes and views: an administrator's, except for the tables that keep their shape.
int SqliteSeal::schemaChange(const QString& table) {
    if (isSealedTable(table))
        return refuse(QStringLiteral("The table \"%1\" keeps its shape").arg(table));
    if (!m_rule.mayChangeSecurity())
        return refuse(kSchemaIsTheAdministrators);
    return SQLITE_OK;
}

int SqliteSeal::authorize(int action, const QString& first, const QString& second, bool byTrigger) {
    // Views and triggers may be the client's, even inside the server's own statements.
    if (!m_clientRules && !byTrigger)
        return SQLITE_OK;
    const QString hashes = QStringLiteral("Password hashes change only through the server's own "
                                          "password operations");
    switch (action) {
    case SQLITE_READ:
        return isSealedColumn(first, second) ? SQLITE_IGNORE : SQLITE_OK;
    case SQLITE_UPDATE:
        if (isSealedColumn(first, second))
            return refuse(hashes);
        return tableChange(first);
    case SQLITE_INSERT:
        if (m_passwords.hasTable(first))
            return refuse(hashes);
        return tableChange(first);
    case SQLITE_DELETE:
        return tableChange(first);
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_TEMP_TRIGGER:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_TEMP_TRIGGER:
        return refuse(QStringLiteral("The server does not create or drop triggers for its "
                                     "clients; the statement was refused"));
    case SQLITE_ALTER_TABLE:
        // The table is the second argument here.
        return schemaChange(second);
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
        if (isSealedTable(first) || SecurityTables::isAdministratorsTable(first))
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
    case SQLITE_FUNCTION:
        if (second.compare(QLatin1String("load_extension"), Qt::CaseInsensitive) == 0 ||
            second.compare(QLatin1String("fts3_tokenizer"), Qt::CaseInsensitive) == 0)
            return refuse(QStringLiteral("The server does not run extension loading for its "
                                         "clients; the statement was refused"));
        return SQLITE_OK;
    default:
        return SQLITE_OK;
    }
}
