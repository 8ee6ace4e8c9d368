/*
 * Checks the data module's time reports against rows that each test writes into the sheet and
 * day-row tables, which SetUp empties first. addSheet gives every sheet the same fixed totals, so
 * only overtime and status vary between sheets. overtimeRows renders each row of cDS_Report as one
 * string, so a whole report can be compared in a single assertion. The three overtime reports (by
 * department, by NCHD and by consultant) run over the same data and must agree. The working-time
 * report is checked for its month grid, its per-day and per-week sums, and how it treats a locked
 * week's stored overtime.
 */
#include "ReportFeederFixture.h"

#include "datamodule/JOV_DataModule_Unit.h"

#include <gtest/gtest.h>

namespace {

// Formats a time of day on 30/12/1899, the day a zero TDateTime shows as, with two-digit hours and
// minutes: clock(8, 58) gives "1899-12-30 08:58:00.000".
QString clock(int h, int m) {
    return QStringLiteral("1899-12-30 %1:%2:00.000")
        .arg(h, 2, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'));
}

// A duration as the sheets hold it: whole days, then the time of day.
QString duration(int h, int m) {
    // The value is a fraction of days: duration(38, 30) is 2310 / 1440, which is 1 day plus 14:30,
    // so totals over 24 hours carry into the date part.
    const TDateTime value((h * 60 + m) / 1440.0);
    return sqlDate(value);
}

// Reads a day-fraction field back as hours:minutes, rounding to the nearest minute first so float
// error never shows: 1.25 days is 1800 minutes, "30:00". Hours are not padded; minutes are padded
// to two digits.
QString hoursMinutes(const TField* field) {
    const qint64 minutes = qRound64(field->AsFloat() * 1440);
    return QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

class ReportTimeFeeders : public ReportFeederTest {
protected:
    // Runs the base setup first; when the fixture is skipped there is nothing to clean. Both
    // tables are emptied so the reports sum only the rows a test adds.
    void SetUp() override {
        ReportFeederTest::SetUp();
        if (IsSkipped())
            return;
        for (const char* table : {"JOV_TIMESHEETS", "JOV_SCHEDULE_ACTUAL"})
            db->exec(QStringLiteral("delete from %1").arg(QLatin1String(table)));
    }

    // The defaults describe a submitted, locked sheet (STATUS "S", SUBMIT_UPDATE "disabled"); a
    // null pointer for either field is written as SQL NULL.
    struct Sheet {
        int id;
        int employee;
        int week; // of 2026
        QString overtime;
        const char* submitLock = "disabled";
        const char* status = "S";
    };
    // Week 1's Monday is 29/12/2025. Week 49 is 336 days later, 30/11/2026, the START_DATE the
    // overtime rows show.
    static TDateTime monday(int week) { return day(2025, 12, 29) + 7 * (week - 1); }
    // Every sheet gets TOTAL_TIME 38:30, SCHEDULE_TIME 37:30 and TOTAL_AL 0:30 and covers Monday
    // to Sunday of its week. Two counted sheets therefore show plan 75:00, worked 77:00 and al
    // 1:00.
    void addSheet(const Sheet& s) {
        db->exec(
            QStringLiteral("insert into JOV_TIMESHEETS (TIMESHEETID, EMP_HID, WEEK_NUM, "
                           "START_DATE, END_DATE, STATUS, SUBMIT_UPDATE, TOTAL_TIME, "
                           "SCHEDULE_TIME, TOTAL_OT, TOTAL_AL) values (?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, ?)"),
            {s.id, s.employee, s.week, sqlDate(monday(s.week)), sqlDate(monday(s.week) + 6),
             s.status ? QVariant(QString::fromLatin1(s.status)) : QVariant(),
             s.submitLock ? QVariant(QString::fromLatin1(s.submitLock)) : QVariant(),
             duration(38, 30), duration(37, 30), s.overtime, duration(0, 30)});
    }

    // Writes a day row for the employee on a resource with the same id, with no absence, OT_RATE 1
    // and ITEM_TYPE 1; times are passed as clock() strings.
    void addActual(int id, int employee, TDateTime date, QString start, QString end,
                   QString overtime) {
        db->exec(QStringLiteral("insert into JOV_SCHEDULE_ACTUAL (ACTUAL_ID, EMP_HID, RESOURCEID, "
                                "PLANDATE, STARTTIME, ENDTIME, ABSENCE, OVERTIME, OT_RATE, "
                                "ITEM_TYPE) values (?, ?, ?, ?, ?, ?, ?, ?, 1, 1)"),
                 {id, employee, employee, sqlDate(date), start, end, clock(0, 0), overtime});
    }

    // Walks the report from its first row and leaves it at Eof. The four duration fields go
    // through hoursMinutes, so a row reads like "0002 w49 30/11/2026 Head Office ot=3:15 ...".
    QStringList overtimeRows() {
        QStringList result;
        TClientDataSet& report = dm->cDS_Report;
        for (report.First(); !report.Eof(); report.Next())
            result << QStringLiteral("%1 w%2 %3 %4 ot=%5 al=%6 plan=%7 worked=%8")
                          .arg(text(report, "EMP_NUM"), text(report, "WEEK_NUM"),
                               text(report, "START_DATE"), text(report, "DESCRIPT"),
                               hoursMinutes(report.FieldByName("TOTAL_OT")),
                               hoursMinutes(report.FieldByName("TOTAL_AL")),
                               hoursMinutes(report.FieldByName("SCHEDULE_TIME")),
                               hoursMinutes(report.FieldByName("TOTAL_TIME")));
        return result;
    }
};

// A rejected sheet is being corrected and a sheet without a status was never submitted: the
// overtime of neither counts, in any of the three reports.
TEST_P(ReportTimeFeeders, OvertimeReportsCountSubmittedAndApprovedSheetsOnly) {
    // counted says whether sheet 2's status lets its overtime into the reports. The null-status
    // case also writes a null submit lock.
    const struct {
        const char* status;
        bool counted;
    } cases[] = {{"S", true}, {"A", true}, {"R", false}, {nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status ? c.status : "no status");
        // Cleared each round so that sheet ids 1 and 2 can be inserted again.
        db->exec("delete from JOV_TIMESHEETS");
        addSheet({1, kKelly, 49, duration(1, 15)});
        addSheet({2, kKelly, 50, duration(2, 0), c.status ? "disabled" : nullptr, c.status});
        // When counted, ot is 1:15 + 2:00 = 3:15 and the other totals double; otherwise only sheet
        // 1 (week 49) shows. Either way the row takes week 49's number and start date.
        const QStringList expected = {
            c.counted ? "0002 w49 30/11/2026 Head Office ot=3:15 al=1:00 plan=75:00 worked=77:00"
                      : "0002 w49 30/11/2026 Head Office ot=1:15 al=0:30 plan=37:30 worked=38:30"};
        // Department -1, Kelly, and consultant group 1 all cover Kelly here, so each of the three
        // reports must give the same single row.
        ASSERT_TRUE(dm->Report_Time_by_Dept(-1, monday(49), monday(50) + 6));
        EXPECT_EQ(overtimeRows(), expected);
        ASSERT_TRUE(dm->Report_Time_by_NCHD(kKelly, monday(49), monday(50) + 6));
        EXPECT_EQ(overtimeRows(), expected);
        ASSERT_TRUE(dm->Report_Time_by_Consultant(1, monday(49), monday(50) + 6));
        EXPECT_EQ(overtimeRows(), expected);
    }
}

// Kelly's weeks 49 to 51 fold into one row: ot 1:15 + 2:00 + 26:45 = 30:00, al 3 × 0:30 = 1:30,
// plan 3 × 37:30 = 112:30. Week 48 lies inside the period, yet it adds nothing and does not become
// the row's week.
TEST_P(ReportTimeFeeders, OvertimeReportsFoldEachEmployeesWeeksIntoOneRow) {
    addSheet({1, kKelly, 49, duration(1, 15)});
    addSheet({2, kKelly, 50, duration(2, 0)});
    addSheet({3, kKelly, 51, duration(26, 45)});
    addSheet({4, kKelly, 48, duration(0, 0)}); // no overtime
    addSheet({5, kKelly, 52, duration(1, 0)}); // after the period
    addSheet({6, kOBrien, 50, duration(0, 20)});
    // The period runs from week 48's Monday to week 51's Sunday.
    const TDateTime from = monday(48);
    const TDateTime to = monday(51) + 6;
    const QStringList finance = {
        "0002 w49 30/11/2026 Head Office ot=30:00 al=1:30 plan=112:30 worked=115:30",
        "0003 w50 07/12/2026 Head Office ot=0:20 al=0:30 plan=37:30 worked=38:30"};

    ASSERT_TRUE(dm->Report_Time_by_Dept(-1, from, to));
    EXPECT_EQ(overtimeRows(), finance);
    // The report answers false when no row qualifies, as for kAdministration here.
    EXPECT_FALSE(dm->Report_Time_by_Dept(kAdministration, from, to));

    // Employee 0 lists every employee, while a given id lists only that employee, hence
    // finance.mid(1) for O'Brien.
    ASSERT_TRUE(dm->Report_Time_by_NCHD(0, from, to));
    EXPECT_EQ(overtimeRows(), finance);
    ASSERT_TRUE(dm->Report_Time_by_NCHD(kOBrien, from, to));
    EXPECT_EQ(overtimeRows(), finance.mid(1));

    // Finance (group 2) reports to Head Office (group 1).
    ASSERT_TRUE(dm->Report_Time_by_Consultant(1, from, to));
    EXPECT_EQ(overtimeRows(), finance);
    // The row carries group 1, the consultant group asked for, and not Finance's group 2.
    EXPECT_EQ(text(dm->cDS_Report, "GROUP_ID"), "1");
    // Group 3 yields no row, so the call answers false.
    EXPECT_FALSE(dm->Report_Time_by_Consultant(3, from, to));
}

TEST_P(ReportTimeFeeders, ClockStatusListsOnlyEmployeesWhoClocked) {
    // Kelly clocks in at 08:58 on 16/12/2026, which becomes the 0002 row's status and date.
    db->exec(QStringLiteral("insert into JOV_CLOCKIN (CLOCKIN_CODE, EMP_HID, STATUS, WORK_DATE, "
                            "WORKTIME) values (2, 2, 'IN', ?, ?)"),
             {sqlDate(day(2026, 12, 16)), clock(8, 58)});
    ASSERT_TRUE(dm->Report_Employee_List());
    QStringList status = rows(dm->cDS_Report, {"EMP_NUM", "DEPT_DESC", "STATUS", "WORK_DATE"});
    // Sorted because only the set of rows is checked, not their order.
    status.sort();
    EXPECT_EQ(status,
              QStringList({"0002 Finance IN 16/12/2026", "0006 Operations OUT 14/12/2026"}));
}

// The weeks of a month's grid: week 1 ends on the first Sunday, the last on the month's last day.
TEST_P(ReportTimeFeeders, WorkingTimeWeeksFollowTheMonth) {
    struct Case {
        const char* what;
        int month;
        int year;
        QStringList weeks;
        const char* fifthWeek; // Murphy's plan, Monday to Friday in 2026
    };
    // March 2026 begins on a Sunday, so week 1 is that single day and all six weeks are needed.
    // February 2021 is exactly four Monday-to-Sunday weeks, which leaves weeks 5 and 6 null
    // ("~-~").
    const Case cases[] = {
        {"starting on a Sunday",
         3,
         2026,
         {"01/03/2026-01/03/2026", "02/03/2026-08/03/2026", "09/03/2026-15/03/2026",
          "16/03/2026-22/03/2026", "23/03/2026-29/03/2026", "30/03/2026-31/03/2026"},
         "37:30"},
        {"February from a Monday",
         2,
         2021,
         {"01/02/2021-07/02/2021", "08/02/2021-14/02/2021", "15/02/2021-21/02/2021",
          "22/02/2021-28/02/2021", "~-~", "~-~"},
         "~"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Employees are passed as a list of id strings; one employee gives exactly one row.
        ASSERT_TRUE(dm->Report_Work_Act({QString::number(kMurphy)}, c.month, c.year));
        ASSERT_EQ(dm->cDS_Report.RecordCount(), 1);
        QStringList weeks;
        // The week fields run from WEEK01_START/WEEK01_END to WEEK06_START/WEEK06_END.
        for (int w = 1; w <= 6; ++w)
            weeks << text(dm->cDS_Report, QStringLiteral("WEEK0%1_START").arg(w)) + "-" +
                         text(dm->cDS_Report, QStringLiteral("WEEK0%1_END").arg(w));
        EXPECT_EQ(weeks, c.weeks);
        EXPECT_EQ(text(dm->cDS_Report, "SUM05"), c.fifthWeek);
        // Week 4 exists in both months. In 2021 it sums to 0:00 rather than null; 2026's 16 to 22
        // March is a full week of 5 × 7:30.
        EXPECT_EQ(text(dm->cDS_Report, "SUM04"), c.year == 2021 ? "0:00" : "37:30");
    }
}

TEST_P(ReportTimeFeeders, WorkingTimeSumsEachEmployeesDaysPerWeek) {
    // Kelly works 7:35 on every day of the week, O'Brien the demo's 7:30 on weekdays, with
    // Wednesday split into two blocks.
    db->exec("update ResourceLevelTimeConfig set EndTime = '16:35' where ResourceID = 2");
    // Adds days 1 and 7 at 09:00-16:35 (455 minutes, 7:35) for resource 2, and a 13:00-16:30 block
    // on day 4 for resource 3. The D fields below show that day 1 is Sunday and day 4 is
    // Wednesday.
    db->exec(
        "insert into ResourceLevelTimeConfig (ID, ResourceID, UseTimeID, DayOfWeek, "
        "TimePerSlot, StartTime, EndTime, TimeAvailable, NumberOfSlots) values (900, 2, 2, 1, "
        "5, '09:00', '16:35', 455, 91), (901, 2, 2, 7, 5, '09:00', '16:35', 455, 91), (902, 3, "
        "3, 4, 30, '13:00', '16:30', 210, 7)");
    // Ends O'Brien's Wednesday morning at 12:30, so that day is 210 + 210 minutes = 7:00.
    db->exec("update ResourceLevelTimeConfig set EndTime = '12:30' where ResourceID = 3 and "
             "DayOfWeek = 4 and StartTime = '09:00'");
    ASSERT_TRUE(dm->Report_Work_Act({"2", "3"}, 12, 2026));
    // December 2026 starts on a Tuesday: week 1 is Tuesday 1 to Sunday 6.
    ASSERT_TRUE(onRowOf(kKelly));
    const TClientDataSet& report = dm->cDS_Report;
    // Week 1 holds 6 days × 7:35 = 45:30, and week 2 holds 7 × 7:35 = 53:05. D fields are named by
    // day of week (1 Sunday to 7 Saturday) and then week, so D301 is Tuesday 1 and D101 is Sunday
    // 6 December.
    EXPECT_EQ(text(report, "SUM01"), "45:30");
    EXPECT_EQ(text(report, "SUM02"), "53:05");
    EXPECT_EQ(text(report, "D201"), "~") << "Monday 30 November is not in the month";
    EXPECT_EQ(hoursMinutes(report.FieldByName("D301")), "7:35");
    EXPECT_EQ(hoursMinutes(report.FieldByName("D101")), "7:35");
    ASSERT_TRUE(onRowOf(kOBrien));
    // O'Brien's week 2 is 4 × 7:30 + 7:00 = 37:00.
    EXPECT_EQ(text(report, "SUM02"), "37:00") << "not a minute of Kelly's";
    EXPECT_EQ(hoursMinutes(report.FieldByName("D402")), "7:00") << "both blocks of the day";
    EXPECT_EQ(text(report, "D102"), "~");
    // Week 5 holds four days, 3 × 7:30 plus 7:00 for Wednesday 30. The month ends in that week, so
    // week 6 is null.
    EXPECT_EQ(text(report, "SUM05"), "29:30") << "Monday 28 to Thursday 31";
    EXPECT_EQ(text(report, "SUM06"), "~");
    EXPECT_EQ(text(report, "WEEK05_END"), "31/12/2026");
}

TEST_P(ReportTimeFeeders, WorkingTimeLeavesALockedWeeksOvertimeAsStored) {
    // Week 50 was rejected and is open again; week 51 is submitted and locked.
    addSheet({1, kKelly, 50, duration(0, 0), nullptr, "R"});
    addSheet({2, kKelly, 51, duration(0, 40)});
    // Both days run 09:00-17:30, so 8:30 is worked against a 7:30 plan. Row 11 is stored with no
    // overtime and row 12 with 0:40.
    addActual(11, kKelly, monday(50), clock(9, 0), clock(17, 30), clock(0, 0));
    addActual(12, kKelly, monday(51), clock(9, 0), clock(17, 30), clock(0, 40));
    ASSERT_TRUE(dm->Report_Work_Act({"2"}, 12, 2026));
    ASSERT_TRUE(onRowOf(kKelly));
    // D202 is Monday of grid week 2, 7 December, which is monday(50).
    EXPECT_EQ(hoursMinutes(dm->cDS_Report.FieldByName("D202")), "8:30") << "the worked time";
    // Grid week 3 is 14 to 20 December: Monday's 8:30 worked plus four planned days of 7:30 gives
    // 38:30.
    EXPECT_EQ(text(dm->cDS_Report, "SUM03"), "38:30");
    // Reads a stored OVERTIME back as whole minutes of its time part.
    const auto storedOvertime = [&](int id) {
        const TDateTime stored = TDateTime::fromDateTime(
            db->value("select OVERTIME from JOV_SCHEDULE_ACTUAL where ACTUAL_ID = ?", {id})
                .toDateTime());
        return qRound(stored.timePart().days() * 1440);
    };
    EXPECT_EQ(storedOvertime(12), 40) << "the locked week keeps its stored overtime";
    // Row 11 was inserted with 0:00, so a positive value shows the report worked out the overtime
    // and wrote it back.
    EXPECT_GT(storedOvertime(11), 0) << "the open week's overtime is worked out and stored";
}

JOV_REPORT_FEEDER_ENGINES(ReportTimeFeeders);
