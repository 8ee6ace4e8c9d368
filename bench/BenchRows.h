#pragma once

#include <QString>

class DatabaseLocation;

// The benchmarks' database: the product's schema and seed plus the table BenchRows of Count rows
// of ten columns of every kind, nulls among them.
namespace BenchRows {

constexpr int Count = 100'000;

void fill(const QString& file);
// The same rows, `count` of them, in a PostgreSQL schema (the location's) made in one statement.
void fillPostgres(const DatabaseLocation& location, int count);

} // namespace BenchRows
