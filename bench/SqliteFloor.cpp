/*
 * Reads every row of a query through the sqlite3 C API as a baseline for the benchmarks.
 * stepOnceWithSqliteCApi runs one pass and folds each value into a sum. stepWithSqliteCApi repeats
 * it on one read-only connection.
 */
#include "SqliteFloor.h"

#include <sqlite3.h>

qint64 stepOnceWithSqliteCApi(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    const int columns = sqlite3_column_count(stmt);
    qint64 sum = 0;
    // Each value is added into the sum, so every column is really fetched. Doubles are truncated.
    while (sqlite3_step(stmt) == SQLITE_ROW)
        for (int c = 0; c < columns; ++c)
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER:
                sum += sqlite3_column_int64(stmt, c);
                break;
            case SQLITE_FLOAT:
                sum += qint64(sqlite3_column_double(stmt, c));
                break;
            case SQLITE_TEXT:
                sum += sqlite3_column_bytes(stmt, c) + *sqlite3_column_text(stmt, c);
                break;
            default:
                break;
            }
    sqlite3_finalize(stmt);
    return sum;
}

void stepWithSqliteCApi(benchmark::State& state, const QString& file, const char* sql, int rows) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(stepOnceWithSqliteCApi(db, sql));
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * rows);
}
