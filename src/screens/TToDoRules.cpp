/*
 * Holds the to-do list's decisions as plain functions over the user's rights. They give the mode
 * the rights allow, the view each grid opens with, the date that limits pending sheets and the
 * step a double-click takes. Navigate builds the four entry and approval steps up front, each
 * refused when its right is missing. It then picks one by view and by the row's time-sheet status.
 * Refusal words the message for a refused step's node.
 */
#include "screens/TToDoRules.h"

#include "framework/settings/JOV_weekNum.h"

namespace {

const QString kTimesheetEntry = QStringLiteral("Timesheet Entry");
const QString kExpenseEntry = QStringLiteral("Expense Entry");
const QString kViewTimesheets = QStringLiteral("View Timesheets");
const QString kViewExpenses = QStringLiteral("View Expenses");

using Step = TToDoRules::Step;

Step allowedOrRefused(bool allowed, const QString& node, bool timeSheet) {
    // A refused step keeps its node so that the refusal message can name it.
    return allowed ? Step{node, timeSheet, false} : Step{node, timeSheet, true};
}

// With both rights the row decides; with one, that one; with none, nowhere.
Step choose(bool timeSheetRight, bool expenseRight, bool rowIsTimeSheet, const Step& timeSheet,
            const Step& expense) {
    // For example, both rights and a time-sheet row give the time-sheet step; only the expense
    // right gives the expense step whatever the row is.
    if (timeSheetRight && expenseRight)
        return rowIsTimeSheet ? timeSheet : expense;
    if (timeSheetRight)
        return timeSheet;
    if (expenseRight)
        return expense;
    return {};
}

} // namespace

bool TToDoRules::TimeSheetsEnabled(const Rights& rights) {
    return rights.enterTimeSheets || rights.approveTimeSheets;
}

bool TToDoRules::ExpensesEnabled(const Rights& rights) {
    return rights.enterExpenses || rights.approveExpenses;
}

TToDoRules::Mode TToDoRules::ModeOf(const Rights& rights) {
    // A right to enter or a right to approve is enough, so a user who may only approve still gets
    // a mode.
    const bool timeSheets = TimeSheetsEnabled(rights);
    const bool expenses = ExpensesEnabled(rights);
    if (timeSheets && expenses)
        return All;
    if (expenses)
        return Expenses;
    return timeSheets ? TimeSheets : NoMode;
}

TToDoRules::View TToDoRules::TopView(Mode mode) {
    // NoMode falls through to the time-sheet view, the same as TimeSheets.
    return mode == All ? View::UnSub : mode == Expenses ? View::UnSub_EXP : View::UnSub_TMS;
}

TToDoRules::View TToDoRules::BottomView(Mode mode, bool approver) {
    // Approvers see what waits for their approval; others see what they have submitted that is
    // still pending. NoMode again lands on the time-sheet views.
    if (approver)
        return mode == All        ? View::UnApproved
               : mode == Expenses ? View::UnApproved_EXP
                                  : View::UnApproved_TMS;
    return mode == All        ? View::ApprovalPending
           : mode == Expenses ? View::ApprovalPending_EXP
                              : View::ApprovalPending_TMS;
}

TDateTime TToDoRules::LimitDate(TDateTime serverNow, TDateTime yearActiveEnd) {
    // Within the calendar year of the active year's end, the limit is today's date. Otherwise it
    // is that end as given, so an active year that ended in an earlier calendar year is listed up
    // to its last day.
    return GetYear(serverNow) == GetYear(yearActiveEnd) ? serverNow.datePart() : yearActiveEnd;
}

TToDoRules::Step TToDoRules::Navigate(View view, const QString& timeSheetStatus,
                                      const Rights& rights) {
    const Step enterTimeSheet = allowedOrRefused(rights.enterTimeSheets, kTimesheetEntry, true);
    const Step enterExpense = allowedOrRefused(rights.enterExpenses, kExpenseEntry, false);
    const Step approveTimeSheet = allowedOrRefused(rights.approveTimeSheets, kViewTimesheets, true);
    const Step approveExpense = allowedOrRefused(rights.approveExpenses, kViewExpenses, false);
    // An empty status means the row has no time sheet.
    const bool hasStatus = !timeSheetStatus.isEmpty();
    switch (view) {
    case View::UnSub_TMS:
        return enterTimeSheet;
    case View::UnSub_EXP:
        return enterExpense;
    // An empty status also sends the row to expenses when both entry rights are held.
    case View::UnSub:
        // A submitted time sheet leaves the week's expenses as the work still to do.
        return choose(rights.enterTimeSheets, rights.enterExpenses,
                      hasStatus && timeSheetStatus != QLatin1String("S"), enterTimeSheet,
                      enterExpense);
    case View::UnApproved_TMS:
        return approveTimeSheet;
    case View::UnApproved_EXP:
        return approveExpense;
    case View::UnApproved:
        // Here any status, submitted or not, marks the row as a time-sheet row.
        return choose(rights.approveTimeSheets, rights.approveExpenses, hasStatus, approveTimeSheet,
                      approveExpense);
    // The pending views lead to the entry nodes without checking rights, so they are never
    // refused.
    case View::ApprovalPending_TMS:
        return {kTimesheetEntry, true, false};
    case View::ApprovalPending_EXP:
        return {kExpenseEntry, false, false};
    case View::ApprovalPending:
        return hasStatus ? Step{kTimesheetEntry, true, false} : Step{kExpenseEntry, false, false};
    }
    // Reached only for a value outside the enum; the empty node means nowhere.
    return {};
}

QString TToDoRules::Refusal(const QString& node) {
    return QStringLiteral("You don't have permission to access '%1' node").arg(node);
}
