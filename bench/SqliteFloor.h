#pragma once

#include <QString>
#include <benchmark/benchmark.h>

// The floor the benchmarks compare with: every row of `sql` stepped out of the SQLite file with
// the sqlite3 C API, each column's value read.
void stepWithSqliteCApi(benchmark::State& state, const QString& file, const char* sql, int rows);
