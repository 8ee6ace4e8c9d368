/*
 * Runs one scope's transaction on a connection: a top-level BEGIN, or a fixed-name savepoint when
 * the connection is already in one.
 */
#include "platform/appserver/DbTransaction.h"

#include "platform/appserver/DbConnection.h"
#include "platform/data/Exception.h"

namespace {

const char* const kNested = "jov_nested";

} // namespace

DbTransaction::DbTransaction(DbConnection& db) : m_db(db), m_nested(db.inTransaction()) {
    if (m_nested)
        m_db.savepoint(kNested);
    else
        m_db.begin();
}

DbTransaction::~DbTransaction() {
    if (!m_open)
        return;
    try {
        rollback();
    } catch (const Exception&) {
        // Already failing: the first error is the one that counts.
    }
}

void DbTransaction::commit() {
    // Cleared before the call, so if the commit throws, the destructor does not roll back as well.
    m_open = false;
    if (m_nested)
        m_db.releaseSavepoint(kNested);
    else
        m_db.commit();
}

void DbTransaction::rollback() {
    m_open = false;
    if (!m_nested) {
        m_db.rollback();
        return;
    }
    // Rolling back to the savepoint and then releasing it removes it, so the outer transaction
    // continues without it.
    m_db.rollbackToSavepoint(kNested);
    m_db.releaseSavepoint(kNested);
}
