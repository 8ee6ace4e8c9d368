#pragma once

#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// Where the server's database is: an SQLite file, or a PostgreSQL server given as key=value pairs
// ("host=127.0.0.1 port=5432 user=jov password=... dbname=jov"). The extra key "schema" names the
// schema to work in; "clientuser" and "clientpassword" name the login that runs the clients'
// statements (see PostgresSeal); other keys go to the driver as connection options. A text
// without "=" is a file name.
class DatabaseLocation {
public:
    enum class Engine { SQLite, PostgreSQL };
    // How long an SQLite connection waits for another one's write lock, unless told otherwise.
    static constexpr int SqliteLockWaitMilliseconds = 10000;

    static DatabaseLocation parse(const QString& text);
    static DatabaseLocation sqliteFile(const QString& fileName);

    Engine engine() const { return m_engine; }
    bool isSQLite() const { return m_engine == Engine::SQLite; }
    QString fileName() const { return m_settings.value(QStringLiteral("file")); }
    QString value(const QString& key) const { return m_settings.value(key); }
    // The same database under the login for client statements, which finds the schema's sealed
    // views (sealedSchema) before its tables; none when it names no such login.
    std::optional<DatabaseLocation> clientLogin() const;
    // Where the views stand that show a schema's password tables without their hashes.
    static QString sealedSchema(const QString& schema);
    // The schema the server's own login works in (PostgreSQL).
    QString schema() const;
    // For messages: the file, or host, port and database; never the password.
    QString displayName() const;
    // The text parse() reads back into this location.
    QString text() const;

    // A new open connection under the given Qt connection name, set up as the server needs it:
    // SQLite with foreign keys enforced, write-ahead logging and a busy timeout, PostgreSQL in
    // the schema. Throws Exception when it cannot be opened.
    QSqlDatabase open(const QString& connectionName) const;

private:
    Engine m_engine = Engine::SQLite;
    QMap<QString, QString> m_settings;
};
