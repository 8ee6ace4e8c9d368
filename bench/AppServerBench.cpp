// The application server's two hot paths against the sqlite3 C API on the same file, in one run:
// 100,000 rows fetched through a provider in packets into a client dataset, against stepping the
// same rows with the C API in turn with it (target within 1.5x, of their medians); and 1,000
// one-row applies through the server against the same 1,000 parameterised updates by the C API,
// each its own transaction (target within 3x). Prints the ratios at the end.
//   jov_appserver_bench [--benchmark_filter=...]

#include "BenchRows.h"
#include "BesideFloor.h"
#include "SqliteFloor.h"
#include "SummaryReporter.h"
#include "db/FrameworkRelations.h"
#include "platform/appserver/AppServerEngine.h"
#include "platform/appserver/ServerSession.h"
#include "platform/data/RequestContext.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TField.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>

namespace {

constexpr int kApplies = 1'000;

struct Database {
    QTemporaryDir dir;
    QString file;
    std::unique_ptr<AppServerEngine> server;
};

Database& database() {
    static Database d = [] {
        Database made;
        made.file = made.dir.filePath("bench.db");
        BenchRows::fill(made.file);
        RelationRegistry relations;
        registerFrameworkRelations(relations);
        made.server =
            std::make_unique<AppServerEngine>(DatabaseLocation::sqliteFile(made.file), relations);
        return made;
    }();
    return d;
}

Variant context() {
    Variant ownerData = RequestContext::create();
    ownerData.setAt(RequestContext::KeyFields, QStringLiteral("ID"));
    ownerData.setAt(RequestContext::Version, 2);
    return ownerData;
}

void BM_FetchThroughProvider(benchmark::State& state) {
    auto session = database().server->openSession();
    sqlite3* db = nullptr;
    sqlite3_open_v2(database().file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const auto floor = [db] {
        return secondsOf([db] {
            benchmark::DoNotOptimize(stepOnceWithSqliteCApi(db, "select * from BenchRows"));
        });
    };
    const auto fetch = [&] {
        return secondsOf([&] {
            TClientDataSet ds;
            ds.setRemoteServer(session.get());
            Variant ownerData = context();
            ds.setProviderName(session->RequestProvider({}, "select * from BenchRows", "dbJOV_NCHD",
                                                        Variant(), ownerData));
            ds.setPacketRecords(int(state.range(0)));
            ds.Open();
            ds.FetchAll();
            if (ds.RecordCount() != BenchRows::Count)
                state.SkipWithError("not every row arrived");
            session->ReleaseProvider(ds.ProviderName());
        });
    };
    besideFloor(state, floor, fetch);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * BenchRows::Count);
}

void BM_StepSqliteCApi(benchmark::State& state) {
    stepWithSqliteCApi(state, database().file, "select * from BenchRows", BenchRows::Count);
}

// Each row edited in the dataset and applied on its own, matched on all its original values.
void BM_ApplyOneRowThroughServer(benchmark::State& state) {
    auto session = database().server->openSession();
    TClientDataSet ds;
    ds.setRemoteServer(session.get());
    Variant ownerData = context();
    ds.setProviderName(
        session->RequestProvider({}, "select * from BenchRows where ID <= 1000 order by ID",
                                 "dbJOV_NCHD", Variant(), ownerData));
    ds.Open();
    double step = 0;
    for (auto _ : state) {
        step += 1;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            ds.Edit();
            ds.FieldByName("AMOUNT")->setAsFloat(ds.FieldByName("ID")->AsInteger() + step);
            ds.Post();
            if (ds.ApplyUpdates(0) != 0) {
                state.SkipWithError("an apply was refused");
                return;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kApplies);
}

void BM_UpdateSqliteCApi(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(database().file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 10000);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "update BenchRows set AMOUNT = ? where ID = ?", -1, &stmt, nullptr);
    double step = 0;
    for (auto _ : state) {
        step += 1;
        for (int id = 1; id <= kApplies; ++id) {
            sqlite3_bind_double(stmt, 1, id + step + 0.5);
            sqlite3_bind_int(stmt, 2, id);
            if (sqlite3_step(stmt) != SQLITE_DONE)
                state.SkipWithError(sqlite3_errmsg(db));
            sqlite3_reset(stmt);
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kApplies);
}

BENCHMARK(BM_FetchThroughProvider)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->MinTime(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepSqliteCApi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyOneRowThroughServer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateSqliteCApi)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    database(); // built once, outside the measurements
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Each packet size's median against its floor's, measured in turn with it.
    for (const std::string name : {"BM_FetchThroughProvider/100", "BM_FetchThroughProvider/1000",
                                   "BM_FetchThroughProvider/10000"}) {
        const std::string run = name + "/min_time:1.000/manual_time";
        printRatio(name + " / sqlite3 step", reporter.counter(run, "ms"),
                   reporter.counter(run, "floor_ms"), "target within 1.5");
    }
    const double applies = reporter.time("BM_ApplyOneRowThroughServer");
    const double updates = reporter.time("BM_UpdateSqliteCApi");
    if (applies > 0 && updates > 0)
        std::printf("1,000 applies / 1,000 C API updates: %.2f (target below 3)\n",
                    applies / updates);
    benchmark::Shutdown();
    return 0;
}
