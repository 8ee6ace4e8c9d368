// The audit viewer opened on the active year: the screen shown until its grid holds the newest
// rows. At 200,000 rows of the year against 2,000 (target within 2x: the year's size does not
// matter), over TCP to zrmbsrv against in process (target within 2x), and against the sqlite3 C
// API stepping the whole year's rows in the viewer's order (what opening once cost).
//   jov_audit_viewer_bench [--benchmark_filter=...]

#include "BenchZrmbsrv.h"
#include "DataModuleStack.h"
#include "ServerLogon.h"
#include "SqliteFloor.h"
#include "SummaryReporter.h"
#include "datamodule/JOV_AllImages_Unit.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridTreeView.h"
#include "screens/JOV_frmAudit_Unit.h"
#include "screens/JOV_frmEmpBriefDetail_Unit.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

constexpr int kMany = 200'000;
constexpr int kFew = 2'000;

// The demo database with `rows` audit rows in its default year 2026, a minute apart, and the
// viewer's modules over it, in process or over TCP.
class AuditDatabase {
public:
    AuditDatabase(int rows, bool tcp) : m_rows(rows) {
        m_stack.open(TDateTime::encodeDate(2026, 12, 16) + 0.5);
        m_stack.db->exec(
            QStringLiteral("insert into JOV_AUDIT (AUDITID, ADATE, ATIME, AUSER, AACTION, "
                           "ACOL_NAME, ANEW_VALUE, AOLD_VALUE, AINCIDENT, ADESC, ATYPE) with "
                           "recursive n(i) as (select 1 union all select i + 1 from n where i < "
                           "?) select 100000 + i, date('2026-01-01', '+' || (i * 365 / ?) || "
                           "' days') || ' 00:00:00.000', '1899-12-30 ' || time(i * 60 % 86400, "
                           "'unixepoch') || '.000', 'Murphy Mary', 'Modified', 'DESCRIPT', "
                           "'new ' || i, 'old ' || i, i / 30, 'Modify - Years', 'I' from n"),
            {rows, rows + 1});
        if (tcp)
            m_stack.connect = [this] {
                ServerLogon::createAdministrator(m_stack.db->location());
                auto server = std::make_shared<BenchZrmbsrv>(m_stack.db->location());
                std::unique_ptr<IAppServerConnection> connection = server->openLoggedOn();
                m_stack.transport = std::move(server);
                return connection;
            };
        m_stack.createModule();
        m_stack.dm->Current_EMP_HID = 1;
    }

    // The benchmark holds several databases: the one it measures is made the process's own.
    void activate() const { m_stack.makeCurrent(); }
    TDM& dm() const { return *m_stack.dm; }
    int rows() const { return m_rows; }
    QString file() const { return m_stack.db->location().fileName(); }

private:
    int m_rows;
    DataModuleStack m_stack;
};

// The viewer shown until its grid holds the first packet of the year, then closed.
void openViewer(benchmark::State& state, AuditDatabase& d) {
    d.activate();
    TdmAllImages images(nullptr);
    TJOV_frmEmpBriefDetail brief(d.dm());
    int shown = 0;
    for (auto _ : state) {
        TJOV_frmAudit screen(nullptr, QString(), d.dm());
        screen.resize(1100, 520);
        screen.show();
        QApplication::processEvents();
        shown = screen.cxAudit->view()->model()->rowCount();
        if (shown == 0)
            state.SkipWithError("the viewer showed no row");
        screen.CanLeave();
    }
    state.counters["rows_shown"] = shown;
    state.counters["rows_in_year"] = d.rows();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Built once each, outside the measurements.
    AuditDatabase many(kMany, false);
    AuditDatabase few(kFew, false);
    AuditDatabase manyOverTcp(kMany, true);
    benchmark::RegisterBenchmark("BM_AuditViewerOpen200000", [&](benchmark::State& s) {
        openViewer(s, many);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_AuditViewerOpen2000", [&](benchmark::State& s) {
        openViewer(s, few);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_AuditViewerOpen200000Tcp", [&](benchmark::State& s) {
        openViewer(s, manyOverTcp);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_SqliteStepYear200000", [&](benchmark::State& s) {
        stepWithSqliteCApi(
            s, many.file(),
            "select AUDITID, ADATE, ATIME, AUSER, AACTION, ACOL_NAME, ANEW_VALUE, AOLD_VALUE, "
            "ASOURCE, AINCIDENT, ADESC, ATYPE, ARECONCILE from JOV_AUDIT where ADATE between "
            "'2026-01-01 00:00:00.000' and '2026-12-31 00:00:00.000' order by ADATE desc, ATIME "
            "desc, AUDITID desc",
            kMany);
    })->Unit(benchmark::kMillisecond);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double manyTime = reporter.time("BM_AuditViewerOpen200000");
    const double fewTime = reporter.time("BM_AuditViewerOpen2000");
    const double tcpTime = reporter.time("BM_AuditViewerOpen200000Tcp");
    const double floor = reporter.time("BM_SqliteStepYear200000");
    if (manyTime > 0 && fewTime > 0)
        std::printf("audit viewer open, 200,000 rows in the year / 2,000: %.2f (target within "
                    "2)\n",
                    manyTime / fewTime);
    if (manyTime > 0 && tcpTime > 0)
        std::printf("audit viewer open at 200,000 rows, over TCP / in process: %.2f (target "
                    "within 2)\n",
                    tcpTime / manyTime);
    if (manyTime > 0 && floor > 0)
        std::printf("audit viewer open at 200,000 rows / sqlite3 stepping the year's rows: %.2f "
                    "(the year read whole; below 1 once the year's size does not matter)\n",
                    manyTime / floor);
    benchmark::Shutdown();
    return 0;
}
