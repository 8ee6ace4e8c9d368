// The reports of an organisation's size, written to PDF files, on a database the benchmark makes
// (the balance benchmark's employees, five leave years of absences; the closed-year cache off on
// both sides), each beside its floor in one run:
//  - the three layouts built at run time (planning grid, time taken, monthly calendar): their data
//    query, layout and PDF against the same data query and QPdfWriter drawing the same pages
//    (target within 2x);
//  - the master report of every employee against their balance calls alone (target within 2x),
//    and QPdfWriter drawing its pages beside it: the share of writing PDF at all.
//   jov_organisation_report_bench [--employees=N] [--benchmark_filter=...]

#include "BalanceDatabase.h"
#include "BenchOptions.h"
#include "MasterReportRun.h"
#include "QPdfWriterFloor.h"
#include "SummaryReporter.h"
#include "datamodule/TPlanningWeeks.h"
#include "platform/report/TppPageListDevice.h"
#include "platform/report/TppPdfDevice.h"
#include "platform/report/TppReport.h"
#include "reports/JOV_frmReports_Rules.h"
#include "reports/JOV_frmReports_Unit.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <memory>

using namespace BalanceBenchData;

namespace {

// The last leave year the database holds: kFirstYear plus kYears minus 1. The planning and
// time-taken reports run over the whole of it, and the monthly calendar over its March.
const int kLastYear = kFirstYear + kYears - 1;

// A report built at run time: its data query, then its layout over the data.
struct BuiltReport {
    // Gives the benchmark names "BM_<name>ToPdf" and "BM_<name>DataAndQPdfWriter". The summary
    // uses it both to find those benchmarks and to print its line.
    const char* name;
    // Runs the report's query on the data module and returns false when the query fails. Only the
    // warm-up run in main reports that failure.
    std::function<bool(TDM& dm)> data;
    // Builds the report on the screen from what the data query left in the data module, so data
    // must run just before it. Its caller prints the returned report to a device.
    std::function<TppReport*(TJOV_frmReports& screen, TDM& dm)> layout;
};

// The lambdas capture the dates and the sort order by value, so they still hold them after this
// function returns and main stores the list.
QList<BuiltReport> builtReports() {
    const TDateTime start = day(kLastYear, 1, 1), end = day(kLastYear, 12, 31);
    // The same today as screen.TodayDate in main, so the queries and the screen agree on the
    // current date.
    const TDateTime today = day(2026, 12, 16);
    const QString order = JOV_frmReportsRules::OrderByText(1);
    return {
        {"Planning",
         [=](TDM& dm) { return dm.Report_Weekly_Absences(-1, -1, start, end, today, order); },
         [=](TJOV_frmReports& s, TDM&) {
             // The planning layout reads its sequence text from the screen, so the entry matching
             // sort order 1 is set before every build.
             s.PlanningSequenceText = JOV_frmReportsRules::OrderByEntries().value(1);
             // The grid gets one column per planning week between start and end.
             return s.BuildPlanningReport(&s.ppPipeLine, TPlanningWeeks(start, end).Count(), start,
                                          end, order);
         }},
        {"TimeTaken",
         [=](TDM& dm) { return dm.Report_Time_Taken(-1, -1, start, end, today, order, true); },
         [](TJOV_frmReports& s, TDM& dm) {
             // Lays out over cDS_Report, which Report_Time_Taken filled just before.
             return s.BuildTimeTakenReport(&s.ppPipeLine, dm.cDS_Report, false);
         }},
        {"MonthlyCalendar",
         [=](TDM& dm) {
             // Only March of the last year. The layout below is given month 3 and kLastYear, so
             // both calls must name the same month.
             return dm.Report_Monthly_Absences(-1, -1, {}, today, day(kLastYear, 3, 1),
                                               day(kLastYear, 3, 31));
         },
         [](TJOV_frmReports& s, TDM& dm) {
             return s.BuildMonthlyAbsenceReport(dm.cDS_Report, 3, kLastYear, true, true, true,
                                                QString());
         }},
    };
}

} // namespace

int main(int argc, char** argv) {
    // Set before QApplication is built, because the platform plugin is chosen then; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Read before benchmark::Initialize parses the arguments; without the option it is 2,000
    // employees.
    const int employees = takeCountOption(argc, argv, "--employees=", 2'000);
    benchmark::Initialize(&argc, argv);
    // Every iteration overwrites the same two files in a folder that is removed when main returns.
    QTemporaryDir folder;
    const QString engineFile = folder.filePath(QStringLiteral("engine.pdf"));
    const QString floorFile = folder.filePath(QStringLiteral("floor.pdf"));

    BalanceDatabase database(employees); // made once, outside the measurements
    // Without the closed-year cache, so that neither side finds the other's years stored.
    database.globals().Allow_cached_ABS = false;
    // A reports screen with no parent over the database's data module. Each layout builds its
    // report on it.
    TJOV_frmReports screen(nullptr, QString(), database.dm());
    screen.TodayDate = day(2026, 12, 16);

    const QList<BuiltReport> reports = builtReports();
    // Each report's pages, laid out once outside the measurements, for its floor.
    std::vector<TppPageListDevice> laidOut(reports.size());
    for (qsizetype i = 0; i < reports.size(); ++i) {
        const BuiltReport& r = reports[i];
        // A failed query is only reported. The layout still runs over whatever the data module
        // holds.
        if (!r.data(database.dm()))
            std::fprintf(stderr, "%s: the data query failed\n", r.name);
        // The warm-up run lays the report out once into the page list. This gives the floor its
        // pages and the page count for the counters and the summary.
        r.layout(screen, database.dm())->PrintToDevice(laidOut[i]);
        TppPageListDevice& pages = laidOut[i];
        const std::string name = r.name;
        // database, screen, pages and engineFile are captured by reference because they outlive
        // RunSpecifiedBenchmarks. r is copied, so each benchmark keeps its own report.
        benchmark::RegisterBenchmark(("BM_" + name + "ToPdf").c_str(), [&, r](benchmark::State& s) {
            // Each timed iteration runs the query, the layout and the PDF writing, with a new PDF
            // device each time.
            for (auto _ : s) {
                r.data(database.dm());
                TppPdfDevice pdf(engineFile);
                r.layout(screen, database.dm())->PrintToDevice(pdf);
            }
            // The page count comes from the warm-up layout, not from this run's device.
            s.counters["pages"] = pages.PageCount();
        })->Unit(benchmark::kMillisecond);
        // The floor runs the same query, then draws the pre-laid-out pages straight. Only the
        // engine's layout and PDF device differ from the benchmark above.
        benchmark::RegisterBenchmark(("BM_" + name + "DataAndQPdfWriter").c_str(),
                                     [&, r](benchmark::State& s) {
                                         for (auto _ : s) {
                                             r.data(database.dm());
                                             drawWithQPdfWriter(pages.Pages(), pages.PageCount(),
                                                                floorFile);
                                         }
                                     })
            ->Unit(benchmark::kMillisecond);
    }

    // Written by the master benchmark and read by the summary. It stays 0 when a filter leaves
    // that benchmark out.
    int masterPages = 0;
    benchmark::RegisterBenchmark("BM_MasterReportToPdf",
                                 [&](benchmark::State& s) {
                                     for (auto _ : s) {
                                         TppPdfDevice pdf(engineFile);
                                         // printMasterReport returns the page count; zero or less
                                         // means no page was printed or a balance was calculated
                                         // twice.
                                         masterPages = printMasterReport(database, pdf);
                                     }
                                     if (masterPages <= 0)
                                         s.SkipWithError("the master report printed no page or "
                                                         "calculated a balance twice");
                                     s.counters["pages"] = masterPages;
                                 })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    // The master report's floor: only the balance calls for every employee, without layout or PDF.
    benchmark::RegisterBenchmark("BM_MasterBalancesDirect",
                                 [&](benchmark::State& s) {
                                     for (auto _ : s)
                                         if (!balanceEveryone(database))
                                             s.SkipWithError("a balance could not be worked out");
                                 })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    // Filled by the first run of the benchmark below, outside its timed loop.
    TppPageListDevice masterLaidOut;
    benchmark::RegisterBenchmark(
        "BM_MasterPagesQPdfWriterDirect",
        [&](benchmark::State& s) {
            // Lays the master report out only while the list is empty, so the timed loop only
            // draws.
            if (masterLaidOut.Pages().isEmpty() && printMasterReport(database, masterLaidOut) <= 0)
                s.SkipWithError("the master report printed no page");
            for (auto _ : s)
                drawWithQPdfWriter(masterLaidOut.Pages(), masterLaidOut.PageCount(), floorFile);
        })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);

    // Collects each benchmark's time by name, which the ratios below read.
    SummaryReporter reporter;
    std::printf("%d employees, %d leave years, %d absences a year each\n", employees, kYears,
                kAbsencesPerYear);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Benchmarks registered with Iterations(1) are reported as "<name>/iterations:1". When the
    // plain name has no time (0 or less), timeOf tries that name.
    const auto timeOf = [&](const std::string& name) {
        const double once = reporter.time(name);
        return once > 0 ? once : reporter.time(name + "/iterations:1");
    };
    for (qsizetype i = 0; i < reports.size(); ++i) {
        const std::string name = reports[i].name;
        const double engine = timeOf("BM_" + name + "ToPdf");
        const double floor = timeOf("BM_" + name + "DataAndQPdfWriter");
        // Both sides must have a time, so a filter that skips either one leaves this report's line
        // out.
        if (engine > 0 && floor > 0)
            std::printf("%s report of %d employees (%d pages) to PDF / its data and QPdfWriter "
                        "drawing the same pages: %.2f (target within 2)\n",
                        reports[i].name, employees, laidOut[i].PageCount(), engine / floor);
    }
    const double balances = timeOf("BM_MasterBalancesDirect");
    const double master = timeOf("BM_MasterReportToPdf");
    // For example, 3,000 ms for the master report against 2,000 ms for the balances prints 1.50.
    if (balances > 0 && master > 0)
        std::printf("master report of %d employees (%d pages) to PDF / their balances alone: "
                    "%.2f (target within 2)\n",
                    employees, masterPages, master / balances);
    const double masterFloor = timeOf("BM_MasterPagesQPdfWriterDirect");
    // The floor of the ratio above: the balances plus the QPdfWriter drawing, over the balances
    // alone. For example, 2,000 ms and 500 ms give 1.25, the ratio left even if layout cost
    // nothing.
    if (balances > 0 && masterFloor > 0)
        std::printf("their balances and QPdfWriter drawing the same pages / their balances "
                    "alone: %.2f (the floor of the ratio above)\n",
                    (balances + masterFloor) / balances);
    benchmark::Shutdown();
    return 0;
}
