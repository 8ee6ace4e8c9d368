#pragma once

#include "platform/appserver/DatabaseLocation.h"
#include "platform/appserver/DbCursor.h"
#include "platform/appserver/ESqlError.h"
#include "platform/appserver/PostgresTableNames.h"
#include "platform/appserver/SqlColumnType.h"
#include "platform/appserver/SqliteServerStatements.h"
#include "platform/appserver/SqliteStatementCache.h"
#include "platform/appserver/TablePolicy.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

class ConnectionReader;
class HeldResults;
class PasswordColumns;
class SecurityChangeRule;
class SqliteSeal;
class SqliteStatementTimer;
struct sqlite3;

// One connection to the server's database, used from one thread. Values are always bound to "?"
// placeholders. At most one statement reads at a time: before anything else runs, a cursor still
// reading is read to its end into memory (within the session's HeldResults, past which it is
// closed instead), so every statement sees the data as it is now, a write never waits behind this
// connection's own reader, and on PostgreSQL a result streamed from the wire is never dropped by
// the driver. A refused statement raises ESqlError.
// A PostgreSQL connection the database dropped (a restart, an ended backend) is opened again
// before the next statement, outside a transaction; a statement that fails meanwhile raises
// ESqlError saying that the database is not available.
class DbConnection {
public:
    explicit DbConnection(const DatabaseLocation& location);
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    bool isSQLite() const { return m_location.isSQLite(); }
    // Opens the connection again when the database dropped it; throws ESqlError when it cannot,
    // or when the connection was lost inside a transaction.
    void ensureOpen();
    // How many times the connection was opened: a new one is a new backend without the settings
    // of the one before.
    int generation() const { return m_generation; }

    enum class StatementOwner { Server, Client };
    // Whose statements run while it lives: the server's (the default) or a client's, which on
    // an SQLite connection sealed for clients follow their rules (SqliteSeal).
    class Scope {
    public:
        Scope(DbConnection& db, StatementOwner owner);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        DbConnection& m_db;
        StatementOwner m_previous;
    };

    // Client statements run on this SQLite connection: see SqliteSeal.
    void sealForClients(const PasswordColumns& passwords, const SecurityChangeRule& rule);
    // On a sealed SQLite connection: the views that stand for the tables of the policy follow the
    // session's context (after a log-on or a change of it).
    void followPolicy();
    // A table as the server's own statements name it: on SQLite the database file's, past the
    // session's views of it.
    QString serverTable(const QString& table) const {
        return isSQLite() ? QStringLiteral("main.") + table : table;
    }
    // How the conditions of a TablePolicy name things in the server's own statements.
    TablePolicy::Names policyNames(const QString& row) const;
    // Each statement is cancelled when it runs longer (SQLite: interrupted; PostgreSQL: a client
    // statement's statement_timeout, set again before each so a client cannot lift it). On
    // SQLite a client's statements hold the write lock at most writeSeconds (0: no shorter limit),
    // and the connection waits for another's write lock a little longer than that.
    void setStatementSeconds(int seconds, int writeSeconds = 0);
    // A client statement holds one statement only: a text holding several is refused as a whole
    // by the engine, whatever a scanner of ours would make of it.
    void runClientStatementsSingly() { m_singleStatements = true; }
    // A statement starts or goes on stepping: its time limit runs from now.
    void statementStarts();
    // The error to raise for a statement the engine failed, in the server's words where the
    // failure is the server's doing (refused by the seal, past its time).
    ESqlError errorFor(const QString& text, const QString& code);

    std::unique_ptr<DbCursor> openCursor(const QString& sql, const QVariantList& values = {});
    // A statement that returns no rows; the number of rows it changed.
    qint64 execute(const QString& sql, const QVariantList& values = {});
    // A write that gives way to another connection's write lock (SQLite) instead of waiting for
    // it; false when it gave way.
    bool executeUnlessLocked(const QString& sql, const QVariantList& values);
    // The rows of a small query, every value as the driver gives it.
    QList<QVariantList> select(const QString& sql, const QVariantList& values = {});
    // The first value of the first row; null when there is no row.
    QVariant selectValue(const QString& sql, const QVariantList& values = {});

    // A write transaction (on SQLite it takes the write lock at once, so it cannot deadlock
    // against another writer later).
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }
    // Savepoints inside the open transaction; the innermost of a name is the one meant.
    void savepoint(const char* name = "jov_change");
    void releaseSavepoint(const char* name = "jov_change");
    void rollbackToSavepoint(const char* name = "jov_change");
    // The transaction begun here has ended without a commit or rollback of ours: SQLite rolls
    // back the whole of it after some failures (an interrupted write, a full disk).
    bool transactionLost() const;

    // The columns of a table as the database spells them; empty for an unknown table.
    QStringList tableColumns(const QString& table);
    QStringList primaryKey(const QString& table);
    // The types the table declares for its columns, by column name in lower case.
    QHash<QString, SqlColumnType> columnTypes(const QString& table);

    // For the SQLite cursors: what they prepared before, to be used again.
    SqliteStatementCache& cursorStatements() { return m_cursorStatements; }
    // The budget of what a cursor reads aside into memory (see ConnectionReader); none: no limit.
    void setHeldResults(HeldResults* held) { m_heldResults = held; }
    HeldResults* heldResults() const { return m_heldResults; }
    // For the cursors: this one is reading now, or has stopped.
    void setReader(ConnectionReader* reader);
    void readerFinished(ConnectionReader* reader);

    // Raises the driver's error as ESqlError, in the server's words where it refused or
    // cancelled the statement itself.
    [[noreturn]] void fail(const QSqlError& error);

private:
    // Column names of a table (or of its primary key), read once per connection.
    QStringList cachedNames(QHash<QString, QStringList>& cache, const QString& table,
                            const std::function<QSqlRecord(const QString&)>& read);
    void finishReader();
    // finishReader(), then ensureOpen(): before a statement of this connection runs.
    void readyForStatement();
    bool connectionLost();
    [[noreturn]] void failUnavailable();
    std::unique_ptr<DbCursor> openPostgresCursor(const QString& sql, const QVariantList& values);
    QSqlQuery& prepared(const QString& sql);
    QSqlQuery& run(const QString& sql, const QVariantList& values);
    qint64 executeSingle(const QString& sql);
    qint64 executeClient(const QString& sql, const QVariantList& values);
    // A client's statement as it runs on a sealed SQLite connection (SqliteSeal::clientText),
    // and the seal told of it while it runs.
    struct ClientText {
        ClientText(DbConnection& db, const QString& sql);
        ~ClientText();
        QString text;
        SqliteSeal* seal = nullptr;
    };
    // A server statement on SQLite, through the C API with its text prepared once.
    qint64 executeKept(const QString& sql, const QVariantList& values);
    sqlite3* sqliteHandle() const;

    DatabaseLocation m_location;
    QString m_name;
    QSqlDatabase m_db;
    QHash<QString, std::shared_ptr<QSqlQuery>> m_statements;
    QHash<QString, QStringList> m_tableColumns;
    QHash<QString, QStringList> m_primaryKeys;
    QHash<QString, QHash<QString, SqlColumnType>> m_columnTypes;
    PostgresTableNames m_tableNames;
    ConnectionReader* m_reader = nullptr;
    HeldResults* m_heldResults = nullptr;
    bool m_inTransaction = false;
    int m_generation = 1;
    SqliteStatementCache m_cursorStatements;
    SqliteServerStatements m_serverStatements;
    std::unique_ptr<SqliteSeal> m_seal;
    std::unique_ptr<SqliteStatementTimer> m_timer;
    int m_statementSeconds = 0;
    bool m_singleStatements = false;
    StatementOwner m_owner = StatementOwner::Server;
};
