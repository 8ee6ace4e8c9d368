/*
 * Keeps the server's relations in insertion order. Each one added must have a non-blank name, a
 * name not already present in any case, and exactly one of SQL text or native code; find scans the
 * whole list and compares names without case.
 */
#include "platform/appserver/RelationRegistry.h"

#include "platform/data/Exception.h"

void RelationRegistry::add(RelationDefinition definition) {
    if (definition.name.trimmed().isEmpty())
        throw Exception(QStringLiteral("A relation needs a name"));
    if (find(definition.name))
        throw Exception(
            QStringLiteral("The relation \"%1\" is defined twice").arg(definition.name));
    // True when both are missing (blank SQL and no native code) or both are given. For example,
    // SQL "SELECT 1" together with a native pointer is refused, and so is "  " with none.
    if (definition.sql.trimmed().isEmpty() == !definition.native)
        throw Exception(
            QStringLiteral("The relation \"%1\" needs either SQL or code").arg(definition.name));
    m_relations.append(std::move(definition));
}

const RelationDefinition* RelationRegistry::find(const QString& name) const {
    for (const RelationDefinition& r : m_relations)
        if (r.name.compare(name, Qt::CaseInsensitive) == 0)
            return &r;
    return nullptr;
}
