#pragma once

#include "DatabaseLocation.h"
#include "DbCursor.h"
#include "PostgresTableNames.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

class ConnectionReader;

// One connection to the server's database, used from one thread. Values are always bound to "?"
// placeholders. At most one statement reads at a time: before anything else runs, a cursor still
// reading is read to its end into memory, so every statement sees the data as it is now, a write
// never waits behind this connection's own reader, and on PostgreSQL a result streamed from the
// wire is never dropped by the driver. A refused statement raises ESqlError.
class DbConnection {
public:
    explicit DbConnection(const DatabaseLocation& location);
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    bool isSQLite() const { return m_location.isSQLite(); }

    std::unique_ptr<DbCursor> openCursor(const QString& sql, const QVariantList& values = {});
    // A statement that returns no rows; the number of rows it changed.
    qint64 execute(const QString& sql, const QVariantList& values = {});
    // The rows of a small query, every value as the driver gives it.
    QList<QVariantList> select(const QString& sql, const QVariantList& values = {});
    // The first value of the first row; null when there is no row.
    QVariant selectValue(const QString& sql, const QVariantList& values = {});

    // A write transaction (on SQLite it takes the write lock at once, so it cannot deadlock
    // against another writer later).
    void begin();
    void commit();
    void rollback();
    void savepoint();
    void releaseSavepoint();
    void rollbackToSavepoint();

    // The columns of a table as the database spells them; empty for an unknown table.
    QStringList tableColumns(const QString& table);
    QStringList primaryKey(const QString& table);

    // For the cursors: this one is reading now, or has stopped.
    void setReader(ConnectionReader* reader);
    void readerFinished(ConnectionReader* reader);

    // Raises the driver's error as ESqlError.
    [[noreturn]] static void fail(const QSqlError& error);

private:
    // Column names of a table (or of its primary key), read once per connection.
    QStringList cachedNames(QHash<QString, QStringList>& cache, const QString& table,
                            const std::function<QSqlRecord(const QString&)>& read);
    void finishReader();
    std::unique_ptr<DbCursor> openPostgresCursor(const QString& sql, const QVariantList& values);
    QSqlQuery& prepared(const QString& sql);
    QSqlQuery& run(const QString& sql, const QVariantList& values);

    DatabaseLocation m_location;
    QString m_name;
    QSqlDatabase m_db;
    QHash<QString, std::shared_ptr<QSqlQuery>> m_statements;
    QHash<QString, QStringList> m_tableColumns;
    QHash<QString, QStringList> m_primaryKeys;
    PostgresTableNames m_tableNames;
    ConnectionReader* m_reader = nullptr;
    bool m_inTransaction = false;
};
