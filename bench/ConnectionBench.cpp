// The same 100,000-row fetch through the two connection types in one run: the in-process server,
// and TCP on loopback to the zrmbsrv listener (served on a thread of this process, so both read
// the same file with the same server code). Target: TCP within 1.3x in packets of 1,000, within 2x
// all at once. Prints the ratios at the end.
//   jov_connection_bench [--benchmark_filter=...]

#include "BenchRows.h"
#include "SummaryReporter.h"
#include "db/AppServerEngineFactory.h"
#include "framework/server/InProcessConnection.h"
#include "framework/server/SocketConnection.h"
#include "platform/appserver/AppServerEngine.h"
#include "platform/data/RequestContext.h"
#include "platform/data/TClientDataSet.h"
#include "server/ServerLog.h"
#include "server/ServerSettings.h"
#include "server/ZrmbServer.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string_view>

namespace {

// The one server that both benchmarks share: the filled SQLite file, the engine over it, and a
// ZrmbServer listener with its own thread, so TCP requests from the benchmark thread are served at
// the same time. listener also marks that everything is already built.
struct Served {
    QTemporaryDir dir;
    QString file;
    std::unique_ptr<AppServerEngine> server;
    ServerSettings settings;
    std::unique_ptr<ServerLog> log;
    QThread thread;
    ZrmbServer* listener = nullptr;
    quint16 port = 0;

    // Before the application object goes.
    void stop() {
        // The listener was moved to thread, so it is deleted on that thread. The blocking call
        // waits until it is gone, and only then is the thread quit and joined.
        QMetaObject::invokeMethod(
            listener, [this] { delete listener; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }
};

// Built on the first call and returned unchanged after that. main calls it before the runs, so the
// fill and the start-up stay out of the timings.
Served& served() {
    static Served s;
    if (s.listener)
        return s;
    s.file = s.dir.filePath("bench.db");
    BenchRows::fill(s.file);
    s.server = AppServerEngineFactory::create(DatabaseLocation::sqliteFile(s.file));
    s.settings.Port = 0;
    s.log = std::make_unique<ServerLog>(s.dir.filePath("zrmbsrv.log"));
    s.thread.start();
    s.listener = new ZrmbServer(*s.server, s.settings, *s.log);
    s.listener->moveToThread(&s.thread);
    QMetaObject::invokeMethod(
        s.listener,
        [] {
            // Port 0 lets the system pick a free port, and serverPort then reads the one it chose.
            // The blocking invocation ensures port is set before served() returns.
            s.listener->listen(s.settings.ListenAddress, 0);
            s.port = s.listener->serverPort();
        },
        Qt::BlockingQueuedConnection);
    return s;
}

Variant context() {
    Variant ownerData = RequestContext::create();
    ownerData.setAt(RequestContext::KeyFields, QStringLiteral("ID"));
    ownerData.setAt(RequestContext::Version, 2);
    return ownerData;
}

// Each iteration opens a new dataset on a new provider for the whole table and fetches every row
// in packets of state.range(0). That is 1000, or -1, which main reports against the all-at-once
// target.
void fetchAll(benchmark::State& state, IAppServerConnection& connection) {
    connection.Open();
    for (auto _ : state) {
        TClientDataSet ds;
        ds.setRemoteServer(&connection);
        Variant ownerData = context();
        ds.setProviderName(connection.RequestProvider({}, "select * from BenchRows", "dbJOV_NCHD",
                                                      Variant(), ownerData));
        ds.setPacketRecords(int(state.range(0)));
        ds.Open();
        ds.FetchAll();
        if (ds.RecordCount() != BenchRows::Count)
            state.SkipWithError("not every row arrived");
        // Each iteration releases the provider it requested, so they do not pile up on the server
        // across iterations.
        connection.ReleaseProvider(ds.ProviderName());
    }
    // Items are rows, so the items-per-second figure reads as rows per second.
    state.SetItemsProcessed(state.iterations() * BenchRows::Count);
}

void BM_FetchInProcess(benchmark::State& state) {
    InProcessConnection connection(DatabaseLocation::sqliteFile(served().file));
    fetchAll(state, connection);
}

void BM_FetchOverTcp(benchmark::State& state) {
    SocketConnection connection;
    connection.setAddress(QStringLiteral("127.0.0.1"));
    // The in-process case opens the same file directly, while this case goes through the listener
    // on the served port.
    connection.setPort(served().port);
    fetchAll(state, connection);
}

BENCHMARK(BM_FetchInProcess)->Arg(1000)->Arg(-1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FetchOverTcp)->Arg(1000)->Arg(-1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    served(); // built once, outside the measurements
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Names follow the benchmark's "name/argument" form. A ratio is printed only when both times
    // are positive. For example, 120 ms over TCP and 100 ms in process prints 1.20.
    for (const char* packets : {"1000", "-1"}) {
        const double local = reporter.time(std::string("BM_FetchInProcess/") + packets);
        const double tcp = reporter.time(std::string("BM_FetchOverTcp/") + packets);
        if (local > 0 && tcp > 0)
            std::printf("packets of %s: TCP / in-process %.2f (target within %s)\n", packets,
                        tcp / local, std::string_view(packets) == "1000" ? "1.3" : "2");
    }
    benchmark::Shutdown();
    // The listener is torn down after the runs and before app goes out of scope.
    served().stop();
    return 0;
}
