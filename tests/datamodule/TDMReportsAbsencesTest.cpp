/*
 * Checks the reports that lay absences out by week, day, type and month, the holiday-name lookup
 * and the absence listings. Apart from the plain TPlanningWeeks test, each case inserts absences
 * with addAbsence and calls one Report_ method of the data module. It then reads the rows that
 * method leaves in dm->cDS_Report through the rows, text and onRowOf helpers. A false return from
 * a report means it found no rows. JOV_REPORT_FEEDER_ENGINES at the end runs the parameterized
 * cases for each engine the macro lists.
 */
#include "ReportFeederFixture.h"

#include "datamodule/JOV_DataModule_Unit.h"
#include "datamodule/TPlanningWeeks.h"

#include <gtest/gtest.h>

namespace {

// Sort order handed to the reports: department description, then employee number. It fixes the row
// order that the expected lists below rely on.
const QString kByNumber = QStringLiteral("JOV_DEPTHEAD.DEPT_DESC,JOV_EMPLOYEE.EMP_NUM");

// The grid starts on the Monday on or before the first day and has a column for each week up to
// the one holding the last day. For 2026, Thursday 1 January steps back to Monday 29 December
// 2025, and 52 weeks later Monday 28 December 2026 opens the week holding 31 December, so there
// are 53 columns. In leap 2040, from Sunday 1 January, the grid starts on 26 December 2039, and 31
// December 2040 lies 371 days later, in column 54.
TEST(PlanningWeeks, CountsAColumnForEveryWeekHoldingADayOfTheYear) {
    struct Case {
        const char* what;
        TDateTime start;
        TDateTime end;
        TDateTime firstMonday;
        int count;
    };
    const Case cases[] = {
        {"2026 from a Thursday", day(2026, 1, 1), day(2026, 12, 31), day(2025, 12, 29), 53},
        {"Monday to Sunday", day(2018, 1, 1), day(2018, 12, 30), day(2018, 1, 1), 52},
        {"2018 ends on a Monday", day(2018, 1, 1), day(2018, 12, 31), day(2018, 1, 1), 53},
        {"from 1 April", day(2026, 4, 1), day(2027, 3, 31), day(2026, 3, 30), 53},
        {"a leap year from a Sunday", day(2040, 1, 1), day(2040, 12, 31), day(2039, 12, 26), 54},
        {"one day", day(2026, 5, 6), day(2026, 5, 6), day(2026, 5, 4), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The end carries a time of day, which must not add a week.
        const TPlanningWeeks weeks(c.start, c.end + 0.75);
        EXPECT_EQ(weeks.FirstMonday(), c.firstMonday);
        EXPECT_EQ(weeks.Count(), c.count);
        // The first day is in column 1, and a moment during the last day is in the last column.
        EXPECT_EQ(weeks.Column(c.start), 1);
        EXPECT_EQ(weeks.Column(c.end + 0.5), c.count);
        // The day before the first Monday and the Monday after the last week both fall outside the
        // grid, so Column gives 0 for them.
        EXPECT_EQ(weeks.Column(c.firstMonday - 1), 0);
        EXPECT_EQ(weeks.Column(weeks.WeekStart(c.count) + 7), 0);
    }
    // Column names pad the week number to two digits.
    EXPECT_EQ(TPlanningWeeks::ColumnName(7), "WEEK07");
    EXPECT_EQ(TPlanningWeeks::ColumnName(53), "WEEK53");
}

} // namespace

using ReportAbsenceFeeders = ReportFeederTest;

// With columns from 29 December 2025, Monday 2 March opens week 10. Absence 1 therefore gives
// Thursday 5 and Friday 6 March, 2 days, to week 10, and Monday 9 and Tuesday 10 March, 2 days, to
// week 11.
TEST_P(ReportAbsenceFeeders, PlanningGridSplitsAbsencesAtSundays) {
    const TDateTime yearStart = day(2026, 1, 1);
    const TDateTime yearEnd = day(2026, 12, 31);
    // Thursday to the next Tuesday: weeks 10 (from 2 March) and 11.
    addAbsence({1, kKelly, kAnnual, day(2026, 3, 5), day(2026, 3, 10), 4});
    // kGallagher's copy of the same dates also carries an hours value, yet the grid gives 1 in
    // each of the two weeks.
    addAbsence({2, kGallagher, kAnnual, day(2026, 3, 5), day(2026, 3, 10), 4, 1728});
    // Within one week: its own duration, however many working days it spans.
    addAbsence({3, kKelly, kAnnual, day(2026, 5, 5), day(2026, 5, 7), 2.5});
    // Monday 4 May opens week 19 and Monday 11 May opens week 20. A null taken flag, as on this
    // absence, still counts as planned.
    addAbsence({4, kKelly, kAnnual, day(2026, 5, 11), day(2026, 5, 11), 1, 450, nullptr});
    // Rejected and not taken absences are no plan; other types and years are not planned leave.
    addAbsence({5, kKelly, kAnnual, day(2026, 6, 1), day(2026, 6, 2), 2, 900, "R"});
    addAbsence({6, kKelly, kAnnual, day(2026, 6, 8), day(2026, 6, 9), 2, 900, "N"});
    addAbsence({7, kKelly, kCertifiedSick, day(2026, 6, 15), day(2026, 6, 16), 2});
    // 29 and 30 December 2025 lie in the week of column 1, yet kKelly's WEEK01 stays empty because
    // they fall before the year.
    addAbsence({8, kKelly, kAnnual, day(2025, 12, 29), day(2025, 12, 30), 2});
    // Running past the year's end: the days after it have no column.
    addAbsence({9, kOBrien, kAnnual, day(2026, 12, 28), day(2027, 1, 8), 9});

    ASSERT_TRUE(dm->Report_Weekly_Absences(-1, -1, yearStart, yearEnd, today(), kByNumber));
    const TClientDataSet& report = dm->cDS_Report;
    // 2026 needs 53 columns, so the report builds WEEK53 and no WEEK54.
    ASSERT_NE(report.FindField("WEEK53"), nullptr);
    EXPECT_EQ(report.FindField("WEEK54"), nullptr);
    // Collects the non-null week cells on an employee's row as NAME=value, in column order. An
    // employee without a row gives an empty list.
    const auto weeks = [&](int employee) {
        QStringList planned;
        if (!onRowOf(employee))
            return planned;
        for (int column = 1; column <= 53; ++column)
            if (const TField* week = report.FieldByName(TPlanningWeeks::ColumnName(column));
                !week->IsNull())
                planned << TPlanningWeeks::ColumnName(column) + "=" + week->AsString();
        return planned;
    };
    EXPECT_EQ(weeks(kKelly), QStringList({"WEEK10=2", "WEEK11=2", "WEEK19=2.5", "WEEK20=1"}));
    EXPECT_EQ(weeks(kGallagher), QStringList({"WEEK10=1", "WEEK11=1"}));
    // 28 to 31 December and New Year's Day 2027, which the demo has no holiday for.
    EXPECT_EQ(weeks(kOBrien), QStringList({"WEEK53=5"}));
    // kMurphy has no absence, so the list is empty whether or not a row exists.
    EXPECT_EQ(weeks(kMurphy), QStringList());
}

// With a leave year from Wednesday 1 April 2026, the columns start on Monday 30 March. So 1 and 2
// April fill WEEK01, and Monday 29 March 2027, 364 days later, opens WEEK53.
TEST_P(ReportAbsenceFeeders, PlanningGridOfALeaveYearFromAprilStartsItsColumnsThere) {
    addAbsence({1, kKelly, kAnnual, day(2026, 4, 1), day(2026, 4, 2), 2});
    addAbsence({2, kKelly, kAnnual, day(2027, 3, 29), day(2027, 3, 29), 1});
    // 31 March also lies in the first column's week, but it is before the year, so WEEK01 shows 2
    // rather than 3.
    addAbsence({3, kKelly, kAnnual, day(2026, 3, 31), day(2026, 3, 31), 1}); // the year before
    ASSERT_TRUE(dm->Report_Weekly_Absences(kFinance, -1, day(2026, 4, 1), day(2027, 3, 31), today(),
                                           kByNumber));
    ASSERT_TRUE(onRowOf(kKelly));
    EXPECT_EQ(text(dm->cDS_Report, "WEEK01"), "2");
    EXPECT_EQ(text(dm->cDS_Report, "WEEK53"), "1");
    // A week with no absence reads as ~.
    EXPECT_EQ(text(dm->cDS_Report, "WEEK14"), "~");
}

// DAY1 is the sheet's first day, Wednesday 9 December, and DAY7 is Tuesday 15 December. The
// absence from Tuesday 8 December started before the sheet and marks none of its days. The run
// from 11 December marks the weekend too, but Saturday 12 December shows CS because of the
// certified sick day. Finance employees with no absence still get a row of ~.
TEST_P(ReportAbsenceFeeders, AttendanceSheetShowsTheWeeksDaysFromItsFirstDay) {
    const TDateTime wednesday = day(2026, 12, 9);
    addAbsence({1, kKelly, kAnnual, day(2026, 12, 8), day(2026, 12, 10), 3}); // from Tuesday
    addAbsence({2, kKelly, kAnnual, day(2026, 12, 11), day(2026, 12, 24), 10});
    addAbsence({3, kKelly, kCertifiedSick, day(2026, 12, 12), day(2026, 12, 12), 1});
    addAbsence({4, kOBrien, kUncertifiedSick, day(2026, 12, 15), day(2026, 12, 15), 1});
    ASSERT_TRUE(
        dm->Report_Attendance_Sheets(kFinance, -1, wednesday, wednesday + 6, today(), kByNumber));
    EXPECT_EQ(
        rows(dm->cDS_Report, {"EMP_NUM", "SURNAME", "DESCRIPT", "DAY1", "DAY2", "DAY3", "DAY4",
                              "DAY5", "DAY6", "DAY7"}),
        QStringList({"0002 Kelly Staff ~ ~ AL CS AL AL AL", "0003 O'Brien Staff ~ ~ ~ ~ ~ ~ US",
                     "0005 Walsh Management ~ ~ ~ ~ ~ ~ ~", "0018 Carroll Staff ~ ~ ~ ~ ~ ~ ~"}));
    // Each day column is declared with size 50.
    EXPECT_EQ(dm->cDS_Report.FieldByName("DAY1")->Size(), 50);
}

// The report makes one column per absence type, named by its code, labelled with its abbreviation
// and ordered by description. Each absence gets one row, with its duration under its type's
// column. Rejected (R) and not-taken (N) absences give no row. The last argument picks the unit:
// with false, across all departments, only kGallagher's absence appears, as 432, its hours value.
TEST_P(ReportAbsenceFeeders, TimeTakenGivesEachAbsenceARowWithItsTypesColumn) {
    const TDateTime from = day(2026, 1, 1);
    const TDateTime to = day(2026, 12, 31);
    addAbsence({1, kKelly, kAnnual, day(2026, 3, 2), day(2026, 3, 3), 2, 900});
    addAbsence({2, kKelly, kCertifiedSick, day(2026, 4, 6), day(2026, 4, 6), 1, 450});
    addAbsence({3, kKelly, kAnnual, day(2026, 5, 4), day(2026, 5, 4), 1, 450, "R"});
    addAbsence({4, kKelly, kAnnual, day(2026, 5, 5), day(2026, 5, 5), 1, 450, "N"});
    addAbsence({5, kGallagher, kAnnual, day(2026, 3, 2), day(2026, 3, 2), 1, 432});

    ASSERT_TRUE(dm->Report_Time_Taken(kFinance, -1, from, to, today(), kByNumber, true));
    TClientDataSet& report = dm->cDS_Report;
    QStringList types;
    for (const auto& field : report.Fields())
        if (bool number = false; field->FieldName().toInt(&number), number)
            types << field->FieldName() + "=" + field->DisplayLabel();
    EXPECT_EQ(types, QStringList({"1=AL", "3=CS", "5=CL", "4=EX", "8=LA", "6=TL", "2=US", "7=UL"}))
        << "ordered by the types' descriptions";
    QStringList absences = rows(report, {"EMP_NUM", "START_DATE", "1", "3", "2"});
    absences.sort();
    EXPECT_EQ(absences, QStringList({"0002 02/03/2026 2 ~ ~", "0002 06/04/2026 ~ 1 ~"}));

    ASSERT_TRUE(dm->Report_Time_Taken(-1, -1, from, to, today(), kByNumber, false));
    EXPECT_EQ(rows(report, {"EMP_NUM", "SURNAME", "1"}), QStringList({"0010 Gallagher 432"}));
}

// An absence is listed when it starts on or before 31 December and ends on or after 1 December. A
// taken flag of U or null still lists it; R does not. The method returns whether any row was
// found, which each case compares against listed.
TEST_P(ReportAbsenceFeeders, MonthlyAbsencesAreThoseOverlappingTheMonth) {
    struct Case {
        const char* what;
        TDateTime start;
        TDateTime end;
        const char* taken;
        bool listed;
    };
    const Case cases[] = {
        {"from the year before into the month", day(2025, 11, 28), day(2026, 12, 2), "Y", true},
        {"from the month into the next", day(2026, 12, 30), day(2027, 1, 3), "U", true},
        {"over the whole month", day(2026, 11, 20), day(2027, 1, 5), "Y", true},
        {"inside", day(2026, 12, 7), day(2026, 12, 8), nullptr, true},
        {"ending the day before", day(2026, 11, 1), day(2026, 11, 30), "Y", false},
        {"starting the day after", day(2027, 1, 1), day(2027, 1, 1), "Y", false},
        {"rejected", day(2026, 12, 14), day(2026, 12, 14), "R", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the transactions so each case sees only its own absence.
        db->exec(QStringLiteral("delete from JOV_TRANSACT"));
        addAbsence({1, kKelly, kAnnual, c.start, c.end, 1, 450, c.taken});
        EXPECT_EQ(
            dm->Report_Monthly_Absences(-1, -1, {}, today(), day(2026, 12, 1), day(2026, 12, 31)),
            c.listed);
    }
}

// The Finance filter drops kGallagher, and the type list {1, 3} keeps annual and certified sick
// leave; narrowing it to {3} leaves only kKelly's sick leave. kOBrien's half day carries period
// code 2, shown as PM, while full days have no period.
TEST_P(ReportAbsenceFeeders, MonthlyAbsencesNameTheTypeAndThePeriod) {
    addAbsence({1, kOBrien, kAnnual, day(2026, 12, 7), day(2026, 12, 7), 0.5, 225, "Y", 2});
    addAbsence({2, kKelly, kCertifiedSick, day(2026, 12, 9), day(2026, 12, 10), 2});
    addAbsence({3, kKelly, kAnnual, day(2026, 12, 3), day(2026, 12, 3), 1});
    addAbsence({4, kGallagher, kAnnual, day(2026, 12, 3), day(2026, 12, 3), 1});
    ASSERT_TRUE(dm->Report_Monthly_Absences(kFinance, -1, {"1", "3"}, today(), day(2026, 12, 1),
                                            day(2026, 12, 31)));
    EXPECT_EQ(rows(dm->cDS_Report, {"SURNAME", "START_DATE", "TR_ABBREVIATE", "PRD_CODE",
                                    "ABBREVIATE", "LOC_CODE"}),
              QStringList({"Kelly 03/12/2026 AL ~ ~ 1", "Kelly 09/12/2026 CS ~ ~ 1",
                           "O'Brien 07/12/2026 AL 2 PM 1"}));
    ASSERT_TRUE(dm->Report_Monthly_Absences(kFinance, -1, {"3"}, today(), day(2026, 12, 1),
                                            day(2026, 12, 31)));
    EXPECT_EQ(dm->cDS_Report.RecordCount(), 1);
}

// Get_Holiday_Name returns whether the location has a holiday on that date. It writes the
// holiday's name, or an empty string when there is none, so the stale start value must be
// overwritten either way. The first case's time of day still matches 18 September.
TEST_P(ReportAbsenceFeeders, HolidayNameIsTheLocationsOrEveryLocations) {
    struct Case {
        int location;
        TDateTime date;
        const char* name;
    };
    for (const Case& c :
         {Case{2, day(2026, 9, 18) + 0.4, "Cork Office Day"}, Case{1, day(2026, 9, 18), ""},
          Case{1, day(2026, 12, 25), "Christmas Day"}, Case{2, day(2026, 12, 24), ""}}) {
        SCOPED_TRACE(c.name);
        QString name = QStringLiteral("stale");
        EXPECT_EQ(dm->Get_Holiday_Name(c.location, name, c.date), *c.name != '\0');
        EXPECT_EQ(name, QString::fromLatin1(c.name));
    }
}

// kOBrien leaves on 30 November. Before that he has time in lieu, certified sick leave and a
// rejected annual day, alongside kKelly's annual leave and time in lieu.
TEST_P(ReportAbsenceFeeders, ListingsTellAdditionsFromDeductionsAndLeaversOut) {
    const TDateTime from = day(2026, 1, 1);
    const TDateTime to = day(2026, 12, 31);
    addAbsence({1, kKelly, kAnnual, day(2026, 3, 2), day(2026, 3, 3), 2});
    addAbsence({2, kKelly, kTimeInLieu, day(2026, 4, 6), day(2026, 4, 6), 1});
    addAbsence({3, kOBrien, kTimeInLieu, day(2026, 5, 4), day(2026, 5, 4), 1});
    addAbsence({4, kOBrien, kCertifiedSick, day(2026, 6, 1), day(2026, 6, 1), 1});
    addAbsence({5, kOBrien, kAnnual, day(2026, 7, 1), day(2026, 7, 1), 1, 450, "R"});
    leaves(kOBrien, day(2026, 11, 30));

    // Non-attendance keeps leavers; F.T.E. and the attendance report leave them out.
    ASSERT_TRUE(dm->Report_Non_Attendance(
        kFinance, -1, from, to, kByNumber + ",JOV_TRANSACT.TRANS_CODE,JOV_TRANSACT.START_DATE",
        true));
    // Non-attendance lists the annual and sick leave but neither the time in lieu nor the rejected
    // day. It still shows kOBrien after he left.
    EXPECT_EQ(
        rows(dm->cDS_Report, {"EMP_NUM", "TR_DESCRIPT", "EMP_START"}),
        QStringList({"0002 Annual Leave 03/09/2018", "0003 Certified Sick Leave 13/01/2020"}));
    // F.T.E. lists time in lieu only, and kOBrien has left, so kKelly's 6 April is its one row.
    // The same call with false as its last argument returns false.
    ASSERT_TRUE(dm->Report_FTE(kFinance, -1, from, to, today(), kByNumber, true));
    EXPECT_EQ(rows(dm->cDS_Report, {"EMP_NUM", "START_DATE", "EMP_START"}),
              QStringList({"0002 06/04/2026 03/09/2018"}));
    EXPECT_FALSE(dm->Report_FTE(kFinance, -1, from, to, today(), kByNumber, false));

    // Moving kOBrien's leaving date to tomorrow makes him current again, so the details report
    // lists his absences beside kKelly's.
    leaves(kOBrien, today() + 1);
    ASSERT_TRUE(dm->Report_Absence_Details(kFinance, -1, today(), from, to, {}, {}, false,
                                           kByNumber, true));
    EXPECT_EQ(
        rows(dm->cDS_Report, {"EMP_NUM", "START_DATE", "TR_DESCRIPT"}),
        QStringList({"0002 02/03/2026 Annual Leave", "0002 06/04/2026 Time in Lieu",
                     "0003 04/05/2026 Time in Lieu", "0003 01/06/2026 Certified Sick Leave"}));
    // By employee the department does not matter; the type list narrows.
    ASSERT_TRUE(dm->Report_Absence_Details(kAdministration, -1, today(), from, to, {"3"},
                                           {"6", "1"}, true, QString(), true));
    // Only kOBrien's time in lieu, type 6, matches both the employee list and the type list.
    EXPECT_EQ(rows(dm->cDS_Report, {"EMP_NUM", "TRANS_CODE"}), QStringList({"0003 6"}));
    EXPECT_FALSE(dm->Report_Absence_Details(kAdministration, -1, today(), from, to, {"3"},
                                            {"6", "1"}, false, QString(), true))
        << "by department and grade the list of employees does not count";
}

// Instantiates the suite for each engine the macro lists.
JOV_REPORT_FEEDER_ENGINES(ReportAbsenceFeeders);
