// Leave balances of many employees through the central data module against one SQL aggregate
// over the same absences, in one run: (a) every employee's balance of the current year, which
// works out the five leave years before it, with caching off (target within 20x of the aggregate);
// (b) the same with the closed-year cache filled by a first pass (target within 5x). The aggregate
// sums DURATION per employee and year directly through QtSql on the same SQLite file. Then the
// first pass itself, over an empty cache, which stores every year with its audit rows, against
// the pass over the full cache (target within 2x); and both kinds of balance over TCP to zrmbsrv
// against the same in process (target within 2x), with the calls one balance makes. Prints the
// ratios at the end.
//   jov_balance_bench [--employees=N] [--benchmark_filter=...]

#include "BalanceDatabase.h"
#include "BenchOptions.h"
#include "ProcessUsage.h"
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
    if (d.calls())
        d.calls()->reset();
    for (auto _ : state)
        if (!balanceEveryone(d))
            state.SkipWithError("a balance could not be worked out");
    state.counters["cache_rows"] = d.cacheRows();
    if (d.calls())
        state.counters["calls_per_balance"] =
            double(d.calls()->total()) / double(state.iterations() * d.employees());
    state.SetItemsProcessed(state.iterations() * d.employees());
}

// Every employee's first balance over an empty cache: each stores its years and their audit rows.
// The memory it grows by tells whether anything of what it wrote is kept.
void firstBalances(benchmark::State& state, const BalanceDatabase& d) {
    d.globals().Allow_cached_ABS = true;
    const qint64 pid = QCoreApplication::applicationPid();
    qint64 grown = 0;
    const int auditBefore = d.auditRows();
    for (auto _ : state) {
        state.PauseTiming();
        d.dropCache();
        const qint64 before = ProcessUsage::residentKiB(pid);
        state.ResumeTiming();
        if (!balanceEveryone(d))
            state.SkipWithError("a balance could not be worked out");
        grown = ProcessUsage::residentKiB(pid) - before;
    }
    state.counters["cache_rows"] = d.cacheRows();
    state.counters["audit_rows_per_employee"] =
        double(d.auditRows() - auditBefore) / double(state.iterations() * d.employees());
    state.counters["resident_growth_kib"] = double(grown);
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
    // Built once each, outside the measurements.
    const BalanceDatabase database(employees);
    const BalanceDatabase firstPass(employees);
    const BalanceDatabase overTcp(employees, Road::Tcp);
    const auto once = [](const char* name, auto run) {
        benchmark::RegisterBenchmark(name, run)->Iterations(1)->Unit(benchmark::kMillisecond);
    };
    once("BM_BalancesUncached", [&](benchmark::State& s) { balances(s, database, false); });
    once("BM_BalancesCached", [&](benchmark::State& s) { balances(s, database, true); });
    once("BM_BalancesFirstPass", [&](benchmark::State& s) { firstBalances(s, firstPass); });
    once("BM_BalancesUncachedTcp", [&](benchmark::State& s) { balances(s, overTcp, false); });
    once("BM_BalancesCachedTcp", [&](benchmark::State& s) { balances(s, overTcp, true); });
    benchmark::RegisterBenchmark("BM_SqlAggregate", [&](benchmark::State& s) {
        aggregate(s, database);
    })->Unit(benchmark::kMillisecond);
    SummaryReporter reporter;
    std::printf("%d employees, %d leave years, %d absences a year each\n", employees, kYears,
                kAbsencesPerYear);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto timeOf = [&](const char* name) {
        return reporter.time(std::string(name) + "/iterations:1");
    };
    const double floor = reporter.time("BM_SqlAggregate");
    const double uncached = timeOf("BM_BalancesUncached");
    const double cached = timeOf("BM_BalancesCached");
    const double first = timeOf("BM_BalancesFirstPass");
    const double uncachedTcp = timeOf("BM_BalancesUncachedTcp");
    const double cachedTcp = timeOf("BM_BalancesCachedTcp");
    if (floor > 0 && uncached > 0)
        std::printf("balances, cache off / SQL aggregate: %.1f (target within 20)\n",
                    uncached / floor);
    if (floor > 0 && cached > 0)
        std::printf("balances, cache on / SQL aggregate: %.1f (target within 5)\n", cached / floor);
    if (first > 0 && cached > 0)
        std::printf("balances, first pass over an empty cache / over the full cache: %.2f (target "
                    "within 2)\n",
                    first / cached);
    if (uncachedTcp > 0 && uncached > 0)
        std::printf("balances, cache off, over TCP / in process: %.2f (target within 2)\n",
                    uncachedTcp / uncached);
    if (cachedTcp > 0 && cached > 0)
        std::printf("balances, cache on, over TCP / in process: %.2f (target within 2)\n",
                    cachedTcp / cached);
    benchmark::Shutdown();
    return 0;
}
