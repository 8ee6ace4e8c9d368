// The new-year wizard's run over many employees (recalculate and close the default year) against
// the balance engine's own Delete_Closed_Year and Calculate_Absence_Full calls for the same
// employees, in one run, each on a database of its own built the same way (target within 1.2x).
//   jov_new_year_bench [--employees=N] [--benchmark_filter=...]

#include "BenchOptions.h"
#include "DataModuleStack.h"
#include "SummaryReporter.h"
#include "TDMEmployeeRunSteps.h"
#include "TNewYearRun.h"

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
// dozen absences each in the year that ended. The program's globals hold one data module stack at
// a time, so each benchmark builds its own and takes it down before the next.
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
    TDM& dm() const { return *m_stack.dm; }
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

void wizardRun(benchmark::State& state, int employees) {
    const NewYearDatabase d(employees); // built outside the measurement
    TDMEmployeeRunSteps steps(d.dm());
    for (auto _ : state) {
        TNewYearRun run(steps);
        // Run once the year is over, as of its last day.
        run.Run(d.dm().Default_Year, day(kYear, 1, 1), day(kYear, 12, 31), day(kYear + 1, 1, 5),
                true, true);
        if (run.Employees().Done() != run.Employees().Count())
            state.SkipWithError("the run stopped");
    }
    state.counters["closed_rows"] = d.closedRows();
    state.SetItemsProcessed(state.iterations() * d.employees());
}

void engineCalls(benchmark::State& state, int employees) {
    const NewYearDatabase d(employees);
    TDM& dm = d.dm();
    for (auto _ : state) {
        dm.Get_Employee_List();
        TClientDataSet& list = dm.cDS_Emp_list;
        const auto field = [&list](const char* name) {
            return list.FieldByName(QLatin1String(name));
        };
        for (list.First(); !list.Eof(); list.Next()) {
            const int emp = field("EMP_HID")->AsInteger();
            dm.Delete_Closed_Year(emp);
            dm.Calculate_Absence_Full(
                emp, field("GRADE_CODE")->AsInteger(), field("START_DATE")->AsDateTime(),
                field("END_DATE")->AsDateTime(), day(kYear, 1, 1), day(kYear, 12, 31),
                day(kYear, 12, 31), field("YEARS_SYSTEM")->AsString() == QLatin1String("F"), true);
        }
    }
    state.counters["closed_rows"] = d.closedRows();
    state.SetItemsProcessed(state.iterations() * d.employees());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int employees = takeCountOption(argc, argv, "--employees=", 1'000);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("BM_NewYearWizardRun",
                                 [&](benchmark::State& s) { wizardRun(s, employees); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_EngineCalls",
                                 [&](benchmark::State& s) { engineCalls(s, employees); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    SummaryReporter reporter;
    std::printf("%d employees, one leave year closed\n", employees);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double wizard = reporter.time("BM_NewYearWizardRun/iterations:1");
    const double engine = reporter.time("BM_EngineCalls/iterations:1");
    if (wizard > 0 && engine > 0)
        std::printf("new-year run / engine calls: %.2f (target within 1.2)\n", wizard / engine);
    benchmark::Shutdown();
    return 0;
}
