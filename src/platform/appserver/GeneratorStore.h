#pragma once

#include <QString>

class DbConnection;

// Server generators, rows of SysGenerators. Each step is one UPDATE ... RETURNING, so clients on
// other connections never get the same value.
class GeneratorStore {
public:
    explicit GeneratorStore(DbConnection& db) : m_db(db) {}

    // The generator's value after adding `increment`. Throws Exception for an unknown name and
    // for an increment outside 1..IAppServerCalls::MaxIncrement.
    qint64 next(const QString& name, qint64 increment);

private:
    DbConnection& m_db;
};
