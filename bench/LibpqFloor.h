#pragma once

#include <QString>
#include <benchmark/benchmark.h>

// The floor on PostgreSQL: every row of `sql` stepped out with libpq in single-row mode, each
// column's value read, in the schema given.
void stepWithLibpq(benchmark::State& state, const QString& settings, const QString& schema,
                   const char* sql, int rows);
