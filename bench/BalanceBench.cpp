// Leave balances of many employees through the central data module against one SQL aggregate
// over the same absences, in one run: (a) every employee's balance of the current year, which
// works out the five leave years before it, with caching off (target within 20x of the aggregate);
// (b) the same with the closed-year cache filled by a first pass (target within 5x). The aggregate
// sums DURATION per employee and year directly through QtSql on the same SQLite file. Prints the
// ratios at the end.
//   jov_balance_bench [--employees=N] [--benchmark_filter=...]

#include "BalanceDatabase.h"
#include "BenchOptions.h"
#include "SummaryReporter.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using namespace BalanceBenchData;

namespace {

void balances(benchmark::State& state, const BalanceDatabase& d, bool cached) {
    d.globals().Allow_cached_ABS = cached;
    if (cached && !balanceEveryone(d)) {
        state.SkipWithError("the pass filling the cache failed");
        return;
    }
    for (auto _ : state)
        if (!balanceEveryone(d))
            state.SkipWithError("a balance could not be worked out");
    state.counters["cache_rows"] = d.cacheRows();
    state.SetItemsProcessed(state.iterations() * d.employees());
}

void aggregate(benchmark::State& state, const BalanceDatabase& d) {
    {
        QSqlDatabase db = d.location().open(QStringLiteral("bench_aggregate"));
        QSqlQuery query(db);
        query.setForwardOnly(true);
        query.prepare(QStringLiteral(
            "select EMP_HID, substr(START_DATE, 1, 4), sum(DURATION) from JOV_TRANSACT where "
            "EMP_HID > ? group by EMP_HID, substr(START_DATE, 1, 4)"));
        query.addBindValue(kFirstEmployee);
        for (auto _ : state) {
            if (!query.exec()) {
                state.SkipWithError("the aggregate failed");
                break;
            }
            int rows = 0;
            double total = 0;
            while (query.next()) {
                total += query.value(2).toDouble();
                ++rows;
            }
            benchmark::DoNotOptimize(total);
            if (rows != d.employees() * kYears)
                state.SkipWithError("not every employee and year was summed");
        }
        state.SetItemsProcessed(state.iterations() * d.employees());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_aggregate"));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int employees = takeCountOption(argc, argv, "--employees=", 1'000);
    benchmark::Initialize(&argc, argv);
    const BalanceDatabase database(employees); // built once, outside the measurements
    benchmark::RegisterBenchmark("BM_BalancesUncached",
                                 [&](benchmark::State& s) { balances(s, database, false); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_BalancesCached",
                                 [&](benchmark::State& s) { balances(s, database, true); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_SqlAggregate", [&](benchmark::State& s) {
        aggregate(s, database);
    })->Unit(benchmark::kMillisecond);
    SummaryReporter reporter;
    std::printf("%d employees, %d leave years, %d absences a year each\n", employees, kYears,
                kAbsencesPerYear);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double floor = reporter.time("BM_SqlAggregate");
    const double uncached = reporter.time("BM_BalancesUncached/iterations:1");
    const double cached = reporter.time("BM_BalancesCached/iterations:1");
    if (floor > 0 && uncached > 0)
        std::printf("balances, cache off / SQL aggregate: %.1f (target within 20)\n",
                    uncached / floor);
    if (floor > 0 && cached > 0)
        std::printf("balances, cache on / SQL aggregate: %.1f (target within 5)\n", cached / floor);
    benchmark::Shutdown();
    return 0;
}
