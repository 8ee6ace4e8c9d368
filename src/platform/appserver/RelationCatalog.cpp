/*
 * Keeps the SysRelations table in step with the registered relation definitions and reads
 * relations back by name, ignoring case. publish adds, in one transaction, each registered
 * relation whose name is not yet stored, and leaves existing rows as they are. relationId and
 * stored look up a single row each.
 */
#include "platform/appserver/RelationCatalog.h"

#include "platform/appserver/DbConnection.h"
#include "platform/appserver/DbTransaction.h"
#include "platform/appserver/RelationRegistry.h"
#include "platform/data/Exception.h"

#include <QSet>
#include <algorithm>

void RelationCatalog::publish(const RelationRegistry& registry) {
    // The read and every insert run inside this transaction, which commits once at the end.
    DbTransaction transaction(m_db);
    // Read once at start-up: the names present and the highest id.
    QSet<QString> present;
    qint64 lastId = 0;
    // New ids go on from the highest stored one: with ids 3 and 7 stored, the first new relation
    // gets 8.
    for (const QVariantList& row :
         m_db.select(QStringLiteral("SELECT lower(RelationName), RelationID FROM SysRelations"))) {
        present.insert(row.value(0).toString());
        lastId = std::max(lastId, row.value(1).toLongLong());
    }
    for (const RelationDefinition& r : registry.all()) {
        // Names are compared in lower case, so "Orders" and "ORDERS" count as one relation.
        if (present.contains(r.name.toLower()))
            continue;
        m_db.execute(QStringLiteral("INSERT INTO SysRelations (RelationID, RelationName,"
                                    " RelationDescription, ConnectionName, KeyFields,"
                                    " UpdateTable) VALUES (?, ?, ?, ?, ?, ?)"),
                     {++lastId, r.name, r.description, r.channel, r.keyFields,
                      r.updateTable.isEmpty() ? QVariant() : QVariant(r.updateTable)});
        // Recording the inserted name keeps a later registry entry that differs only in case from
        // being inserted as well.
        present.insert(r.name.toLower());
    }
    transaction.commit();
}

int RelationCatalog::relationId(const QString& name) {
    const QVariant id = m_db.selectValue(
        QStringLiteral("SELECT RelationID FROM SysRelations WHERE lower(RelationName) = lower(?)"),
        {name});
    // A null result throws, so callers get an id only for a stored relation.
    if (id.isNull())
        throw Exception(QStringLiteral("Relation \"%1\" not found").arg(name));
    return id.toInt();
}

std::optional<RelationDefinition> RelationCatalog::stored(const QString& name) {
    const QList<QVariantList> rows = m_db.select(
        QStringLiteral("SELECT RelationName, RelationDescription, ConnectionName, RelationSQL,"
                       " KeyFields, UpdateTable FROM SysRelations"
                       " WHERE lower(RelationName) = lower(?)"),
        {name});
    // A row whose RelationSQL is empty or blank counts as no stored definition and gives nullopt,
    // the same as a missing name.
    if (rows.isEmpty() || rows.first().value(3).toString().trimmed().isEmpty())
        return std::nullopt;
    const QVariantList& row = rows.first();
    // The fields are taken in the order of the select's columns, and the last two members are left
    // null and empty.
    return RelationDefinition{row.value(0).toString(),
                              row.value(1).toString(),
                              row.value(2).toString(),
                              row.value(3).toString(),
                              row.value(4).toString(),
                              row.value(5).toString(),
                              nullptr,
                              {}};
}
