#pragma once

class DbConnection;

// A write transaction for one scope: rolled back unless committed, also when an exception
// leaves the scope. Begun inside another, it is a savepoint of that one: its commit keeps its
// work for the outer transaction to commit, its rollback undoes its own work only.
class DbTransaction {
public:
    explicit DbTransaction(DbConnection& db);
    ~DbTransaction();
    DbTransaction(const DbTransaction&) = delete;
    DbTransaction& operator=(const DbTransaction&) = delete;

    void commit();
    void rollback();

private:
    DbConnection& m_db;
    bool m_nested;
    bool m_open = true;
};
