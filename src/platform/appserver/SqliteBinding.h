#pragma once

#include <QVariantList>

struct sqlite3_stmt;

// Values bound to an SQLite statement's "?" in order, each as Qt's SQLite driver binds it
// (booleans and integers as integers, doubles, byte arrays as blobs, anything else as UTF-8
// text, null as NULL), so a value reads back the same whichever path wrote it.
namespace SqliteBinding {

// SQLITE_OK, or the code of the bind that failed. Throws when the count does not match.
int bind(sqlite3_stmt* statement, const QVariantList& values);

} // namespace SqliteBinding
