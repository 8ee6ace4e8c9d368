#pragma once

#include "platform/data/TDateTime.h"
#include "platform/data/Variant.h"

#include <QString>
#include <QStringList>
#include <map>

class TDataSource;
class TppReport;
struct TAbsenceSummaryRecord;

// The report catalogue's decisions, apart from its widgets.
namespace JOV_frmReportsRules {

// The sequence drop-down's entries and their fixed ORDER BY texts; any other index gives the first.
QStringList OrderByEntries();
QString OrderByText(int index);
// "1" when the sequence text starts with "GRADE" (ignoring case), else "2".
QString SortCriteria(const QString& sequenceText);
// The text between the order's first "." and its first ",": the report group's break field.
QString BreakField(const QString& orderText);
// -1 (all) when the lookup shows nothing or "All" is checked, else the chosen code.
int CodeOrAll(bool lookupTextEmpty, bool allChecked, const Variant& code);
// 0 (all) when "All" is checked or nothing is chosen, else the chosen id.
int IdOrAll(bool allChecked, const Variant& id);
// The grouping of step 7: the hidden "VARSORTCRITERIA" text (or, in the employee list, variable)
// gets the break field and the sort criterion; false when the design has neither.
bool ApplyGrouping(TppReport& report, const QString& orderText, const QString& sequenceText);

// A report runs only on an open dataset with rows.
bool HasRows(const TDataSource* source);

// Leavers: an end date before today (which carries the time of day); an empty one is not.
bool IsLeaver(const Variant& endDate, TDateTime today);
// Without IncludeEx_Employees only employees without an end date are listed.
bool IsListed(const Variant& endDate, bool includeExEmployees);

// The hours text handlers: unchanged in days mode; in hours mode minutes print as "hh:mm" and an
// empty text as "00:00" (BlankZero) or nothing (BlankNull).
QString HoursTextBlankZero(const QString& text, bool daysMode);
QString HoursTextBlankNull(const QString& text, bool daysMode);

// The period heading: "On or before To", "From to To" or "On or after From" (dates as
// "dd mmm yyyy"); an empty date is one not after 30 December 1899; nothing when both are empty.
QString DateRangeText(TDateTime from, TDateTime to);
// A design's grouping criterion: "1" when grouped by grade (the hidden VARSORTCRITERIA text's
// caption, else the variable's).
bool GroupedByGrade(TppReport& report);
// The days or hours form of an absence design: duration fields and their sums print DURATION and
// DAYSLEFT with "#0.00;-#0.00" in days, HOURS and HOURSLEFT without a format in hours (minutes
// that their texts' handlers turn into "hh:mm"). Set at every run, whatever the last run chose.
void SwitchDaysHours(TppReport& report, bool days);

// The monthly calendar's day keys, "yyyymmdd", and back.
QString DateKey(TDateTime day);
TDateTime DateFromKey(const QString& key);
// 1 for Monday to 7 for Sunday.
int MondayDayOfWeek(TDateTime day);
// "\"Department is : X\"" and "\"Grade is : Y\"", joined by a comma; empty texts are left out.
QString MonthlyFilterText(const QString& department, const QString& grade);
// Its parts, one a line.
QStringList MonthlyFilterLines(const QString& filterText);
// The calendar row (from 0) of a day of the month whose first day is `first`.
int CalendarRow(TDateTime first, TDateTime day);

// One absence of the monthly calendar's data.
struct TMonthlyAbsence {
    TDateTime start;
    TDateTime end;
    QString firstName;
    QString surname;
    QString typeAbbreviation;
    QString periodAbbreviation;
    int periodCode = 0;
};
// The names each day of the month shows, by DateKey: at most 12 lines, the 12th "#MORE#" when
// more are absent; Saturdays and Sundays only with weekends included.
std::map<QString, QStringList> MonthlyDayLines(const QList<TMonthlyAbsence>& absences,
                                               TDateTime first, TDateTime last,
                                               bool includeWeekends, bool showAbbreviations);

// A duration held as a fraction of a day, as "%d:%.2d": the whole hours (days counted as 24) and
// the minutes, rounded to the minute first so that a third of a day is 8:00.
QString DayFractionText(double days);

// What box N1..N8 of the working-time form shows: one character of the employer number each;
// a shorter number leaves the last boxes empty, a longer one shows its first eight characters.
QString EmployerNumberCharacter(const QString& number, int box);

// The master report's balance label of a tag: days as "##0.00" ("#####0.00" for the remaining
// days), hours (minutes) as "hh:mm"; null for a tag that is no balance.
QString MasterSummaryText(const TAbsenceSummaryRecord& summary, int tag, bool hours);
// The as-of date of a master-report balance: the year's end, or today when that is later.
TDateTime MasterAsOfDate(TDateTime yearEnd, TDateTime today);

} // namespace JOV_frmReportsRules
