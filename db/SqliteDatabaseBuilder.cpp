/*
 * Builds an SQLite database file from the scripts when the file is missing. The script folder is
 * the first candidate holding schema.sql: next to the program, in the install tree relative to it,
 * then the configured install and source folders. The file is built under a unique partial name
 * and renamed into place. The partial file and its SQLite side files are removed on every path.
 */
#include "db/SqliteDatabaseBuilder.h"

#include "platform/appserver/DatabaseLocation.h"
#include "platform/appserver/SchemaLoader.h"
#include "platform/data/Exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QUuid>

const QString SqliteDatabaseBuilder::DefaultFileName = QStringLiteral("jov.db");

QStringList SqliteDatabaseBuilder::scriptFolderCandidates() {
    QStringList folders;
    // Without a QCoreApplication the program folder is unknown, so only the compiled-in folders
    // are tried.
    if (QCoreApplication::instance()) {
        const QDir program(QCoreApplication::applicationDirPath());
        folders << program.filePath(QStringLiteral("db"))
                << QDir::cleanPath(program.filePath(QStringLiteral("../share/jov/db")));
    }
    folders << QStringLiteral(JOV_DB_INSTALL_DIR) << QStringLiteral(JOV_DB_SOURCE_DIR);
    // removeDuplicates keeps the first occurrence of each folder, so the order of preference
    // survives.
    folders.removeDuplicates();
    return folders;
}

QString SqliteDatabaseBuilder::scriptFolder() {
    const QStringList folders = scriptFolderCandidates();
    for (const QString& folder : folders)
        if (QFileInfo::exists(QDir(folder).filePath(QStringLiteral("schema.sql"))))
            return folder;
    throw Exception(QStringLiteral("The database scripts (db/schema.sql) were not found in: %1")
                        .arg(folders.join(QStringLiteral(", "))));
}

void SqliteDatabaseBuilder::ensureExists(const QString& fileName, bool withDemoData) {
    // Checking here first skips the search for the script folder, which throws when none is found,
    // if the file already exists.
    if (!QFileInfo::exists(fileName))
        ensureExists(fileName, scriptFolder(), withDemoData);
}

void SqliteDatabaseBuilder::ensureExists(const QString& fileName, const QString& scriptFolder,
                                         bool withDemoData) {
    if (QFileInfo::exists(fileName))
        return;
    const QDir scripts(scriptFolder);
    if (!QDir().mkpath(QFileInfo(fileName).absolutePath()))
        throw Exception(QStringLiteral("Cannot create the folder of %1").arg(fileName));
    const QString partial =
        fileName + QStringLiteral(".partial-") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    const QString connection = QStringLiteral("embedded_") + QFileInfo(partial).fileName();
    // SQLite may leave -wal, -shm or -journal files beside the partial file, so all four names are
    // removed.
    const auto removePartial = [&] {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(partial + QLatin1String(suffix));
    };
    try {
        {
            QSqlDatabase db = DatabaseLocation::sqliteFile(partial).open(connection);
            const SchemaLoader loader(db);
            QStringList files = {QStringLiteral("schema.sql"), QStringLiteral("seed.sql")};
            if (withDemoData)
                files << QStringLiteral("demo.sql");
            for (const QString& file : files)
                loader.applyFile(scripts.filePath(file));
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
    } catch (...) {
        // The connection is dropped before the files are removed, and the original exception is
        // rethrown.
        QSqlDatabase::removeDatabase(connection);
        removePartial();
        throw;
    }
    // Another process may have built it meanwhile; its file is as good as ours.
    if (!QFile::rename(partial, fileName) && !QFileInfo::exists(fileName)) {
        removePartial();
        throw Exception(QStringLiteral("Cannot create the database %1").arg(fileName));
    }
    // After a successful rename only side files remain under the partial name. After another
    // process won the race, the whole partial file goes.
    removePartial();
}
