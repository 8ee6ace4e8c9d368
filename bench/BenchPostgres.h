#pragma once

#include "platform/appserver/DatabaseLocation.h"

#include <QString>

// A schema of its own in the PostgreSQL database that JOV_TEST_PG names (libpq key=value
// settings, "host=127.0.0.1 port=5433 user=jov dbname=jov"), with the product's schema and seed
// and `rows` benchmark rows; dropped at the end.
class BenchPostgres {
public:
    // Empty when JOV_TEST_PG can be used, else why not.
    static QString unavailableReason();

    explicit BenchPostgres(int rows);
    ~BenchPostgres();
    BenchPostgres(const BenchPostgres&) = delete;
    BenchPostgres& operator=(const BenchPostgres&) = delete;

    const DatabaseLocation& location() const { return m_location; }
    // For libpq: the settings without the schema, which is schema().
    static QString settings();
    const QString& schema() const { return m_schema; }

private:
    QString clientLogin() const;

    QString m_schema;
    DatabaseLocation m_location;
};
