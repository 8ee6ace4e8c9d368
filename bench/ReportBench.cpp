// A two-pass report like the attendance report (department groups on new pages, employee groups
// kept together, 20 lines each with their sums, "Page n of m") over employees held in memory,
// laid out and written to PDF, against QPdfWriter drawing the same text runs (target within 2x).
// Then the peak memory of a run at 1,000 and 10,000 employees and the most pages a device held.
// Last, the master report of the balance benchmark's 1,000 employees written to PDF, against the
// balance calculation alone for the same employees and year (target within 2x): the layout and
// the child lists come on top of one calculation per employee. QPdfWriter drawing the same pages
// straight is measured beside it: the share of the ratio that comes from writing PDF at all.
//   jov_report_bench [--benchmark_filter=...]

#include "BalanceDatabase.h"
#include "MasterReportRun.h"
#include "ProcessUsage.h"
#include "QPdfWriterFloor.h"
#include "SummaryReporter.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TDataSource.h"
#include "platform/report/TppDBPipeline.h"
#include "platform/report/TppGroup.h"
#include "platform/report/TppPageListDevice.h"
#include "platform/report/TppPdfDevice.h"
#include "platform/report/TppReport.h"
#include "platform/report/TppText.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kLines = 20;

// The absences of `employees` employees in 12 departments, 20 lines each.
void fillAbsences(TClientDataSet& ds, int employees) {
    TDataPacket packet({{"DEPT_DESC", ftString, 40},
                        {"EMP_HID", ftInteger},
                        {"FULLNAME", ftString, 60},
                        {"TR_DESCRIPT", ftString, 30},
                        {"START_DATE", ftDate},
                        {"DURATION", ftFloat}});
    for (int e = 0; e < employees; ++e)
        for (int l = 0; l < kLines; ++l)
            packet.appendRow(
                {QStringLiteral("Department %1").arg(e * 12 / employees, 2, 10, QChar(u'0')), e + 1,
                 QStringLiteral("Firstname%1 Surname%2").arg(e % 311).arg(e),
                 QStringLiteral("Absence type %1").arg(l % 7),
                 TDateTime::encodeDate(2026, 1, 1) + l * 7, 0.5 + l % 4});
    ds.setData(std::move(packet));
}

TppDBText* text(TppBand* band, TppDBPipeline* p, const char* field, double left, double width) {
    auto* t = band->Make<TppDBText>(p, QLatin1String(field));
    t->UserName = QLatin1String(field);
    t->Left = left;
    t->Width = width;
    t->Height = 4.5;
    t->Font.Size = 9;
    return t;
}

// The attendance report's shape over one dataset.
struct AttendanceReport {
    TClientDataSet ds;
    TDataSource source{nullptr, QStringLiteral("ds"), &ds};
    TppDBPipeline pipeline{QStringLiteral("MasterData"), &source};
    TppReport report;

    explicit AttendanceReport(int employees) {
        fillAbsences(ds, employees);
        report.DataPipeline = &pipeline;
        report.PassSetting = TppPassSetting::psTwoPass;
        report.PrinterSetup.MarginLeft = 12.7;
        report.HeaderBand()->Height = 12;
        auto* title = report.HeaderBand()->Make<TppLabel>(QStringLiteral("Attendance Report"));
        title->Width = 80;
        title->Height = 7;
        title->Font.Size = 14;
        title->Font.Bold = true;
        auto* page = report.HeaderBand()->Make<TppSystemVariable>(TppVarType::vtPageSetDesc);
        page->Left = 150;
        page->Width = 40;
        page->Height = 5;
        auto* printed = report.HeaderBand()->Make<TppSystemVariable>(TppVarType::vtPrintDateTime);
        printed->Left = 150;
        printed->Top = 5;
        printed->Width = 40;
        printed->Height = 5;

        TppGroup* dept = report.AddGroup();
        dept->BreakName = QStringLiteral("DEPT_DESC");
        dept->NewPage = true;
        dept->HeaderBand()->Height = 6;
        text(dept->HeaderBand(), &pipeline, "DEPT_DESC", 0, 100)->Font.Bold = true;
        dept->FooterBand()->Height = 6;
        auto* deptSum = dept->FooterBand()->Make<TppDBCalc>(&pipeline, QStringLiteral("DURATION"));
        deptSum->ResetGroup = dept;
        deptSum->DisplayFormat = QStringLiteral("#0.00;-#0.00");
        deptSum->Left = 150;
        deptSum->Width = 30;
        deptSum->Height = 5;

        TppGroup* emp = report.AddGroup();
        emp->BreakName = QStringLiteral("EMP_HID");
        emp->KeepTogether = true;
        emp->HeaderBand()->Height = 5;
        text(emp->HeaderBand(), &pipeline, "FULLNAME", 0, 80);
        emp->FooterBand()->Height = 5;
        auto* empSum = emp->FooterBand()->Make<TppDBCalc>(&pipeline, QStringLiteral("DURATION"));
        empSum->ResetGroup = emp;
        empSum->DisplayFormat = QStringLiteral("#0.00;-#0.00");
        empSum->Left = 150;
        empSum->Width = 30;
        empSum->Height = 4.5;

        report.DetailBand()->Height = 4.5;
        text(report.DetailBand(), &pipeline, "TR_DESCRIPT", 10, 60);
        text(report.DetailBand(), &pipeline, "START_DATE", 80, 30);
        text(report.DetailBand(), &pipeline, "DURATION", 150, 30)->DisplayFormat =
            QStringLiteral("#0.00;-#0.00");
    }
};

struct Peak {
    qint64 kib = 0;
    int pagesHeld = 0;
    int pages = 0;
};

Peak peakOfRun(int employees, const QString& file) {
    ProcessUsage::resetPeak(QCoreApplication::applicationPid());
    AttendanceReport r(employees);
    TppPdfDevice pdf(file);
    r.report.PrintToDevice(pdf);
    return {ProcessUsage::peakKiB(QCoreApplication::applicationPid()), pdf.MaxPagesHeld(),
            r.report.PageCount()};
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir folder;
    const QString engineFile = folder.filePath(QStringLiteral("engine.pdf"));
    const QString directFile = folder.filePath(QStringLiteral("direct.pdf"));

    AttendanceReport thousand(1000);
    TppPageListDevice laidOut; // the text runs for the floor, outside the measurement
    thousand.report.PrintToDevice(laidOut);
    const int pages = laidOut.PageCount();

    benchmark::RegisterBenchmark("BM_ReportToPdf", [&](benchmark::State& s) {
        for (auto _ : s) {
            TppPdfDevice pdf(engineFile);
            thousand.report.PrintToDevice(pdf);
        }
        s.counters["pages"] = pages;
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_QPdfWriterDirect", [&](benchmark::State& s) {
        for (auto _ : s)
            drawWithQPdfWriter(laidOut.Pages(), pages, directFile);
    })->Unit(benchmark::kMillisecond);

    // Made when first asked for, outside the measurements, and gone before the memory runs.
    std::unique_ptr<BalanceBenchData::BalanceDatabase> balanceData;
    const auto balances = [&]() -> const BalanceBenchData::BalanceDatabase& {
        if (!balanceData) {
            balanceData = std::make_unique<BalanceBenchData::BalanceDatabase>(1000);
            // Without the closed-year cache, so that neither side finds the other's years stored.
            balanceData->globals().Allow_cached_ABS = false;
        }
        return *balanceData;
    };
    int masterPages = 0;
    benchmark::RegisterBenchmark(
        "BM_MasterReportToPdf",
        [&](benchmark::State& s) {
            const auto& data = balances();
            for (auto _ : s) {
                TppPdfDevice pdf(engineFile);
                masterPages = printMasterReport(data, pdf);
            }
            if (masterPages <= 0)
                s.SkipWithError("the master report printed no page or calculated a balance twice");
            s.counters["pages"] = masterPages;
        })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_MasterBalancesDirect",
                                 [&](benchmark::State& s) {
                                     const auto& data = balances();
                                     for (auto _ : s)
                                         if (!BalanceBenchData::balanceEveryone(data))
                                             s.SkipWithError("a balance could not be worked out");
                                 })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);

    // QPdfWriter drawing the master report's text runs: the part of the target no layout can
    // take back. The pages are laid out once, outside the measurement.
    TppPageListDevice masterLaidOut;
    benchmark::RegisterBenchmark("BM_MasterPagesQPdfWriterDirect",
                                 [&](benchmark::State& s) {
                                     if (masterLaidOut.Pages().isEmpty() &&
                                         printMasterReport(balances(), masterLaidOut) <= 0)
                                         s.SkipWithError("the master report printed no page");
                                     for (auto _ : s)
                                         drawWithQPdfWriter(masterLaidOut.Pages(),
                                                            masterLaidOut.PageCount(), directFile);
                                 })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);

    SummaryReporter reporter;
    std::printf("1000 employees, %d lines each: %d pages\n", kLines, pages);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto timeOf = [&](const std::string& name) {
        const double once = reporter.time(name);
        return once > 0 ? once : reporter.time(name + "_mean");
    };
    printRatio("report to PDF / QPdfWriter direct", timeOf("BM_ReportToPdf"),
               timeOf("BM_QPdfWriterDirect"));
    const double direct = timeOf("BM_MasterBalancesDirect/iterations:1");
    printRatio("master report of 1000 employees (" + std::to_string(masterPages) +
                   " pages) to PDF / their balances alone",
               timeOf("BM_MasterReportToPdf/iterations:1"), direct);
    if (const double masterFloor = timeOf("BM_MasterPagesQPdfWriterDirect/iterations:1");
        masterFloor > 0)
        printRatio("their balances and QPdfWriter drawing the same pages / their balances alone",
                   direct + masterFloor, direct, "the floor of the ratio above");
    masterLaidOut.setPages({}, 0);
    balanceData.reset();

    for (const int employees : {1000, 10000}) {
        const Peak p = peakOfRun(employees, engineFile);
        std::printf("%5d employees: %d pages, peak %lld KiB, most pages held at once %d\n",
                    employees, p.pages, static_cast<long long>(p.kib), p.pagesHeld);
    }
    benchmark::Shutdown();
    return 0;
}
