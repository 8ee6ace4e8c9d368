#include "DbConnection.h"

#include "ESqlError.h"
#include "PostgresCursor.h"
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

void DbConnection::setReader(SqliteCursor* cursor) {
    if (m_reader != cursor)
        finishReader();
    m_reader = cursor;
}

void DbConnection::readerFinished(SqliteCursor* cursor) {
    if (m_reader == cursor)
        m_reader = nullptr;
}

void DbConnection::finishReader() {
    if (SqliteCursor* reader = m_reader) {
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
    QSqlQuery query(m_db);
    if (!query.prepare(sql))
        fail(query.lastError());
    for (const QVariant& v : values)
        query.addBindValue(v);
    if (!query.exec())
        fail(query.lastError());
    return std::make_unique<PostgresCursor>(std::move(query));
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
void DbConnection::fail(const QSqlError& error) const {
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
    for (const QVariantList& row : select(sql, {isSQLite() ? table : key}))
        types.insert(row.value(0).toString().toLower(),
                     SqlColumnType::fromDeclaration(row.value(1).toString()));
    m_columnTypes.insert(key, types);
    return types;
}
