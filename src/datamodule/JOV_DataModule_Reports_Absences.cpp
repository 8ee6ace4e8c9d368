/*
 * Builds absence reports for TDM into cDS_Report. The plain listings compose a TReportQuery and
 * let OpenReport fill cDS_Report directly. The weekly grid, attendance sheet and time-taken
 * reports first lay out one row per employee in cDS_Report. They then load the absences into a
 * TemporaryDataSet and fold each absence into a row, finding an employee's row through a hash of
 * record numbers built once the rows exist. cDS_Report is shared state that each method
 * repositions with setRecNo, Edit and Post, and each method leaves it on its first record.
 */
#include "datamodule/JOV_DataModule_Unit.h"

#include "datamodule/TPlanningWeeks.h"
#include "datamodule/TReportQuery.h"
#include "datamodule/TTimedOperation.h"
#include "framework/server/TemporaryDataSet.h"
#include "framework/server/zrSQL.h"
#include "framework/settings/JOV_weekNum.h"
#include "platform/data/TField.h"
#include "schema/JOV_EMPLOYEE.h"
#include "schema/JOV_HOLIDAY.h"
#include "schema/JOV_PERIOD.h"
#include "schema/JOV_TRANSACT.h"
#include "schema/JOV_TRANSCOD.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace {

// Dereferences the pointer FieldByName returns without a check, so callers must name only fields
// the data set actually has.
TField& field(const TClientDataSet& dataSet, const QString& name) {
    return *dataSet.FieldByName(name);
}

// The start of the year, within it: the parameters the listings name the year by.
TReportQuery& startsWithin(TReportQuery& query, TDateTime YearStart, TDateTime YearEnd) {
    // Only START_DATE is bounded here, so an absence that began before YearStart and runs into the
    // year is not listed. Report_Monthly_Absences uses its own overlap test instead.
    return query.within(QStringLiteral("JOV_TRANSACT.START_DATE"), YearStart, YearEnd,
                        QStringLiteral("YEAR_START_DATE"), QStringLiteral("YEAR_END_DATE"));
}

// Row positions of cDS_Report by employee, for the absences to find their row.
QHash<int, int> rowsByEmployee(TClientDataSet& report) {
    // Walks the whole data set and leaves it at Eof. If an EMP_HID appears twice, QHash::insert
    // keeps the later row's RecNo.
    QHash<int, int> rows;
    for (report.First(); !report.Eof(); report.Next())
        rows.insert(field(report, QStringLiteral("EMP_HID")).AsInteger(), report.RecNo());
    return rows;
}

// The part of an absence that falls into one Monday-to-Sunday week.
struct WeekPiece {
    TDateTime first;
    TDateTime last;
};

// Times of day are dropped, so only calendar dates decide the cut. For example, Wed 3rd to Tue 9th
// gives Wed 3rd–Sun 7th and Mon 8th–Tue 9th. An end before the start gives an empty list.
QList<WeekPiece> cutAtSundays(TDateTime start, TDateTime end) {
    QList<WeekPiece> pieces;
    for (TDateTime first = start.datePart(); first <= end.datePart();) {
        const TDateTime sunday = getLastDayofWeek(first).datePart();
        const TDateTime last = std::min(sunday, end.datePart());
        pieces.append({first, last});
        // Jumping to the day after the Sunday always moves forward, which ends the loop once end
        // is passed.
        first = sunday + 1;
    }
    return pieces;
}

} // namespace

// ---- Plain listings ------------------------------------------------------------------------

bool TDM::Report_Non_Attendance(int DEPT_CODE, int GRADE_CODE, TDateTime YearStart,
                                TDateTime YearEnd, const QString& OrderBy, bool Days) {
    // The timer lives for the whole scope, so it covers building the query and opening the report.
    const TimedOperation timing(this, "Report_Non_Attendance");
    TReportQuery query(*SQL_Builder);
    query
        .columns({"JOV_TRANSACT.EMP_HID", "JOV_TRANSACT.TRANS_CODE", "JOV_TRANSACT.START_DATE",
                  "JOV_TRANSACT.END_DATE", "JOV_TRANSACT.DURATION", "JOV_TRANSACT.HOURS",
                  "JOV_TRANSCOD.DESCRIPT AS TR_DESCRIPT", "JOV_EMPLOYEE.SURNAME",
                  "JOV_EMPLOYEE.FIRSTNAME", "JOV_EMPLOYEE.DEPT_CODE", "JOV_DEPTHEAD.DEPT_DESC",
                  "JOV_EMPLOYEE.EMP_NUM", "JOV_EMPLOYEE.START_DATE AS EMP_START",
                  "JOV_EMPLOYEE.GRADE_CODE", "JOV_GRADES.DESCRIPT"})
        .from(TReportQuery::AbsenceEmployeeDepartmentGrade)
        .daysSystem(Days)
        .countingAbsences()
        .where(QStringLiteral("JOV_TRANSCOD.DEDUCTABLE <> 'I'"));
    // DEDUCTABLE <> 'I' is the exact complement of Report_FTE's filter, so the two listings split
    // the absences between them.
    startsWithin(query, YearStart, YearEnd)
        .department(DEPT_CODE)
        .grade(GRADE_CODE)
        .orderBy(OrderBy);
    // The one-argument OpenReport fills cDS_Report, as the weekly grid relies on when it reads
    // that data set afterwards.
    return OpenReport(query);
}

bool TDM::Report_FTE(int DEPT_CODE, int GRADE_CODE, TDateTime YearStart, TDateTime YearEnd,
                     TDateTime ReportDate, const QString& OrderBy, bool Days) {
    const TimedOperation timing(this, "Report_FTE");
    TReportQuery query(*SQL_Builder);
    // The employee's start under a name of its own: the absence's START_DATE is the one printed.
    query
        .columns({"JOV_EMPLOYEE.EMP_NUM", "JOV_EMPLOYEE.SURNAME", "JOV_EMPLOYEE.FIRSTNAME",
                  "JOV_DEPTHEAD.DEPT_DESC", "JOV_GRADES.DESCRIPT", "JOV_TRANSACT.START_DATE",
                  "JOV_TRANSACT.END_DATE", "JOV_TRANSACT.DURATION", "JOV_TRANSACT.HOURS",
                  "JOV_EMPLOYEE.START_DATE AS EMP_START"})
        .from(TReportQuery::AbsenceEmployeeDepartmentGrade)
        .daysSystem(Days)
        .countingAbsences()
        .where(QStringLiteral("JOV_TRANSCOD.DEDUCTABLE = 'I'"));
    // Unlike Report_Non_Attendance, this selects employees through employeesOf, which also takes
    // ReportDate.
    startsWithin(query, YearStart, YearEnd)
        .employeesOf(DEPT_CODE, GRADE_CODE, ReportDate)
        .orderBy(OrderBy);
    return OpenReport(query);
}

bool TDM::Report_Absence_Details(int DEPT_CODE, int GRADE_CODE, TDateTime ReportDate,
                                 TDateTime YearStart, TDateTime YearEnd,
                                 const QStringList& Employees, const QStringList& AbsenceTypes,
                                 bool ByEmployees, const QString& OrderBy, bool Days) {
    const TimedOperation timing(this, "Report_Absence_Details");
    TReportQuery query(*SQL_Builder);
    query
        .columns({"JOV_EMPLOYEE.EMP_NUM", "JOV_EMPLOYEE.SURNAME", "JOV_EMPLOYEE.FIRSTNAME",
                  "JOV_TRANSACT.START_DATE", "JOV_TRANSACT.END_DATE", "JOV_TRANSACT.DURATION",
                  "JOV_TRANSACT.HOURS", "JOV_TRANSACT.TRANS_CODE",
                  "JOV_TRANSCOD.DESCRIPT AS TR_DESCRIPT", "JOV_EMPLOYEE.DEPT_CODE",
                  "JOV_DEPTHEAD.DEPT_DESC", "JOV_EMPLOYEE.GRADE_CODE", "JOV_GRADES.DESCRIPT"})
        .from(TReportQuery::AbsenceEmployeeDepartmentGrade)
        .daysSystem(Days)
        .countingAbsences()
        .notLeaver(ReportDate, QStringLiteral("EMP_END_DATE"));
    startsWithin(query, YearStart, YearEnd)
        .inList(QStringLiteral("JOV_TRANSACT.TRANS_CODE"), AbsenceTypes);
    // The employee list is used only when ByEmployees is set and the list is non-empty. Otherwise
    // the department and grade filters apply, so ByEmployees with an empty list falls back to
    // them.
    if (ByEmployees && !Employees.isEmpty())
        query.inList(QStringLiteral("JOV_EMPLOYEE.EMP_HID"), Employees);
    else
        query.department(DEPT_CODE).grade(GRADE_CODE);
    // Start and end dates follow the caller's order, so ties within that order come out
    // chronologically.
    query.orderBy(OrderBy).thenBy(QStringLiteral("JOV_TRANSACT.START_DATE,JOV_TRANSACT.END_DATE"));
    return OpenReport(query);
}

bool TDM::Report_Monthly_Absences(int DEPT_CODE, int GRADE_CODE, const QStringList& AbsenceTypes,
                                  TDateTime ReportDate, TDateTime YearStart, TDateTime YearEnd) {
    const TimedOperation timing(this, "Report_Monthly_Absences");
    TReportQuery query(*SQL_Builder);
    // The where clause keeps absences that overlap the year in any of three ways: starting inside
    // it, ending inside it, or spanning it. For example, with the year starting Jan 1st, an
    // absence from Dec 28th to Jan 3rd passes by its end date.
    query
        .columns({"JOV_TRANSACT.TRANS_CODE", "JOV_TRANSACT.EMP_HID", "JOV_TRANSACT.START_DATE",
                  "JOV_TRANSACT.END_DATE", "JOV_EMPLOYEE.SURNAME", "JOV_EMPLOYEE.FIRSTNAME",
                  "JOV_TRANSACT.HOURS", "JOV_TRANSACT.PRD_CODE", "JOV_EMPLOYEE.LOC_CODE",
                  "JOV_PERIOD.ABBREVIATE", "JOV_TRANSCOD.ABBREVIATE AS TR_ABBREVIATE"})
        .from(QStringLiteral(
            "JOV_TRANSACT LEFT JOIN JOV_PERIOD ON (JOV_PERIOD.PRD_CODE = JOV_TRANSACT.PRD_CODE) "
            "LEFT JOIN JOV_TRANSCOD ON (JOV_TRANSCOD.TRANS_CODE = JOV_TRANSACT.TRANS_CODE) INNER "
            "JOIN JOV_EMPLOYEE ON (JOV_EMPLOYEE.EMP_HID = JOV_TRANSACT.EMP_HID)"))
        .countingAbsences()
        .where(QStringLiteral(
            "((JOV_TRANSACT.START_DATE >= :YEAR_START_DATE AND JOV_TRANSACT.START_DATE <= "
            ":YEAR_END_DATE) OR (JOV_TRANSACT.END_DATE >= :YEAR_START_DATE AND "
            "JOV_TRANSACT.END_DATE <= :YEAR_END_DATE) OR (JOV_TRANSACT.START_DATE < "
            ":YEAR_START_DATE AND JOV_TRANSACT.END_DATE > :YEAR_END_DATE))"))
        .param(QStringLiteral("YEAR_START_DATE"), YearStart)
        .param(QStringLiteral("YEAR_END_DATE"), YearEnd)
        .notLeaver(ReportDate, QStringLiteral("EMP_END_DATE"))
        .department(DEPT_CODE)
        .grade(GRADE_CODE)
        .inList(QStringLiteral("JOV_TRANSACT.TRANS_CODE"), AbsenceTypes)
        .thenBy(
            QStringLiteral("JOV_EMPLOYEE.SURNAME,JOV_EMPLOYEE.FIRSTNAME,JOV_TRANSACT.START_DATE"));
    // There is no orderBy, so only the surname, first name and start ordering applies.
    return OpenReport(query);
}

bool TDM::Get_Holiday_Name(int LOC_CODE, QString& Name, TDateTime Day) {
    const TimedOperation timing(this, "Get_Holiday_Name");
    TemporaryDataSet holiday(m_zrmb, QStringLiteral("cDS_HOL_QRY"));
    // Both holidays for this location and holidays with no location match. Ordering by HOL_CODE
    // with one packet record makes the lowest HOL_CODE the one read. Day.datePart() is passed so
    // that the match is on the date alone.
    Load(*holiday.get(),
         {.requestName = Suffixed(QStringLiteral("cDS_HOL_QRY")),
          .sql = QStringLiteral("select HOL_DESC from JOV_HOLIDAY where HOL_DATE = :HOL_DATE and "
                                "(LOC_CODE = :LOC_CODE or LOC_CODE is null) order by HOL_CODE"),
          .params = {{QStringLiteral("HOL_DATE"), Day.datePart()},
                     {QStringLiteral("LOC_CODE"), LOC_CODE}},
          .packetRecords = 1},
         QString());
    holiday->First();
    // Name is cleared when nothing matches, so a caller never keeps a stale name. The return value
    // tells whether a holiday was found.
    Name = holiday->IsEmpty() ? QString() : field(*holiday.get(), JOV_HOLIDAY::HOL_DESC).AsString();
    return !holiday->IsEmpty();
}

// ---- Weekly planning grid ------------------------------------------------------------------

bool TDM::Report_Weekly_Absences(int DEPT_CODE, int GRADE_CODE, TDateTime YearStart,
                                 TDateTime YearEnd, TDateTime ReportDate, const QString& OrderBy) {
    const TimedOperation timing(this, "Report_Weekly_Absences");
    TemporaryDataSet absences(m_zrmb, QStringLiteral("cDS_qryTemp"));
    {
        // Rejected requests are no plan: the counting absences, as in the balances.
        TReportQuery query(*SQL_Builder);
        // Only DEDUCTABLE = 'D' absences enter the grid. Ordering by employee and start makes each
        // employee's absences arrive together and in date order.
        query
            .columns({"JOV_TRANSACT.EMP_HID", "JOV_EMPLOYEE.GRADE_CODE", "JOV_EMPLOYEE.LOC_CODE",
                      "JOV_TRANSACT.TRANS_CODE", "JOV_TRANSACT.START_DATE", "JOV_TRANSACT.END_DATE",
                      "JOV_TRANSCOD.WORKDAYS", "JOV_TRANSACT.DURATION", "JOV_PERIOD.RATIO"})
            .from(QStringLiteral(
                "JOV_EMPLOYEE INNER JOIN JOV_TRANSACT ON (JOV_TRANSACT.EMP_HID = "
                "JOV_EMPLOYEE.EMP_HID) INNER JOIN JOV_TRANSCOD ON (JOV_TRANSCOD.TRANS_CODE = "
                "JOV_TRANSACT.TRANS_CODE) LEFT JOIN JOV_PERIOD ON (JOV_PERIOD.PRD_CODE = "
                "JOV_TRANSACT.PRD_CODE)"))
            .where(QStringLiteral("JOV_TRANSCOD.DEDUCTABLE = 'D'"))
            .countingAbsences();
        startsWithin(query, YearStart, YearEnd)
            .employeesOf(DEPT_CODE, GRADE_CODE, ReportDate)
            .thenBy(QStringLiteral("JOV_TRANSACT.EMP_HID,JOV_TRANSACT.START_DATE"));
        // The result of this OpenReport is ignored. An empty absence set simply leaves every week
        // column untouched.
        OpenReport(query, *absences.get());
    }

    const TPlanningWeeks weeks(YearStart, YearEnd);
    QStringList columns = {"JOV_EMPLOYEE.EMP_HID",    "JOV_EMPLOYEE.DAYS_SYSTEM",
                           "JOV_EMPLOYEE.START_DATE", "JOV_EMPLOYEE.EMP_NUM",
                           "JOV_EMPLOYEE.SURNAME",    "JOV_EMPLOYEE.FIRSTNAME",
                           "JOV_DEPTHEAD.DEPT_DESC",  "JOV_GRADES.DESCRIPT"};
    // Adds one NULL_DOUBLE column per planning week, numbered from 1, named by
    // TPlanningWeeks::ColumnName and matched by weeks.Column below.
    for (int column = 1; column <= weeks.Count(); ++column)
        columns << TReportQuery::Empty("NULL_DOUBLE", TPlanningWeeks::ColumnName(column));
    TReportQuery query(*SQL_Builder);
    query.columns(columns)
        .from(TReportQuery::EmployeeDepartmentGrade)
        .department(DEPT_CODE)
        .grade(GRADE_CODE)
        .orderBy(OrderBy);
    // The returned value reflects only whether employee rows were opened, not whether any absence
    // was placed.
    const bool rows = OpenReport(query);

    const QHash<int, int> rowOf = rowsByEmployee(cDS_Report);
    // Accumulates into the current cDS_Report row, so the caller must position and Edit that row
    // first.
    const auto add = [this](int column, double amount) {
        TField& week = field(cDS_Report, TPlanningWeeks::ColumnName(column));
        week.setAsFloat(week.AsFloat() + amount);
    };
    TClientDataSet& absence = *absences.get();
    for (absence.First(); !absence.Eof(); absence.Next()) {
        const int employee = field(absence, JOV_TRANSACT::EMP_HID).AsInteger();
        // Absences of employees that have no row in the grid are skipped. The two queries filter
        // employees differently (employeesOf versus department and grade).
        if (!rowOf.contains(employee))
            continue;
        cDS_Report.setRecNo(rowOf.value(employee));
        // Any DAYS_SYSTEM value other than "F" is treated as the days system.
        const bool days =
            field(cDS_Report, JOV_EMPLOYEE::DAYS_SYSTEM).AsString() != QLatin1String("F");
        const QList<WeekPiece> pieces =
            cutAtSundays(field(absence, JOV_TRANSACT::START_DATE).AsDateTime(),
                         field(absence, JOV_TRANSACT::END_DATE).AsDateTime());
        cDS_Report.Edit();
        // Pieces beyond the last column (an absence running past the year) are left out.
        if (pieces.size() == 1) {
            // Column returns 0 for a date outside the planning weeks, which skips the piece. A
            // single-week absence adds its stored DURATION whole, or 1 in hours mode.
            if (const int column = weeks.Column(pieces.first().first))
                add(column, days ? field(absence, JOV_TRANSACT::DURATION).AsFloat() : 1);
        } else {
            for (const WeekPiece& piece : pieces) {
                // Each piece is placed by the week column of its first day.
                const int column = weeks.Column(piece.first);
                if (!column)
                    continue;
                // Across weeks, days are recomputed per piece by Get_Duration_Days, with WORKDAYS
                // "T" passed as true and the period RATIO. In hours mode, each week touched gets
                // 1, so Wed–Tue adds 1 to two adjacent weeks.
                add(column,
                    days ? Get_Duration_Days(
                               employee, field(absence, JOV_EMPLOYEE::GRADE_CODE).AsInteger(),
                               field(absence, JOV_EMPLOYEE::LOC_CODE).AsInteger(), piece.first,
                               piece.last, field(absence, JOV_TRANSCOD::WORKDAYS).AsString() == "T",
                               field(absence, JOV_PERIOD::RATIO).AsFloat())
                         : 1);
            }
        }
        // Posting per absence commits the row before the next absence may move to another record.
        cDS_Report.Post();
    }
    // Leaves the report on its first record for display.
    cDS_Report.First();
    return rows;
}

// ---- Attendance sheet ----------------------------------------------------------------------

bool TDM::Report_Attendance_Sheets(int DEPT_CODE, int GRADE_CODE, TDateTime FirstDay,
                                   TDateTime LastDay, TDateTime ReportDate,
                                   const QString& OrderBy) {
    const TimedOperation timing(this, "Report_Attendance_Sheets");
    // One integer EMP_HID, five 50-character text columns, and DAY1 to DAY7 for the abbreviations.
    TFieldDefs fields = {{QStringLiteral("EMP_HID"), ftInteger}};
    for (const char* text : {"EMP_NUM", "FIRSTNAME", "SURNAME", "DEPT_DESC", "DESCRIPT"})
        fields.append({QLatin1String(text), ftString, 50});
    for (int day = 1; day <= 7; ++day)
        fields.append({QStringLiteral("DAY%1").arg(day), ftString, 50});
    // Replaces the structure of cDS_Report, so the rows appended below start from empty.
    RebuildReport(fields);

    TemporaryDataSet employees(m_zrmb, QStringLiteral("cDS_Report_Content"));
    {
        TReportQuery query(*SQL_Builder);
        query
            .columns({"JOV_EMPLOYEE.EMP_HID", "JOV_EMPLOYEE.EMP_NUM", "JOV_EMPLOYEE.FIRSTNAME",
                      "JOV_EMPLOYEE.SURNAME", "JOV_EMPLOYEE.START_DATE", "JOV_DEPTHEAD.DEPT_DESC",
                      "JOV_GRADES.DESCRIPT"})
            .from(TReportQuery::EmployeeDepartmentGrade)
            .employeesOf(DEPT_CODE, GRADE_CODE, ReportDate)
            .orderBy(OrderBy);
        OpenReport(query, *employees.get());
    }
    // Appends one row per employee in the requested order. These rows must exist before
    // rowsByEmployee maps them.
    for (employees->First(); !employees->Eof(); employees->Next()) {
        cDS_Report.Append();
        CopyDataSet(employees.get(), &cDS_Report);
        cDS_Report.Post();
    }

    TemporaryDataSet absences(m_zrmb, QStringLiteral("cDS_qryTemp"));
    {
        TReportQuery query(*SQL_Builder);
        // Only absences starting between FirstDay and LastDay are loaded. Days before FirstDay
        // from such absences are discarded by the bound check below.
        query
            .columns({"JOV_TRANSACT.EMP_HID", "JOV_TRANSACT.START_DATE", "JOV_TRANSACT.END_DATE",
                      "JOV_TRANSCOD.ABBREVIATE"})
            .from(QStringLiteral(
                "JOV_TRANSACT INNER JOIN JOV_TRANSCOD ON (JOV_TRANSCOD.TRANS_CODE = "
                "JOV_TRANSACT.TRANS_CODE) INNER JOIN JOV_EMPLOYEE ON (JOV_EMPLOYEE.EMP_HID = "
                "JOV_TRANSACT.EMP_HID)"))
            .within(QStringLiteral("JOV_TRANSACT.START_DATE"), FirstDay.datePart(),
                    LastDay.datePart(), QStringLiteral("FIRST_DAY"), QStringLiteral("LAST_DAY"))
            .employeesOf(DEPT_CODE, GRADE_CODE, ReportDate)
            // In order of their start, so that a later absence overwrites an earlier one's day.
            .thenBy(QStringLiteral(
                "JOV_TRANSACT.EMP_HID,JOV_TRANSACT.START_DATE,JOV_TRANSACT.TRANS_HID"));
        OpenReport(query, *absences.get());
    }

    const QHash<int, int> rowOf = rowsByEmployee(cDS_Report);
    const TDateTime first = FirstDay.datePart();
    TClientDataSet& absence = *absences.get();
    for (absence.First(); !absence.Eof(); absence.Next()) {
        const int employee = field(absence, JOV_TRANSACT::EMP_HID).AsInteger();
        if (!rowOf.contains(employee))
            continue;
        cDS_Report.setRecNo(rowOf.value(employee));
        cDS_Report.Edit();
        const TDateTime end = field(absence, JOV_TRANSACT::END_DATE).AsDateTime();
        // The sheet always spans seven days from FirstDay. The loop stops at the sixth day after
        // FirstDay or at the absence's end, whichever is sooner.
        for (TDateTime day = field(absence, JOV_TRANSACT::START_DATE).AsDateTime();
             day <= first + 6 && day <= end; day = day + 1) {
            // Rounds the fractional difference to a whole day index. For example, with FirstDay
            // Mon 10th, an absence from Sat 15th to Tue 18th writes n = 5 to DAY6 and n = 6 to
            // DAY7, then stops.
            const int n = int(std::round(day - first));
            // A negative index means a day before FirstDay, which has no column.
            if (n >= 0 && n <= 6)
                field(cDS_Report, QStringLiteral("DAY%1").arg(n + 1))
                    .setAsString(field(absence, JOV_TRANSCOD::ABBREVIATE).AsString());
        }
        cDS_Report.Post();
    }
    cDS_Report.First();
    // True when at least one employee row was appended, even if no absence was placed.
    return !cDS_Report.IsEmpty();
}

// ---- Time taken by type --------------------------------------------------------------------

bool TDM::Report_Time_Taken(int DEPT_CODE, int GRADE_CODE, TDateTime YearStart, TDateTime YearEnd,
                            TDateTime ReportDate, const QString& OrderBy, bool Days) {
    const TimedOperation timing(this, "Report_Time_Taken");
    // Called before the loop below walks cDS_TRANSCOD to create one column per transaction code.
    Get_Transaction_Codes();
    TFieldDefs fields = {{QStringLiteral("EMP_HID"), ftInteger}};
    for (const char* text : {"EMP_NUM", "FIRSTNAME", "SURNAME", "DEPT_DESC", "DESCRIPT"})
        fields.append({QLatin1String(text), ftString, 50});
    fields.append({QStringLiteral("START_DATE"), ftDateTime});
    fields.append({QStringLiteral("END_DATE"), ftDateTime});
    QList<QPair<QString, QString>> types;
    for (cDS_TRANSCOD.First(); !cDS_TRANSCOD.Eof(); cDS_TRANSCOD.Next()) {
        const QString code =
            QString::number(field(cDS_TRANSCOD, JOV_TRANSCOD::TRANS_CODE).AsInteger());
        types.append({code, field(cDS_TRANSCOD, JOV_TRANSCOD::ABBREVIATE).AsString()});
        fields.append({code, ftFloat});
    }
    // Rebuilds cDS_Report with the code columns, so setDisplayLabel can run only afterwards.
    RebuildReport(fields);
    for (const auto& [code, abbreviation] : types)
        field(cDS_Report, code).setDisplayLabel(abbreviation);

    TemporaryDataSet absences(m_zrmb, QStringLiteral("cDS_qryTemp"));
    {
        // Rejected requests were not taken: the counting absences, as in the balances.
        TReportQuery query(*SQL_Builder);
        query
            .columns({"JOV_TRANSACT.EMP_HID", "JOV_EMPLOYEE.EMP_NUM", "JOV_EMPLOYEE.FIRSTNAME",
                      "JOV_EMPLOYEE.SURNAME", "JOV_TRANSACT.START_DATE", "JOV_TRANSACT.END_DATE",
                      "JOV_TRANSACT.DURATION", "JOV_TRANSACT.HOURS", "JOV_TRANSACT.TRANS_HID",
                      "JOV_TRANSACT.TRANS_CODE", "JOV_TRANSCOD.ABBREVIATE",
                      "JOV_DEPTHEAD.DEPT_DESC", "JOV_GRADES.DESCRIPT"})
            .from(TReportQuery::AbsenceEmployeeDepartmentGrade)
            .daysSystem(Days)
            .countingAbsences();
        startsWithin(query, YearStart, YearEnd)
            .employeesOf(DEPT_CODE, GRADE_CODE, ReportDate)
            .orderBy(OrderBy);
        OpenReport(query, *absences.get());
    }
    TClientDataSet& absence = *absences.get();
    // Each absence becomes its own row rather than a per-employee total, with its amount placed
    // only in its own type's column.
    for (absence.First(); !absence.Eof(); absence.Next()) {
        cDS_Report.Append();
        CopyDataSet(&absence, &cDS_Report);
        // FindField returns null for a code with no column, and the row is then posted without an
        // amount. Days selects DURATION; otherwise HOURS is used.
        if (TField* type = cDS_Report.FindField(
                QString::number(field(absence, JOV_TRANSACT::TRANS_CODE).AsInteger())))
            type->setAsFloat(Days ? field(absence, JOV_TRANSACT::DURATION).AsFloat()
                                  : field(absence, JOV_TRANSACT::HOURS).AsFloat());
        cDS_Report.Post();
    }
    cDS_Report.First();
    // True when any absence row was appended.
    return !cDS_Report.IsEmpty();
}
