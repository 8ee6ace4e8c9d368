#pragma once

#include "platform/appserver/RelationDefinition.h"

#include <optional>

class DbConnection;
class RelationRegistry;

// SysRelations: the ids of the relations and the relations defined as data. Every relation of
// the registry gets a row (with no SQL: its definition stays in code), so that its id is stable
// and known to the parameter catalogue.
class RelationCatalog {
public:
    explicit RelationCatalog(DbConnection& db) : m_db(db) {}

    // Adds a row for each registered relation that has none.
    void publish(const RelationRegistry& registry);
    // Throws Exception for a relation the table does not hold.
    int relationId(const QString& name);
    // A relation whose row carries SQL text; nothing when there is none.
    std::optional<RelationDefinition> stored(const QString& name);

private:
    DbConnection& m_db;
};
