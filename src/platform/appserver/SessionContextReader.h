#pragma once

#include "platform/appserver/SessionState.h"
#include "platform/appserver/TablePolicy.h"

class DbConnection;

// Reads whom the product takes a user to be, by the queries of the table policy: his employee,
// and the security groups he approves with every group below them (each once, however the
// parent links run).
class SessionContextReader {
public:
    SessionContextReader(DbConnection& db, const TablePolicy::Context& queries)
        : m_db(db), m_queries(queries) {}

    SessionState::Context read(const QString& userId);

private:
    DbConnection& m_db;
    const TablePolicy::Context& m_queries;
};
