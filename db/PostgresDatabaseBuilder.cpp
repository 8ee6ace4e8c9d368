/*
 * Builds the product's tables in a PostgreSQL database when they are absent. The presence of
 * jov_setup in the current schema is taken as the sign that they exist. Otherwise the schema, seed
 * and, if asked, demo scripts are joined into one text and applied through SchemaLoader on a
 * uniquely named Qt connection.
 */
#include "db/PostgresDatabaseBuilder.h"

#include "db/SqliteDatabaseBuilder.h"
#include "platform/appserver/DatabaseLocation.h"
#include "platform/appserver/SchemaLoader.h"
#include "platform/data/Exception.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

namespace {

bool holdsTheProductsTables(QSqlDatabase& db) {
    QSqlQuery query(db);
    if (!query.exec(
            QStringLiteral("select count(*) from information_schema.tables where "
                           "table_schema = current_schema() and table_name = 'jov_setup'")) ||
        !query.next())
        throw Exception(QStringLiteral("Cannot look into the database %1").arg(db.databaseName()));
    // Only jov_setup is checked, so a database holding it is never rebuilt, whatever else it
    // lacks.
    return query.value(0).toInt() > 0;
}

QString script(const QDir& folder, const QString& name) {
    QFile file(folder.filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot read %1").arg(file.fileName()));
    return QString::fromUtf8(file.readAll());
}

} // namespace

bool PostgresDatabaseBuilder::ensureBuilt(const DatabaseLocation& location, bool withDemoData) {
    return ensureBuilt(location, SqliteDatabaseBuilder::scriptFolder(), withDemoData);
}

bool PostgresDatabaseBuilder::ensureBuilt(const DatabaseLocation& location,
                                          const QString& scriptFolder, bool withDemoData) {
    // A unique name keeps concurrent builds from sharing a Qt connection; it uses 12 hex digits of
    // a random UUID.
    const QString connection =
        QStringLiteral("build_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    bool built = false;
    {
        QSqlDatabase db = location.open(connection);
        if (!holdsTheProductsTables(db)) {
            const QDir folder(scriptFolder);
            QStringList names = {QStringLiteral("schema.sql"), QStringLiteral("seed.sql")};
            if (withDemoData)
                names << QStringLiteral("demo.sql");
            QString all;
            for (const QString& name : names)
                all += script(folder, name) + u'\n';
            // The label names the parts, for example "schema.sql+seed.sql+demo.sql" with demo
            // data.
            SchemaLoader(db).applyScript(all, names.join(u'+'));
            built = true;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return built;
}
