/*
 * Binds a list of QVariants to an SQLite statement by position, choosing the bind call from each
 * value's Qt type.
 */
#include "platform/appserver/SqliteBinding.h"

#include "platform/data/Exception.h"

#include <sqlite3.h>

namespace SqliteBinding {

int bind(sqlite3_stmt* statement, const QVariantList& values) {
    // Every placeholder must get exactly one value; a mismatch throws before anything is bound.
    if (values.size() != sqlite3_bind_parameter_count(statement))
        throw Exception(QStringLiteral("The command takes %1 values, %2 given")
                            .arg(sqlite3_bind_parameter_count(statement))
                            .arg(values.size()));
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values.at(i);
        // SQLite numbers its parameters from 1.
        const int at = i + 1;
        int rc = SQLITE_OK;
        if (v.isNull()) {
            rc = sqlite3_bind_null(statement, at);
        } else {
            switch (v.metaType().id()) {
            case QMetaType::Bool:
            // A bool binds as the integer 0 or 1.
            case QMetaType::Int:
            case QMetaType::LongLong:
                rc = sqlite3_bind_int64(statement, at, v.toLongLong());
                break;
            case QMetaType::Double:
                rc = sqlite3_bind_double(statement, at, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = v.toByteArray();
                // SQLITE_TRANSIENT makes SQLite copy the data, which is needed because bytes and
                // text die at the end of their case.
                rc = sqlite3_bind_blob64(statement, at, bytes.constData(),
                                         sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray text = v.toString().toUtf8();
                rc =
                    sqlite3_bind_text64(statement, at, text.constData(),
                                        sqlite3_uint64(text.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
            }
            }
        }
        // The first failing bind stops the loop; later values are not bound, and the caller gets
        // the failing code.
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

} // namespace SqliteBinding
