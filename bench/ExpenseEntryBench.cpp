// The week's expense lines through the common-query module, for an employee with 20 weekly
// recurring types, over the 52 weeks of a year: the first pass adds each week's 20 lines, the
// second finds them there and adds none. Against the same reads (usable types, lines, week lock,
// recurring types) and the same inserts (a key and one applied line per type) done directly
// through the connection module, without the due-date rule or the look-up field, on weeks of
// another year of the same database, in the same run. Target: each pass within 2x of its
// counterpart.
//   jov_expense_bench [--benchmark_filter=...]

#include "DataModuleStack.h"
#include "SummaryReporter.h"
#include "datamodule/JOV_DM_COM_Unit.h"
#include "datamodule/TProviderLoader.h"
#include "framework/server/zrmb_Interface.h"
#include "platform/data/TField.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// The requests of the common-query module, as it sends them.
const QString kUsable = QStringLiteral(
    "((t.TYPE_START <= :STARTDATE and t.TYPE_END >= :ENDDATE) or (t.TYPE_START is null and "
    "t.TYPE_END is null)) and (t.TYP_HAS_SEC = 'F' or exists (select 1 from JOV_SEC_ITEMS s "
    "where s.TYPE_CODE = t.TYPE_CODE and ((s.ISGROUP = 'F' and s.ITEM_ID = :EMP_HID) or "
    "(s.ISGROUP = 'T' and s.ITEM_ID = :GROUP_ID))))");

// The one employee, the employee's group, the count of recurring types (codes 1000 to 1019) and
// the weeks per pass.
constexpr int kEmployee = 100'000;
constexpr int kGroup = 2;
constexpr int kTypes = 20;
constexpr int kWeeks = 52;
constexpr int kFirstType = 1000;

TDateTime day(int y, int m, int d) {
    return TDateTime::encodeDate(y, m, d);
}

// Monday of ISO week 1 of the years the passes use.
const TDateTime kRuleYear = day(2029, 1, 1);
// The floor pass uses weeks of another year. Its inserts therefore never land in the weeks that
// lines(kRuleYear) counts and the common-query passes read.
const TDateTime kFloorYear = day(2030, 12, 30);

class ExpenseDatabase {
public:
    // The clock of the stack is set to noon (+0.5 day), and the rows are in place before the
    // module is created.
    ExpenseDatabase() {
        m_stack.open(day(2026, 12, 16) + 0.5);
        fill();
        m_stack.createModule();
    }
    ExpenseDatabase(const ExpenseDatabase&) = delete;
    ExpenseDatabase& operator=(const ExpenseDatabase&) = delete;

    TDM_COM& com() const { return *m_stack.com; }
    TdmZRMB& zrmb() const { return *m_stack.module; }
    // Counts the employee's lines in the half-open span of 52 weeks (364 days) that starts at
    // from.
    int lines(TDateTime from) const {
        return m_stack.db
            ->value(QStringLiteral("select count(*) from JOV_EXPENSE where EMP_HID = ? and "
                                   "EXP_DATE >= ? and EXP_DATE < ?"),
                    {kEmployee, sqlDate(from), sqlDate(from + 7 * kWeeks)})
            .toInt();
    }
    // Uses the same text form as the dates the fill writes, such as '2020-01-01 00:00:00.000'.
    static QString sqlDate(TDateTime date) {
        return date.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    }

private:
    // Each type has no security ('F'), null start and end dates, and a frequency item that names
    // the employee directly (ISGROUP 'F'). So every one of the 20 types passes both the usable
    // filter and the recurring query's exists clause.
    void fill() const {
        ServerTestDatabase& db = *m_stack.db;
        db.exec(QStringLiteral("insert into JOV_EMPLOYEE (EMP_HID, EMP_NUM, SURNAME, FIRSTNAME, "
                               "START_DATE, GRADE_CODE, GROUP_ID, LOC_CODE) values (?, 'B1', "
                               "'Bench', 'Employee', '2020-01-01 00:00:00.000', 1, ?, 1)"),
                {kEmployee, kGroup});
        db.exec(QStringLiteral("insert into JOV_EXP_FREQUENCY (FREQ_CODE, FREQ_DESC, FREQ_WEEK, "
                               "FREQ_BIWEEK, FREQ_MONTH, FREQ_PERIOD, FREQ_DAYS) values (900, "
                               "'Bench weekly', 'T', 'F', 'F', 'F', 2)"));
        for (int i = 0; i < kTypes; ++i) {
            db.exec(QStringLiteral("insert into JOV_EXP_TYPE (TYPE_CODE, TYPE_DESC, TYPE_RATE, "
                                   "TYPE_COUNT, TYP_HAS_SEC, TYP_HAS_FREQ, FREQ_CODE, "
                                   "TYPE_NEXT_TRG) values (?, ?, 2.5, 1, 'F', 'T', 900, "
                                   "'2020-01-06 00:00:00.000')"),
                    {kFirstType + i, QStringLiteral("Bench type %1").arg(i)});
            db.exec(QStringLiteral("insert into JOV_FREQ_ITEMS (FREQITEM_CODE, FREQ_CODE, "
                                   "TYPE_CODE, ISGROUP, ITEM_ID) values (?, 900, ?, 'F', ?)"),
                    {kFirstType + i, kFirstType + i, kEmployee});
        }
    }

    DataModuleStack m_stack;
};

// One iteration asks for each of the 52 weeks. Both the adding pass and the second pass expect 20
// × 52 = 1040 lines afterwards, so the second pass must add none. The check runs outside the timed
// loop.
void entryData(benchmark::State& state, const ExpenseDatabase& d, int expectedLines) {
    for (auto _ : state)
        for (int week = 0; week < kWeeks; ++week) {
            const TDateTime monday = kRuleYear + 7 * week;
            d.com().Get_Expense_Entry_Data(kEmployee, kGroup, monday, monday + 6);
        }
    if (d.lines(kRuleYear) != expectedLines)
        state.SkipWithError("the weeks do not hold one line per type");
    state.SetItemsProcessed(state.iterations() * kWeeks);
}

// The reads and inserts of one week as plain requests through the connection module.
class Floor {
public:
    explicit Floor(TdmZRMB& zrmb) : m_zrmb(zrmb), m_loader(zrmb, nullptr) {}

    // Four reads mirror the rule: usable types, the week's lines, the sheet lock and the recurring
    // types. GROUP_ID is added only for the two queries built on kUsable, which refer to
    // :GROUP_ID.
    void week(TDateTime monday, bool insert) {
        const TParamValues params = {{QStringLiteral("EMP_HID"), kEmployee},
                                     {QStringLiteral("STARTDATE"), monday},
                                     {QStringLiteral("ENDDATE"), monday + 6}};
        TParamValues grouped = params;
        grouped.append({QStringLiteral("GROUP_ID"), kGroup});
        load(m_types,
             QStringLiteral("select distinct t.TYPE_CODE, t.TYPE_DESC, t.TYPE_RATE, t.TYPE_COUNT, "
                            "t.TYPE_MIN, t.TYPE_MAX from JOV_EXP_TYPE t where %1 order by "
                            "t.TYPE_DESC")
                 .arg(kUsable),
             grouped, QStringLiteral("#"));
        load(m_lines,
             QStringLiteral("select * from JOV_EXPENSE where EMP_HID = :EMP_HID and EXP_DATE >= "
                            ":STARTDATE and EXP_DATE <= :ENDDATE order by EXP_CREATED, "
                            "EXPENSE_CODE"),
             params, QStringLiteral("EXPENSE_CODE"));
        load(m_lock,
             QStringLiteral("select EXPENSE_SHEETS_CODE, STATUS, START_DATE, END_DATE, "
                            "SUBMIT_UPDATE, SUBMITTED_BY, SUBMITTED_DATE, APPROVED_BY_ID, "
                            "APPROVED_BY, APPROVED_DATE, NOTES from JOV_EXPENSE_SHEETS where "
                            "START_DATE >= :STARTDATE and END_DATE <= :ENDDATE and EMP_HID = "
                            ":EMP_HID order by START_DATE, EXPENSE_SHEETS_CODE"),
             params, QStringLiteral("EXPENSE_SHEETS_CODE"));
        load(m_recurring,
             QStringLiteral(
                 "select t.TYPE_CODE, t.TYPE_DESC, t.TYPE_RATE, t.TYPE_COUNT, t.TYPE_MIN, "
                 "t.TYPE_MAX, t.TYPE_START, t.TYPE_END, t.TYP_HAS_SEC, t.TYP_HAS_FREQ, "
                 "t.FREQ_CODE, t.TYPE_NEXT_TRG, f.FREQ_DESC, f.FREQ_WEEK, f.FREQ_BIWEEK, "
                 "f.FREQ_MONTH, f.FREQ_PERIOD, f.FREQ_DAYS, f.FREQ_DATE, f.FREQ_MONTH_WEEK from "
                 "JOV_EXP_TYPE t inner join JOV_EXP_FREQUENCY f on (f.FREQ_CODE = t.FREQ_CODE) "
                 "where %1 and t.TYP_HAS_FREQ = 'T' and exists (select 1 from JOV_FREQ_ITEMS i "
                 "where i.TYPE_CODE = t.TYPE_CODE and ((i.ISGROUP = 'F' and i.ITEM_ID = "
                 ":EMP_HID) or (i.ISGROUP = 'T' and i.ITEM_ID = :GROUP_ID))) order by "
                 "t.TYPE_CODE")
                 .arg(kUsable),
             grouped, QStringLiteral("#"));
        if (!insert)
            return;
        // Adds one line per recurring type, with a generated key and fixed values (rate 2.5 ×
        // count 1 = total 2.5). Each line is posted and applied on its own, matching per-type
        // inserts.
        for (m_recurring.First(); !m_recurring.Eof(); m_recurring.Next()) {
            Variant key;
            m_zrmb.GenerateUniqueID(QStringLiteral("JOV_EXPENSE_G_NEW_REC"), 1, key);
            m_lines.Append();
            m_lines.FieldByName(QStringLiteral("EXPENSE_CODE"))->setValue(key);
            m_lines.FieldByName(QStringLiteral("EMP_HID"))->setAsInteger(kEmployee);
            m_lines.FieldByName(QStringLiteral("TYPE_CODE"))
                ->setValue(m_recurring.FieldByName(QStringLiteral("TYPE_CODE"))->Value());
            m_lines.FieldByName(QStringLiteral("EXP_DATE"))->setAsDateTime(monday);
            m_lines.FieldByName(QStringLiteral("EXP_RATE"))->setAsFloat(2.5);
            m_lines.FieldByName(QStringLiteral("EXP_COUNT"))->setAsFloat(1);
            m_lines.FieldByName(QStringLiteral("EXP_TOTAL"))->setAsFloat(2.5);
            m_lines.FieldByName(QStringLiteral("EXP_BY_FREQ"))->setAsString(QStringLiteral("T"));
            m_lines.Post();
            m_lines.ApplyUpdates(0);
        }
    }

private:
    // Every read goes through the one loader, under the request name "bench" with its suffix,
    // keyed on the given fields.
    void load(TClientDataSet& dataSet, const QString& sql, const TParamValues& params,
              const QString& key) {
        m_loader.Load(dataSet,
                      {.keyFields = key,
                       .requestName = TProviderLoader::Suffixed(QStringLiteral("bench")),
                       .sql = sql,
                       .params = params},
                      QString());
    }

    TdmZRMB& m_zrmb;
    TProviderLoader m_loader;
    TClientDataSet m_types;
    TClientDataSet m_lines;
    TClientDataSet m_lock;
    TClientDataSet m_recurring;
};

// With insert true each week gains 20 lines in the floor year; with false the weeks are only read.
// Weeks start at kFloorYear and step by 7 days.
void floor(benchmark::State& state, const ExpenseDatabase& d, bool insert) {
    Floor requests(d.zrmb());
    for (auto _ : state)
        for (int week = 0; week < kWeeks; ++week)
            requests.week(kFloorYear + 7 * week, insert);
    state.SetItemsProcessed(state.iterations() * kWeeks);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The benchmark lambdas capture the database by reference, so it must outlive
    // RunSpecifiedBenchmarks.
    const ExpenseDatabase database; // built once, outside the measurements
    const int all = kTypes * kWeeks;
    // The benchmarks run in the order they are registered. The second entry pass relies on the
    // first having added the lines, and the floor read follows the floor inserts in the same way.
    // Iterations(1) is needed because a repeat would find its own lines already there.
    benchmark::RegisterBenchmark("BM_EntryDataAddingLines",
                                 [&](benchmark::State& s) { entryData(s, database, all); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_FloorAddingLines",
                                 [&](benchmark::State& s) { floor(s, database, true); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_EntryDataLinesThere",
                                 [&](benchmark::State& s) { entryData(s, database, all); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_FloorReading",
                                 [&](benchmark::State& s) { floor(s, database, false); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    SummaryReporter reporter;
    std::printf("%d weeks, %d weekly recurring types\n", kWeeks, kTypes);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Iterations(1) puts "/iterations:1" into each reported name, so the lookups add it.
    const auto ratio = [&](const char* rule, const char* floorName, const char* what) {
        printRatio(what, reporter.time(std::string(rule) + "/iterations:1"),
                   reporter.time(std::string(floorName) + "/iterations:1"));
    };
    ratio("BM_EntryDataAddingLines", "BM_FloorAddingLines", "first pass / plain requests");
    ratio("BM_EntryDataLinesThere", "BM_FloorReading", "second pass / plain reads");
    benchmark::Shutdown();
    return 0;
}
