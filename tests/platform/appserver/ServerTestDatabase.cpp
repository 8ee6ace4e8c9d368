/*
 * Gives each test a database of its own. For SQLite it copies a template file, which is built once
 * per process by running the schema, seed and demo scripts. For PostgreSQL it creates a uniquely
 * named schema inside the database that JOV_TEST_PG names and loads the same scripts into it. The
 * destructor drops that schema and its client role. Each instance keeps a private DbConnection
 * that backs exec and value. withClientLogin adds a client login role to a PostgreSQL location and
 * creates the role when it is absent.
 */
#include "ServerTestDatabase.h"

#include "platform/appserver/SchemaLoader.h"
#include "platform/data/Exception.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QUuid>

namespace {

// Trimming means a setting made only of spaces counts as empty. An empty setting lacks "dbname=",
// so unavailableReason reports PostgreSQL as unusable.
QString pgSettings() {
    return qEnvironmentVariable("JOV_TEST_PG").trimmed();
}

void loadScripts(const DatabaseLocation& location) {
    // The connection name is random so it cannot collide with other named Qt connections. The
    // inner block lets every QSqlDatabase handle go out of scope before removeDatabase runs.
    const QString name = QStringLiteral("load_") + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase db = location.open(name);
        const QDir dir(QStringLiteral(JOV_DB_DIR));
        const SchemaLoader loader(db);
        // All three scripts are applied in this order, over one connection.
        for (const char* script : {"schema.sql", "seed.sql", "demo.sql"})
            loader.applyFile(dir.filePath(QString::fromLatin1(script)));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Built once per run and copied for each test.
QString sqliteTemplate() {
    // Both are function statics. The folder, and with it the template file, lives until the
    // program exits, and the lambda that loads the scripts runs only on the first call.
    static QTemporaryDir folder;
    static const QString file = [] {
        const QString path = folder.filePath(QStringLiteral("template.db"));
        loadScripts(DatabaseLocation::sqliteFile(path));
        return path;
    }();
    return file;
}

} // namespace

QString ServerTestDatabase::unavailableReason(Engine engine) {
    const QString driver =
        engine == Engine::SQLite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL");
    // The driver is checked before the setting, so a missing driver is the reason reported even
    // when JOV_TEST_PG is also unset.
    if (!QSqlDatabase::isDriverAvailable(driver))
        return QStringLiteral("the Qt SQL driver %1 is not installed").arg(driver);
    if (engine == Engine::PostgreSQL && !pgSettings().contains(QStringLiteral("dbname=")))
        return QStringLiteral("JOV_TEST_PG names no PostgreSQL database");
    return {};
}

ServerTestDatabase::ServerTestDatabase(Engine engine, Contents contents) : m_engine(engine) {
    const bool loaded = contents == Contents::SchemaSeedAndDemo;
    if (engine == Engine::SQLite) {
        const QString file = m_folder.file(QStringLiteral("jov.db"));
        // The template is copied only when contents are wanted. With Contents::Empty the location
        // points at a file that does not exist yet.
        if (loaded && !QFile::copy(sqliteTemplate(), file))
            throw Exception(QStringLiteral("Cannot copy the test database"));
        m_location = DatabaseLocation::sqliteFile(file);
    } else {
        // Id128 gives 32 hex digits with no braces or dashes. Taking 16 of them yields a
        // 23-character name such as jovsrv_0123456789abcdef, which can be spliced into SQL
        // unquoted.
        m_schema = QStringLiteral("jovsrv_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
        {
            // The administrative connection lives only inside this block, so it is closed before
            // the test's own location is opened.
            DbConnection admin(DatabaseLocation::parse(pgSettings()));
            admin.execute(QStringLiteral("SET client_min_messages TO warning"));
            admin.execute(QStringLiteral("CREATE SCHEMA ") + m_schema);
        }
        // The schema is appended to the settings text, e.g. "dbname=jov" becomes "dbname=jov
        // schema=jovsrv_…".
        m_location = DatabaseLocation::parse(pgSettings() + QStringLiteral(" schema=") + m_schema);
        if (loaded)
            loadScripts(m_location);
    }
    // The test's own connection is opened last, so it sees whatever the scripts loaded.
    m_db = std::make_unique<DbConnection>(m_location);
}

ServerTestDatabase::~ServerTestDatabase() {
    // The test's connection is closed before the schema it uses is dropped.
    m_db.reset();
    // m_schema is set only on the PostgreSQL path, so SQLite instances skip the drop.
    if (!m_schema.isEmpty()) {
        try {
            DbConnection admin(DatabaseLocation::parse(pgSettings()));
            admin.execute(QStringLiteral("SET client_min_messages TO warning"));
            admin.execute(QStringLiteral("DROP SCHEMA ") + m_schema + QStringLiteral(" CASCADE"));
            // The login a zrmbsrv over this schema ran client statements as (ZrmbsrvProcess).
            admin.execute(QStringLiteral("DROP ROLE IF EXISTS ") + m_schema +
                          QStringLiteral("_client"));
        } catch (const Exception&) {
            // A schema left behind costs nothing but space.
        }
    }
}

qint64 ServerTestDatabase::exec(const QString& sql, const QVariantList& values) const {
    return m_db->execute(sql, values);
}

QVariant ServerTestDatabase::value(const QString& sql, const QVariantList& values) const {
    return m_db->selectValue(sql, values);
}

// The location is returned unchanged for SQLite or when it already names a clientuser. Otherwise
// the role is the schema name plus "_client", or jov_client when there is no schema. The
// destructor drops the same name. The DO block ignores duplicate_object, so calling this twice
// creates the role once.
DatabaseLocation ServerTestDatabase::withClientLogin(const DatabaseLocation& database) {
    if (database.isSQLite() || !database.value(QStringLiteral("clientuser")).isEmpty())
        return database;
    const QString schema = database.value(QStringLiteral("schema"));
    const QString role =
        (schema.isEmpty() ? QStringLiteral("jov") : schema) + QStringLiteral("_client");
    DbConnection admin(database);
    admin.execute(QStringLiteral("DO $$ BEGIN CREATE ROLE %1 LOGIN; EXCEPTION WHEN"
                                 " duplicate_object THEN NULL; END $$")
                      .arg(role));
    return DatabaseLocation::parse(database.text() + QStringLiteral(" clientuser=") + role);
}
