/*
 * Steps every row of a query out of PostgreSQL with libpq in single-row mode, reading each
 * non-null column, as a benchmark's floor. The connection and search path are set once, outside
 * the timed loop; each iteration sends the query and drains results until libpq returns none.
 */
#include "LibpqFloor.h"

#include <libpq-fe.h>

void stepWithLibpq(benchmark::State& state, const QString& settings, const QString& schema,
                   const char* sql, int rows) {
    PGconn* db = PQconnectdb(settings.toUtf8().constData());
    if (PQstatus(db) != CONNECTION_OK) {
        state.SkipWithError(PQerrorMessage(db));
        PQfinish(db);
        return;
    }
    PQclear(PQexec(db, ("SET search_path TO " + schema.toUtf8()).constData()));
    for (auto _ : state) {
        qint64 sum = 0;
        int stepped = 0;
        PQsendQuery(db, sql);
        // Must follow the send before any result is fetched, so rows arrive one per result.
        PQsetSingleRowMode(db);
        while (PGresult* result = PQgetResult(db)) {
            if (PQresultStatus(result) == PGRES_SINGLE_TUPLE) {
                ++stepped;
                const int columns = PQnfields(result);
                for (int c = 0; c < columns; ++c)
                    if (!PQgetisnull(result, 0, c))
                        sum += PQgetlength(result, 0, c) + *PQgetvalue(result, 0, c);
            }
            PQclear(result);
        }
        // A failed or cut-short query shows up here as a row count mismatch.
        if (stepped != rows)
            state.SkipWithError("not every row arrived");
        benchmark::DoNotOptimize(sum);
    }
    PQfinish(db);
    state.SetItemsProcessed(state.iterations() * rows);
}
