// The new-year wizard's run over many employees (recalculate and close the default year) against
// the balance engine's own Delete_Closed_Year and Calculate_Absence_Full calls for the same
// employees, in one run, each on a database of its own built the same way (target within 1.2x).
// The wizard's run, which stores every employee's years with their audit rows, against the same
// employees' balances of the year over the cache it filled, which write nothing (target within
// 2x).
//   jov_new_year_bench [--employees=N] [--benchmark_filter=...]

#include "BenchOptions.h"
#include "DataModuleStack.h"
#include "SummaryReporter.h"
#include "admin/TDMEmployeeRunSteps.h"
#include "admin/TNewYearRun.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kFirstEmployee = 200'000;
constexpr int kGrade = 91;
constexpr int kYear = 2026;

TDateTime day(int y, int m, int d) {
    return TDateTime::encodeDate(y, m, d);
}

// The demo database early in the year after the default one, with the bench's employees and a
// dozen absences each in the year that ended.
class NewYearDatabase {
public:
    explicit NewYearDatabase(int employees) : m_employees(employees) {
        m_stack.open(day(kYear + 1, 1, 5) + 0.5);
        fill();
        m_stack.createModule();
        m_stack.globals->Allow_cached_ABS = true;
    }
    NewYearDatabase(const NewYearDatabase&) = delete;
    NewYearDatabase& operator=(const NewYearDatabase&) = delete;

    int employees() const { return m_employees; }
    // The one a benchmark measures is made the process's own: the module reads its settings.
    TDM& dm() const {
        m_stack.makeCurrent();
        return *m_stack.dm;
    }
    int closedRows() const {
        return m_stack.db
            ->value(QStringLiteral("select count(*) from JOV_CLOSED_YEAR where "
                                   "CLOSED = 'T' and EMP_HID > ?"),
                    {kFirstEmployee})
            .toInt();
    }

private:
    void fill() const {
        ServerTestDatabase& db = *m_stack.db;
        db.exec(QStringLiteral("insert into JOV_GRADES (GRADE_CODE, DESCRIPT, ANNUAL, CARRYFWD, "
                               "UNSICK, SERV_DAYS, ANNUALHRS, CFHRS, UNSICKHRS, SERV_HOURS, "
                               "START_DATE) values (?, 'New year', 22, 3, 0, 0, 9900, 1350, 0, "
                               "0, '1899-12-30 00:00:00.000')"),
                {kGrade});
        db.exec(QStringLiteral("insert into JOV_EMPLOYEE (EMP_HID, EMP_NUM, SURNAME, FIRSTNAME, "
                               "START_DATE, GRADE_CODE, LOC_CODE, YEARS_SYSTEM) with recursive "
                               "e(i) as (select 1 union all select i + 1 from e where i < ?) "
                               "select ? + i, 'N' || i, 'Newyear', 'Employee', "
                               "'2020-01-01 00:00:00.000', ?, 1, 'T' from e"),
                {m_employees, kFirstEmployee, kGrade});
        // A day off on the first of every month.
        db.exec(QStringLiteral("insert into JOV_TRANSACT (TRANS_HID, EMP_HID, TRANS_CODE, "
                               "START_DATE, END_DATE, DURATION, HOURS, TAKEN) with recursive "
                               "e(i) as (select 1 union all select i + 1 from e where i < ?), "
                               "m(m) as (select 1 union all select m + 1 from m where m < 12) "
                               "select 2000000 + i * 12 + m, ? + i, (select min(TRANS_CODE) from "
                               "JOV_TRANSCOD), printf('%d-%02d-01 00:00:00.000', ?, m), "
                               "printf('%d-%02d-01 00:00:00.000', ?, m), 1, 450, 'Y' from e, m"),
                {m_employees, kFirstEmployee, kYear, kYear});
    }

    int m_employees;
    DataModuleStack m_stack;
};

// The wizard's run once the year is over, as of its last day; false when it stopped.
bool runWizard(const NewYearDatabase& d) {
    TDMEmployeeRunSteps steps(d.dm());
    TNewYearRun run(steps);
    run.Run(d.dm().Default_Year, day(kYear, 1, 1), day(kYear, 12, 31), day(kYear + 1, 1, 5), true,
            true);
    return run.Employees().Done() == run.Employees().Count();
}

void wizardRun(benchmark::State& state, const NewYearDatabase& d) {
    for (auto _ : state)
        if (!runWizard(d))
            state.SkipWithError("the run stopped");
    state.counters["closed_rows"] = d.closedRows();
    state.SetItemsProcessed(state.iterations() * d.employees());
}

// Calls `balance` with each employee of the module's list.
template <typename Balance> void forEveryEmployee(TDM& dm, Balance balance) {
    dm.Get_Employee_List();
    TClientDataSet& list = dm.cDS_Emp_list;
    const auto field = [&list](const char* name) { return list.FieldByName(QLatin1String(name)); };
    for (list.First(); !list.Eof(); list.Next())
        balance(field("EMP_HID")->AsInteger(), field("GRADE_CODE")->AsInteger(),
                field("START_DATE")->AsDateTime(), field("END_DATE")->AsDateTime(),
                field("YEARS_SYSTEM")->AsString() == QLatin1String("F"));
}

// Every employee's balance of the year over the cache a wizard's run filled (made here,
// unmeasured, when none ran before).
void balancesOverTheCache(benchmark::State& state, const NewYearDatabase& d) {
    if (d.closedRows() == 0 && !runWizard(d)) {
        state.SkipWithError("the wizard's run stopped");
        return;
    }
    TDM& dm = d.dm();
    for (auto _ : state)
        forEveryEmployee(dm, [&](int emp, int grade, TDateTime start, TDateTime end,
                                 bool anniversary) {
            dm.Calculate_Absence_Full(emp, grade, start, end, day(kYear, 1, 1), day(kYear, 12, 31),
                                      day(kYear, 12, 31), anniversary, false);
        });
    state.counters["closed_rows"] = d.closedRows();
    state.SetItemsProcessed(state.iterations() * d.employees());
}

void engineCalls(benchmark::State& state, const NewYearDatabase& d) {
    TDM& dm = d.dm();
    for (auto _ : state)
        forEveryEmployee(dm, [&](int emp, int grade, TDateTime start, TDateTime end,
                                 bool anniversary) {
            dm.Delete_Closed_Year(emp);
            dm.Calculate_Absence_Full(emp, grade, start, end, day(kYear, 1, 1), day(kYear, 12, 31),
                                      day(kYear, 12, 31), anniversary, true);
        });
    state.counters["closed_rows"] = d.closedRows();
    state.SetItemsProcessed(state.iterations() * d.employees());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int employees = takeCountOption(argc, argv, "--employees=", 1'000);
    benchmark::Initialize(&argc, argv);
    // Built once each, outside the measurements.
    const NewYearDatabase forWizard(employees);
    const NewYearDatabase forEngine(employees);
    benchmark::RegisterBenchmark("BM_NewYearWizardRun",
                                 [&](benchmark::State& s) { wizardRun(s, forWizard); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_BalancesOverTheCache",
                                 [&](benchmark::State& s) { balancesOverTheCache(s, forWizard); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_EngineCalls",
                                 [&](benchmark::State& s) { engineCalls(s, forEngine); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    SummaryReporter reporter;
    std::printf("%d employees, one leave year closed\n", employees);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double wizard = reporter.time("BM_NewYearWizardRun/iterations:1");
    const double engine = reporter.time("BM_EngineCalls/iterations:1");
    if (wizard > 0 && engine > 0)
        std::printf("new-year run / engine calls: %.2f (target within 1.2)\n", wizard / engine);
    const double cached = reporter.time("BM_BalancesOverTheCache/iterations:1");
    if (wizard > 0 && cached > 0)
        std::printf("new-year run / the same balances over the cache it filled: %.2f (target "
                    "within 2)\n",
                    wizard / cached);
    benchmark::Shutdown();
    return 0;
}
