#pragma once

#include "platform/appserver/RelationDefinition.h"

#include <QList>

// The relations the server holds, each defined once. Names compare without regard to case.
// Filled before the server starts and only read afterwards, so sessions on several threads may
// share it.
class RelationRegistry {
public:
    // Throws Exception for a second definition of a name, and for one with neither SQL nor code.
    void add(RelationDefinition definition);
    const RelationDefinition* find(const QString& name) const;
    const QList<RelationDefinition>& all() const { return m_relations; }

private:
    QList<RelationDefinition> m_relations;
};
