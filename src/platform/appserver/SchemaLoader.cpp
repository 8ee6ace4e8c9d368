/*
 * Runs a SQL file or text against the held database. SqlScript splits the text into statements,
 * and they run in order on a single query. When the driver supports transactions, the whole script
 * sits inside one transaction. A failure rolls back and throws with the source name, the
 * statement's position and line, the driver's error and the statement's first line.
 */
#include "platform/appserver/SchemaLoader.h"

#include "platform/appserver/SqlScript.h"
#include "platform/data/Exception.h"

#include <QFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Shortens a statement for an error message. "CREATE TABLE t (\n id INT)" gives "CREATE TABLE t (
// ...", and text with no newline comes back whole.
QString firstLine(const QString& text) {
    const qsizetype end = text.indexOf(u'\n');
    return end < 0 ? text : text.left(end) + QStringLiteral(" ...");
}

} // namespace

SchemaLoader::SchemaLoader(QSqlDatabase database) : m_database(std::move(database)) {}

int SchemaLoader::applyFile(const QString& path) const {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Exception(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    return applyScript(QString::fromUtf8(file.readAll()), path);
}

int SchemaLoader::applyScript(const QString& script, const QString& sourceName) const {
    if (!m_database.isOpen())
        throw Exception(QStringLiteral("%1: the database is not open.").arg(sourceName));
    const QList<SqlScript::Statement> statements = SqlScript::split(script);
    // A local copy is needed because transaction(), commit() and rollback() are not const members.
    // Copies of a QSqlDatabase share the one connection.
    QSqlDatabase database = m_database;
    const bool transactional = database.driver()->hasFeature(QSqlDriver::Transactions);
    // Without transaction support each statement stands on its own, so a failure leaves the
    // statements before it applied.
    if (transactional && !database.transaction())
        throw Exception(QStringLiteral("%1: cannot begin a transaction: %2")
                            .arg(sourceName, database.lastError().text()));
    QSqlQuery query(database);
    for (qsizetype i = 0; i < statements.size(); ++i) {
        const SqlScript::Statement& statement = statements.at(i);
        if (!query.exec(statement.text)) {
            const QString message = QStringLiteral("%1: statement %2 (line %3) failed: %4\n%5")
                                        .arg(sourceName)
                                        .arg(i + 1)
                                        .arg(statement.line)
                                        .arg(query.lastError().text(), firstLine(statement.text));
            // The query's active statement is finished before the transaction is rolled back or
            // committed.
            query.finish();
            if (transactional)
                database.rollback();
            throw Exception(message);
        }
    }
    query.finish();
    if (transactional && !database.commit())
        throw Exception(
            QStringLiteral("%1: cannot commit: %2").arg(sourceName, database.lastError().text()));
    // Counts the split statements, so an empty script returns 0 after committing an empty
    // transaction.
    return int(statements.size());
}
