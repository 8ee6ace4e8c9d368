// The real program, offscreen, as the administrator of the demo: its start-up with "-login" to the
// main window, then every node of the navigation opened in turn by a click on the tree, in process
// over an SQLite file and over TCP to zrmbsrv on the same file. Target: over TCP, the start-up
// and each node's screen within 1.5x of the embedded figures.
//   jov_program_bench [--benchmark_filter=...]

#include "BenchZrmbsrv.h"
#include "SettingsSandbox.h"
#include "SummaryReporter.h"
#include "app/RegisterScreenClasses.h"
#include "app/TzrCommandLine.h"
#include "app/TzrStartup.h"
#include "app/zrApplication.h"
#include "datamodule/JOV_DataModule_Unit.h"
#include "datamodule/scheduler/Schedule_Intf.h"
#include "db/AppServerEngineFactory.h"
#include "db/DemoLogins.h"
#include "db/SqliteDatabaseBuilder.h"
#include "framework/settings/zrApplicationTag.h"
#include "framework/settings/zrGlobals.h"
#include "platform/appserver/AppServerEngine.h"
#include "platform/appserver/DbConnection.h"
#include "zrShell/TShellNodeTable.h"
#include "zrShell/zrShell_Main.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

namespace {

// The administrator the demo database is made with is given this password. The "-login" arguments
// pass it too, so the program logs in without asking.
const QString kPassword = QStringLiteral("Bench-Pass1");

// Runs the event loop in slices of up to 5 ms until happened() holds, so clicks and screens get
// processed while waiting. Returns false after 30 s.
bool waitFor(const std::function<bool()>& happened) {
    const QDeadlineTimer deadline(30000);
    while (!happened()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// One run of the program: the start-up's time and each node's, in seconds.
struct ProgramRun {
    // Seconds from just before TzrStartup is built until the main window is exposed.
    double startup = 0;
    // Keyed by each node's text, so two nodes with the same text keep only the later time.
    std::map<QString, double> nodes;
};

// Builds a new SQLite file in its own temporary folder, which is removed with the object. It then
// creates the administrator and registers the demo logins under that administrator's name and
// password, which must exist first.
class Demo {
public:
    Demo() {
        m_file = m_folder.filePath(QStringLiteral("jov.db"));
        SqliteDatabaseBuilder::ensureExists(m_file, true);
        const DatabaseLocation location = DatabaseLocation::sqliteFile(m_file);
        AppServerEngineFactory::create(location)->createAdministrator(QStringLiteral("admin"),
                                                                      kPassword);
        DbConnection db(location);
        DemoLogins::registerAll(db, QStringLiteral("admin"), kPassword);
    }
    const QString& file() const { return m_file; }

private:
    QTemporaryDir m_folder;
    QString m_file;
};

// The globals are made over clientFolder. main writes a zrmb.ini there that picks an in-process or
// a TCP connection.
ProgramRun runProgram(const QString& clientFolder) {
    ProgramRun run;
    QElapsedTimer clock;
    TzrStartup::Hooks hooks;
    hooks.createGlobals = [&] { return std::make_unique<TGlobals>(clientFolder); };
    hooks.createScheduler = [] {
        return std::make_unique<TzrScheduler>(QStringLiteral(JOV_PROGRAM_FOLDER));
    };
    hooks.createDataModule = [](QObject* owner, TdmZRMB& module) {
        return new TDM(owner, module, QStringLiteral(JOV_PROGRAM_FOLDER));
    };
    // Stands in for the program's message loop, so the nodes are timed after start-up inside the
    // running program. Its return value is the program's. When the window is never exposed it
    // returns 1, and startup stays 0.
    hooks.runMessageLoop = [&] {
        frmzrShell_Main->resize(1280, 800);
        if (!QTest::qWaitForWindowExposed(frmzrShell_Main))
            return 1;
        run.startup = double(clock.nsecsElapsed()) / 1e9;
        QTreeView& tree = *frmzrShell_Main->dxDBTreeView1;
        tree.expandAll();
        QList<QModelIndex> nodes;
        // A pre-order, depth-first walk collecting every row in column 0. expandAll beforehand
        // makes every row visible so it can be scrolled to and clicked.
        std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
            for (int row = 0; row < tree.model()->rowCount(parent); ++row) {
                nodes << tree.model()->index(row, 0, parent);
                walk(nodes.last());
            }
        };
        walk(QModelIndex());
        for (const QModelIndex& index : std::as_const(nodes)) {
            // The id is read before the click, because the wait below compares against it.
            const int id = frmzrShell_Main->RazaVoda->idOf(index);
            tree.scrollTo(index);
            QElapsedTimer node;
            node.start();
            // Clicks the centre of the row's visible rectangle; scrollTo just before puts the row
            // on screen.
            QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(index).center());
            waitFor([&] {
                return frmzrShell_Main->Screen(id) && frmzrShell_Main->CurrentNodeID() == id;
            });
            // One more pass over pending events before the node's time is taken.
            QCoreApplication::processEvents();
            run.nodes[index.data().toString()] = double(node.nsecsElapsed()) / 1e9;
        }
        return 0;
    };
    Application::setTag(0);
    // Starts just before TzrStartup, so the start-up time includes login and building the main
    // window.
    clock.start();
    // Run returns after runMessageLoop has timed every node.
    TzrStartup(qApp, TzrCommandLine::parse({"-login", "admin", kPassword}, {}), hooks).Run();
    return run;
}

// The best of the runs, figure by figure: what the program needs when nothing else gets in its way.
std::map<std::string, ProgramRun> g_best;

// A name's first run is kept whole. Later runs lower the start-up and each node's time to the
// smaller value, and add any node not seen before.
void keepBest(const std::string& name, const ProgramRun& run) {
    auto [it, first] = g_best.try_emplace(name, run);
    if (first)
        return;
    it->second.startup = std::min(it->second.startup, run.startup);
    for (const auto& [node, seconds] : run.nodes) {
        auto kept = it->second.nodes.find(node);
        if (kept == it->second.nodes.end() || seconds < kept->second)
            it->second.nodes[node] = seconds;
    }
}

// Manual time makes each iteration's time the start-up plus every node's time, so shutting the
// program down is not counted. The counters are averaged over the iterations.
void program(benchmark::State& state, const std::string& name, const QString& clientFolder) {
    for (auto _ : state) {
        const ProgramRun run = runProgram(clientFolder);
        double nodes = 0;
        for (const auto& [node, seconds] : run.nodes)
            nodes += seconds;
        state.SetIterationTime(run.startup + nodes);
        state.counters["startup_ms"] =
            benchmark::Counter(run.startup * 1000, benchmark::Counter::kAvgIterations);
        state.counters["nodes_ms"] =
            benchmark::Counter(nodes * 1000, benchmark::Counter::kAvgIterations);
        keepBest(name, run);
    }
}

void writeFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
}

} // namespace

int main(int argc, char** argv) {
    // Only a default: a platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TzrApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const SettingsSandbox sandbox(TDateTime::encodeDate(2026, 12, 16) + 0.4);
    RegisterScreenClasses();
    const Demo demo;
    // The TCP server serves the same file as the in-process run, so both runs see the same data.
    BenchZrmbsrv server(DatabaseLocation::sqliteFile(demo.file()));

    QTemporaryDir embedded;
    // In-process: a dcom connection naming the database file directly.
    writeFile(embedded.filePath(QStringLiteral("zrmb.ini")),
              "[AppServer_Settings]\nConnectionType=dcom\n[DCOM_Configuration]\nDatabase=" +
                  demo.file().toUtf8() + "\n[Razavoda]\nAlias1=Demo\n");
    QTemporaryDir tcp;
    // Over TCP: a socket connection to the local server's port.
    writeFile(tcp.filePath(QStringLiteral("zrmb.ini")),
              "[AppServer_Settings]\nConnectionType=socket\n[Socket_Configuration]\n"
              "zrRazavodaServerAddress=127.0.0.1\nzrRazavodaServerPort=" +
                  QByteArray::number(server.port()) + "\n[Razavoda]\nAlias1=Demo\n");

    // name and folder are copied into each lambda, because the pairs of the initializer list are
    // gone when the loop ends.
    for (const auto& [name, folder] :
         {std::pair{std::string("BM_ProgramInProcess"), embedded.path()},
          std::pair{std::string("BM_ProgramOverTcp"), tcp.path()}})
        benchmark::RegisterBenchmark(
            name.c_str(),
            [name = name, folder = folder](benchmark::State& s) { program(s, name, folder); })
            ->Iterations(3)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const auto in = g_best.find("BM_ProgramInProcess");
    const auto over = g_best.find("BM_ProgramOverTcp");
    // The table needs both runs, so a filter that leaves either out ends main here.
    if (in == g_best.end() || over == g_best.end())
        return 0;
    std::printf("\n%-22s %12s %12s %8s\n", "best of 3 (ms)", "in process", "over TCP", "ratio");
    const auto line = [](const QString& what, double a, double b) {
        // Prints the ratio of over TCP to in process, and flags it when it is above 1.5. For
        // example, 10 ms and 18 ms print 1.80 "over 1.5"; a zero in-process time prints 0.
        std::printf("%-22s %12.1f %12.1f %8.2f%s\n", qPrintable(what), a * 1000, b * 1000,
                    a > 0 ? b / a : 0.0, a > 0 && b / a > 1.5 ? "  over 1.5" : "");
    };
    line(QStringLiteral("start-up"), in->second.startup, over->second.startup);
    double inNodes = 0;
    double overNodes = 0;
    double worst = 0;
    // Only nodes timed in both runs are summed. worst is the largest per-node ratio.
    for (const auto& [node, seconds] : in->second.nodes) {
        const auto other = over->second.nodes.find(node);
        if (other == over->second.nodes.end())
            continue;
        line(node, seconds, other->second);
        inNodes += seconds;
        overNodes += other->second;
        worst = std::max(worst, other->second / seconds);
    }
    std::printf("start-up over TCP / in process: %.2f (target within 1.5)\n",
                over->second.startup / in->second.startup);
    std::printf("every node over TCP / in process: %.2f, the slowest node %.2f (target within "
                "1.5)\n",
                overNodes / inNodes, worst);
    return 0;
}
