/*
 * Checks the balance and summary reports: length of service, holiday balances and summaries in
 * days or hours, the master report with its per-absence and per-type children, departmental and
 * user activity, and the guard on sort orders. Most cases seed absences, call a Report_ method
 * that fills dm->cDS_Report and compare selected columns. The holiday test instead recomputes each
 * balance through Calculate_Absence_Full and checks the report against it. The boolean several
 * reports take chooses between employees counted in days and those counted in hours.
 */
#include "ReportFeederFixture.h"

#include "datamodule/JOV_DataModule_Unit.h"
#include "datamodule/TOwnedDataSet.h"
#include "platform/data/Exception.h"

#include <gtest/gtest.h>

namespace {

// Sort order of department, surname, then first name, on which the expected row order depends.
const QString kByName =
    QStringLiteral("JOV_DEPTHEAD.DEPT_DESC,JOV_EMPLOYEE.SURNAME,JOV_EMPLOYEE.FIRSTNAME");

// The text counts whole years, then the remaining whole months, from the start until today. Zero
// months leave the years with a trailing space. Less than a month gives an empty string, as do a
// start today, a start in the future and a null start. From 29 February 2024, 28 February 2025 is
// still 11 months and 1 March 2025 makes a year. 31 May to 30 June falls short of a month.
TEST(LengthOfServiceText, CountsWholeYearsAndMonthsUntilToday) {
    struct Case {
        TDateTime start;
        TDateTime today;
        const char* text;
    };
    const Case cases[] = {
        {day(2024, 3, 15), day(2026, 3, 14), "1 year 11 months"},
        {day(2024, 3, 15), day(2026, 3, 15), "2 years "},
        {day(2024, 3, 15), day(2026, 4, 15) + 0.75, "2 years 1 month"},
        {day(2023, 1, 10), day(2026, 2, 10), "3 years 1 month"},
        {day(2026, 1, 20), day(2026, 6, 25), "5 months"},
        {day(2026, 5, 31), day(2026, 6, 30), ""},
        {day(2024, 2, 29), day(2025, 2, 28), "11 months"},
        {day(2024, 2, 29), day(2025, 3, 1), "1 year "},
        {day(2026, 12, 16), day(2026, 12, 16) + 0.5, ""}, // starts today
        {day(2026, 12, 17), day(2026, 12, 16), ""},       // starts later
        {TDateTime(), day(2026, 12, 16), ""},             // no start
    };
    for (const Case& c : cases) {
        // Labels each case by its two dates, so a failure shows which case it was.
        SCOPED_TRACE(c.start.toDate().toString(Qt::ISODate).toStdString() + " until " +
                     c.today.toDate().toString(Qt::ISODate).toStdString());
        EXPECT_EQ(TDM::LengthOfServiceText(c.start, c.today), QString::fromLatin1(c.text));
    }
}

} // namespace

using ReportBalanceFeeders = ReportFeederTest;

// kOBrien left yesterday and drops out. kKelly's leaving date is 30 days ahead, so kKelly stays,
// with service counted until today.
TEST_P(ReportBalanceFeeders, EmployeeListWritesTheServiceOfThoseStillEmployed) {
    leaves(kOBrien, today() - 1);
    leaves(kKelly, today() + 30);
    ASSERT_TRUE(dm->Report_Length_Of_Service(kFinance, -1, today(), kByName));
    EXPECT_EQ(rows(dm->cDS_Report, {"SURNAME", "DEPT_DESC", "LENGTHOFSERVICE"}),
              QStringList({"Carroll Finance 13 years 8 months", "Kelly Finance 8 years 3 months",
                           "Walsh Finance 16 years 10 months"}));

    // The report returns false when no row matches the grade.
    EXPECT_FALSE(dm->Report_Length_Of_Service(kFinance, 2, today(), kByName))
        << "nobody of Finance is of the hours grade";
}

// Absences in days and in hours list different employees: Kelly (days), Gallagher (hours).
TEST_P(ReportBalanceFeeders, HolidaysShowTheBalanceInTheEmployeesOwnUnit) {
    addAbsence({1, kKelly, kAnnual, day(2026, 3, 2), day(2026, 3, 6), 5, 2250});
    addAbsence({2, kGallagher, kAnnual, day(2026, 3, 2), day(2026, 3, 3), 2, 864});
    const TDateTime yearStart = day(2026, 1, 1);
    const TDateTime yearEnd = day(2026, 12, 31);
    struct Case {
        bool days;
        int employee;
        const char* left;
    };
    // With days set, the rows hold only employees whose DAYS_SYSTEM is not F, and the HOURSLEFT
    // column is absent; with days cleared it is the reverse.
    for (const Case& c : {Case{true, kKelly, "DAYSLEFT"}, Case{false, kGallagher, "HOURSLEFT"}}) {
        SCOPED_TRACE(c.left);
        ASSERT_TRUE(dm->Report_Holidays(-1, -1, today(), yearStart, yearEnd, kByName, c.days));
        for (dm->cDS_Report.First(); !dm->cDS_Report.Eof(); dm->cDS_Report.Next())
            EXPECT_EQ(dm->cDS_Report.FieldByName("DAYS_SYSTEM")->AsString() == "F", !c.days)
                << text(dm->cDS_Report, "SURNAME").toStdString();
        EXPECT_EQ(dm->cDS_Report.FindField(c.days ? "HOURSLEFT" : "DAYSLEFT"), nullptr);
        ASSERT_TRUE(onRowOf(c.employee));
        const TClientDataSet& report = dm->cDS_Report;
        // The expected balance comes from the full absence calculation for the same grade, start
        // date and year. It is counted up to today, or to the year's end if that is earlier.
        const auto expected = dm->Calculate_Absence_Full(
            c.employee, report.FieldByName("GRADE_CODE")->AsInteger(),
            report.FieldByName("START_DATE")->AsDateTime(), TDateTime(), yearStart, yearEnd,
            yearEnd < today() ? yearEnd : today(), false, false);
        ASSERT_TRUE(expected);
        expected->Calculate();
        EXPECT_DOUBLE_EQ(report.FieldByName(c.left)->AsFloat(),
                         c.days ? expected->TOTPOS : expected->TOTPOS_HRS);
        // TAKEN holds the inserted duration for a days employee and the inserted hours value for
        // an hours employee.
        EXPECT_DOUBLE_EQ(report.FieldByName("TAKEN")->AsFloat(), c.days ? 5 : 864);
        EXPECT_DOUBLE_EQ(report.FieldByName("REMAINING")->AsFloat(),
                         c.days ? expected->REMAINING : expected->REMAINING_HRS);
        EXPECT_GT(report.FieldByName("REMAINING")->AsFloat(), 0);
    }
}

// kKelly's three sick days land in CertSick. The annual run of 28 to 30 December, flagged A,
// counts as PLANNED, and REMAINING must equal TOTPOS less PLANNED and OTHERNEG.
TEST_P(ReportBalanceFeeders, HolidaySummaryFillsTheDaysOrTheHoursColumns) {
    addAbsence({1, kKelly, kCertifiedSick, day(2026, 2, 2), day(2026, 2, 4), 3, 1350});
    addAbsence({2, kKelly, kAnnual, day(2026, 12, 28), day(2026, 12, 30), 3, 1350, "A"});
    ASSERT_TRUE(dm->Report_Holiday_Summary(kFinance, -1, day(2026, 1, 1), day(2026, 12, 31),
                                           today(), kByName, true));
    ASSERT_TRUE(onRowOf(kKelly));
    const TClientDataSet& report = dm->cDS_Report;
    EXPECT_EQ(report.FindField("CF_HRS"), nullptr);
    EXPECT_DOUBLE_EQ(report.FieldByName("CertSick")->AsFloat(), 3);
    EXPECT_DOUBLE_EQ(report.FieldByName("PLANNED")->AsFloat(), 3) << "starts after today";
    EXPECT_DOUBLE_EQ(report.FieldByName("DUE")->AsFloat(), 21);
    EXPECT_DOUBLE_EQ(report.FieldByName("TOTPOS")->AsFloat() -
                         report.FieldByName("PLANNED")->AsFloat() -
                         report.FieldByName("OTHERNEG")->AsFloat(),
                     report.FieldByName("REMAINING")->AsFloat());

    // In hours mode the days columns such as CF are absent, and kGallagher's DUE_HRS is 9000.
    // kMurphy, counted in days, gets no row.
    ASSERT_TRUE(dm->Report_Holiday_Summary(kAdministration, -1, day(2026, 1, 1), day(2026, 12, 31),
                                           today(), kByName, false));
    ASSERT_TRUE(onRowOf(kGallagher));
    EXPECT_EQ(report.FindField("CF"), nullptr);
    EXPECT_DOUBLE_EQ(report.FieldByName("DUE_HRS")->AsFloat(), 9000);
    EXPECT_FALSE(dm->cDS_Report.Locate("EMP_HID", kMurphy)) << "Murphy keeps days";
}

// Ids 2, 3 and 10 in days mode yield two rows, since 10 is on hours. An empty list applies no id
// filter, and in hours mode each row has DAYS_SYSTEM F. Each id must convert to a number, so an id
// holding an expression throws EConvertError.
TEST_P(ReportBalanceFeeders, MasterReportListsTheChosenEmployeesOfTheSystem) {
    ASSERT_TRUE(dm->Report_Master_Report({"2", "3", "10"}, true));
    EXPECT_EQ(rows(dm->cDS_Report, {"EMP_HID"}).size(), 2) << "10 keeps hours";
    ASSERT_TRUE(dm->Report_Master_Report({}, false));
    for (dm->cDS_Report.First(); !dm->cDS_Report.Eof(); dm->cDS_Report.Next())
        EXPECT_EQ(text(dm->cDS_Report, "DAYS_SYSTEM"), "F");
    EXPECT_THROW(dm->Report_Master_Report({"2", "2 OR 1=1"}, true), EConvertError);
    // A long selection is one list, not an expression too deep for the database.
    QStringList many;
    for (int id = 1; id <= 3000; ++id)
        many.append(QString::number(id));
    ASSERT_TRUE(dm->Report_Master_Report({}, true));
    const int everyone = dm->cDS_Report.rowCount();
    // The 3000 ids must return the same rows as no filter at all.
    ASSERT_TRUE(dm->Report_Master_Report(many, true));
    EXPECT_EQ(dm->cDS_Report.rowCount(), everyone);
}

// The children keep absences lying wholly inside 2026 whose flag counts. Absences 1 to 3 are
// listed. The run into 2027, the rejected, not-taken and null-flag days, and the time in lieu are
// left out.
TEST_P(ReportBalanceFeeders, MasterChildListsAbsencesWhollyInsideTheYearThatCount) {
    const TDateTime from = day(2026, 1, 1);
    const TDateTime to = day(2026, 12, 31);
    addAbsence({1, kKelly, kAnnual, day(2026, 3, 2), day(2026, 3, 3), 2, 900});
    addAbsence({2, kKelly, kAnnual, day(2026, 5, 4), day(2026, 5, 4), 1, 450, "U"});
    addAbsence({3, kKelly, kUncertifiedSick, day(2026, 6, 1), day(2026, 6, 1), 1, 30});
    addAbsence({4, kKelly, kAnnual, day(2026, 12, 30), day(2027, 1, 4), 3, 1350}); // into 2027
    addAbsence({5, kKelly, kAnnual, day(2026, 7, 1), day(2026, 7, 1), 1, 450, "R"});
    addAbsence({6, kKelly, kAnnual, day(2026, 7, 2), day(2026, 7, 2), 1, 450, "N"});
    addAbsence({7, kKelly, kAnnual, day(2026, 7, 3), day(2026, 7, 3), 1, 450, nullptr});
    addAbsence({8, kKelly, kTimeInLieu, day(2026, 8, 3), day(2026, 8, 3), 1, 450});
    addAbsence({9, kOBrien, kAnnual, day(2026, 3, 2), day(2026, 3, 3), 2, 900});

    TOwnedDataSet<TDM> detail(*dm, dm->Report_Master_Report_Child(kKelly, false, from, to, true));
    EXPECT_EQ(rows(*detail, {"ABBREVIATE", "START_DATE", "DURATION", "HOURS"}),
              QStringList({"AL 02/03/2026 2 900", "AL 04/05/2026 1 450", "US 01/06/2026 1 30"}));

    // Per type in days, Annual Leave sums 2 and 1 to 3.
    TOwnedDataSet<TDM> days(*dm, dm->Report_Master_Report_Child(kKelly, true, from, to, true));
    EXPECT_EQ(rows(*days, {"DESCRIPT", "DURATION"}),
              QStringList({"Annual Leave 3", "Uncertified Sick Leave 1"}));

    // In hours, DURATION sums 900 and 450 to 1350, and HOURS shows that as 22:30. The sick value
    // 30 shows as 00:30.
    TOwnedDataSet<TDM> hours(*dm, dm->Report_Master_Report_Child(kKelly, true, from, to, false));
    EXPECT_EQ(rows(*hours, {"DESCRIPT", "HOURS", "DURATION"}),
              QStringList({"Annual Leave 22:30 1350", "Uncertified Sick Leave 00:30 30"}));

    // Both lists read together are the lists read alone.
    for (const bool inDays : {true, false}) {
        SCOPED_TRACE(inDays ? "days" : "hours");
        // Report_Master_Report_Children builds both lists in one call. Each list must equal the
        // one the separate calls gave.
        const TDM::TMasterChildren both =
            dm->Report_Master_Report_Children(kKelly, from, to, inDays);
        TOwnedDataSet<TDM> perAbsence(*dm, both.Transactions);
        TOwnedDataSet<TDM> perType(*dm, both.Summary);
        const QStringList detailColumns = {"ABBREVIATE", "START_DATE", "DURATION", "HOURS"};
        EXPECT_EQ(rows(*perAbsence, detailColumns), rows(*detail, detailColumns));
        EXPECT_EQ(rows(*perType, {"DESCRIPT", "HOURS", "DURATION"}),
                  rows(inDays ? *days : *hours, {"DESCRIPT", "HOURS", "DURATION"}));
    }
}

// Each department's rows share its total. Finance counts 3 annual days and 1 sick day, 4 in all,
// so the shares are 75 and 25. kOBrien's rejected days are left out. Administration's total is
// zero, and its share shows 0.
TEST_P(ReportBalanceFeeders, DepartmentalAnalysisSharesEachDepartmentsTotal) {
    const TDateTime from = day(2026, 1, 1);
    const TDateTime to = day(2026, 12, 31);
    addAbsence({1, kKelly, kAnnual, day(2026, 3, 2), day(2026, 3, 4), 3});
    addAbsence({2, kOBrien, kCertifiedSick, day(2026, 4, 1), day(2026, 4, 1), 1});
    addAbsence({3, kOBrien, kAnnual, day(2026, 5, 4), day(2026, 5, 7), 4, 0, "R"});
    // Administration's only absence counts nothing.
    addAbsence({4, kMurphy, kAnnual, day(2026, 6, 1), day(2026, 6, 1), 0});
    ASSERT_TRUE(dm->Report_Dep_A(-1, true, today(), from, to));
    EXPECT_EQ(rows(dm->cDS_Report, {"DEPT_DESC", "DESCRIPT", "TOT", "TOT_PER"}),
              QStringList({"Administration Annual Leave 0 0", "Finance Annual Leave 3 75",
                           "Finance Certified Sick Leave 1 25"}));
    // Limited to Finance, only its two type rows remain.
    ASSERT_TRUE(dm->Report_Dep_A(kFinance, true, today(), from, to));
    EXPECT_EQ(dm->cDS_Report.RecordCount(), 2);
}

// The count takes each absence starting in the year, whatever its flag. kKelly's rejected and
// not-taken absences make 2, while the December 2025 one is left out. Finance employees with no
// absence show 0.
TEST_P(ReportBalanceFeeders, DepartmentalActivityCountsEveryAbsenceOfTheYear) {
    addAbsence({1, kKelly, kAnnual, day(2026, 3, 2), day(2026, 3, 4), 3, 0, "R"});
    addAbsence({2, kKelly, kAnnual, day(2026, 4, 1), day(2026, 4, 1), 1, 0, "N"});
    addAbsence({3, kKelly, kAnnual, day(2025, 12, 1), day(2025, 12, 1), 1});
    addAbsence({4, kOBrien, kAnnual, day(2026, 12, 31), day(2026, 12, 31), 1});
    ASSERT_TRUE(dm->Report_Dep_Activity(kFinance, today(), day(2026, 1, 1), day(2026, 12, 31)));
    EXPECT_EQ(
        rows(dm->cDS_Report, {"DEPT_DESC", "EMP_NUM", "TOT"}),
        QStringList({"Finance 0002 2", "Finance 0003 1", "Finance 0005 0", "Finance 0018 0"}));
}

// Audit rows dated 1 January and 31 December are left out. The first user therefore has 2 January
// and two rows on 30 June: 3 in all, the last on 30 June. Blank and null users get no row.
TEST_P(ReportBalanceFeeders, UserActivityLeavesOutTheYearsFirstAndLastDay) {
    db->exec(QStringLiteral("delete from JOV_AUDIT"));
    // Inserts one audit row; a null user pointer is stored as a null value.
    const auto audit = [&](int id, const char* user, TDateTime date) {
        db->exec(QStringLiteral("insert into JOV_AUDIT (AUDITID, ADATE, AUSER) values (?, ?, ?)"),
                 {id, sqlDate(date), user ? QVariant(QString::fromLatin1(user)) : QVariant()});
    };
    audit(1, "Kelly Sean", day(2026, 1, 1));
    audit(2, "Kelly Sean", day(2026, 1, 2));
    audit(3, "Kelly Sean", day(2026, 6, 30));
    audit(4, "Kelly Sean", day(2026, 6, 30));
    audit(5, "Kelly Sean", day(2026, 12, 31));
    audit(6, "Walsh Siobhan", day(2026, 12, 30));
    audit(7, "", day(2026, 5, 5));
    audit(8, nullptr, day(2026, 5, 5));
    ASSERT_TRUE(dm->Report_User_Activity(day(2026, 1, 1), day(2026, 12, 31)));
    EXPECT_EQ(rows(dm->cDS_Report, {"AUSER", "FREQ", "LAST"}),
              QStringList({"Kelly Sean 3 30/06/2026", "Walsh Siobhan 1 30/12/2026"}));
    // LAST holds a date value, not only its text.
    EXPECT_EQ(dm->cDS_Report.FieldByName("LAST")->AsDateTime(), day(2026, 12, 30));
}

// Each order below must throw: a second statement, a subselect, a bare column name and a column
// number. The unchanged employee count shows the delete never ran. A table name in another case
// with a space after the comma is accepted, and so is an empty order.
TEST_P(ReportBalanceFeeders, OnlyTheReportScreensSortColumnsReachTheStatement) {
    const int employees = count(QStringLiteral("select count(*) from JOV_EMPLOYEE"));
    for (const char* order : {"JOV_EMPLOYEE.SURNAME; delete from JOV_EMPLOYEE",
                              "JOV_EMPLOYEE.SURNAME,(select 1)", "EMP_NUM", "1"}) {
        SCOPED_TRACE(order);
        EXPECT_THROW(dm->Report_Length_Of_Service(-1, -1, today(), QString::fromLatin1(order)),
                     Exception);
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOV_EMPLOYEE")), employees);
    EXPECT_TRUE(dm->Report_Length_Of_Service(
        -1, -1, today(), QStringLiteral("jov_grades.descript, JOV_EMPLOYEE.START_DATE")));
    EXPECT_TRUE(dm->Report_Length_Of_Service(-1, -1, today(), QString())) << "no order";
}

// Instantiates the suite for each engine the macro lists.
JOV_REPORT_FEEDER_ENGINES(ReportBalanceFeeders);
