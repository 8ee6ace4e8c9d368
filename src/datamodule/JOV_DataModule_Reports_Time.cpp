/*
 * Builds the time reports that land in cDS_Report: a clock-in status list, overtime reports by
 * department, employee or consultant, and a monthly working-time grid. The three overtime reports
 * share one filtered query, sorted so that each employee's sheets are adjacent. OpenOvertimeReport
 * then has Do_Report_for_TIME fold each employee's run of rows into its first row, summing the
 * four duration columns. The working-time grid first opens one row per employee with empty day,
 * week-total and week-boundary columns. It then fills those columns from the timesheet plans that
 * Get_TimeSheet_Week returns for each Monday-to-Sunday week touching the month.
 */
#include "datamodule/JOV_DataModule_Unit.h"

#include "datamodule/TOwnedDataSet.h"
#include "datamodule/TReportQuery.h"
#include "datamodule/TTimedOperation.h"
#include "framework/server/zrSQL.h"
#include "framework/settings/JOV_weekNum.h"
#include "framework/settings/TDurationText.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/TField.h"
#include "schema/JOV_EMPLOYEE.h"

#include <algorithm>
#include <array>

namespace {

// Returns the named field of the dataset's current row by reference, so callers can chain reads
// and writes on it.
TField& field(const TClientDataSet& dataSet, const QString& name) {
    return *dataSet.FieldByName(name);
}

// Six week rows are enough for any month: a 31-day month that starts on a Sunday has a one-day
// first week, four full weeks and a two-day sixth week.
constexpr int kWeeksOfMonth = 6;

// Day cell of the working-time grid: "D", the weekday (1 Sunday .. 7 Saturday), "0", the week.
QString dayCell(int dayOfWeek, int week) {
    // Example: weekday 3 in week 2 gives "D302"; the week is padded to two digits.
    return QStringLiteral("D%1%2").arg(dayOfWeek).arg(week, 2, 10, QLatin1Char('0'));
}

// Example: weekColumn("WEEK", 3, "_START") gives "WEEK03_START", and weekColumn("SUM", 4) gives
// "SUM04".
QString weekColumn(const char* prefix, int week, const char* suffix = "") {
    return QLatin1String(prefix) + QStringLiteral("%1").arg(week, 2, 10, QLatin1Char('0')) +
           QLatin1String(suffix);
}

// Do_Report_for_TIME adds up these duration columns per employee; each entry's position is its
// index in the sums array there.
const char* const kDurations[] = {"TOTAL_OT", "TOTAL_AL", "SCHEDULE_TIME", "TOTAL_TIME"};

// The submitted and approved sheets with overtime in the period, with the employee's department
// and consultant (the parent of the employee's group); only employees with a consultant when it
// is required. A rejected sheet is being corrected, and its overtime is not yet what was worked.
TReportQuery& overtimeSheets(TReportQuery& query, TDateTime StartDate, TDateTime EndDate,
                             bool consultantRequired) {
    // Only sheets lying wholly inside the period match, so a sheet that starts before StartDate or
    // ends after EndDate is left out. With the LEFT join, employees without a group or parent
    // group still appear, with empty consultant columns.
    return query
        .from(QStringLiteral(
                  "JOV_TIMESHEETS INNER JOIN JOV_EMPLOYEE ON (JOV_EMPLOYEE.EMP_HID = "
                  "JOV_TIMESHEETS.EMP_HID) INNER JOIN JOV_DEPTHEAD ON (JOV_DEPTHEAD.DEPT_CODE = "
                  "JOV_EMPLOYEE.DEPT_CODE) LEFT JOIN JOV_SECGRP EMP_GROUP ON (EMP_GROUP.GROUP_ID = "
                  "JOV_EMPLOYEE.GROUP_ID) %1 JOIN JOV_SECGRP CONSULTANT ON (CONSULTANT.GROUP_ID = "
                  "EMP_GROUP.PARENT_ID)")
                  .arg(consultantRequired ? QStringLiteral("INNER") : QStringLiteral("LEFT")))
        .where(QStringLiteral("JOV_TIMESHEETS.START_DATE >= :START_DATE"))
        .param(QStringLiteral("START_DATE"), StartDate)
        .where(QStringLiteral("JOV_TIMESHEETS.END_DATE <= :END_DATE"))
        .param(QStringLiteral("END_DATE"), EndDate)
        // Only the sheets with overtime.
        .where(QStringLiteral("JOV_TIMESHEETS.TOTAL_OT <> :TIMESTAMP_ZERO"))
        .param(QStringLiteral("TIMESTAMP_ZERO"), TDateTime())
        .where(QStringLiteral("JOV_TIMESHEETS.STATUS in (:SUBMITTED, :APPROVED)"))
        .param(QStringLiteral("SUBMITTED"), TDM::SheetSubmitted())
        .param(QStringLiteral("APPROVED"), TDM::SheetApproved());
}

// The rows of one key of the column; 0 stands for every key.
void onlyOne(TReportQuery& query, const char* column, const char* param, int key) {
    // The key is bound as an integer parameter named after param; with key 0 no condition is added
    // at all.
    if (key != 0)
        query.where(QStringLiteral("%1 = :%2").arg(QLatin1String(column), QLatin1String(param)))
            .param(QLatin1String(param), key);
}

// Do_Report_for_TIME reads EMP_HID and the duration columns by name, so they must stay in this
// list; the department report also groups by the whole list.
const QStringList kOvertimeColumns = {
    "JOV_EMPLOYEE.EMP_HID",      "JOV_EMPLOYEE.EMP_NUM",    "JOV_EMPLOYEE.SURNAME",
    "JOV_EMPLOYEE.FIRSTNAME",    "CONSULTANT.DESCRIPT",     "JOV_TIMESHEETS.WEEK_NUM",
    "JOV_TIMESHEETS.START_DATE", "JOV_TIMESHEETS.END_DATE", "JOV_TIMESHEETS.SCHEDULE_TIME",
    "JOV_TIMESHEETS.TOTAL_OT",   "JOV_TIMESHEETS.TOTAL_AL", "JOV_TIMESHEETS.TOTAL_TIME",
    "JOV_DEPTHEAD.DEPT_DESC"};

// One employee's run of rows ends here: the employee's first week first.
const QString kEmployeeWeeks = QStringLiteral("JOV_EMPLOYEE.EMP_HID,JOV_TIMESHEETS.START_DATE");

} // namespace

// ---- Time-clock status ---------------------------------------------------------------------

bool TDM::Report_Employee_List() {
    const TimedOperation timing(this, "Report_Employee_List");
    TReportQuery query(*SQL_Builder);
    const QStringList columns = {"JOV_EMPLOYEE.EMP_NUM",   "JOV_EMPLOYEE.SURNAME",
                                 "JOV_EMPLOYEE.FIRSTNAME", "JOV_DEPTHEAD.DEPT_DESC",
                                 "JOV_CLOCKIN.STATUS",     "JOV_CLOCKIN.WORKTIME",
                                 "JOV_CLOCKIN.WORK_DATE"};
    // Grouping by every selected column without aggregates merges clock-in rows whose shown values
    // are identical.
    query.columns(columns)
        .from(QStringLiteral(
            "JOV_CLOCKIN INNER JOIN JOV_EMPLOYEE ON (JOV_EMPLOYEE.EMP_HID = JOV_CLOCKIN.EMP_HID) "
            "INNER JOIN JOV_DEPTHEAD ON (JOV_DEPTHEAD.DEPT_CODE = JOV_EMPLOYEE.DEPT_CODE)"))
        .groupBy({"JOV_CLOCKIN.STATUS", "JOV_DEPTHEAD.DEPT_DESC", "JOV_EMPLOYEE.EMP_NUM",
                  "JOV_EMPLOYEE.SURNAME", "JOV_EMPLOYEE.FIRSTNAME", "JOV_CLOCKIN.WORKTIME",
                  "JOV_CLOCKIN.WORK_DATE"});
    return OpenReport(query);
}

// ---- Overtime reports ----------------------------------------------------------------------

bool TDM::Report_Time_by_Dept(int DEPT_CODE, TDateTime StartDate, TDateTime EndDate) {
    const TimedOperation timing(this, "Report_Time_by_Dept");
    TReportQuery query(*SQL_Builder);
    query.columns(kOvertimeColumns);
    // Department comes first in the order, but each employee joins to a single department, so one
    // employee's rows still stay adjacent for the folding step.
    overtimeSheets(query, StartDate, EndDate, false)
        .department(DEPT_CODE)
        .groupBy(kOvertimeColumns)
        .thenBy(QStringLiteral("JOV_DEPTHEAD.DEPT_DESC,") + kEmployeeWeeks);
    return OpenOvertimeReport(query);
}

bool TDM::Report_Time_by_NCHD(int EMP_HID, TDateTime StartDate, TDateTime EndDate) {
    const TimedOperation timing(this, "Report_Time_by_NCHD");
    TReportQuery query(*SQL_Builder);
    query.columns(kOvertimeColumns);
    // EMP_HID 0 reports every employee with overtime in the period.
    overtimeSheets(query, StartDate, EndDate, false).thenBy(kEmployeeWeeks);
    onlyOne(query, "JOV_EMPLOYEE.EMP_HID", "EMP_HID", EMP_HID);
    return OpenOvertimeReport(query);
}

bool TDM::Report_Time_by_Consultant(int GROUP_ID, TDateTime StartDate, TDateTime EndDate) {
    const TimedOperation timing(this, "Report_Time_by_Consultant");
    TReportQuery query(*SQL_Builder);
    // The consultant's group id is added to the shared columns, and the INNER join drops employees
    // without a consultant; GROUP_ID 0 keeps all consultants.
    query.columns(kOvertimeColumns).columns({"CONSULTANT.GROUP_ID"});
    overtimeSheets(query, StartDate, EndDate, true).thenBy(kEmployeeWeeks);
    onlyOne(query, "CONSULTANT.GROUP_ID", "GROUP_ID", GROUP_ID);
    return OpenOvertimeReport(query);
}

// OpenReport's result is ignored; success means rows remain after each employee's run has been
// folded into one row.
bool TDM::OpenOvertimeReport(TReportQuery& query) {
    OpenReport(query);
    Do_Report_for_TIME(TDateTime(), TDateTime());
    return !cDS_Report.IsEmpty();
}

// Needs each employee's rows to be adjacent; otherwise an employee gets one summary row per
// separate run. Example: employee 7 has two rows with TOTAL_OT of 0.1 and 0.2 days; afterwards one
// row remains with 0.3. The date parameters are not used.
void TDM::Do_Report_for_TIME(TDateTime /*StartDate*/, TDateTime /*EndDate*/) {
    const TimedOperation timing(this, "Do_Report_for_TIME");
    TClientDataSet& report = cDS_Report;
    report.First();
    while (!report.Eof()) {
        // The run's first row is remembered so the cursor can return to it after the following
        // rows are deleted.
        const TBookmark first = report.Bookmark();
        const int employee = field(report, "EMP_HID").AsInteger();
        // The durations are added as plain numbers and written back as TDateTime values built from
        // the totals.
        std::array<double, std::size(kDurations)> sums{};
        for (size_t i = 0; i < sums.size(); ++i)
            sums[i] = field(report, QLatin1String(kDurations[i])).AsFloat();
        report.Next();
        while (!report.Eof() && field(report, "EMP_HID").AsInteger() == employee) {
            for (size_t i = 0; i < sums.size(); ++i)
                sums[i] += field(report, QLatin1String(kDurations[i])).AsFloat();
            // No Next here: the loop relies on Delete leaving the cursor on the following row,
            // whose values are then added on the next pass.
            report.Delete();
        }
        report.setBookmark(first);
        report.Edit();
        for (size_t i = 0; i < sums.size(); ++i)
            field(report, QLatin1String(kDurations[i])).setAsDateTime(TDateTime(sums[i]));
        report.Post();
        // The rest of the run is gone, so Next moves straight to the next employee's first row.
        report.Next();
    }
    report.First();
}

// ---- Working-time grid ---------------------------------------------------------------------

bool TDM::Report_Work_Act(const QStringList& EmployeeIDs, int Month, int Year) {
    const TimedOperation timing(this, "Report_Work_Act");
    QStringList columns = {"JOV_EMPLOYEE.SURNAME",     "JOV_EMPLOYEE.FIRSTNAME",
                           "JOV_EMPLOYEE.EMP_NUM",     "JOV_EMPLOYEE.EMP_HID",
                           "JOV_EMPLOYEE.NULL_DOUBLE", "JOV_EMPLOYEE.HRSLEFT",
                           "JOV_EMPLOYEE.START_DATE",  "JOV_EMPLOYEE.END_DATE"};
    // Adds 42 empty day cells, D101 to D706, and per week a text total and start and end dates;
    // these columns are filled after loading.
    for (int week = 1; week <= kWeeksOfMonth; ++week)
        for (int day = 1; day <= 7; ++day)
            columns << TReportQuery::Empty("NULL_TIMESTAMP", dayCell(day, week));
    for (int week = 1; week <= kWeeksOfMonth; ++week)
        columns << TReportQuery::Empty("NULL_VARCHAR100", weekColumn("SUM", week))
                << TReportQuery::Empty("NULL_TIMESTAMP", weekColumn("WEEK", week, "_START"))
                << TReportQuery::Empty("NULL_TIMESTAMP", weekColumn("WEEK", week, "_END"));
    TReportQuery query(*SQL_Builder);
    query.columns(columns)
        .from(QStringLiteral("JOV_EMPLOYEE"))
        .inList(QStringLiteral("JOV_EMPLOYEE.EMP_HID"), EmployeeIDs);
    // The result only tells whether any employee row was loaded; the filling steps below do not
    // change it.
    const bool rows = OpenReport(query);

    const TDateTime firstDay = getFirstDayofMonth(Month, Year);
    const TDateTime lastDay = getLastDayofMonth(Month, Year);
    struct Week {
        TDateTime start;
        TDateTime end;
    };
    // Week 1 from the first day to its Sunday, then Monday to Sunday, the last cut at the month's
    // end.
    QList<Week> weeks;
    // Example: in a 30-day month whose 1st is a Wednesday, the weeks are days 1–5, 6–12, 13–19,
    // 20–26 and 27–30, with the last one cut at the month's end.
    for (TDateTime start = firstDay; start <= lastDay;) {
        const TDateTime end = std::min(getLastDayofWeek(start).datePart(), lastDay);
        weeks.append({start, end});
        start = end + 1;
    }

    for (cDS_Report.First(); !cDS_Report.Eof(); cDS_Report.Next()) {
        const int employee = field(cDS_Report, JOV_EMPLOYEE::EMP_HID).AsInteger();
        // Indexed by week of month, from 1 to 6; index 0 stays unused.
        std::array<double, kWeeksOfMonth + 1> sums{};
        QHash<QString, double> cells;
        // One whole week at a time: each week's own lock decides whether its overtime is kept.
        for (const Week& week : weeks) {
            // The plan is always fetched for a full Monday-to-Sunday week, even when the month
            // cuts its first or last week short.
            const TDateTime monday = getFirstDayofWeek(week.start).datePart();
            TOwnedDataSet<TDM> plan(
                *this, Get_TimeSheet_Week(employee, Globals->ApplicationName, monday, monday + 6));
            for (plan->First(); !plan->Eof(); plan->Next()) {
                const TDateTime day = field(*plan, "PlanDate").AsDateTime().datePart();
                // Skips the neighbouring month's days that the full-week fetch brings in.
                if (day < firstDay || day > lastDay)
                    continue;
                const int w = getWeekOfMonth(day);
                const double time = field(*plan, "TotalTime").AsDateTime().days();
                // The blocks of a split day add up.
                cells[dayCell(field(*plan, "DayOfWeek_Code").AsInteger(), w)] += time;
                sums[size_t(w)] += time;
            }
        }
        // Only the day cells that have plan entries are written; the others stay empty.
        cDS_Report.Edit();
        for (auto cell = cells.cbegin(); cell != cells.cend(); ++cell)
            field(cDS_Report, cell.key()).setAsDateTime(TDateTime(cell.value()));
        // Only as many weeks as the month has are written; in a five-week month the sixth week's
        // columns stay empty.
        for (qsizetype w = 1; w <= weeks.size(); ++w) {
            // The week total is stored as hours-and-minutes text, while the day cells hold
            // TDateTime values.
            field(cDS_Report, weekColumn("SUM", int(w)))
                .setAsString(TDurationText::HoursMinutes(TDateTime(sums[size_t(w)])));
            field(cDS_Report, weekColumn("WEEK", int(w), "_START"))
                .setAsDateTime(weeks[w - 1].start);
            field(cDS_Report, weekColumn("WEEK", int(w), "_END")).setAsDateTime(weeks[w - 1].end);
        }
        cDS_Report.Post();
    }
    cDS_Report.First();
    return rows;
}
