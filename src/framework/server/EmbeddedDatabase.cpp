/*
 * Works out the embedded server's database: the Database entry under DCOM_Configuration in the
 * home folder's zrmb.ini, or else the default SQLite file in the data folder.
 */
#include "framework/server/EmbeddedDatabase.h"

#include "db/SqliteDatabaseBuilder.h"
#include "platform/os/IniFile.h"

#include <QDir>
#include <QFileInfo>

DatabaseLocation EmbeddedDatabase::defaultLocation(const QString& homeFolder,
                                                   const QString& dataFolder) {
    // An empty home folder means the current directory.
    const QDir home(homeFolder.isEmpty() ? QDir::currentPath() : homeFolder);
    const QDir data(dataFolder.isEmpty() ? home : QDir(dataFolder));
    const IniFile ini(home.filePath(QStringLiteral("zrmb.ini")));
    const QString configured =
        ini.ReadString(QStringLiteral("DCOM_Configuration"), QStringLiteral("Database"), QString());
    if (configured.isEmpty())
        return DatabaseLocation::sqliteFile(data.filePath(SqliteDatabaseBuilder::DefaultFileName));
    DatabaseLocation location = DatabaseLocation::parse(configured);
    // A relative SQLite name such as "app.db" is resolved against the data folder; any other
    // location comes back as parsed.
    if (location.isSQLite() && QFileInfo(location.fileName()).isRelative())
        location = DatabaseLocation::sqliteFile(data.filePath(location.fileName()));
    return location;
}
