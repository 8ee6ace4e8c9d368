#pragma once

#include "DatabaseLocation.h"

#include <QString>
#include <QStringList>

// The database of the embedded default: an SQLite file, built from the scripts under db/ the
// first time it is used. The scripts are looked for next to the program ("db/"), in the install
// tree ("../share/jov/db" from the program, then the configured install prefix), and last in the
// source tree the program was built from.
class EmbeddedDatabase {
public:
    static const QString DefaultFileName; // "jov.db"

    // Where the in-process server keeps its data: zrmb.ini [DCOM_Configuration] Database (an
    // SQLite file, or PostgreSQL settings "host=... dbname=..."), else DefaultFileName in the
    // home folder.
    static DatabaseLocation defaultLocation(const QString& homeFolder);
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
