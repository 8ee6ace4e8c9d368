#include "DbTransaction.h"

#include "DbConnection.h"
#include "Exception.h"

DbTransaction::DbTransaction(DbConnection& db) : m_db(db) {
    m_db.begin();
}

DbTransaction::~DbTransaction() {
    if (!m_open)
        return;
    try {
        m_db.rollback();
    } catch (const Exception&) {
        // Already failing: the first error is the one that counts.
    }
}

void DbTransaction::commit() {
    m_open = false;
    m_db.commit();
}

void DbTransaction::rollback() {
    m_open = false;
    m_db.rollback();
}
