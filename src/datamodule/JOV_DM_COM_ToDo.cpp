/*
 * Builds an employee's weekly to-do lists of time sheets and expense sheets for one year. There
 * are three lists: weeks still to submit, sheets submitted and waiting, and submitted sheets a
 * manager may approve. Each list first narrows the year with YearPeriod, then loads sheets through
 * LoadSheets with SQL built for the chosen table. For BothSheets both tables are loaded, and
 * mergeByWeek joins them into one row per week, with the time-sheet STATUS beside the expense
 * STATUS_EXP; MergeRules fills in the side a week lacks. Data sets are held in OwnedDataSet while
 * they are built and are handed to the caller by release().
 */
#include "datamodule/JOV_DM_COM_Unit.h"

#include "datamodule/TOwnedDataSet.h"
#include "framework/server/TemporaryDataSet.h"
#include "framework/server/zrmb_Interface.h"
#include "framework/settings/JOV_weekNum.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/TField.h"
#include "schema/JOV_YEARS.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace {

// Week number of a set that has no row left: above every real week.
constexpr int kFinished = 666;

// The table a list reads and its key column, put into the SQL templates as %1 and %2.
struct SheetTable {
    QLatin1String table;
    QLatin1String key;
};
const SheetTable kTimeSheets{QLatin1String("JOV_TIMESHEETS"), QLatin1String("TIMESHEETID")};
const SheetTable kExpenseSheets{QLatin1String("JOV_EXPENSE_SHEETS"),
                                QLatin1String("EXPENSE_SHEETS_CODE")};

const QString kStatus = QStringLiteral("STATUS");
const QString kStatusExp = QStringLiteral("STATUS_EXP");
const QString kWeekNum = QStringLiteral("WEEK_NUM");
const QString kSubmitter = QStringLiteral("SUBMITTED_BY_ID");
const QString kSubmittedDate = QStringLiteral("SUBMITTED_DATE");
// The status given to a week that has no sheet of that kind.
const QString kWaiting = QStringLiteral("W");

QString label(const char* operation) {
    return QLatin1Char(' ') + QLatin1String(operation) + QLatin1Char(' ');
}

// Lists the sheets the employee has in the period, whatever their status. DUETO starts as a copy
// of WEEK_NUM and is overwritten with days overdue in Get_ToDo_Submit_List.
QString submitListSql(const SheetTable& sheets) {
    return QStringLiteral("select %2, START_DATE, END_DATE, STATUS, WEEK_NUM, WEEK_NUM as DUETO "
                          "from %1 where EMP_HID = :EMP_HID and START_DATE >= :FIRSTDAY and "
                          "END_DATE <= :LASTDAY order by WEEK_NUM, START_DATE, %2")
        .arg(sheets.table, sheets.key);
}

// Lists only sheets with status S, together with their submitter and submission date.
QString pendingListSql(const SheetTable& sheets) {
    return QStringLiteral("select %2, START_DATE, END_DATE, STATUS, WEEK_NUM, SUBMITTED_BY, "
                          "SUBMITTED_DATE from %1 where EMP_HID = :EMP_HID and STATUS = 'S' and "
                          "START_DATE >= :FIRSTDAY and END_DATE <= :LASTDAY order by WEEK_NUM, "
                          "START_DATE, %2")
        .arg(sheets.table, sheets.key);
}

// Lists submitted sheets of all employees matched by scope, which is a condition on the employee's
// group. Rows are ordered by submitter first, then week, which mergeByWeek needs when it merges by
// submitter. An employee without a matching JOV_DEPTHEAD row drops out through the inner join.
QString approveListSql(const SheetTable& sheets, const QString& scope) {
    return QStringLiteral(
               "select distinct s.%2, s.STATUS, s.WEEK_NUM, s.START_DATE, s.END_DATE, "
               "s.SUBMITTED_BY_ID, s.SUBMITTED_BY, s.SUBMITTED_DATE, d.DEPT_DESC, l.LOC_DESC "
               "from %1 s inner join JOV_EMPLOYEE e on (e.EMP_HID = s.EMP_HID) inner join "
               "JOV_DEPTHEAD d on (d.DEPT_CODE = e.DEPT_CODE) left join JOV_LOCATION l on "
               "(l.LOC_CODE = e.LOC_CODE) where s.STATUS = 'S' and s.START_DATE >= :FIRSTDAY and "
               "s.END_DATE <= :LASTDAY and %3 order by s.SUBMITTED_BY_ID, s.WEEK_NUM, "
               "s.START_DATE, s.%2")
        .arg(sheets.table, sheets.key, scope);
}

// S and A count as done for the submit list; any other status keeps the week on it.
bool submittedOrApproved(const QString& status) {
    return status == QLatin1String("S") || status == QLatin1String("A");
}

// One set's fields a merge reads, found once: the sets hold thousands of rows.
struct MergeSource {
    // Pairs each field of the sheet set with the data field of the same name in merged. Merged
    // fields that are not data fields, and sheet fields that merged lacks, are left out. submitter
    // is looked up only when merging by submitter.
    MergeSource(TClientDataSet& sheets, TClientDataSet& merged, bool bySubmitter)
        : sheets(sheets), week(*sheets.FieldByName(kWeekNum)), status(*sheets.FieldByName(kStatus)),
          submitter(bySubmitter ? sheets.FieldByName(kSubmitter) : nullptr) {
        for (const auto& field : sheets.Fields())
            if (TField* to = merged.FindField(field->FieldName()); to && to->FieldKind() == fkData)
                copied.push_back({field.get(), to});
    }
    // An exhausted set reports kFinished, so the other set's week is always the smaller one.
    int weekNumber() const { return sheets.Eof() ? kFinished : week.AsInteger(); }
    // As TDM_COM::Copy_Record copies it.
    void copyInto(TClientDataSet& merged) const {
        // Calls Edit on the row just appended, so the copied values go into that row.
        merged.Edit();
        for (const auto& [from, to] : copied)
            to->setValue(from->Value());
    }

    TClientDataSet& sheets;
    TField& week;
    TField& status;
    TField* submitter;
    std::vector<std::pair<TField*, TField*>> copied;
};

using OwnedDataSet = TOwnedDataSet<TDM_COM>;

// What a merged row takes from the two sets' current rows.
struct MergeRules {
    // An expense week without a time sheet: STATUS of the row.
    std::function<void(TField& status)> expenseOnly;
    // A time-sheet week without an expense sheet: STATUS_EXP of the row.
    std::function<void(TField& statusExp)> timeSheetOnly;
    // A week with both, after the time-sheet row was copied.
    std::function<void(TClientDataSet& merged, const TClientDataSet& expenses)> both;
};

// Into `merged`: the time-sheet set's columns plus STATUS_EXP, one row per week of either set,
// both read in week order. By submitter, both are in submitter order too and each submitter's
// weeks are merged on their own.
void mergeByWeek(TClientDataSet& timeSheets, TClientDataSet& expenses, TClientDataSet* merged,
                 const MergeRules& rules, bool bySubmitter) {
    // merged takes the time-sheet set's columns. An expense-only row therefore gets only the
    // columns whose names both tables share, and the expense key column is not among them.
    TDM_COM::Copy_Structure(timeSheets, *merged, false);
    merged->FieldDefs().append({kStatusExp, ftString, 1});
    merged->CreateDataSet();
    const MergeSource times(timeSheets, *merged, bySubmitter);
    const MergeSource costs(expenses, *merged, bySubmitter);
    TField& status = *merged->FieldByName(kStatus);
    TField& statusExp = *merged->FieldByName(kStatusExp);
    timeSheets.First();
    expenses.First();
    // Each pass appends one row and moves on at least one set, taking the smaller week first. Time
    // sheets at week 5 and expenses at week 3 give an expense-only row for week 3. Both at week 5
    // give one row with the time sheet's columns and the expense STATUS_EXP.
    while (!timeSheets.Eof() || !expenses.Eof()) {
        int timeWeek = times.weekNumber();
        int expenseWeek = costs.weekNumber();
        if (bySubmitter) {
            const auto submitter = [](const MergeSource& s) { return s.submitter->AsInteger(); };
            // The submitter being merged is the lower of the two current submitters, or the only
            // one left.
            const int current = timeSheets.Eof() ? submitter(costs)
                                : expenses.Eof() ? submitter(times)
                                                 : std::min(submitter(times), submitter(costs));
            // A set already on a later submitter is treated as finished, so its row waits until
            // the current submitter's weeks are done.
            if (!timeSheets.Eof() && submitter(times) != current)
                timeWeek = kFinished;
            if (!expenses.Eof() && submitter(costs) != current)
                expenseWeek = kFinished;
        }
        merged->Append();
        if (expenseWeek < timeWeek) {
            costs.copyInto(*merged);
            statusExp.setValue(costs.status.Value());
            rules.expenseOnly(status);
            expenses.Next();
        } else if (expenseWeek == timeWeek) {
            times.copyInto(*merged);
            statusExp.setValue(costs.status.Value());
            rules.both(*merged, expenses);
            timeSheets.Next();
            expenses.Next();
        } else {
            times.copyInto(*merged);
            rules.timeSheetOnly(statusExp);
            timeSheets.Next();
        }
        merged->Post();
    }
}

} // namespace

// Returns the year's start and end, with the start moved up to the employee's start date when that
// is later. With no year row, the dates stay as a default Period holds them and only the start is
// raised.
TDM_COM::Period TDM_COM::YearPeriod(int EMP_HID, int YearCode) {
    TemporaryDataSet year(ConnectionModule(), QStringLiteral("cDS_Years"));
    Load(*year.get(),
         {.requestName = Loader().Suffixed(QStringLiteral("cDS_Years")),
          .sql = QStringLiteral("SELECT  YEAR_START,YEAR_END FROM JOV_YEARS where "
                                "YEAR_CODE=:YEAR_CODE"),
          .params = {{QStringLiteral("YEAR_CODE"), YearCode}}},
         QString());
    Period period;
    if (!year->IsEmpty()) {
        period.firstDay = year->FieldByName(JOV_YEARS::YEAR_START)->AsDateTime();
        period.lastDay = year->FieldByName(JOV_YEARS::YEAR_END)->AsDateTime();
    }
    period.firstDay = std::max(period.firstDay, Get_Employee_Start(EMP_HID));
    return period;
}

// Adds the period's date parts as FIRSTDAY and LASTDAY to the query's parameters and loads a new
// set. The set is released to the caller only once Load has returned.
TClientDataSet* TDM_COM::LoadSheets(const QString& name, const SheetQuery& query) {
    OwnedDataSet sheets(*this, NewDataSet(name));
    TParamValues params = query.params;
    params.append({QStringLiteral("FIRSTDAY"), query.period.firstDay.datePart()});
    params.append({QStringLiteral("LASTDAY"), query.period.lastDay.datePart()});
    Load(*sheets,
         {.keyFields = query.keyField,
          .requestName = Loader().Suffixed(name),
          .sql = query.sql,
          .params = params},
         QString());
    return sheets.release();
}

// Lists every week of the period still to be submitted. These are sheets whose status is not S or
// A, plus weeks with no sheet at all, made up with status W. Each row's DUETO is the number of
// days from the week's end to the reference date.
TClientDataSet* TDM_COM::Get_ToDo_Submit_List(int EMP_HID, int Kind, int YearCode,
                                              TDateTime ReferenceDate) {
    TzrStopWatch watch;
    watch.Start();
    Period period = YearPeriod(EMP_HID, YearCode);
    TDateTime reference = ReferenceDate;
    // A reference date before the year's end cuts the list at the end of the reference's week and
    // moves the reference to that day. That week's DUETO is then 0, and the week before it gets 7.
    if (reference < period.lastDay) {
        period.lastDay = std::min(period.lastDay, getLastDayofWeek(reference));
        reference = period.lastDay;
    }
    // A zero end date means the employee has no end date; any other end before the last day cuts
    // the list there.
    if (const TDateTime end = Get_Employee_End(EMP_HID); end.days() != 0 && end < period.lastDay)
        period.lastDay = end;

    const TParamValues employee = {{QStringLiteral("EMP_HID"), EMP_HID}};
    const auto sheetsOf = [&](const SheetTable& sheets, const char* name) {
        return LoadSheets(QLatin1String(name),
                          {submitListSql(sheets), sheets.key, period, employee});
    };
    std::unique_ptr<OwnedDataSet> list;
    if (Kind == BothSheets) {
        OwnedDataSet expenses(*this, sheetsOf(kExpenseSheets, "cDS_app_exp"));
        OwnedDataSet timeSheets(*this, sheetsOf(kTimeSheets, "cDS_app_TMS"));
        list = std::make_unique<OwnedDataSet>(*this,
                                              NewDataSet(QStringLiteral("cDS_ToDo_Submit_List")));
        mergeByWeek(*timeSheets, *expenses, &**list,
                    {.expenseOnly = [](TField& status) { status.setAsString(kWaiting); },
                     .timeSheetOnly = [](TField& statusExp) { statusExp.setAsString(kWaiting); },
                     .both = [](TClientDataSet&, const TClientDataSet&) {}},
                    false);
    } else {
        list = std::make_unique<OwnedDataSet>(
            *this,
            sheetsOf(Kind == ExpenseSheets ? kExpenseSheets : kTimeSheets, "cDS_ToDo_Submit_List"));
    }
    TClientDataSet& weeks = **list;
    // A merged list keeps the time-sheet key column, so only ExpenseSheets uses the expense key.
    const QString key = Kind == ExpenseSheets ? kExpenseSheets.key : kTimeSheets.key;
    const TDateTime lastDay = period.lastDay.datePart();
    // Counts whole days, truncated. Every week end is at most the last day, and the last day is
    // never after the reference, so the count is never negative.
    const auto dueTo = [&](TDateTime weekEnd) { return int(std::trunc(reference - weekEnd)); };
    // The first week runs from firstDay to the end of its week, and each later week starts on the
    // day after. The first week can start mid-week and the last ends on lastDay, so either can be
    // short.
    for (TDateTime day = period.firstDay.datePart(); day <= lastDay;
         day = getLastDayofWeek(day) + 1) {
        const int week = getWeekNumEU(day);
        const TDateTime weekEnd = std::min(getLastDayofWeek(day), lastDay);
        // A sheet matches only when it has this week number and exactly these start and end dates.
        if (weeks.Locate(QStringLiteral("WEEK_NUM;START_DATE;END_DATE"),
                         Variant(VariantList{week, day, weekEnd}))) {
            // With both kinds, a week is done only when both its statuses are S or A.
            const bool done = submittedOrApproved(weeks.FieldByName(kStatus)->AsString()) &&
                              (Kind != BothSheets ||
                               submittedOrApproved(weeks.FieldByName(kStatusExp)->AsString()));
            if (done) {
                // Delete moves to the next row and the dropped week needs no Post, so the loop
                // goes straight on.
                weeks.Delete();
                continue;
            }
            weeks.Edit();
        } else {
            weeks.Append();
            // A made-up week has no sheet id, so its key holds the week number.
            weeks.FieldByName(key)->setAsInteger(week);
            weeks.FieldByName(kWeekNum)->setAsInteger(week);
            weeks.FieldByName(QStringLiteral("START_DATE"))->setAsDateTime(day);
            weeks.FieldByName(QStringLiteral("END_DATE"))->setAsDateTime(weekEnd);
            weeks.FieldByName(kStatus)->setAsString(kWaiting);
            if (Kind == BothSheets)
                weeks.FieldByName(kStatusExp)->setAsString(kWaiting);
        }
        weeks.FieldByName(QStringLiteral("DUETO"))
            ->setAsInteger(dueTo(weeks.FieldByName(QStringLiteral("END_DATE"))->AsDateTime()));
        weeks.Post();
    }
    // Made-up weeks come after the sheets found: the list reads in the order of its weeks.
    weeks.setIndexFieldNames(QStringLiteral("START_DATE"));
    // Left on the earliest week for the caller.
    weeks.First();
    watch.Stop();
    Globals->DebugLog({this}, label("Get_ToDo_Submit_List"), watch.ElapsedText());
    return list->release();
}

// Lists sheets with status S in the period. With both kinds, the side a week lacks has its status
// cleared: a week with only a pending expense sheet gets a null STATUS and a STATUS_EXP of S.
TClientDataSet* TDM_COM::Get_Approval_Pending_List(int EMP_HID, int Kind, int YearCode,
                                                   TDateTime ReferenceDate) {
    TzrStopWatch watch;
    watch.Start();
    Period period = YearPeriod(EMP_HID, YearCode);
    // Capped at the reference date itself, not at the end of its week as in the submit list.
    period.lastDay = std::min(period.lastDay, ReferenceDate);
    const TParamValues employee = {{QStringLiteral("EMP_HID"), EMP_HID}};
    const auto sheetsOf = [&](const SheetTable& sheets, const char* name) {
        return LoadSheets(QLatin1String(name),
                          {pendingListSql(sheets), sheets.key, period, employee});
    };
    TClientDataSet* result = nullptr;
    if (Kind == BothSheets) {
        OwnedDataSet expenses(*this, sheetsOf(kExpenseSheets, "cDS_app_exp"));
        OwnedDataSet timeSheets(*this, sheetsOf(kTimeSheets, "cDS_app_tms"));
        OwnedDataSet merged(*this, NewDataSet(QStringLiteral("cDS_Approval_pending")));
        mergeByWeek(*timeSheets, *expenses, &*merged,
                    {.expenseOnly = [](TField& status) { status.Clear(); },
                     .timeSheetOnly = [](TField& statusExp) { statusExp.Clear(); },
                     .both = [](TClientDataSet&, const TClientDataSet&) {}},
                    false);
        merged->First();
        result = merged.release();
    } else {
        const SheetTable& sheets = Kind == ExpenseSheets ? kExpenseSheets : kTimeSheets;
        result = sheetsOf(sheets, "cDS_Approval_pending");
    }
    watch.Stop();
    Globals->DebugLog({this}, label("Get_Approval_Pending_List"), watch.ElapsedText());
    return result;
}

// Lists submitted sheets, in the period up to the reference date, of the employees Scope covers;
// EMP_HID only fixes the period. With both kinds the lists are merged per submitter. A week with
// only a time sheet keeps STATUS_EXP empty, and an expense-only week has STATUS cleared.
TClientDataSet* TDM_COM::Get_ToDo_Approve_List(int EMP_HID, int Kind, int YearCode,
                                               const QString& Scope, TDateTime ReferenceDate) {
    // Refused before anything reaches the server.
    const TSecurityScope::Condition scope =
        TSecurityScope::InCondition(QStringLiteral("e.GROUP_ID"), Scope);
    TzrStopWatch watch;
    watch.Start();
    Period period = YearPeriod(EMP_HID, YearCode);
    period.lastDay = std::min(period.lastDay, ReferenceDate);
    const auto sheetsOf = [&](const SheetTable& sheets, const char* name) {
        return LoadSheets(QLatin1String(name),
                          {approveListSql(sheets, scope.sql), sheets.key, period, scope.params});
    };
    TClientDataSet* result = nullptr;
    if (Kind == BothSheets) {
        OwnedDataSet expenses(*this, sheetsOf(kExpenseSheets, "cDS_app_exp"));
        OwnedDataSet timeSheets(*this, sheetsOf(kTimeSheets, "cDS_app_tms"));
        OwnedDataSet merged(*this, NewDataSet(QStringLiteral("cDS_ToDo_Approve_List")));
        mergeByWeek(
            *timeSheets, *expenses, &*merged,
            {.expenseOnly = [](TField& status) { status.Clear(); },
             .timeSheetOnly = [](TField&) {},
             .both =
                 [](TClientDataSet& row, const TClientDataSet& expenses) {
                     // A merged row keeps the submission date only when both sheets were submitted
                     // on the same date; otherwise it is cleared.
                     TField& submitted = *row.FieldByName(kSubmittedDate);
                     if (!(submitted.Value() == expenses.FieldByName(kSubmittedDate)->Value()))
                         submitted.Clear();
                 }},
            true);
        merged->First();
        result = merged.release();
    } else {
        const SheetTable& sheets = Kind == ExpenseSheets ? kExpenseSheets : kTimeSheets;
        result = sheetsOf(sheets, "cDS_ToDo_Approve_List");
    }
    watch.Stop();
    Globals->DebugLog({this}, label("Get_ToDo_Approve_List"), watch.ElapsedText());
    return result;
}
