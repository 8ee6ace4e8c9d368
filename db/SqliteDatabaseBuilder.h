#pragma once

#include <QString>
#include <QStringList>

// Builds an SQLite database file from the scripts under db/ (schema, seed and, if asked, demo
// data). The scripts are looked for next to the program ("db/"), in the install tree
// ("../share/jov/db" from the program, then the configured install prefix), and last in the
// source tree the program was built from.
class SqliteDatabaseBuilder {
public:
    static const QString DefaultFileName; // "jov.db"

    // The folder holding schema.sql, seed.sql and demo.sql; throws Exception naming the places
    // looked at when there is none.
    static QString scriptFolder();
    static QStringList scriptFolderCandidates();
    // Builds the file from the scripts when it does not exist yet. It is built under another name
    // and renamed when complete, so a failure never leaves a half-built database behind.
    static void ensureExists(const QString& fileName, bool withDemoData = true);
    static void ensureExists(const QString& fileName, const QString& scriptFolder,
                             bool withDemoData);
};
