#pragma once

#include "platform/appserver/DatabaseLocation.h"

#include <QString>

// The database of the embedded default, the in-process server's: an SQLite file built from db/
// the first time it is used (see SqliteDatabaseBuilder), or the database zrmb.ini names.
class EmbeddedDatabase {
public:
    // zrmb.ini [DCOM_Configuration] Database of the home folder (an SQLite file, relative to the
    // data folder, or PostgreSQL settings "host=... dbname=..."), else
    // SqliteDatabaseBuilder::DefaultFileName in the data folder. An empty data folder is the home
    // folder.
    static DatabaseLocation defaultLocation(const QString& homeFolder,
                                            const QString& dataFolder = QString());
};
