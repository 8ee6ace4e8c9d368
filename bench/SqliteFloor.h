#pragma once

#include <QString>
#include <benchmark/benchmark.h>

struct sqlite3;

// The floor the benchmarks compare with: every row of `sql` stepped out of the SQLite file with
// the sqlite3 C API, each column's value read.
void stepWithSqliteCApi(benchmark::State& state, const QString& file, const char* sql, int rows);
// One such pass over an open database; returns what the values add up to.
qint64 stepOnceWithSqliteCApi(sqlite3* db, const char* sql);
