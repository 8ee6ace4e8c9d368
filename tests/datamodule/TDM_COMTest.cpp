/*
 * Checks the data module's common queries against a test database. Each fixture run clears the
 * sheet, overtime and actual tables, then adds leave year kYear for 2025 and one employee who
 * starts in week 10. Each test inserts its own sheets, employees or rate bands before calling a
 * method of com. monday() turns a 2025 week number into its Monday, and rows() flattens a returned
 * dataset into one string per record, so a whole list compares at once. Case loops reset shared
 * state, such as END_DATE or a sheets table, at the start of each case.
 */
#include "DataModuleFixture.h"

#include "datamodule/JOV_DM_COM_Unit.h"
#include "platform/data/Exception.h"
#include "platform/data/TField.h"

#include <QDate>
#include <functional>

#include <gtest/gtest.h>

namespace {

// The leave year 2025 has 52 ISO weeks: week 1 starts on Monday 30 December 2024.
constexpr int kYear = 900;
constexpr int kEmployee = 100;

TDateTime day(int y, int m, int d) {
    return TDateTime::encodeDate(y, m, d);
}

// Monday of the 2025 week.
TDateTime monday(int week) {
    // Week 1 is day 0 of the count, so week 10 gives 30 December 2024 plus 63 days, which is
    // Monday 3 March 2025, and week 52 gives Monday 22 December 2025.
    return day(2024, 12, 30) + 7 * (week - 1);
}

// Renders a date in the form that every insert and query of these tests passes to the database,
// down to milliseconds.
QString sqlDate(TDateTime date) {
    return date.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
}

QString text(const TClientDataSet& ds, const QString& name) {
    const TField* field = ds.FindField(name);
    // A missing field and a null value both read as "~", so expected rows can show an absent key
    // or an empty side of a pair.
    return !field || field->IsNull() ? QStringLiteral("~") : field->AsString();
}

// "<key> w<week> <STATUS>[/<STATUS_EXP>] <DUETO>" per row, in the list's order.
QStringList rows(TClientDataSet& ds, const QString& key, const QStringList& more = {}) {
    QStringList result;
    // Walks from First to Eof, so the cursor ends past the last record and each call reads the
    // whole list again.
    for (ds.First(); !ds.Eof(); ds.Next()) {
        QString row = text(ds, key) + QStringLiteral(" w") + text(ds, QStringLiteral("WEEK_NUM")) +
                      QLatin1Char(' ') + text(ds, QStringLiteral("STATUS"));
        // Only lists of both kinds carry STATUS_EXP, and there the statuses print time first and
        // expense second, as in "W/S" for a week with only a submitted expense sheet.
        if (ds.FindField(QStringLiteral("STATUS_EXP")))
            row += QLatin1Char('/') + text(ds, QStringLiteral("STATUS_EXP"));
        for (const QString& name : more)
            row += QLatin1Char(' ') + text(ds, name);
        result << row;
    }
    return result;
}

} // namespace

// One employee of our own who started on Monday of week 10 of the leave year 2025, with the demo's
// sheets out of the way.
class CommonQueries : public DataModuleTest {
protected:
    // Clears the demo sheets, rates and actuals so that only the sheets a test adds exist. It then
    // adds year kYear from Monday of week 1 to Sunday of week 52 (28 December 2025) and employee
    // kEmployee in group 2.
    void SetUp() override {
        DataModuleTest::SetUp();
        // Returns when the base fixture has skipped the test, before any statement runs.
        if (IsSkipped())
            return;
        for (const char* table :
             {"JOV_TIMESHEETS", "JOV_EXPENSE_SHEETS", "JOV_OVERTIME_RATE", "JOV_SCHEDULE_ACTUAL"})
            db->exec(QStringLiteral("delete from %1").arg(QLatin1String(table)));
        db->exec("insert into JOV_YEARS (YEAR_CODE, DESCRIPT, YEAR_START, YEAR_END) values (?, "
                 "'2025', ?, ?)",
                 {kYear, sqlDate(monday(1)), sqlDate(monday(52) + 6)});
        addEmployee(kEmployee, monday(10), 2);
    }

    // Adds an employee whose EMP_NUM is the id as text, with first name "No<id>" and an address
    // built from the id; grade and location are fixed at 1.
    void addEmployee(int id, TDateTime start, int group, int dept = 2) {
        db->exec("insert into JOV_EMPLOYEE (EMP_HID, EMP_NUM, SURNAME, FIRSTNAME, START_DATE, "
                 "GRADE_CODE, DEPT_CODE, GROUP_ID, LOC_CODE, EMAIL) values (?, ?, 'Test', ?, ?, "
                 "1, ?, ?, 1, ?)",
                 {id, QString::number(id), QStringLiteral("No%1").arg(id), sqlDate(start), dept,
                  group, QStringLiteral("t%1@example.ie").arg(id)});
    }

    // One sheet row to insert. lock goes to SUBMIT_UPDATE, where a non-null value counts as locked
    // in AWeekIsLockedByItsFirstSheet, and submittedDate defaults to 1 June 2025.
    struct Sheet {
        int key;
        int employee;
        int week;
        const char* status;
        const char* lock = nullptr;
        QString submittedDate = QStringLiteral("2025-06-01 00:00:00.000");
    };
    // Writes to the expense or the time sheet table with that table's key column. The sheet spans
    // Monday to Sunday of its week, and SUBMITTED_BY is "Test No<id>", the surname and first name
    // that addEmployee gives.
    void addSheet(bool expense, const Sheet& s) {
        db->exec(QStringLiteral("insert into %1 (%2, EMP_HID, WEEK_NUM, START_DATE, END_DATE, "
                                "STATUS, SUBMIT_UPDATE, SUBMITTED_BY, SUBMITTED_BY_ID, "
                                "SUBMITTED_DATE) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                     .arg(expense ? "JOV_EXPENSE_SHEETS" : "JOV_TIMESHEETS",
                          expense ? "EXPENSE_SHEETS_CODE" : "TIMESHEETID"),
                 {s.key, s.employee, s.week, sqlDate(monday(s.week)), sqlDate(monday(s.week) + 6),
                  QString::fromLatin1(s.status),
                  s.lock ? QVariant(QString::fromLatin1(s.lock)) : QVariant(),
                  QStringLiteral("Test No%1").arg(s.employee), s.employee, s.submittedDate});
    }
    // Time sheets of kEmployee: week 12 submitted, week 13 approved, week 14 rejected.
    void addTheExampleSheets() {
        addSheet(false, {501, kEmployee, 12, "S"});
        addSheet(false, {502, kEmployee, 13, "A"});
        addSheet(false, {503, kEmployee, 14, "R"});
    }
};

// Expects the submit list to run from the employee's start week to the reference week, one row per
// week. Weeks whose sheet is S or A drop out, and rejected weeks stay with their key.
TEST_F(CommonQueries, TheSubmitListHasEveryWeekStillToSubmit) {
    addTheExampleSheets();
    addSheet(true, {601, kEmployee, 11, "S"});
    addSheet(true, {602, kEmployee, 12, "S"});
    addSheet(true, {603, kEmployee, 13, "R"});
    // Builds the rows for weeks with no sheet, whose key column shows the week number. DUETO is
    // the reference minus the week's Sunday in whole days, e.g. Sunday of week 20 minus Sunday of
    // week 11 is 63.
    const auto waiting = [](int from, int to, const QString& status, TDateTime reference) {
        QStringList weeks;
        for (int w = from; w <= to; ++w)
            weeks << QStringLiteral("%1 w%1 %2 %3")
                         .arg(w)
                         .arg(status)
                         .arg(int(reference - (monday(w) + 6)));
        return weeks;
    };
    // Midday Wednesday of week 20. The expected DUETO values count from that week's Sunday, so the
    // row for week 14 shows 42 days, six weeks.
    const TDateTime inWeek20 = monday(20) + 2.5;
    const TDateTime sundayOfWeek20 = monday(20) + 6;
    // After the year's end the expected rows run to week 52 and count from the reference itself:
    // Sunday of week 14 is 6 April 2025, 289 days before 20 January 2026.
    const TDateTime afterTheYear = day(2026, 1, 20);
    struct Case {
        const char* name;
        int kind;
        TDateTime reference;
        QString endDate;
        QStringList expected;
    };
    // When the employee left on Wednesday of week 15, the list stops at that week, and its DUETO
    // counts from the leaving day: 35 days plus 4 gives 39. For expenses, weeks 11 and 12 drop
    // out. In the both list a week drops out only when both sheets are S or A, so week 12 goes but
    // week 13 (A/R) stays.
    const QList<Case> cases = {
        {"time sheets: weeks 12 and 13 are done, 14 was rejected",
         TDM_COM::TimeSheets,
         inWeek20,
         {},
         waiting(10, 11, "W", sundayOfWeek20) + QStringList{"503 w14 R 42"} +
             waiting(15, 20, "W", sundayOfWeek20)},
        {"after the year's end the walk runs to its last week",
         TDM_COM::TimeSheets,
         afterTheYear,
         {},
         waiting(10, 11, "W", afterTheYear) + QStringList{"503 w14 R 289"} +
             waiting(15, 52, "W", afterTheYear)},
        {"the employee left on Wednesday of week 15", TDM_COM::TimeSheets, inWeek20,
         sqlDate(monday(15) + 2),
         waiting(10, 11, "W", sundayOfWeek20) + QStringList{"503 w14 R 42", "15 w15 W 39"}},
        {"expense sheets: 11 and 12 are done, 13 was rejected",
         TDM_COM::ExpenseSheets,
         inWeek20,
         {},
         waiting(10, 10, "W", sundayOfWeek20) + QStringList{"603 w13 R 49"} +
             waiting(14, 20, "W", sundayOfWeek20)},
        {"both: a week stays until both of its sheets are done",
         TDM_COM::BothSheets,
         inWeek20,
         {},
         QStringList{"10 w10 W/W 70", "~ w11 W/S 63", "502 w13 A/R 49", "503 w14 R/W 42"} +
             waiting(15, 20, "W/W", sundayOfWeek20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // END_DATE is set on every case, to null when endDate is empty, because all cases share
        // the one employee row.
        db->exec("update JOV_EMPLOYEE set END_DATE = ? where EMP_HID = ?",
                 {c.endDate.isEmpty() ? QVariant() : QVariant(c.endDate), kEmployee});
        TClientDataSet* list = com->Get_ToDo_Submit_List(kEmployee, c.kind, kYear, c.reference);
        ASSERT_NE(list, nullptr);
        const QString key = c.kind == TDM_COM::ExpenseSheets ? QStringLiteral("EXPENSE_SHEETS_CODE")
                                                             : QStringLiteral("TIMESHEETID");
        EXPECT_EQ(rows(*list, key, {QStringLiteral("DUETO")}), c.expected);
        // Destroy_Dataset is expected to return true and leave list null.
        EXPECT_TRUE(com->Destroy_Dataset(list));
        EXPECT_EQ(list, nullptr);
    }
}

// A year code absent from JOV_YEARS is expected to give an empty dataset, not an error.
TEST_F(CommonQueries, TheSubmitListOfAYearThatDoesNotExistIsEmpty) {
    addTheExampleSheets();
    TClientDataSet* list =
        com->Get_ToDo_Submit_List(kEmployee, TDM_COM::TimeSheets, 12345, monday(20));
    EXPECT_TRUE(list->IsEmpty());
    com->Destroy_Dataset(list);
}

// Expects the pending list to hold the employee's S sheets up to the reference week. Sheet 505 in
// week 30 lies after week 20 and is left out, as are the approved sheet, the rejected sheet and
// expense sheet 603.
TEST_F(CommonQueries, ThePendingListHoldsTheOwnSubmittedSheets) {
    addTheExampleSheets();
    addSheet(false, {504, kEmployee, 15, "S"});
    addSheet(false, {505, kEmployee, 30, "S"});
    addSheet(true, {601, kEmployee, 11, "S"});
    addSheet(true, {602, kEmployee, 12, "S"});
    addSheet(true, {603, kEmployee, 15, "R"});
    struct Case {
        int kind;
        QStringList expected;
    };
    // In the both list a week appears when either sheet is S, and a side that is not S shows ~.
    // Week 11 has only expense sheet 601, and week 15's expense sheet 603 is R, so it reads "S/~".
    const QList<Case> cases = {
        {TDM_COM::TimeSheets, {"501 w12 S", "504 w15 S"}},
        {TDM_COM::ExpenseSheets, {"601 w11 S", "602 w12 S"}},
        {TDM_COM::BothSheets, {"~ w11 ~/S", "501 w12 S/S", "504 w15 S/~"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TClientDataSet* list = com->Get_Approval_Pending_List(kEmployee, c.kind, kYear, monday(20));
        const QString key = c.kind == TDM_COM::ExpenseSheets ? QStringLiteral("EXPENSE_SHEETS_CODE")
                                                             : QStringLiteral("TIMESHEETID");
        EXPECT_EQ(rows(*list, key), c.expected);
        com->Destroy_Dataset(list);
    }
}

// Expects the approve list to hold the S sheets of employees whose group is in the scope. Rows are
// ordered by submitter and then by week, whatever the keys, with department and location
// descriptions joined in.
TEST_F(CommonQueries, TheApproveListGroupsTheSubmittersOfTheScope) {
    // Two submitters of group 2 with interleaved weeks and keys, one of group 3 out of scope.
    addEmployee(101, monday(1), 2, 2);
    addEmployee(102, monday(1), 2, 3);
    addEmployee(103, monday(1), 3, 3);
    // june1 equals Sheet's default submittedDate, so only expense sheet 801 has a different date.
    const QString june1 = QStringLiteral("2025-06-01 00:00:00.000");
    const QString june2 = QStringLiteral("2025-06-02 00:00:00.000");
    addSheet(false, {701, 102, 13, "S"});
    addSheet(false, {702, 101, 14, "S"});
    addSheet(false, {703, 102, 11, "S"});
    addSheet(false, {704, 101, 12, "S"});
    addSheet(false, {705, 101, 15, "A"});
    addSheet(false, {706, 103, 12, "S"});
    addSheet(true, {801, 102, 13, "S", nullptr, june2});
    addSheet(true, {802, 101, 13, "S"});
    addSheet(true, {803, 101, 12, "S", nullptr, june1});
    addSheet(true, {804, 103, 12, "S"});
    const QStringList columns = {QStringLiteral("SUBMITTED_BY_ID"),
                                 QStringLiteral("SUBMITTED_DATE"), QStringLiteral("DEPT_DESC"),
                                 QStringLiteral("LOC_DESC")};
    struct Case {
        int kind;
        QStringList expected;
    };
    // In the both list a week's SUBMITTED_DATE shows only when its two sheets agree. Employee
    // 102's week 13 pairs 701 from 1 June with 801 from 2 June, so it reads ~. Employee 101's week
    // 13 has only an expense sheet and therefore no TIMESHEETID.
    const QList<Case> cases = {
        {TDM_COM::TimeSheets,
         {"704 w12 S 101 01/06/2025 Finance Dublin", "702 w14 S 101 01/06/2025 Finance Dublin",
          "703 w11 S 102 01/06/2025 Operations Dublin",
          "701 w13 S 102 01/06/2025 Operations Dublin"}},
        {TDM_COM::BothSheets,
         {"704 w12 S/S 101 01/06/2025 Finance Dublin", "~ w13 ~/S 101 01/06/2025 Finance Dublin",
          "702 w14 S/~ 101 01/06/2025 Finance Dublin",
          "703 w11 S/~ 102 01/06/2025 Operations Dublin", "701 w13 S/S 102 ~ Operations Dublin"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Approver 5 with scope "( 2 )", a parenthesised list of group ids. Employee 103 in group
        // 3 and the approved sheet 705 stay out.
        TClientDataSet* list = com->Get_ToDo_Approve_List(5, c.kind, kYear, QStringLiteral("( 2 )"),
                                                          day(2025, 12, 31));
        EXPECT_EQ(rows(*list, QStringLiteral("TIMESHEETID"), columns), c.expected);
        com->Destroy_Dataset(list);
    }
    // An empty scope from TSecurityScope::None() is expected to give an empty list rather than an
    // exception.
    TClientDataSet* none = com->Get_ToDo_Approve_List(5, TDM_COM::BothSheets, kYear,
                                                      TSecurityScope::None(), day(2025, 12, 31));
    EXPECT_TRUE(none->IsEmpty());
    com->Destroy_Dataset(none);
}

// Each malformed scope, including an appended clause, a second statement and the empty string,
// must raise EConvertError before any request goes out.
TEST_F(CommonQueries, AScopeThatIsNotAListOfGroupsNeverReachesTheServer) {
    addEmployee(101, monday(1), 2);
    addSheet(false, {701, 101, 13, "S"});
    // Every request takes the next suffix: none taken between two of ours means none was made.
    const auto suffix = [] { return TProviderLoader::UniqueSuffix().toLongLong(nullptr, 36); };
    for (const char* scope :
         {"( 2 ) OR 1=1", "( 2 ); delete from JOV_TIMESHEETS", "2", "( 2, x )", "(2) or (1", ""}) {
        SCOPED_TRACE(scope);
        const qint64 before = suffix();
        EXPECT_THROW(com->Get_ToDo_Approve_List(5, TDM_COM::TimeSheets, kYear,
                                                QString::fromLatin1(scope), day(2025, 12, 31)),
                     EConvertError);
        EXPECT_EQ(suffix(), before + 1) << "no request was made";
    }
    // The table still holds its one sheet, which shows that the delete written into a scope never
    // ran.
    EXPECT_EQ(count("select count(*) from JOV_TIMESHEETS"), 1);
}

// Expects the lock for weeks 12 to 13 to come from the sheet of the earliest week. A non-null
// SUBMIT_UPDATE there locks; one only on week 13 does not; and sheets of other employees are
// ignored.
TEST_F(CommonQueries, AWeekIsLockedByItsFirstSheet) {
    struct Case {
        const char* name;
        QList<Sheet> sheets;
        bool locked;
    };
    // Keys against the order of the weeks: the answer must not follow the server's row order.
    const QList<Case> cases = {
        {"no sheet", {}, false},
        {"an open sheet", {{901, kEmployee, 12, "R"}}, false},
        {"a locked sheet", {{901, kEmployee, 12, "S", "disabled"}}, true},
        {"the earlier of two is locked",
         {{901, kEmployee, 13, "R"}, {902, kEmployee, 12, "S", "disabled"}},
         true},
        {"the later of two is locked",
         {{901, kEmployee, 13, "S", "disabled"}, {902, kEmployee, 12, "R"}},
         false},
        {"another employee's locked sheet", {{901, 5, 12, "S", "disabled"}}, false},
    };
    for (const bool expense : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (expense ? " (expenses)" : " (time sheets)"));
            // Clears the table on every case, because all cases of one kind share it.
            db->exec(expense ? "delete from JOV_EXPENSE_SHEETS" : "delete from JOV_TIMESHEETS");
            for (const Sheet& sheet : c.sheets)
                addSheet(expense, sheet);
            const bool locked =
                expense ? com->Get_SubmitWeek_Details_EXP(kEmployee, monday(12), monday(13) + 6)
                        : com->Get_SubmitWeek_Details_TMS(kEmployee, monday(12), monday(13) + 6);
            EXPECT_EQ(locked, c.locked);
        }
    }
}

// Each band rates overtime above FROMH_TS up to and including TOH_TS. Bands with a DAY_OF_WEEK (1
// Sunday to 7 Saturday) replace the bands for every day on that day, and the BANK_HOLIDAY 'T' band
// applies on bank holidays.
TEST_F(CommonQueries, OvertimeIsRatedByTheBandsOfItsDay) {
    const auto hours = [](int h, int m = 0) { return TDateTime::encodeTime(h, m); };
    // Times sit on 30 December 1899, the zero day of TDateTime, so each value holds only a time of
    // day.
    db->exec("insert into JOV_OVERTIME_RATE (OVERTIME_IDCODE, FROMH_TS, TOH_TS, RATE, DAY_OF_WEEK, "
             "BANK_HOLIDAY) values "
             "(1, '1899-12-30 00:00:00.000', '1899-12-30 01:00:00.000', 1.25, NULL, 'F'), "
             "(2, '1899-12-30 01:00:00.000', '1899-12-30 03:00:00.000', 1.5, NULL, 'F'), "
             "(3, '1899-12-30 00:00:00.000', '1899-12-30 02:00:00.000', 1.75, 7, 'F'), "
             "(4, '1899-12-30 00:30:00.000', '1899-12-30 02:00:00.000', 2.0, 1, 'F'), "
             "(5, '1899-12-30 00:00:00.000', '1899-12-30 02:00:00.000', 2.5, NULL, 'T')");
    struct Case {
        const char* name;
        int dayCode;
        bool bankHoliday;
        TDateTime overtime;
        double rate;
    };
    // Monday at exactly 1:00 stays in band 1 at 1.25, while 1:01 moves to band 2 at 1.5. Sunday at
    // 0:30, its band's lower limit, falls outside band 4 and gets 1.0, while 0:31 gets 2.0. Day
    // codes 0 and 8 are expected to get the bank holiday rate of 2.5, and overtime above every
    // band gets 1.0.
    const QList<Case> cases = {
        {"Monday, inside the first week band", 2, false, hours(0, 30), 1.25},
        {"Monday, the first band's upper limit", 2, false, hours(1), 1.25},
        {"Monday, just above it", 2, false, hours(1, 1), 1.5},
        {"Friday, the second band's upper limit", 6, false, hours(3), 1.5},
        {"Tuesday, above every band", 3, false, hours(3, 1), 1.0},
        {"Wednesday", 4, false, hours(0, 30), 1.25},
        {"Thursday", 5, false, hours(2), 1.5},
        {"Saturday", 7, false, hours(0, 30), 1.75},
        {"Saturday, above its band", 7, false, hours(2, 30), 1.0},
        {"Sunday, its band's lower limit", 1, false, hours(0, 30), 1.0},
        {"Sunday, above the lower limit", 1, false, hours(0, 31), 2.0},
        {"a bank holiday on a Wednesday", 4, true, hours(0, 30), 2.5},
        {"a bank holiday on a Sunday", 1, true, hours(0, 30), 2.5},
        {"a day code before Sunday", 0, false, hours(0, 30), 2.5},
        {"a day code after Saturday", 8, false, hours(0, 30), 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(com->Get_Overtime_Rate(c.dayCode, c.bankHoliday, c.overtime), c.rate);
    }

    // Without any band table, no overtime and less work than planned still have their rate.
    db->exec("drop table JOV_OVERTIME_RATE");
    // Zero, minus half an hour and 1.0 are expected to give 1.0 even though the table is gone.
    for (const TDateTime none : {TDateTime(), TDateTime(-hours(0, 30).days()), TDateTime(1.0)})
        EXPECT_DOUBLE_EQ(com->Get_Overtime_Rate(2, false, none), 1.0) << none.days();
    // Half an hour of overtime has to read the bands, so the dropped table makes the call throw.
    EXPECT_ANY_THROW(com->Get_Overtime_Rate(2, false, hours(0, 30))) << "a real read fails";
}

// Expects Set_Actual_Overtime to write OVERTIME and OT_RATE on the actual row with the given id,
// without adding an audit row.
TEST_F(CommonQueries, TheOvertimeOfAnActualRowIsWrittenAtOnce) {
    db->exec("insert into JOV_SCHEDULE_ACTUAL (ACTUAL_ID, EMP_HID, PLANDATE) values (1, ?, ?)",
             {kEmployee, sqlDate(monday(12))});
    const int audits = count("select count(*) from JOV_AUDIT");
    com->Set_Actual_Overtime(1, TDateTime::encodeTime(0, 45), 1.5);
    EXPECT_EQ(count("select count(*) from JOV_SCHEDULE_ACTUAL where OT_RATE = 1.5 and OVERTIME "
                    "= '1899-12-30 00:45:00.000'"),
              1);
    EXPECT_EQ(count("select count(*) from JOV_AUDIT"), audits) << "not audited";
    // No row has id 99, so the call must neither throw nor insert one, and the count stays 1.
    EXPECT_NO_THROW(com->Set_Actual_Overtime(99, TDateTime::encodeTime(1, 0), 2.0));
    EXPECT_EQ(count("select count(*) from JOV_SCHEDULE_ACTUAL"), 1);
}

// Relies on employee 5 of the demo data, who is a superior, unlike kEmployee.
TEST_F(CommonQueries, NamesAddressesAndApprovers) {
    QString answer;
    com->Get_EmpFullName(5, answer);
    EXPECT_EQ(answer, "Walsh Siobhan");
    com->GET_Employee_Email(5, answer);
    EXPECT_EQ(answer, "swalsh@example.ie");
    // An unknown id sets answer to the empty string rather than leaving the previous address in
    // place.
    com->GET_Employee_Email(999, answer);
    EXPECT_EQ(answer, "");

    EXPECT_TRUE(com->Is_Superior(5));
    EXPECT_FALSE(com->Is_Superior(kEmployee));

    // For 2, exactly one superior row is expected, with email, surname and SEND 'T'.
    TClientDataSet* superiors = com->GET_Superiors_Emails(2);
    ASSERT_EQ(superiors->RecordCount(), 1);
    for (const auto& [name, value] : QList<QPair<QString, QString>>{
             {"EMAIL", "swalsh@example.ie"}, {"SURNAME", "Walsh"}, {"SEND", "T"}})
        EXPECT_EQ(text(*superiors, name), value) << name.toStdString();
    com->Destroy_Dataset(superiors);

    // Each Get_Next_ID call for one name is expected to return one more than the call before.
    const int first = com->Get_Next_ID(QStringLiteral("JOV_EXPENSE_G_NEW_REC"));
    EXPECT_EQ(com->Get_Next_ID(QStringLiteral("JOV_EXPENSE_G_NEW_REC")), first + 1);
}
