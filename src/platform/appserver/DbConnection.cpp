/*
 * Runs every statement of one database connection, on SQLite or PostgreSQL, and turns the engine's
 * failures into ESqlError. Each path first calls readyForStatement, which reads a still-streaming
 * cursor into memory and reopens a dropped PostgreSQL connection. It then calls statementStarts,
 * which arms the time limit, runs the statement, and routes any failure through fail or errorFor.
 * The current StatementOwner, switched by Scope, decides the route. Server statements on SQLite go
 * through the C API in executeKept. Client statements on a sealed SQLite connection run as
 * SqliteSeal rewrites them. Everything else goes through QSqlQuery, cached per owner in prepared.
 */
#include "platform/appserver/DbConnection.h"

#include "platform/appserver/AppServerLog.h"
#include "platform/appserver/ESqlError.h"
#include "platform/appserver/PostgresStream.h"
#include "platform/appserver/SqlScript.h"
#include "platform/appserver/SqliteBinding.h"
#include "platform/appserver/SqliteCursor.h"
#include "platform/appserver/SqliteSeal.h"
#include "platform/appserver/SqliteStatementTimer.h"

#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlRecord>
#include <algorithm>
#include <atomic>
#include <libpq-fe.h>
#include <poll.h>
#include <sqlite3.h>

namespace {

// When the cache of prepared statements reaches this size, prepared empties it whole instead of
// evicting single entries.
constexpr int kStatementCacheSize = 64;
// SQLite primary result codes (SQLITE_BUSY, SQLITE_INTERRUPT, SQLITE_AUTH); busy is compared
// against the low byte, so extended busy codes match too.
constexpr int kSqliteBusy = 5;
constexpr int kSqliteInterrupted = 9;
constexpr int kSqliteNotAuthorized = 23;
const QString kPostgresCancelled = QStringLiteral("57014");
const QString kPostgresConnectionFailure = QStringLiteral("08006");
const QString kUnavailable = QStringLiteral("The database is not available; try again later");

// QSqlDatabase keeps connections in a process-wide registry by name, so each connection and each
// reopen needs a fresh name; the atomic keeps names distinct across threads, and the first one
// ends in 1.
QString nextConnectionName() {
    static std::atomic<int> serial{0};
    return QStringLiteral("jov_appserver_%1").arg(++serial);
}

} // namespace

// m_db is built from m_name, which is sound only because the header declares m_location and m_name
// before m_db.
DbConnection::DbConnection(const DatabaseLocation& location)
    : m_location(location), m_name(nextConnectionName()), m_db(location.open(m_name)) {}

// The reader is finished first because it still reads through this connection. The caches, timer
// and seal hold statements or the raw handle, so they go before the close. m_db is emptied before
// removeDatabase because Qt warns, and keeps the connection, while a QSqlDatabase still refers to
// it.
DbConnection::~DbConnection() {
    finishReader();
    m_statements.clear();
    m_cursorStatements.clear();
    m_serverStatements.clear();
    m_timer.reset();
    m_seal.reset();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

// Scopes nest: each remembers the owner before it and restores it, seal rules included, when it
// ends.
DbConnection::Scope::Scope(DbConnection& db, StatementOwner owner)
    : m_db(db), m_previous(db.m_owner) {
    m_db.m_owner = owner;
    if (m_db.m_seal)
        m_db.m_seal->setClientRules(owner == StatementOwner::Client);
}

DbConnection::Scope::~Scope() {
    m_db.m_owner = m_previous;
    if (m_db.m_seal)
        m_db.m_seal->setClientRules(m_previous == StatementOwner::Client);
}

// Valid only on SQLite: the driver's handle variant then holds a sqlite3 pointer, and every caller
// checks isSQLite first.
sqlite3* DbConnection::sqliteHandle() const {
    const QVariant handle = m_db.driver()->handle();
    return *static_cast<sqlite3* const*>(handle.constData());
}

void DbConnection::sealForClients(const PasswordColumns& passwords,
                                  const SecurityChangeRule& rule) {
    // Nothing prepared before the seal runs for a client after it.
    m_cursorStatements.clear();
    m_serverStatements.clear();
    // On PostgreSQL only the caches are cleared and no seal is built.
    if (isSQLite())
        m_seal = std::make_unique<SqliteSeal>(sqliteHandle(), passwords, rule);
}

void DbConnection::followPolicy() {
    // Nothing to do without a seal, or when its views already follow the policy.
    if (!m_seal || m_seal->followsPolicy())
        return;
    finishReader(); // a statement still stepping would stand in the way of the views' change
    m_seal->followPolicy();
}

TablePolicy::Names DbConnection::policyNames(const QString& row) const {
    // SQLite conditions reach the file's tables through "main." past the session's views;
    // PostgreSQL conditions name the sealed schema of the location, followed by a dot.
    if (isSQLite())
        return {row, QStringLiteral("main."), QString()};
    return {row, QString(), DatabaseLocation::sealedSchema(m_location.schema()) + u'.'};
}

void DbConnection::setStatementSeconds(int seconds, int writeSeconds) {
    // Negative seconds mean no limit. writeSeconds is clamped into 0..seconds: with 30 and 45 the
    // write limit is 30, with 30 and -5 it is 0. The timer is rebuilt on each call; PostgreSQL has
    // none and sets its limit per statement instead.
    m_statementSeconds = std::max(seconds, 0);
    m_timer.reset();
    if (isSQLite() && m_statementSeconds > 0)
        m_timer = std::make_unique<SqliteStatementTimer>(
            sqliteHandle(), m_statementSeconds, std::clamp(writeSeconds, 0, m_statementSeconds));
}

void DbConnection::statementStarts() {
    if (m_timer) {
        // The timer is told whether the statement is a client's, so the write-lock limit applies
        // only to those.
        m_timer->restart(m_owner == StatementOwner::Client);
    } else if (!isSQLite() && m_statementSeconds > 0 && m_owner == StatementOwner::Client) {
        // Only before the client's statements: the server's own (a rollback) run in any state.
        readyForStatement(); // an open stream would lose its rows to this statement
        QSqlQuery query(m_db);
        // statement_timeout takes milliseconds: 30 seconds becomes 30000; the qint64 keeps large
        // second counts from overflowing int.
        if (!query.exec(QStringLiteral("SET statement_timeout = %1")
                            .arg(qint64(m_statementSeconds) * 1000)))
            fail(query.lastError());
    }
}

ESqlError DbConnection::errorFor(const QString& text, const QString& code) {
    // A lost connection wins over every code, so the client sees one steady message and not
    // whatever the broken socket produced.
    if (connectionLost()) {
        // The driver's words on a lost connection name no value.
        qCWarning(lcAppServer).noquote() << QStringLiteral("the connection to %1 was lost: %2")
                                                .arg(m_location.displayName(), text);
        return ESqlError(kUnavailable, kPostgresConnectionFailure);
    }
    const QString refusal = m_seal ? m_seal->takeRefusal() : QString();
    // An authorization failure is reported in the seal's words only when the seal recorded why it
    // refused.
    if (isSQLite() && code.toInt() == kSqliteNotAuthorized && !refusal.isEmpty())
        return ESqlError(refusal, code);
    // On SQLite an interrupt counts as a timeout only when this connection's timer expired. On
    // PostgreSQL any cancellation counts while a limit is set.
    const bool timedOut = isSQLite()
                              ? code.toInt() == kSqliteInterrupted && m_timer && m_timer->expired()
                              : code == kPostgresCancelled && m_statementSeconds > 0;
    // Only SQLite has a timer, so the write-lock message never appears on PostgreSQL.
    if (timedOut && m_timer && m_timer->writeExpired())
        return ESqlError(QStringLiteral("The statement held the database's write lock longer than"
                                        " %1 seconds, keeping every other writer waiting, and was"
                                        " cancelled")
                             .arg(m_timer->writeSeconds()),
                         code);
    if (timedOut)
        return ESqlError(
            QStringLiteral("The statement ran longer than %1 seconds and was cancelled")
                .arg(m_statementSeconds),
            code);
    // The wait is shown in whole seconds by integer division: 2500 ms reads as 2.
    if (isSQLite() && (code.toInt() & 0xff) == kSqliteBusy && m_timer)
        return ESqlError(QStringLiteral("Another statement held the database's write lock longer"
                                        " than %1 seconds, so this one was not run; try again")
                             .arg(m_timer->lockWaitMilliseconds() / 1000),
                         code);
    if (text.isEmpty())
        return ESqlError(QStringLiteral("The database refused the statement without a reason"),
                         code);
    return ESqlError(text, code);
}

void DbConnection::setReader(ConnectionReader* reader) {
    // A different reader, nullptr included, makes the current one read to memory first; setting
    // the same reader again changes nothing.
    if (m_reader != reader)
        finishReader();
    m_reader = reader;
}

void DbConnection::readerFinished(ConnectionReader* reader) {
    // A reader that was already replaced cannot clear its successor.
    if (m_reader == reader)
        m_reader = nullptr;
}

void DbConnection::finishReader() {
    if (ConnectionReader* reader = m_reader) {
        // Cleared before reading, so a call back into this connection from readToMemory sees no
        // reader and does not recurse.
        m_reader = nullptr;
        reader->readToMemory(m_heldResults);
    }
}

// An idle connection has nothing to read: what is there is the backend saying it ended, then the
// end of its socket, which libpq notes as a bad connection. While a result streams, its rows are
// what is there: they stay on the wire for their reader.
bool DbConnection::connectionLost() {
    // SQLite has no server to lose, so its statements never see an unavailable error.
    if (isSQLite())
        return false;
    if (!m_db.isOpen())
        return true;
    const QVariant handle = m_db.driver()->handle();
    PGconn* connection = *static_cast<PGconn* const*>(handle.constData());
    if (!connection)
        return true;
    // At most three non-blocking reads (poll timeout 0), and none while a cursor streams.
    // PQconsumeInput lets libpq see the end of the socket and turn the status to CONNECTION_BAD.
    for (int read = 0; read < 3 && !m_reader && PQstatus(connection) == CONNECTION_OK; ++read) {
        pollfd socket{PQsocket(connection), POLLIN, 0};
        if (::poll(&socket, 1, 0) <= 0)
            break;
        PQconsumeInput(connection);
    }
    return PQstatus(connection) != CONNECTION_OK;
}

void DbConnection::failUnavailable() {
    throw ESqlError(kUnavailable, kPostgresConnectionFailure);
}

void DbConnection::ensureOpen() {
    if (!connectionLost())
        return;
    // What ran in the transaction is gone with the connection: nothing after it may run alone.
    if (m_inTransaction)
        failUnavailable();
    finishReader(); // what still streamed ends with the error the stream met
    // Only the QSqlQuery cache is tied to the old backend; the other statement caches hold SQLite
    // statements, and SQLite never reports a lost connection.
    m_statements.clear();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
    m_name = nextConnectionName();
    try {
        // If this fails, m_db stays invalid under the new name, so the next statement finds the
        // connection not open and tries again.
        m_db = m_location.open(m_name);
    } catch (const Exception& e) {
        qCWarning(lcAppServer).noquote() << e.message();
        failUnavailable();
    }
    // Counted only after a successful reopen.
    ++m_generation;
    qCInfo(lcAppServer).noquote()
        << QStringLiteral("the connection to %1 was opened again").arg(m_location.displayName());
}

void DbConnection::readyForStatement() {
    finishReader();
    ensureOpen();
}

std::unique_ptr<DbCursor> DbConnection::openCursor(const QString& sql, const QVariantList& values) {
    readyForStatement();
    if (isSQLite()) {
        // The seal's writing-through lasts only while the cursor is built: ClientText ends when
        // this line returns.
        const ClientText client(*this, sql);
        return std::make_unique<SqliteCursor>(*this, sqliteHandle(), client.text, values);
    }
    return openPostgresCursor(sql, values);
}

std::unique_ptr<DbCursor> DbConnection::openPostgresCursor(const QString& sql,
                                                           const QVariantList& values) {
    // The driver would send several as one query and report one of their errors, or none; a
    // cursor reads one statement, as SqliteCursor holds it to.
    if (SqlScript::split(sql).size() > 1)
        throw Exception(QStringLiteral("A command may hold only one statement"));
    const QString tables = QStringLiteral("SELECT oid, relname FROM pg_class");
    if (!m_tableNames.isLoaded())
        m_tableNames.load(select(tables));
    // Runs at most twice: the second pass returns whatever the names it reloaded can tell.
    for (bool reloaded = false;; reloaded = true) {
        // Inside the loop so the rerun gets its own time limit too.
        statementStarts();
        QSqlQuery query(m_db);
        // Row by row from the wire: otherwise the driver holds the whole result in memory.
        query.setForwardOnly(true);
        if (!query.prepare(sql))
            fail(query.lastError());
        for (const QVariant& v : values)
            query.addBindValue(v);
        if (!query.exec())
            fail(query.lastError());
        const QList<quint32> origins = PostgresTableNames::originsOf(query);
        if (reloaded || m_tableNames.knowsAll(origins))
            return std::make_unique<PostgresStream>(*this, std::move(query),
                                                    m_tableNames.namesOf(origins));
        // A table newer than the names read: the streamed rows stand in the way of reading them
        // again, so the statement runs once more.
        query = QSqlQuery();
        m_tableNames.load(select(tables));
    }
}

QSqlQuery& DbConnection::prepared(const QString& sql) {
    // What the server prepared for itself is never run for a client, nor the other way round.
    const QString key = (m_owner == StatementOwner::Client ? u'C' : u'S') + sql;
    auto it = m_statements.find(key);
    if (it != m_statements.end())
        return **it;
    // Clearing destroys the cached queries, so a reference returned earlier is valid only until a
    // new text fills the cache or ensureOpen clears it.
    if (m_statements.size() >= kStatementCacheSize)
        m_statements.clear();
    auto query = std::make_shared<QSqlQuery>(m_db);
    // A text that fails to prepare throws before insertion, so it is never cached.
    if (!query->prepare(sql))
        fail(query->lastError());
    return **m_statements.insert(key, query);
}

QSqlQuery& DbConnection::run(const QString& sql, const QVariantList& values) {
    readyForStatement();
    QSqlQuery& query = prepared(sql);
    // Values bind by position, the first to the first "?".
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    // After reconnecting and binding, so the limit covers only the run itself.
    statementStarts();
    // A statement refused for its values stays prepared for the next ones, holding no lock.
    if (!query.exec()) {
        const QSqlError error = query.lastError();
        query.finish();
        fail(error);
    }
    return query;
}

// The statement stays out of the message: the database's own text names what failed.
void DbConnection::fail(const QSqlError& error) {
    // The driver's composite text is used only when the database gave none of its own.
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    throw errorFor(text.trimmed(), error.nativeErrorCode());
}

DbConnection::ClientText::ClientText(DbConnection& db, const QString& sql) : seal(db.m_seal.get()) {
    bool rewritten = false;
    // Only a client's statement on a sealed connection is rewritten; the server's text always
    // passes unchanged.
    text = seal && db.m_owner == StatementOwner::Client ? seal->clientText(sql, &rewritten) : sql;
    // Without a rewrite the seal is dropped, so neither this constructor nor the destructor
    // toggles writing-through.
    if (!rewritten)
        seal = nullptr;
    if (seal)
        seal->setWritingThrough(true);
}

DbConnection::ClientText::~ClientText() {
    if (seal)
        seal->setWritingThrough(false);
}

qint64 DbConnection::execute(const QString& sql, const QVariantList& values) {
    // The server's statements on SQLite skip the seal entirely and use the kept C API statements.
    if (isSQLite() && m_owner == StatementOwner::Server)
        return executeKept(sql, values);
    if (isSQLite() && m_seal) {
        const ClientText client(*this, sql);
        // Without a rewrite, ClientText ends here and the original text runs at the last line.
        if (client.seal)
            return executeClient(client.text, values);
    }
    return executeClient(sql, values);
}

qint64 DbConnection::executeClient(const QString& sql, const QVariantList& values) {
    // Single-statement mode applies only to a PostgreSQL client statement without values.
    if (values.isEmpty() && m_singleStatements && !isSQLite() && m_owner == StatementOwner::Client)
        return executeSingle(sql);
    if (values.isEmpty()) {
        // Without values nothing is prepared, so statements the engine cannot prepare run too.
        readyForStatement();
        statementStarts();
        QSqlQuery query(m_db);
        if (!query.exec(sql))
            fail(query.lastError());
        return query.numRowsAffected();
    }
    // With values the cached prepared statement runs, and finish releases its result so the next
    // run finds it idle.
    QSqlQuery& query = run(sql, values);
    const qint64 affected = query.numRowsAffected();
    query.finish();
    return affected;
}

qint64 DbConnection::executeKept(const QString& sql, const QVariantList& values) {
    readyForStatement();
    sqlite3* db = sqliteHandle();
    // Reads the connection's current error when called; because a throw evaluates its operand
    // before unwinding, the error is read before the reset guard runs.
    const auto failed = [&] {
        return errorFor(QString::fromUtf8(sqlite3_errmsg(db)),
                        QString::number(sqlite3_extended_errcode(db)));
    };
    SqliteServerStatements::Outcome outcome;
    sqlite3_stmt* statement = m_serverStatements.statement(db, sql, outcome);
    switch (outcome) {
    case SqliteServerStatements::Outcome::Prepared:
        break;
    case SqliteServerStatements::Outcome::Failed:
        throw failed();
    case SqliteServerStatements::Outcome::Empty:
        throw ESqlError(QStringLiteral("The statement is empty"), QString());
    case SqliteServerStatements::Outcome::Several:
        throw ESqlError(QStringLiteral("Unable to execute multiple statements at a time"),
                        QString());
    }
    // Reset whatever happens: a kept statement holds no lock and no values between runs.
    const auto reset = qScopeGuard([statement] {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    });
    if (SqliteBinding::bind(statement, values) != SQLITE_OK)
        throw failed();
    statementStarts();
    // Stepped once: a statement that returns rows stops at its first one and is reset by the
    // guard.
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw failed();
    return sqlite3_changes64(db);
}

bool DbConnection::executeUnlessLocked(const QString& sql, const QVariantList& values) {
    if (!isSQLite()) {
        execute(sql, values);
        return true;
    }
    sqlite3* db = sqliteHandle();
    // With no busy wait, a held write lock fails at once with a busy code instead of blocking.
    sqlite3_busy_timeout(db, 0);
    // Restores the normal wait whether the write succeeded, gave way or threw.
    const auto wait = qScopeGuard([&] {
        sqlite3_busy_timeout(db, m_timer ? m_timer->lockWaitMilliseconds()
                                         : DatabaseLocation::SqliteLockWaitMilliseconds);
    });
    try {
        execute(sql, values);
    } catch (const ESqlError& e) {
        // Extended busy codes carry the primary code in their low byte, so they give way as well.
        if ((e.code().toInt() & 0xff) == kSqliteBusy)
            return false;
        throw;
    }
    return true;
}

// The extended protocol takes one statement of any kind, where a simple query would run them all.
qint64 DbConnection::executeSingle(const QString& sql) {
    readyForStatement();
    statementStarts();
    const QVariant handle = m_db.driver()->handle();
    PGconn* connection = *static_cast<PGconn* const*>(handle.constData());
    const QByteArray text = sql.toUtf8();
    // With zero parameters PQexecParams still uses the extended protocol. A null result, for
    // instance out of memory, is treated as a fatal error, and its message comes from the
    // connection.
    std::unique_ptr<PGresult, decltype(&PQclear)> result(
        PQexecParams(connection, text.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0),
        &PQclear);
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        const char* code = result ? PQresultErrorField(result.get(), PG_DIAG_SQLSTATE) : nullptr;
        throw errorFor(QString::fromUtf8(result ? PQresultErrorMessage(result.get())
                                                : PQerrorMessage(connection))
                           .trimmed(),
                       QString::fromLatin1(code ? code : ""));
    }
    // PQcmdTuples gives an empty string for commands without a count, which converts to 0.
    return QByteArray(PQcmdTuples(result.get())).toLongLong();
}

QList<QVariantList> DbConnection::select(const QString& sql, const QVariantList& values) {
    QSqlQuery& query = run(sql, values);
    QList<QVariantList> rows;
    const int columns = query.record().count();
    while (query.next()) {
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row.append(query.value(c));
        rows.append(row);
    }
    // Every row is copied out first, so finishing frees the cached statement for its next use.
    query.finish();
    return rows;
}

QVariant DbConnection::selectValue(const QString& sql, const QVariantList& values) {
    const QList<QVariantList> rows = select(sql, values);
    // Null also when the first row has no columns.
    return rows.isEmpty() || rows.first().isEmpty() ? QVariant() : rows.first().first();
}

void DbConnection::begin() {
    if (m_inTransaction)
        throw Exception(QStringLiteral("A transaction is already open"));
    // As the server's, a transaction statement on SQLite takes the kept C API path, and on
    // PostgreSQL no client timeout is set before it.
    const Scope server(*this, StatementOwner::Server);
    execute(isSQLite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    // Set only once BEGIN succeeded, so a failed BEGIN leaves the connection outside a
    // transaction.
    m_inTransaction = true;
}

void DbConnection::commit() {
    const Scope server(*this, StatementOwner::Server);
    // If COMMIT throws, the flag stays set and the caller can still roll back.
    execute(QStringLiteral("COMMIT"));
    m_inTransaction = false;
}

void DbConnection::rollback() {
    // Cleared first, so a connection lost inside the transaction is reopened by ensureOpen instead
    // of refusing the rollback, and a failing ROLLBACK still leaves the flag cleared.
    m_inTransaction = false;
    const Scope server(*this, StatementOwner::Server);
    execute(QStringLiteral("ROLLBACK"));
}

bool DbConnection::transactionLost() const {
    // A non-zero autocommit means SQLite has no transaction open; on PostgreSQL this is always
    // false.
    return m_inTransaction && isSQLite() && sqlite3_get_autocommit(sqliteHandle()) != 0;
}

void DbConnection::savepoint(const char* name) {
    const Scope server(*this, StatementOwner::Server);
    // The name is appended unquoted, so it must be a plain SQL identifier.
    execute(QStringLiteral("SAVEPOINT ") + QLatin1String(name));
}

void DbConnection::releaseSavepoint(const char* name) {
    const Scope server(*this, StatementOwner::Server);
    execute(QStringLiteral("RELEASE SAVEPOINT ") + QLatin1String(name));
}

void DbConnection::rollbackToSavepoint(const char* name) {
    const Scope server(*this, StatementOwner::Server);
    execute(QStringLiteral("ROLLBACK TO SAVEPOINT ") + QLatin1String(name));
}

QStringList DbConnection::cachedNames(QHash<QString, QStringList>& cache, const QString& table,
                                      const std::function<QSqlRecord(const QString&)>& read) {
    // Lower-cased keys let "Orders" and "orders" share one entry.
    const QString key = table.toLower();
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    readyForStatement();
    // PostgreSQL keeps unquoted names in lower case.
    const QSqlRecord record = read(isSQLite() ? table : key);
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    // A table not found now may be there at the next look.
    if (!names.isEmpty())
        cache.insert(key, names);
    return names;
}

QStringList DbConnection::tableColumns(const QString& table) {
    return cachedNames(m_tableColumns, table,
                       [this](const QString& name) { return m_db.record(name); });
}

QStringList DbConnection::primaryKey(const QString& table) {
    return cachedNames(m_primaryKeys, table,
                       [this](const QString& name) { return QSqlRecord(m_db.primaryIndex(name)); });
}

QHash<QString, SqlColumnType> DbConnection::columnTypes(const QString& table) {
    const QString key = table.toLower();
    auto it = m_columnTypes.constFind(key);
    if (it != m_columnTypes.constEnd())
        return *it;
    // Both engines write the declaration as the schema has it.
    const QString sql =
        isSQLite() ? QStringLiteral("SELECT name, type FROM pragma_table_info(?)")
                   : QStringLiteral("SELECT attname, format_type(atttypid, atttypmod) FROM "
                                    "pg_attribute WHERE attrelid = to_regclass(?) AND attnum > 0 "
                                    "AND NOT attisdropped");
    QHash<QString, SqlColumnType> types;
    // Unlike cachedNames, an empty result is cached too: to_regclass yields null for an unknown
    // name, so no rows match, and the table then reads as having no columns for the rest of this
    // connection's life.
    for (const QVariantList& row : select(sql, {isSQLite() ? table : key}))
        types.insert(row.value(0).toString().toLower(),
                     SqlColumnType::fromDeclaration(row.value(1).toString()));
    m_columnTypes.insert(key, types);
    return types;
}
