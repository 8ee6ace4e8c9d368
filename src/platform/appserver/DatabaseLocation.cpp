/*
 * Turns the settings text into an engine and a map of lower-cased keys, and builds Qt SQL
 * connections from it. parse picks the engine by whether the text has an "=", clientLogin derives
 * a second location for client statements, and open hands the driver the known keys through its
 * setters and every other key as a connect option. A connection that fails to open or to take its
 * setup statements is removed under its name before the Exception leaves, so the name can be used
 * again.
 */
#include "platform/appserver/DatabaseLocation.h"

#include "platform/appserver/SqlIdentifier.h"
#include "platform/data/Exception.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// The keys open handles itself or that this class reads; any other key goes to the QPSQL driver as
// a connect option.
const QStringList kPgKeys = {QStringLiteral("host"),       QStringLiteral("port"),
                             QStringLiteral("user"),       QStringLiteral("password"),
                             QStringLiteral("dbname"),     QStringLiteral("schema"),
                             QStringLiteral("clientuser"), QStringLiteral("clientpassword")};

// The message is what (the display name) followed by the driver's error text.
void run(QSqlDatabase& db, const QString& sql, const QString& what) {
    QSqlQuery query(db);
    if (!query.exec(sql))
        throw Exception(QStringLiteral("%1: %2").arg(what, query.lastError().text()));
}

} // namespace

DatabaseLocation DatabaseLocation::parse(const QString& text) {
    // Any text without "=" is an SQLite file name with surrounding spaces trimmed; an empty text
    // gives an empty file name.
    if (!text.contains(u'='))
        return sqliteFile(text.trimmed());
    DatabaseLocation location;
    location.m_engine = Engine::PostgreSQL;
    // Pairs are split on spaces, so neither a key nor a value can hold one; repeated spaces are
    // skipped.
    for (const QString& part : text.split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(u'=');
        // A part with no "=", or one that starts with it, is refused; only its first 40 characters
        // appear in the message.
        if (eq <= 0)
            throw Exception(QStringLiteral("Invalid database setting \"%1\"").arg(part.left(40)));
        // Keys are lower-cased and values kept as written; only the first "=" splits, so a value
        // may contain "=". A repeated key keeps its last value.
        location.m_settings.insert(part.left(eq).toLower(), part.mid(eq + 1));
    }
    if (location.value(QStringLiteral("dbname")).isEmpty())
        throw Exception(QStringLiteral("The database settings name no dbname"));
    const QString schema = location.value(QStringLiteral("schema"));
    // The schema must be an SQL identifier, since open puts it straight into SET search_path.
    if (!schema.isEmpty() && !isSqlIdentifier(schema))
        throw Exception(QStringLiteral("Invalid schema name \"%1\"").arg(schema));
    return location;
}

DatabaseLocation DatabaseLocation::sqliteFile(const QString& fileName) {
    DatabaseLocation location;
    location.m_engine = Engine::SQLite;
    location.m_settings.insert(QStringLiteral("file"), fileName);
    return location;
}

std::optional<DatabaseLocation> DatabaseLocation::clientLogin() const {
    const QString user = value(QStringLiteral("clientuser"));
    if (isSQLite() || user.isEmpty())
        return std::nullopt;
    // A copy carrying the client's user and password in place of the server's; a missing
    // clientpassword gives an empty password.
    DatabaseLocation login = *this;
    login.m_settings.insert(QStringLiteral("user"), user);
    login.m_settings.insert(QStringLiteral("password"), value(QStringLiteral("clientpassword")));
    const QString schema = value(QStringLiteral("schema")).isEmpty()
                               ? QStringLiteral("public")
                               : value(QStringLiteral("schema"));
    // The sealed views' schema comes first, then the schema itself: schema "app" becomes
    // "app_sealed,app", and no schema gives "public_sealed,public".
    login.m_settings.insert(QStringLiteral("schema"), sealedSchema(schema) + u',' + schema);
    // The copy names no client login of its own, so clientLogin on it returns none.
    login.m_settings.remove(QStringLiteral("clientuser"));
    login.m_settings.remove(QStringLiteral("clientpassword"));
    return login;
}

QString DatabaseLocation::schema() const {
    const QString named = value(QStringLiteral("schema"));
    return named.isEmpty() ? QStringLiteral("public") : named;
}

QString DatabaseLocation::sealedSchema(const QString& schema) {
    return schema + QStringLiteral("_sealed");
}

QString DatabaseLocation::displayName() const {
    if (isSQLite())
        return fileName();
    return QStringLiteral("%1:%2/%3")
        .arg(value(QStringLiteral("host")), value(QStringLiteral("port")),
             value(QStringLiteral("dbname")));
}

// Keys come out lower-cased and in QMap's sorted order; parse reads them back to the same
// settings.
QString DatabaseLocation::text() const {
    if (isSQLite())
        return fileName();
    QStringList parts;
    for (auto it = m_settings.cbegin(); it != m_settings.cend(); ++it)
        parts << it.key() + u'=' + it.value();
    return parts.join(u' ');
}

QSqlDatabase DatabaseLocation::open(const QString& connectionName) const {
    QSqlDatabase db;
    if (isSQLite()) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(fileName());
        // Makes SQLite wait up to 10000 ms for another connection's lock before failing.
        db.setConnectOptions(
            QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(SqliteLockWaitMilliseconds));
    } else {
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
        db.setHostName(value(QStringLiteral("host")));
        // Without a port the driver's default is used.
        if (!value(QStringLiteral("port")).isEmpty())
            db.setPort(value(QStringLiteral("port")).toInt());
        db.setUserName(value(QStringLiteral("user")));
        db.setPassword(value(QStringLiteral("password")));
        db.setDatabaseName(value(QStringLiteral("dbname")));
        QStringList options;
        // Unknown keys are joined with ";", the QPSQL connect-option form, e.g.
        // "sslmode=require;connect_timeout=5".
        for (auto it = m_settings.cbegin(); it != m_settings.cend(); ++it)
            if (!kPgKeys.contains(it.key()))
                options << it.key() + u'=' + it.value();
        db.setConnectOptions(options.join(u';'));
    }
    // The error text is read first; the local handle is then reset, because removeDatabase expects
    // no handle of that connection still in use.
    if (!db.open()) {
        const QString reason = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw Exception(
            QStringLiteral("Cannot open the database %1: %2").arg(displayName(), reason));
    }
    try {
        if (isSQLite()) {
            // SQLite leaves foreign keys off on each connection unless asked, so every new
            // connection turns them on.
            run(db, QStringLiteral("PRAGMA foreign_keys = ON"), displayName());
            // Readers then never block the writer, nor the writer the readers.
            run(db, QStringLiteral("PRAGMA journal_mode = WAL"), displayName());
        } else if (!value(QStringLiteral("schema")).isEmpty()) {
            // Only a named schema sets search_path; otherwise the login's default path stays,
            // though schema() reports "public".
            run(db, QStringLiteral("SET search_path TO ") + value(QStringLiteral("schema")),
                displayName());
        }
    } catch (...) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw;
    }
    return db;
}
