/*
 * Gives each test a database of the chosen engine, created empty, and a Qt SQL connection to it,
 * then runs scripts or single statements over that connection. The constructor opens the
 * connection under a random name. exec and value both go through run and record its error text in
 * m_lastError. The destructor closes the connection and then drops it from Qt's registry.
 */
#include "TestDatabase.h"

#include "platform/appserver/SchemaLoader.h"
#include "platform/data/Exception.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

TestDatabase::TestDatabase(Engine engine)
    : m_database(engine, ServerTestDatabase::Contents::Empty),
      m_connection(QUuid::createUuid().toString(QUuid::Id128)) {
    m_database.location().open(m_connection);
}

TestDatabase::~TestDatabase() {
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

void TestDatabase::loadAll() const {
    const QDir dir(QStringLiteral(JOV_DB_DIR));
    const SchemaLoader loader(db());
    // Order matters: seed and demo rows need the tables schema.sql creates.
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
    // Success clears the text, so lastError describes only the latest call.
    m_lastError = ok ? QString() : query.lastError().text();
    return ok;
}

QVariant TestDatabase::value(const QString& sql, const QVariantList& values) const {
    QSqlQuery query(db());
    const bool ok = run(query, sql, values);
    m_lastError = ok ? QString() : query.lastError().text();
    if (!ok)
        throw Exception(QStringLiteral("%1\n%2").arg(m_lastError, sql));
    // A statement that succeeds but returns no row gives a null QVariant, not an exception.
    return query.next() ? query.value(0) : QVariant();
}
