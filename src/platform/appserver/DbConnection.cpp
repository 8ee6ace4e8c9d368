#include "DbConnection.h"

#include "ESqlError.h"
#include "PostgresStream.h"
#include "SqliteCursor.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlRecord>
#include <atomic>

namespace {

constexpr int kStatementCacheSize = 64;

QString nextConnectionName() {
    static std::atomic<int> serial{0};
    return QStringLiteral("jov_appserver_%1").arg(++serial);
}

} // namespace

DbConnection::DbConnection(const DatabaseLocation& location)
    : m_location(location), m_name(nextConnectionName()), m_db(location.open(m_name)) {}

DbConnection::~DbConnection() {
    finishReader();
    m_statements.clear();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

void DbConnection::setReader(ConnectionReader* reader) {
    if (m_reader != reader)
        finishReader();
    m_reader = reader;
}

void DbConnection::readerFinished(ConnectionReader* reader) {
    if (m_reader == reader)
        m_reader = nullptr;
}

void DbConnection::finishReader() {
    if (ConnectionReader* reader = m_reader) {
        m_reader = nullptr;
        reader->readToMemory();
    }
}

std::unique_ptr<DbCursor> DbConnection::openCursor(const QString& sql, const QVariantList& values) {
    finishReader();
    if (isSQLite()) {
        const QVariant handle = m_db.driver()->handle();
        sqlite3* db = *static_cast<sqlite3* const*>(handle.constData());
        return std::make_unique<SqliteCursor>(*this, db, sql, values);
    }
    return openPostgresCursor(sql, values);
}

std::unique_ptr<DbCursor> DbConnection::openPostgresCursor(const QString& sql,
                                                           const QVariantList& values) {
    const QString tables = QStringLiteral("SELECT oid, relname FROM pg_class");
    if (!m_tableNames.isLoaded())
        m_tableNames.load(select(tables));
    for (bool reloaded = false;; reloaded = true) {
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
    auto it = m_statements.find(sql);
    if (it != m_statements.end())
        return **it;
    if (m_statements.size() >= kStatementCacheSize)
        m_statements.clear();
    auto query = std::make_shared<QSqlQuery>(m_db);
    if (!query->prepare(sql))
        fail(query->lastError());
    return **m_statements.insert(sql, query);
}

QSqlQuery& DbConnection::run(const QString& sql, const QVariantList& values) {
    finishReader();
    QSqlQuery& query = prepared(sql);
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    // A statement refused for its values stays prepared for the next ones.
    if (!query.exec())
        fail(query.lastError());
    return query;
}

// The statement stays out of the message: the database's own text names what failed.
void DbConnection::fail(const QSqlError& error) {
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    throw ESqlError(text.trimmed(), error.nativeErrorCode());
}

qint64 DbConnection::execute(const QString& sql, const QVariantList& values) {
    if (values.isEmpty()) {
        // Without values nothing is prepared, so statements the engine cannot prepare run too.
        finishReader();
        QSqlQuery query(m_db);
        if (!query.exec(sql))
            fail(query.lastError());
        return query.numRowsAffected();
    }
    QSqlQuery& query = run(sql, values);
    const qint64 affected = query.numRowsAffected();
    query.finish();
    return affected;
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
    query.finish();
    return rows;
}

QVariant DbConnection::selectValue(const QString& sql, const QVariantList& values) {
    const QList<QVariantList> rows = select(sql, values);
    return rows.isEmpty() || rows.first().isEmpty() ? QVariant() : rows.first().first();
}

void DbConnection::begin() {
    if (m_inTransaction)
        throw Exception(QStringLiteral("A transaction is already open"));
    execute(isSQLite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    m_inTransaction = true;
}

void DbConnection::commit() {
    execute(QStringLiteral("COMMIT"));
    m_inTransaction = false;
}

void DbConnection::rollback() {
    m_inTransaction = false;
    execute(QStringLiteral("ROLLBACK"));
}

void DbConnection::savepoint() {
    execute(QStringLiteral("SAVEPOINT jov_change"));
}

void DbConnection::releaseSavepoint() {
    execute(QStringLiteral("RELEASE SAVEPOINT jov_change"));
}

void DbConnection::rollbackToSavepoint() {
    execute(QStringLiteral("ROLLBACK TO SAVEPOINT jov_change"));
}

QStringList DbConnection::cachedNames(QHash<QString, QStringList>& cache, const QString& table,
                                      const std::function<QSqlRecord(const QString&)>& read) {
    const QString key = table.toLower();
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    finishReader();
    // PostgreSQL keeps unquoted names in lower case.
    const QSqlRecord record = read(isSQLite() ? table : key);
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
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
