/*
 * Maps a PostgreSQL result's columns to their tables: originsOf reads each column's table id from
 * the libpq result behind Qt's handle, load fills the id-to-name table from queried rows, knowsAll
 * tells whether those ids are covered, and namesOf turns ids into names.
 */
#include "platform/appserver/PostgresTableNames.h"

#include <QSqlRecord>
#include <QSqlResult>
#include <libpq-fe.h>

QList<quint32> PostgresTableNames::originsOf(const QSqlQuery& query) {
    QList<quint32> origins(query.record().count(), 0);
    const QVariant handle = query.result()->handle();
    // Any other driver's handle, or a null result, leaves every column at 0, as for computed ones.
    if (qstrcmp(handle.typeName(), "pg_result*") != 0)
        return origins;
    const PGresult* result = *static_cast<PGresult* const*>(handle.constData());
    if (!result)
        return origins;
    // Bounded by both counts, so a mismatch leaves trailing columns at 0.
    for (int c = 0; c < origins.size() && c < PQnfields(result); ++c)
        origins[c] = PQftable(result, c);
    return origins;
}

void PostgresTableNames::load(const QList<QVariantList>& rows) {
    m_names.clear();
    for (const QVariantList& row : rows)
        m_names.insert(row.value(0).toUInt(), row.value(1).toString());
}

bool PostgresTableNames::knowsAll(const QList<quint32>& origins) const {
    return std::all_of(origins.begin(), origins.end(), [this](quint32 origin) {
        return origin == InvalidOid || m_names.contains(origin);
    });
}

QStringList PostgresTableNames::namesOf(const QList<quint32>& origins) const {
    QStringList names;
    for (quint32 origin : origins)
        names << m_names.value(origin);
    return names;
}
