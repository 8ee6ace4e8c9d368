#pragma once

#include <QString>

// The benchmarks' database: the product's schema and seed plus the table BenchRows of Count rows
// of ten columns of every kind, nulls among them.
namespace BenchRows {

constexpr int Count = 100'000;

void fill(const QString& file);

} // namespace BenchRows
