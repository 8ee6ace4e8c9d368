#include "TestDatabase.h"

#include "Exception.h"
#include "SchemaLoader.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

QMap<QString, QString> pgSettings() {
    QMap<QString, QString> settings;
    const QString text = qEnvironmentVariable("JOV_TEST_PG");
    for (const QString& part : text.split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(u'=');
        if (eq > 0)
            settings.insert(part.left(eq).toLower(), part.mid(eq + 1));
    }
    return settings;
}

void fail(const QString& what, const QSqlError& error) {
    throw Exception(what + QStringLiteral(": ") + error.text());
}

} // namespace

QString TestDatabase::unavailableReason(Engine engine) {
    const QString driver =
        engine == Engine::SQLite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL");
    if (!QSqlDatabase::isDriverAvailable(driver))
        return QStringLiteral("the Qt SQL driver %1 is not installed").arg(driver);
    if (engine == Engine::PostgreSQL && pgSettings().value(QStringLiteral("dbname")).isEmpty())
        return QStringLiteral("JOV_TEST_PG names no PostgreSQL database");
    return {};
}

TestDatabase::TestDatabase(Engine engine)
    : m_engine(engine), m_connection(QUuid::createUuid().toString(QUuid::Id128)) {
    if (engine == Engine::SQLite) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(m_folder.file(QStringLiteral("jov.db")));
        if (!db.open())
            fail(QStringLiteral("Cannot open SQLite"), db.lastError());
        if (!exec(QStringLiteral("PRAGMA foreign_keys = ON")))
            throw Exception(m_lastError);
        return;
    }
    const QMap<QString, QString> settings = pgSettings();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connection);
    db.setHostName(settings.value(QStringLiteral("host"), QStringLiteral("127.0.0.1")));
    db.setPort(settings.value(QStringLiteral("port"), QStringLiteral("5432")).toInt());
    db.setUserName(settings.value(QStringLiteral("user")));
    db.setPassword(settings.value(QStringLiteral("password")));
    db.setDatabaseName(settings.value(QStringLiteral("dbname")));
    if (!db.open())
        fail(QStringLiteral("Cannot open PostgreSQL"), db.lastError());
    m_schema = QStringLiteral("jovtest_") + m_connection.left(16);
    if (!exec(QStringLiteral("SET client_min_messages TO warning")) ||
        !exec(QStringLiteral("CREATE SCHEMA ") + m_schema) ||
        !exec(QStringLiteral("SET search_path TO ") + m_schema))
        throw Exception(m_lastError);
}

TestDatabase::~TestDatabase() {
    if (!m_schema.isEmpty())
        exec(QStringLiteral("DROP SCHEMA ") + m_schema + QStringLiteral(" CASCADE"));
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

void TestDatabase::loadAll() const {
    const QDir dir(QStringLiteral(JOV_DB_DIR));
    const SchemaLoader loader(db());
    for (const char* name : {"schema.sql", "seed.sql", "demo.sql"})
        loader.applyFile(dir.filePath(QString::fromLatin1(name)));
}

namespace {

// PostgreSQL prepares no DDL, so only statements with values go through prepare.
bool run(QSqlQuery& query, const QString& sql, const QVariantList& values) {
    if (values.isEmpty())
        return query.exec(sql);
    if (!query.prepare(sql))
        return false;
    for (const QVariant& v : values)
        query.addBindValue(v);
    return query.exec();
}

} // namespace

bool TestDatabase::exec(const QString& sql, const QVariantList& values) const {
    QSqlQuery query(db());
    const bool ok = run(query, sql, values);
    m_lastError = ok ? QString() : query.lastError().text();
    return ok;
}

QVariant TestDatabase::value(const QString& sql, const QVariantList& values) const {
    QSqlQuery query(db());
    const bool ok = run(query, sql, values);
    m_lastError = ok ? QString() : query.lastError().text();
    if (!ok)
        throw Exception(QStringLiteral("%1\n%2").arg(m_lastError, sql));
    return query.next() ? query.value(0) : QVariant();
}
