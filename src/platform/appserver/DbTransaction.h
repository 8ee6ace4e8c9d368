#pragma once

class DbConnection;

// A write transaction for one scope: rolled back unless committed, also when an exception
// leaves the scope.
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
    bool m_open = true;
};
