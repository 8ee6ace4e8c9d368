// zrmbsrv as a process under load, every client on a thread of its own with its own connection,
// logged on first:
// - 20 clients fetching 100,000 rows each at once, against one client alone (target: the 20
//   within 20 / cores x 1.5 of the one's time, i.e. the server scales with the cores);
// - on PostgreSQL (when JOV_TEST_PG names a database) the same fetch against libpq stepping the
//   same query (target within 2.5x), and the server's peak memory for a fetch of 100,000 and of
//   400,000 rows, which the packet size should bound, not the result.
// - on SQLite one client fetching 100,000 absences of its own employee through the table
//   policy's view, as an ordinary user, against the administrator fetching them past it (target:
//   within 10%).
// Prints the ratios at the end.
//   jov_zrmbsrv_bench [--benchmark_filter=...]

#include "BenchPostgres.h"
#include "BenchRows.h"
#include "BenchZrmbsrv.h"
#include "LibpqFloor.h"
#include "ProcessUsage.h"
#include "ServerLogon.h"
#include "SummaryReporter.h"
#include "platform/appserver/DbConnection.h"
#include "platform/appserver/DbTransaction.h"
#include "platform/appserver/PasswordHasher.h"
#include "platform/data/RequestContext.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <barrier>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

constexpr int kLargeFetch = 4 * BenchRows::Count;

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<BenchZrmbsrv> sqlite;
    QString postgresSkipped;
    std::unique_ptr<BenchPostgres> postgres;
    std::unique_ptr<BenchZrmbsrv> overPostgres;
};
Fixture* fixture = nullptr;

// An ordinary user whose employee has BenchRows::Count absences.
const QString kEmployeeUser = QStringLiteral("benchuser");
const QString kOwnAbsences = QStringLiteral("select * from JOV_TRANSACT where EMP_HID = 1");

void addEmployeeWithAbsences(const QString& file) {
    DbConnection db(DatabaseLocation::sqliteFile(file));
    DbTransaction transaction(db);
    db.execute(QStringLiteral("INSERT INTO JOV_EMPLOYEE (EMP_HID, SURNAME) VALUES (1, 'Bench')"));
    db.execute(QStringLiteral("INSERT INTO JOV_USERS (USER_CODE, USER_NAME, PERSON_ID) VALUES"
                              " (1, 'BENCHUSER', 1)"));
    db.execute(QStringLiteral("INSERT INTO SysSecUsers (UserID, Surname, EncryptedPassword) VALUES"
                              " (?, 'Bench', ?)"),
               {kEmployeeUser, PasswordHasher::hash(ServerLogon::AdminPassword)});
    db.execute(QStringLiteral("INSERT INTO SysSecUserApplications (UserID, Application) VALUES"
                              " (?, 'JOV')"),
               {kEmployeeUser});
    db.execute(QStringLiteral("INSERT INTO JOV_TRANSACT (TRANS_HID, EMP_HID, START_DATE, END_DATE,"
                              " DURATION, TAKEN, COMMENTS) SELECT ID, 1, '2026-01-05 00:00:00.000',"
                              " '2026-01-05 00:00:00.000', 1, 'Y', 'bench' FROM BenchRows"));
    transaction.commit();
}

QString selectRows(int rows) {
    return QStringLiteral("select * from BenchRows where ID <= %1").arg(rows);
}

// All rows in one call, as a dataset that fetches everything asks; the server streams them in
// parts. Returns the number that arrived.
int fetchRows(IAppServerCalls& server, const QString& sql) {
    Variant ownerData = RequestContext::create();
    ownerData.setAt(RequestContext::KeyFields, QStringLiteral("ID"));
    ownerData.setAt(RequestContext::Version, 2);
    const QString provider = server.RequestProvider({}, sql, "dbJOV_NCHD", Variant(), ownerData);
    const int rows = server.getRecords(provider, -1, true, Variant(), ownerData).Packet.rowCount();
    server.ReleaseProvider(provider);
    return rows;
}

// state.range(0) clients log on, then fetch at the same moment; the time is from that moment
// until the last has all its rows. The counters tell how many cores the server and the clients
// kept busy meanwhile: a server short of that many cannot scale further.
void fetchConcurrently(benchmark::State& state, const BenchZrmbsrv& server, const QString& sql,
                       int rows) {
    using Clock = std::chrono::steady_clock;
    const int clients = int(state.range(0));
    const qint64 self = QCoreApplication::applicationPid();
    double seconds = 0;
    double serverCpu = 0;
    double clientCpu = 0;
    for (auto _ : state) {
        Clock::time_point started;
        double serverCpuAtStart = 0;
        double clientCpuAtStart = 0;
        std::barrier ready(clients, [&]() noexcept {
            started = Clock::now();
            serverCpuAtStart = ProcessUsage::cpuSeconds(server.pid());
            clientCpuAtStart = ProcessUsage::cpuSeconds(self);
        });
        std::vector<Clock::time_point> finished(static_cast<size_t>(clients));
        std::atomic<int> failed = 0;
        std::vector<std::thread> threads;
        for (int i = 0; i < clients; ++i)
            threads.emplace_back([&, i] {
                bool arrived = false;
                try {
                    auto connection = server.openLoggedOn();
                    arrived = true;
                    ready.arrive_and_wait();
                    if (fetchRows(*connection, sql) != rows)
                        ++failed;
                } catch (const std::exception& e) {
                    std::fprintf(stderr, "client %d: %s\n", i, e.what());
                    ++failed;
                    if (!arrived)
                        ready.arrive_and_drop();
                }
                finished[size_t(i)] = Clock::now();
            });
        for (auto& t : threads)
            t.join();
        if (failed > 0) {
            state.SkipWithError("a client did not get every row");
            break;
        }
        serverCpu += ProcessUsage::cpuSeconds(server.pid()) - serverCpuAtStart;
        clientCpu += ProcessUsage::cpuSeconds(self) - clientCpuAtStart;
        const Clock::time_point last = *std::max_element(finished.begin(), finished.end());
        const double elapsed = std::chrono::duration<double>(last - started).count();
        seconds += elapsed;
        state.SetIterationTime(elapsed);
    }
    state.SetItemsProcessed(state.iterations() * clients * rows);
    if (seconds > 0) {
        state.counters["server_cores"] = serverCpu / seconds;
        state.counters["client_cores"] = clientCpu / seconds;
    }
}

void BM_ClientsFetchingOverSqlite(benchmark::State& state) {
    fetchConcurrently(state, *fixture->sqlite, selectRows(BenchRows::Count), BenchRows::Count);
}

// state.range(0): 0 the administrator (past the policy), 1 the employee (through its view).
void BM_OwnAbsencesThroughThePolicyOverSqlite(benchmark::State& state) {
    for (auto _ : state) {
        auto connection = fixture->sqlite->open();
        if (state.range(0) == 0)
            ServerLogon::logOn(*connection);
        else
            ServerLogon::logOn(*connection, kEmployeeUser, ServerLogon::AdminPassword,
                               QStringLiteral("JOV"));
        const auto started = std::chrono::steady_clock::now();
        const int rows = fetchRows(*connection, kOwnAbsences);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        if (rows != BenchRows::Count) {
            state.SkipWithError("the fetch did not get every row");
            break;
        }
    }
}

bool skippedWithoutPostgres(benchmark::State& state) {
    if (fixture->postgres)
        return false;
    state.SkipWithError(fixture->postgresSkipped.toUtf8().constData());
    return true;
}

void BM_ClientsFetchingOverPostgres(benchmark::State& state) {
    if (!skippedWithoutPostgres(state))
        fetchConcurrently(state, *fixture->overPostgres, selectRows(BenchRows::Count),
                          BenchRows::Count);
}

void BM_LibpqSteppingPostgres(benchmark::State& state) {
    if (!skippedWithoutPostgres(state))
        stepWithLibpq(state, BenchPostgres::settings(), fixture->postgres->schema(),
                      selectRows(BenchRows::Count).toUtf8().constData(), BenchRows::Count);
}

BENCHMARK(BM_ClientsFetchingOverSqlite)
    ->Arg(1)
    ->Arg(20)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OwnAbsencesThroughThePolicyOverSqlite)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientsFetchingOverPostgres)
    ->Arg(1)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibpqSteppingPostgres)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

std::string caseName(const char* benchmark, const char* arg, const char* timing) {
    return std::string(benchmark) + arg + "/iterations:3/" + timing;
}

// How far a fresh zrmbsrv's peak resident set rises over what it holds after log-on (whose
// password check has a peak of its own) during one fetch of `rows`, in KiB; -1 when it cannot be
// told.
qint64 serverPeakGrowthKiB(int rows) {
    BenchZrmbsrv server(fixture->postgres->location());
    auto connection = server.openLoggedOn();
    if (!ProcessUsage::resetPeak(server.pid()))
        return -1;
    const qint64 before = server.residentKiB();
    if (fetchRows(*connection, selectRows(rows)) != rows)
        return -1;
    return server.peakKiB() - before;
}

void reportPostgresMemory() {
    const qint64 small = serverPeakGrowthKiB(BenchRows::Count);
    const qint64 large = serverPeakGrowthKiB(kLargeFetch);
    if (small <= 0 || large < 0) {
        std::printf("PostgreSQL: zrmbsrv's peak memory could not be measured\n");
        return;
    }
    std::printf("PostgreSQL: zrmbsrv's peak RSS above its RSS after log-on: +%lld KiB for %d"
                " rows, +%lld KiB for %d rows (%.2fx for 4x the rows; bounded by the packet size:"
                " near 1x)\n",
                qlonglong(small), BenchRows::Count, qlonglong(large), kLargeFetch,
                double(large) / double(small));
}

void reportRatios(const SummaryReporter& reporter) {
    const std::string oneClient = caseName("BM_ClientsFetchingOverSqlite", "/1", "manual_time");
    const std::string twentyClients =
        caseName("BM_ClientsFetchingOverSqlite", "/20", "manual_time");
    const double one = reporter.time(oneClient);
    const double twenty = reporter.time(twentyClients);
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    if (one > 0 && twenty > 0) {
        std::printf("SQLite: 20 clients / one client %.2f (target below 20 / %u cores x 1.5 = "
                    "%.2f)\n",
                    twenty / one, cores, 20.0 / cores * 1.5);
        const double server = reporter.counter(twentyClients, "server_cores");
        const double clients = reporter.counter(twentyClients, "client_cores");
        std::printf("SQLite: with 20 clients the server kept %.2f cores busy, the clients %.2f%s\n",
                    server, clients,
                    server + clients < cores / 2.0
                        ? " (the run had few of the machine's cores: a busy machine, not a measure"
                          " of scaling)"
                        : "");
    }
    const double past =
        reporter.time("BM_OwnAbsencesThroughThePolicyOverSqlite/0/iterations:5/manual_time");
    const double through =
        reporter.time("BM_OwnAbsencesThroughThePolicyOverSqlite/1/iterations:5/manual_time");
    if (past > 0 && through > 0)
        std::printf("SQLite: an employee's fetch through the table policy's view / past it %.2f"
                    " (target below 1.10)\n",
                    through / past);
    if (!fixture->postgres) {
        std::printf("PostgreSQL: skipped, %s\n", qPrintable(fixture->postgresSkipped));
        return;
    }
    const double server =
        reporter.time(caseName("BM_ClientsFetchingOverPostgres", "/1", "manual_time"));
    const double libpq = reporter.time(caseName("BM_LibpqSteppingPostgres", "", "real_time"));
    if (server > 0 && libpq > 0)
        std::printf("PostgreSQL: zrmbsrv / libpq %.2f (target below 2.5)\n", server / libpq);
    reportPostgresMemory();
}

// Built once, outside the measurements.
void setUp(Fixture& f) {
    const QString file = f.dir.filePath(QStringLiteral("bench.db"));
    BenchRows::fill(file);
    addEmployeeWithAbsences(file);
    ServerLogon::createAdministrator(DatabaseLocation::sqliteFile(file));
    f.sqlite = std::make_unique<BenchZrmbsrv>(DatabaseLocation::sqliteFile(file));
    f.postgresSkipped = BenchPostgres::unavailableReason();
    if (!f.postgresSkipped.isEmpty())
        return;
    f.postgres = std::make_unique<BenchPostgres>(kLargeFetch);
    ServerLogon::createAdministrator(f.postgres->location());
    f.overPostgres = std::make_unique<BenchZrmbsrv>(f.postgres->location());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Fixture f;
    setUp(f);
    fixture = &f;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reportRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
