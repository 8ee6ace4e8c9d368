/*
 * Builds the report datasets. Each feeder assembles a TReportQuery of columns, joins, filters and
 * ordering, opens it into cDS_Report through OpenReport, then walks the rows to fill computed
 * columns. The query leaves those columns as empty placeholders so that fields of the right names
 * exist to Edit and Post into. Balance reports take their figures per employee from
 * TAbsenceSummary, and the department report computes shares in a second pass over each
 * department's rows. Master-report children go into datasets created with NewDataSet and held in
 * TOwnedDataSet until release() hands them to the caller.
 */
#include "datamodule/JOV_DataModule_Unit.h"

#include "datamodule/TOwnedDataSet.h"
#include "datamodule/TReportQuery.h"
#include "datamodule/TTimedOperation.h"
#include "framework/server/zrSQL.h"
#include "framework/settings/JOV_weekNum.h"
#include "platform/data/TField.h"
#include "platform/os/Clock.h"
#include "schema/JOV_EMPLOYEE.h"
#include "schema/JOV_TRANSACT.h"

#include <QDate>

namespace {

// Asks TReportQuery::Empty for a NULL_DOUBLE column aliased as name; the feeders use these as
// floating columns they fill row by row.
QString emptyDouble(const QString& name) {
    return TReportQuery::Empty("NULL_DOUBLE", name);
}

// Precondition: the named field must be present in the dataset, because FieldByName's result is
// dereferenced directly.
TField& field(const TClientDataSet& dataSet, const QString& name) {
    return *dataSet.FieldByName(name);
}

// A summary for every employee: the calculated one, or zeros over `start`..`end`.
std::unique_ptr<TAbsenceSummary> orEmpty(std::unique_ptr<TAbsenceSummary> summary, TDateTime start,
                                         TDateTime end, TDateTime asOf) {
    // A calculation that returned null is replaced by a fresh summary over the same start, end and
    // as-of date.
    if (!summary)
        summary = std::make_unique<TAbsenceSummary>(start, end, asOf);
    // Calculate runs on either branch, so a returned summary and a fresh one are both calculated
    // before use.
    summary->Calculate();
    return summary;
}

// The columns of the balance summary and the quantities they show, in days and in hours.
struct SummaryColumn {
    const char* name;
    double TAbsenceSummaryRecord::*days;
    double TAbsenceSummaryRecord::*hours;
};
// The entry order sets the column order of the holiday summary query; note that DUE reads the
// ANNUAL members.
constexpr SummaryColumn kSummaryColumns[] = {
    {"CF", &TAbsenceSummaryRecord::CARRYFWD, &TAbsenceSummaryRecord::CFHRS},
    {"SERVICE", &TAbsenceSummaryRecord::SERV_DAYS, &TAbsenceSummaryRecord::SERV_HOURS},
    {"OTHERPOS", &TAbsenceSummaryRecord::OTHERPOS, &TAbsenceSummaryRecord::OTHERPOS_HRS},
    {"TOTPOS", &TAbsenceSummaryRecord::TOTPOS, &TAbsenceSummaryRecord::TOTPOS_HRS},
    {"DUE", &TAbsenceSummaryRecord::ANNUAL, &TAbsenceSummaryRecord::ANNUALHRS},
    {"REMAINING", &TAbsenceSummaryRecord::REMAINING, &TAbsenceSummaryRecord::REMAINING_HRS},
    {"OTHERNEG", &TAbsenceSummaryRecord::OTHERNEG, &TAbsenceSummaryRecord::OTHERNEG_HRS},
    {"PLANNED", &TAbsenceSummaryRecord::PLANNED, &TAbsenceSummaryRecord::PLANNED_HRS},
    {"CertSick", &TAbsenceSummaryRecord::CERTSICK, &TAbsenceSummaryRecord::CERTSICKHRS},
    {"UnSick_Taken", &TAbsenceSummaryRecord::UNSICK_TAKEN, &TAbsenceSummaryRecord::UNSICKHRS_TAKEN},
    {"Exam_Study", &TAbsenceSummaryRecord::EXAM_STUDY, &TAbsenceSummaryRecord::EXAM_STUDY_HRS},
    {"Other_Planable", &TAbsenceSummaryRecord::OTHER_PLANABLE,
     &TAbsenceSummaryRecord::OTHER_PLANABLE_HRS},
};

// Days keeps the bare name and hours add _HRS: "CF" gives "CF" or "CF_HRS".
QString summaryColumn(const SummaryColumn& column, bool days) {
    return QLatin1String(column.name) + (days ? QString() : QStringLiteral("_HRS"));
}

} // namespace

// ---- Shared by the feeders -----------------------------------------------------------------

bool TDM::OpenReport(TReportQuery& query, TClientDataSet& dataSet) {
    // The request name follows the target dataset's name through Suffixed.
    TRequest request = query.request(Suffixed(dataSet.Name()));
    // A dataset of the caller's own is only read; cDS_Report stays on its provider.
    request.once = &dataSet != &cDS_Report;
    // The label is empty because the feeders time themselves with TimedOperation.
    Load(dataSet, request, QString());
    return !dataSet.IsEmpty();
}

void TDM::RebuildReport(const TFieldDefs& fields) {
    // The order matters: close, drop the old fields, detach from the provider, install the new
    // field definitions, then create the dataset locally from them.
    cDS_Report.Close();
    cDS_Report.RemoveFields();
    cDS_Report.setProviderName(QString());
    cDS_Report.FieldDefs() = fields;
    cDS_Report.CreateDataSet();
}

// ---- Employee list with length of service --------------------------------------------------

bool TDM::Report_Length_Of_Service(int DEPT_CODE, int GRADE_CODE, TDateTime ReportDate,
                                   const QString& OrderBy) {
    const TimedOperation timing(this, "Report_Length_Of_Service");
    TReportQuery query(*SQL_Builder);
    // LENGTHOFSERVICE is an alias of the grade description, used only to reserve a string column
    // that the loop overwrites.
    query
        .columns({"JOV_EMPLOYEE.EMP_NUM", "JOV_EMPLOYEE.SURNAME", "JOV_EMPLOYEE.FIRSTNAME",
                  "JOV_EMPLOYEE.GRADE_CODE", "JOV_GRADES.DESCRIPT", "JOV_EMPLOYEE.DEPT_CODE",
                  "JOV_DEPTHEAD.DEPT_DESC", "JOV_EMPLOYEE.START_DATE",
                  "JOV_GRADES.DESCRIPT AS LENGTHOFSERVICE"})
        .from(TReportQuery::EmployeeDepartmentGrade)
        .employeesOf(DEPT_CODE, GRADE_CODE, ReportDate)
        .orderBy(OrderBy);
    const bool rows = OpenReport(query);
    // Each row's text is computed on the client from START_DATE and the current clock, since the
    // query has no such column.
    for (cDS_Report.First(); !cDS_Report.Eof(); cDS_Report.Next()) {
        QString text;
        Get_Length_Of_Service_Text(field(cDS_Report, JOV_EMPLOYEE::START_DATE).AsDateTime(), text);
        cDS_Report.Edit();
        field(cDS_Report, "LENGTHOFSERVICE").setAsString(text);
        cDS_Report.Post();
    }
    // Rewinds so the consumer starts at the first row; the same step ends each feeder below.
    cDS_Report.First();
    return rows;
}

void TDM::Get_Length_Of_Service_Text(TDateTime StartDate, QString& Text) {
    Text = LengthOfServiceText(StartDate, Clock::instance().now());
}

// Counts whole years and months from StartDate to Today. For example, start month 3 day 10 and
// today month 6 day 5, five years later: years stays 5, and months is 6-3=3, less one for day
// 5<10, giving "5 years 2 months".
QString TDM::LengthOfServiceText(TDateTime StartDate, TDateTime Today) {
    const QDate start = StartDate.datePart().toDate();
    const QDate today = Today.datePart().toDate();
    // A missing start (day number 0) or a start after today gives empty text.
    if (StartDate.dayNumber() == 0 || start > today)
        return QString();
    // Month and day compared in a leap year, so a start on 29 February has its anniversary.
    const auto inLeapYear = [](const QDate& date) { return QDate(1996, date.month(), date.day()); };
    int years = today.year() - start.year();
    // Example: a start of 29 February and a today of 28 February five years later give 1996-02-28
    // < 1996-02-29, so years drops to 4.
    if (inLeapYear(today) < inLeapYear(start))
        --years;
    int months = today.month() - start.month();
    // A day of month not yet reached takes one month off, and a negative result wraps by 12; the
    // 29 February example gives 0-1+12 = 11.
    if (today.day() < start.day())
        --months;
    if (months < 0)
        months += 12;
    QString text;
    // Zero years and zero months give an empty string, and a year count with zero months keeps its
    // trailing space, as in "1 year ".
    if (years == 1)
        text = QStringLiteral("%1 year ").arg(years);
    else if (years > 1)
        text = QStringLiteral("%1 years ").arg(years);
    if (months == 1)
        text += QStringLiteral("%1 month").arg(months);
    else if (months > 1)
        text += QStringLiteral("%1 months").arg(months);
    return text;
}

// ---- Leave balances ------------------------------------------------------------------------

bool TDM::Report_Holidays(int DEPT_CODE, int GRADE_CODE, TDateTime ReportDate, TDateTime YearStart,
                          TDateTime YearEnd, const QString& OrderBy, bool Days) {
    const TimedOperation timing(this, "Report_Holidays");
    // The column is named after the unit (DAYSLEFT or HOURSLEFT) and is written under that same
    // name below.
    const QString left = Days ? QStringLiteral("DAYSLEFT") : QStringLiteral("HOURSLEFT");
    TReportQuery query(*SQL_Builder);
    query
        .columns({"JOV_EMPLOYEE.EMP_HID", "JOV_EMPLOYEE.EMP_NUM", "JOV_EMPLOYEE.SURNAME",
                  "JOV_EMPLOYEE.FIRSTNAME", "JOV_EMPLOYEE.GRADE_CODE", "JOV_GRADES.DESCRIPT",
                  "JOV_EMPLOYEE.DEPT_CODE", "JOV_DEPTHEAD.DEPT_DESC", "JOV_EMPLOYEE.START_DATE",
                  "JOV_EMPLOYEE.END_DATE", "JOV_EMPLOYEE.DAYS_SYSTEM", "JOV_EMPLOYEE.YEARS_SYSTEM",
                  emptyDouble(left), emptyDouble("TAKEN"), emptyDouble("REMAINING")})
        .from(QStringLiteral("JOV_EMPLOYEE LEFT JOIN JOV_DEPTHEAD ON (JOV_DEPTHEAD.DEPT_CODE = "
                             "JOV_EMPLOYEE.DEPT_CODE) LEFT JOIN JOV_GRADES ON "
                             "(JOV_GRADES.GRADE_CODE = JOV_EMPLOYEE.GRADE_CODE)"))
        .daysSystem(Days)
        .employeesOf(DEPT_CODE, GRADE_CODE, ReportDate)
        .orderBy(OrderBy);
    const bool rows = OpenReport(query);
    // Balances are valued at the earlier of the year's end and the database's current time, so a
    // past year is valued at its end.
    const TDateTime asOf = std::min(YearEnd, Get_DatabaseDateTime());
    for (cDS_Report.First(); !cDS_Report.Eof(); cDS_Report.Next()) {
        const TDateTime start = field(cDS_Report, JOV_EMPLOYEE::START_DATE).AsDateTime();
        const TDateTime end = field(cDS_Report, JOV_EMPLOYEE::END_DATE).AsDateTime();
        // YEARS_SYSTEM equal to "F" is passed as a flag; a null result becomes an empty summary
        // through orEmpty.
        const auto summary =
            orEmpty(Calculate_Absence_Full(
                        field(cDS_Report, JOV_EMPLOYEE::EMP_HID).AsInteger(),
                        field(cDS_Report, JOV_EMPLOYEE::GRADE_CODE).AsInteger(), start, end,
                        YearStart, YearEnd, asOf,
                        field(cDS_Report, JOV_EMPLOYEE::YEARS_SYSTEM).AsString() == "F", false),
                    start, end, asOf);
        cDS_Report.Edit();
        // TOTPOS goes to the left column and OTHERNEG to TAKEN, and REMAINING is written as is,
        // each in days or hours.
        field(cDS_Report, left).setAsFloat(Days ? summary->TOTPOS : summary->TOTPOS_HRS);
        field(cDS_Report, "TAKEN").setAsFloat(Days ? summary->OTHERNEG : summary->OTHERNEG_HRS);
        field(cDS_Report, "REMAINING")
            .setAsFloat(Days ? summary->REMAINING : summary->REMAINING_HRS);
        cDS_Report.Post();
    }
    cDS_Report.First();
    return rows;
}

bool TDM::Report_Holiday_Summary(int DEPT_CODE, int GRADE_CODE, TDateTime YearStart,
                                 TDateTime YearEnd, TDateTime ReportDate, const QString& OrderBy,
                                 bool Days) {
    const TimedOperation timing(this, "Report_Holiday_Summary");
    QStringList columns = {"JOV_EMPLOYEE.EMP_NUM",   "JOV_EMPLOYEE.EMP_HID",
                           "JOV_EMPLOYEE.SURNAME",   "JOV_EMPLOYEE.FIRSTNAME",
                           "JOV_DEPTHEAD.DEPT_DESC", "JOV_EMPLOYEE.GRADE_CODE",
                           "JOV_GRADES.DESCRIPT"};
    // Adds one placeholder per kSummaryColumns entry, suffixed _HRS when reporting hours.
    for (const SummaryColumn& column : kSummaryColumns)
        columns << emptyDouble(summaryColumn(column, Days));
    TReportQuery query(*SQL_Builder);
    query.columns(columns)
        .from(TReportQuery::EmployeeDepartmentGrade)
        .daysSystem(Days)
        .employeesOf(DEPT_CODE, GRADE_CODE, ReportDate)
        .orderBy(OrderBy);
    const bool rows = OpenReport(query);
    // Valued at the database's current time, without the year-end cap that Report_Holidays
    // applies.
    const TDateTime asOf = Get_DatabaseDateTime();
    for (cDS_Report.First(); !cDS_Report.Eof(); cDS_Report.Next()) {
        const auto summary =
            orEmpty(Calculate_Absence(field(cDS_Report, JOV_EMPLOYEE::EMP_HID).AsInteger(),
                                      field(cDS_Report, JOV_EMPLOYEE::GRADE_CODE).AsInteger(),
                                      YearStart, YearEnd, YearStart, YearEnd, asOf),
                    YearStart, YearEnd, asOf);
        cDS_Report.Edit();
        // The member pointer chosen by Days reads the matching figure; for example, in hours the
        // REMAINING_HRS column gets summary->REMAINING_HRS.
        for (const SummaryColumn& column : kSummaryColumns)
            field(cDS_Report, summaryColumn(column, Days))
                .setAsFloat((*summary).*(Days ? column.days : column.hours));
        cDS_Report.Post();
    }
    cDS_Report.First();
    return rows;
}

// ---- Master report -------------------------------------------------------------------------

bool TDM::Report_Master_Report(const QStringList& EmployeeIDs, bool Days) {
    const TimedOperation timing(this, "Report_Master_Report");
    TReportQuery query(*SQL_Builder);
    query
        .columns({"JOV_EMPLOYEE.SURNAME", "JOV_EMPLOYEE.FIRSTNAME", "JOV_EMPLOYEE.EMP_NUM",
                  "JOV_EMPLOYEE.EMP_HID", "JOV_EMPLOYEE.NULL_DOUBLE", "JOV_EMPLOYEE.HRSLEFT",
                  "JOV_EMPLOYEE.DAYS_SYSTEM", "JOV_EMPLOYEE.YEARS_SYSTEM", "JOV_EMPLOYEE.DEPT_CODE",
                  "JOV_EMPLOYEE.GRADE_CODE", "JOV_GRADES.DESCRIPT", "JOV_DEPTHEAD.DEPT_DESC",
                  "JOV_EMPLOYEE.START_DATE", "JOV_EMPLOYEE.END_DATE"})
        .from(TReportQuery::EmployeeDepartmentGrade)
        .daysSystem(Days)
        .inList(QStringLiteral("JOV_EMPLOYEE.EMP_HID"), EmployeeIDs);
    return OpenReport(query);
}

namespace {

// The employee's absences wholly inside the period, per absence or summed per type.
TProviderLoader::TRequest masterChildRequest(TDM& dm, TzrSQL& builder, int EMP_HID, bool Summary,
                                             TDateTime YearStart, TDateTime YearEnd, bool Days) {
    TReportQuery query(builder);
    // Three column shapes: one row per absence, or a sum per type of DURATION (days) or of HOURS
    // (hours). The hours sum keeps the DURATION name and adds a HOURS text column that showHours
    // overwrites.
    if (!Summary)
        query.columns({"JOV_TRANSACT.TRANS_CODE", "JOV_TRANSCOD.DESCRIPT",
                       "JOV_TRANSCOD.ABBREVIATE", "JOV_TRANSACT.START_DATE",
                       "JOV_TRANSACT.END_DATE", "JOV_TRANSACT.DURATION", "JOV_TRANSACT.HOURS"});
    else if (Days)
        query.columns({"JOV_TRANSACT.TRANS_CODE", "JOV_TRANSCOD.DESCRIPT",
                       "JOV_TRANSCOD.ABBREVIATE", "SUM(JOV_TRANSACT.DURATION) AS DURATION"});
    else
        query.columns({"JOV_TRANSACT.TRANS_CODE", "JOV_TRANSCOD.DESCRIPT",
                       "JOV_TRANSCOD.ABBREVIATE", "JOV_TRANSCOD.ABBREVIATE AS HOURS",
                       "SUM(JOV_TRANSACT.HOURS) AS DURATION"});
    // Only absences wholly inside the year count, and codes with DEDUCTABLE 'I' are excluded.
    query
        .from(QStringLiteral("JOV_TRANSACT INNER JOIN JOV_TRANSCOD ON (JOV_TRANSCOD.TRANS_CODE = "
                             "JOV_TRANSACT.TRANS_CODE)"))
        .where(QStringLiteral("JOV_TRANSACT.EMP_HID = :EMP_HID"))
        .param(QStringLiteral("EMP_HID"), EMP_HID)
        .where(QStringLiteral("JOV_TRANSACT.START_DATE >= :YEAR_START_DATE"))
        .param(QStringLiteral("YEAR_START_DATE"), YearStart)
        .where(QStringLiteral("JOV_TRANSACT.END_DATE <= :YEAR_END_DATE"))
        .param(QStringLiteral("YEAR_END_DATE"), YearEnd)
        .where(QStringLiteral("JOV_TRANSCOD.DEDUCTABLE <> 'I'"))
        // Rows without a status are left out too: the comparison is SQL's.
        .where(QStringLiteral("JOV_TRANSACT.TAKEN NOT IN ('R', 'N')"));
    // Only the summary groups by code; the per-absence list keeps every row.
    if (Summary)
        query.groupBy(
            {"JOV_TRANSACT.TRANS_CODE", "JOV_TRANSCOD.DESCRIPT", "JOV_TRANSCOD.ABBREVIATE"});
    query.thenBy(QStringLiteral("JOV_TRANSCOD.DESCRIPT"));
    TProviderLoader::TRequest request = query.request(dm.Suffixed(QStringLiteral("cDS_qryTemp")));
    // Marked once, like a caller's own dataset in OpenReport: the result is read, not kept on the
    // provider.
    request.once = true;
    return request;
}

// A summary in hours shows each sum of minutes as hours.
void showHours(TClientDataSet& summary) {
    // Rewrites each row's HOURS as the MinutesToHRSFloat text of DURATION, which in an hours
    // summary holds the summed minutes.
    for (summary.First(); !summary.Eof(); summary.Next()) {
        summary.Edit();
        field(summary, JOV_TRANSACT::HOURS)
            .setAsString(MinutesToHRSFloat(field(summary, JOV_TRANSACT::DURATION).AsFloat()));
        summary.Post();
    }
    summary.First();
}

} // namespace

TClientDataSet* TDM::Report_Master_Report_Child(int EMP_HID, bool Summary, TDateTime YearStart,
                                                TDateTime YearEnd, bool Days) {
    const TimedOperation timing(this, "Report_Master_Report_Child");
    // TOwnedDataSet holds the new dataset until release(), so an exception from Load does not
    // strand it.
    TOwnedDataSet<TDM> child(*this, NewDataSet(QStringLiteral("cDS_qryTemp")));
    Load(*child,
         masterChildRequest(*this, *SQL_Builder, EMP_HID, Summary, YearStart, YearEnd, Days),
         QString());
    // Only an hours summary needs converting; the per-absence list already carries HOURS from the
    // table.
    if (Summary && !Days)
        showHours(*child);
    // release() hands ownership to the caller.
    return child.release();
}

TDM::TMasterChildren TDM::Report_Master_Report_Children(int EMP_HID, TDateTime YearStart,
                                                        TDateTime YearEnd, bool Days) {
    // Timed under the single-child label.
    const TimedOperation timing(this, "Report_Master_Report_Child");
    TOwnedDataSet<TDM> transactions(*this, NewDataSet(QStringLiteral("cDS_qryTemp")));
    TOwnedDataSet<TDM> summary(*this, NewDataSet(QStringLiteral("cDS_qryTemp")));
    // One LoadTogether call fills both the per-absence list and the per-type summary for the same
    // employee and year.
    LoadTogether({{transactions.get(), masterChildRequest(*this, *SQL_Builder, EMP_HID, false,
                                                          YearStart, YearEnd, Days)},
                  {summary.get(), masterChildRequest(*this, *SQL_Builder, EMP_HID, true, YearStart,
                                                     YearEnd, Days)}},
                 QString());
    // Only the summary is converted; the transaction list keeps its raw HOURS.
    if (!Days)
        showHours(*summary);
    // Both datasets are released only after every step has succeeded, then handed to the caller.
    return {transactions.release(), summary.release()};
}

// ---- Departmental and user activity --------------------------------------------------------

bool TDM::Report_Dep_A(int DEPT_CODE, bool Days, TDateTime ReportDate, TDateTime YearStart,
                       TDateTime YearEnd) {
    const TimedOperation timing(this, "Report_Dep_A");
    const QStringList groups = {"JOV_EMPLOYEE.DEPT_CODE", "JOV_TRANSACT.TRANS_CODE",
                                "JOV_TRANSCOD.DESCRIPT", "JOV_DEPTHEAD.DEPT_DESC",
                                "JOV_EMPLOYEE.NULL_DOUBLE"};
    TReportQuery query(*SQL_Builder);
    // TOT sums DURATION or HOURS depending on the unit, and TOT_PER is a placeholder for each
    // row's share of its department.
    query
        .columns({"JOV_EMPLOYEE.DEPT_CODE", "JOV_TRANSACT.TRANS_CODE", "JOV_TRANSCOD.DESCRIPT",
                  "JOV_DEPTHEAD.DEPT_DESC", emptyDouble("TOT_PER"),
                  Days ? QStringLiteral("SUM(JOV_TRANSACT.DURATION) AS TOT")
                       : QStringLiteral("SUM(JOV_TRANSACT.HOURS) AS TOT")})
        .from(QStringLiteral(
            "JOV_TRANSACT INNER JOIN JOV_EMPLOYEE ON (JOV_EMPLOYEE.EMP_HID = JOV_TRANSACT.EMP_HID) "
            "INNER JOIN JOV_TRANSCOD ON (JOV_TRANSCOD.TRANS_CODE = JOV_TRANSACT.TRANS_CODE) INNER "
            "JOIN JOV_DEPTHEAD ON (JOV_DEPTHEAD.DEPT_CODE = JOV_EMPLOYEE.DEPT_CODE)"))
        .daysSystem(Days)
        .countingAbsences()
        .within(QStringLiteral("JOV_TRANSACT.START_DATE"), YearStart, YearEnd,
                QStringLiteral("YEAR_START_DATE"), QStringLiteral("YEAR_END_DATE"))
        .notLeaver(ReportDate)
        .department(DEPT_CODE)
        .groupBy(groups)
        // A department's rows must follow each other for its total.
        .thenBy(QStringLiteral(
            "JOV_DEPTHEAD.DEPT_DESC, JOV_EMPLOYEE.DEPT_CODE, JOV_TRANSCOD.DESCRIPT"));
    const bool rows = OpenReport(query);

    // Two passes per department. The first sums TOT and counts the run's rows from the bookmarked
    // start, then the cursor returns there to write the shares. The outer loop has no step because
    // the first pass leaves the cursor on the next department.
    for (cDS_Report.First(); !cDS_Report.Eof();) {
        const TBookmark first = cDS_Report.Bookmark();
        const int department = field(cDS_Report, "DEPT_CODE").AsInteger();
        double total = 0;
        int count = 0;
        for (; !cDS_Report.Eof() && field(cDS_Report, "DEPT_CODE").AsInteger() == department;
             cDS_Report.Next(), ++count)
            total += field(cDS_Report, "TOT").AsFloat();
        cDS_Report.setBookmark(first);
        for (int i = 0; i < count; ++i, cDS_Report.Next()) {
            cDS_Report.Edit();
            // For example, TOT values of 3 and 1 give 75 and 25; a total that is not positive
            // writes 0 instead of dividing.
            field(cDS_Report, "TOT_PER")
                .setAsFloat(total > 0 ? field(cDS_Report, "TOT").AsFloat() / total * 100 : 0);
            cDS_Report.Post();
        }
    }
    cDS_Report.First();
    return rows;
}

bool TDM::Report_Dep_Activity(int DEPT_CODE, TDateTime ReportDate, TDateTime YearStart,
                              TDateTime YearEnd) {
    const TimedOperation timing(this, "Report_Dep_Activity");
    TReportQuery query(*SQL_Builder);
    // Left joined, with the year in the join: an employee without absences counts 0.
    query
        .columns({"JOV_DEPTHEAD.DEPT_DESC", "JOV_EMPLOYEE.EMP_NUM", "JOV_EMPLOYEE.SURNAME",
                  "JOV_EMPLOYEE.FIRSTNAME", "COUNT(JOV_TRANSACT.TRANS_HID) AS TOT"})
        .from(QStringLiteral(
            "JOV_EMPLOYEE INNER JOIN JOV_DEPTHEAD ON (JOV_DEPTHEAD.DEPT_CODE = "
            "JOV_EMPLOYEE.DEPT_CODE) LEFT JOIN JOV_TRANSACT ON (JOV_TRANSACT.EMP_HID = "
            "JOV_EMPLOYEE.EMP_HID AND JOV_TRANSACT.START_DATE >= :YEAR_START_DATE AND "
            "JOV_TRANSACT.START_DATE <= :YEAR_END_DATE)"))
        .param(QStringLiteral("YEAR_START_DATE"), YearStart)
        .param(QStringLiteral("YEAR_END_DATE"), YearEnd)
        .notLeaver(ReportDate)
        .department(DEPT_CODE)
        .groupBy({"JOV_DEPTHEAD.DEPT_DESC", "JOV_EMPLOYEE.EMP_HID", "JOV_EMPLOYEE.EMP_NUM",
                  "JOV_EMPLOYEE.SURNAME", "JOV_EMPLOYEE.FIRSTNAME"})
        .orderBy(QStringLiteral("JOV_DEPTHEAD.DEPT_DESC,JOV_EMPLOYEE.EMP_NUM"));
    return OpenReport(query);
}

bool TDM::Report_User_Activity(TDateTime YearStart, TDateTime YearEnd) {
    const TimedOperation timing(this, "Report_User_Activity");
    // The latest row's own ADATE, not max(ADATE): a column keeps its date type on every engine.
    TReportQuery query(*SQL_Builder);
    // The inner query gives each non-empty user a count and the latest ADATE strictly inside the
    // year bounds; joining back picks the audit rows carrying that date.
    query.columns({"JOV_AUDIT.AUSER", "LATEST.FREQ", "JOV_AUDIT.ADATE AS LAST"})
        .from(QStringLiteral(
            "JOV_AUDIT INNER JOIN (SELECT AUSER, COUNT(*) AS FREQ, MAX(ADATE) AS LAST_DATE FROM "
            "JOV_AUDIT WHERE AUSER IS NOT NULL AND AUSER <> '' AND ADATE > :YEAR_START_DATE AND "
            "ADATE < :YEAR_END_DATE GROUP BY AUSER) LATEST ON (LATEST.AUSER = JOV_AUDIT.AUSER AND "
            "LATEST.LAST_DATE = JOV_AUDIT.ADATE)"))
        .param(QStringLiteral("YEAR_START_DATE"), YearStart)
        .param(QStringLiteral("YEAR_END_DATE"), YearEnd)
        .groupBy({"JOV_AUDIT.AUSER", "LATEST.FREQ", "JOV_AUDIT.ADATE"})
        .thenBy(QStringLiteral("JOV_AUDIT.AUSER"));
    return OpenReport(query);
}
