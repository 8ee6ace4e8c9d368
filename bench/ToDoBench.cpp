// The to-do list's refresh in mode All for an approver of many employees, each with a year of
// submitted time sheets and expense sheets, against reading the same sheet rows through the
// connection module alone, in one run (target within 3x). The refresh is the screen's own: the
// year, the approver's unsubmitted weeks and the staff's sheets of both kinds merged by week,
// shown in its grids. The floor asks the server for the approver's weeks of both kinds and the
// staff's submitted sheets of both kinds and opens them as they come. Prints the ratio at the end.
//   jov_todo_bench [--employees=N] [--benchmark_filter=...]

#include "BenchOptions.h"
#include "DataModuleStack.h"
#include "SummaryReporter.h"
#include "datamodule/TProviderLoader.h"
#include "screens/JOV_frmToDo_Unit.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

constexpr int kFirstEmployee = 100'000;
constexpr int kFinance = 2; // the security group Walsh Siobhan approves
constexpr int kWalsh = 5;
constexpr int kFirstWeek = 2; // week 1 of 2026 begins in 2025
constexpr int kLastWeek = 50;

TDateTime day(int y, int m, int d) {
    return TDateTime::encodeDate(y, m, d);
}

// The demo database with the bench's staff in Finance and their sheets added by plain SQL, and
// the data module acting as Walsh Siobhan with every sheet right.
class ToDoDatabase {
public:
    explicit ToDoDatabase(int employees) : m_employees(employees) {
        m_stack.open(day(2026, 12, 16) + 0.5);
        fill();
        TDM& dm = m_stack.createModule();
        dm.Current_EMP_HID = kWalsh;
        dm.Current_FullName = QStringLiteral("Walsh Siobhan");
        dm.Security_Groups = QStringLiteral("( %1 )").arg(kFinance);
        dm.Right_Enter_Timesheets = dm.Right_Enter_Expenses = true;
        dm.Right_Approve_Timesheets = dm.Right_Approve_Expenses = true;
        dm.Year_Active_Start = day(2026, 1, 1);
        dm.Year_Active_End = day(2026, 12, 31);
    }
    ToDoDatabase(const ToDoDatabase&) = delete;
    ToDoDatabase& operator=(const ToDoDatabase&) = delete;

    int employees() const { return m_employees; }
    int sheetsPerKind() const { return m_employees * (kLastWeek - kFirstWeek + 1); }
    TDM& dm() const { return *m_stack.dm; }
    TdmZRMB& connection() const { return *m_stack.module; }

private:
    void fill() const {
        m_stack.db->exec(
            QStringLiteral("insert into JOV_EMPLOYEE (EMP_HID, EMP_NUM, SURNAME, FIRSTNAME, "
                           "START_DATE, GRADE_CODE, DEPT_CODE, GROUP_ID, LOC_CODE) with "
                           "recursive e(i) as (select 1 union all select i + 1 from e where i < "
                           "?) select ? + i, 'B' || i, 'Bench', 'Employee', '2020-01-01 "
                           "00:00:00.000', 1, 2, ?, 1 from e"),
            {m_employees, kFirstEmployee, kFinance});
        for (const char* sheets : {"JOV_TIMESHEETS (TIMESHEETID", "JOV_EXPENSE_SHEETS "
                                                                  "(EXPENSE_SHEETS_CODE"})
            m_stack.db->exec(
                QStringLiteral(
                    "insert into %1, EMP_HID, WEEK_NUM, START_DATE, END_DATE, STATUS, "
                    "SUBMIT_UPDATE, SUBMITTED_BY, SUBMITTED_BY_ID, SUBMITTED_DATE) with "
                    "recursive e(i) as (select 1 union all select i + 1 from e where i < ?), "
                    "w(w) as (select ? union all select w + 1 from w where w < ?) "
                    "select 1000000 + i * 100 + w, ? + i, w, "
                    "date('2025-12-29', '+' || ((w - 1) * 7) || ' days') || ' 00:00:00.000', "
                    "date('2025-12-29', '+' || ((w - 1) * 7 + 6) || ' days') || ' 00:00:00.000', "
                    "'S', 'disabled', 'Bench Employee', ? + i, "
                    "date('2025-12-29', '+' || ((w - 1) * 7 + 7) || ' days') || ' 00:00:00.000' "
                    "from e, w")
                    .arg(QLatin1String(sheets)),
                {m_employees, kFirstWeek, kLastWeek, kFirstEmployee, kFirstEmployee});
    }

    int m_employees;
    DataModuleStack m_stack;
};

void refresh(benchmark::State& state, const ToDoDatabase& d) {
    TJOV_frmToDo screen(nullptr, QString(), d.dm());
    screen.resize(1000, 700);
    screen.FormShow(); // chooses mode All from the rights and loads once
    if (screen.Mode() != TToDoRules::All || !screen.Approver()) {
        state.SkipWithError("the approver's mode All did not come up");
        return;
    }
    for (auto _ : state) {
        screen.Refresh_ListExecute();
        if (!screen.BottomList() || screen.BottomList()->RecordCount() == 0)
            state.SkipWithError("the staff's sheets were not listed");
    }
    state.counters["staff_rows"] = screen.BottomList() ? screen.BottomList()->RecordCount() : 0;
    state.SetItemsProcessed(state.iterations() * 2 * d.sheetsPerKind());
    screen.CanLeave();
}

void connectionOnly(benchmark::State& state, const ToDoDatabase& d) {
    const TProviderLoader loader(d.connection(), nullptr);
    const auto read = [&](const char* name, const QString& sql, const TParamValues& params) {
        TClientDataSet rows(nullptr, QLatin1String(name));
        loader.Load(rows,
                    {.requestName = TProviderLoader::Suffixed(QLatin1String(name)),
                     .sql = sql,
                     .params = params},
                    QString());
        return rows.RecordCount();
    };
    const TParamValues year = {{QStringLiteral("FIRSTDAY"), day(2026, 1, 1)},
                               {QStringLiteral("LASTDAY"), day(2026, 12, 20)}};
    TParamValues own = year;
    own.append({QStringLiteral("EMP_HID"), kWalsh});
    TParamValues staff = year;
    staff.append({QStringLiteral("GROUP_ID"), kFinance});
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (const char* table : {"JOV_TIMESHEETS", "JOV_EXPENSE_SHEETS"}) {
            const QString sheets = QLatin1String(table);
            rows += read("own",
                         QStringLiteral("select * from %1 where EMP_HID = :EMP_HID and "
                                        "START_DATE >= :FIRSTDAY and END_DATE <= :LASTDAY")
                             .arg(sheets),
                         own);
            rows += read(
                "staff",
                QStringLiteral("select s.*, d.DEPT_DESC, l.LOC_DESC from %1 s inner join "
                               "JOV_EMPLOYEE e on (e.EMP_HID = s.EMP_HID) inner join JOV_DEPTHEAD "
                               "d on (d.DEPT_CODE = e.DEPT_CODE) left join JOV_LOCATION l on "
                               "(l.LOC_CODE = e.LOC_CODE) where s.STATUS = 'S' and s.START_DATE >= "
                               ":FIRSTDAY and s.END_DATE <= :LASTDAY and e.GROUP_ID = :GROUP_ID")
                    .arg(sheets),
                staff);
        }
        if (rows < 2 * d.sheetsPerKind())
            state.SkipWithError("not every sheet was read");
    }
    state.counters["rows"] = rows;
    state.SetItemsProcessed(state.iterations() * 2 * d.sheetsPerKind());
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int employees = takeCountOption(argc, argv, "--employees=", 1'000);
    benchmark::Initialize(&argc, argv);
    const ToDoDatabase database(employees); // built once, outside the measurements
    benchmark::RegisterBenchmark("BM_ToDoRefreshAll", [&](benchmark::State& s) {
        refresh(s, database);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ConnectionModuleOnly", [&](benchmark::State& s) {
        connectionOnly(s, database);
    })->Unit(benchmark::kMillisecond);
    SummaryReporter reporter;
    std::printf("%d employees in the approver's group, weeks %d to %d of 2026, a time sheet and "
                "an expense sheet each\n",
                employees, kFirstWeek, kLastWeek);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double floor = reporter.time("BM_ConnectionModuleOnly");
    const double todo = reporter.time("BM_ToDoRefreshAll");
    if (floor > 0 && todo > 0)
        std::printf("to-do refresh / connection module alone: %.1f (target within 3)\n",
                    todo / floor);
    benchmark::Shutdown();
    return 0;
}
