// The master report of 1,000 employees printed to PDF over TCP to zrmbsrv against in process, both
// with the closed-year cache off (target within 2x), and with the cache on: its first run over an
// empty cache, which stores every employee's years with their audit rows, against its run over the
// full cache (target within 2x). Each on a database of its own, built as the balance benchmark
// builds its own.
//   jov_master_report_roads_bench [--benchmark_filter=...]

#include "BalanceDatabase.h"
#include "MasterReportRun.h"
#include "SummaryReporter.h"
#include "platform/report/TppPageListDevice.h"
#include "platform/report/TppPdfDevice.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

constexpr int kEmployees = 1'000;

// The master report printed to PDF over a database of its own, made when first run: in process
// or over TCP with the cache off, or in process with the cache on, its first run over an empty
// cache or its run over the cache the first filled.
class MasterReportRuns {
public:
    explicit MasterReportRuns(QString file) : m_file(std::move(file)) {}

    void inProcess(benchmark::State& s) { run(s, plain()); }
    void overTcp(benchmark::State& s) { run(s, tcp()); }
    void firstRun(benchmark::State& s) {
        cached().dropCache();
        run(s, cached());
    }
    void cachedRun(benchmark::State& s) {
        if (cached().cacheRows() == 0) {
            TppPageListDevice filling; // the first run's work, outside the measurement
            printMasterReport(cached(), filling);
        }
        run(s, cached());
    }
    void reset() {
        m_plain.reset();
        m_tcp.reset();
        m_cached.reset();
    }

private:
    const BalanceBenchData::BalanceDatabase& plain() {
        if (!m_plain) {
            m_plain = std::make_unique<BalanceBenchData::BalanceDatabase>(kEmployees);
            m_plain->globals().Allow_cached_ABS = false;
        }
        return *m_plain;
    }
    const BalanceBenchData::BalanceDatabase& tcp() {
        if (!m_tcp) {
            m_tcp = std::make_unique<BalanceBenchData::BalanceDatabase>(
                kEmployees, BalanceBenchData::Road::Tcp);
            m_tcp->globals().Allow_cached_ABS = false;
        }
        return *m_tcp;
    }
    const BalanceBenchData::BalanceDatabase& cached() {
        if (!m_cached) {
            m_cached = std::make_unique<BalanceBenchData::BalanceDatabase>(kEmployees);
            m_cached->globals().Allow_cached_ABS = true;
        }
        return *m_cached;
    }
    void run(benchmark::State& s, const BalanceBenchData::BalanceDatabase& data) {
        data.activate();
        if (data.calls())
            data.calls()->reset();
        int pages = 0;
        for (auto _ : s) {
            TppPdfDevice pdf(m_file);
            pages = printMasterReport(data, pdf);
        }
        if (data.calls())
            s.counters["calls_per_employee"] =
                double(data.calls()->total()) / double(s.iterations() * data.employees());
        if (pages <= 0)
            s.SkipWithError("the master report printed no page or calculated a balance twice");
        s.counters["pages"] = pages;
        s.counters["cache_rows"] = data.cacheRows();
    }

    QString m_file;
    std::unique_ptr<BalanceBenchData::BalanceDatabase> m_plain;
    std::unique_ptr<BalanceBenchData::BalanceDatabase> m_tcp;
    std::unique_ptr<BalanceBenchData::BalanceDatabase> m_cached;
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir folder;
    MasterReportRuns runs(folder.filePath(QStringLiteral("master.pdf")));
    for (const auto& [name, run] :
         {std::pair{"BM_MasterReportToPdf", &MasterReportRuns::inProcess},
          std::pair{"BM_MasterReportToPdfTcp", &MasterReportRuns::overTcp},
          std::pair{"BM_MasterReportFirstRun", &MasterReportRuns::firstRun},
          std::pair{"BM_MasterReportCachedRun", &MasterReportRuns::cachedRun}})
        benchmark::RegisterBenchmark(name, [&runs, run](benchmark::State& s) { (runs.*run)(s); })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto timeOf = [&](const char* name) {
        return reporter.time(std::string(name) + "/iterations:1");
    };
    const std::string report = "master report of " + std::to_string(kEmployees) + " employees";
    printRatio(report + " over TCP / in process", timeOf("BM_MasterReportToPdfTcp"),
               timeOf("BM_MasterReportToPdf"));
    printRatio(report + ", first run over an empty cache / over the full cache",
               timeOf("BM_MasterReportFirstRun"), timeOf("BM_MasterReportCachedRun"));
    runs.reset();
    benchmark::Shutdown();
    return 0;
}
