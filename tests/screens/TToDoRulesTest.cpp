/*
 * Tests the to-do screen rules: which node a row of each view leads to and whether the user's
 * rights refuse it, which views a set of rights selects, the refusal text, and the date that
 * limits the user's own pending sheets. Rights is four flags, and Step holds a node name, a
 * time-sheet flag and a refused flag. Each test compares Navigate, Refusal, ModeOf, TopView,
 * BottomView or LimitDate against a fixed table.
 */
#include "screens/TToDoRules.h"

#include <gtest/gtest.h>

namespace {

using View = TToDoRules::View;
using Rights = TToDoRules::Rights;
using Step = TToDoRules::Step;

const Rights kNone{};
const Rights kEveryRight{true, true, true, true};
// Each of these sets one right and leaves the others false.
const Rights kEnterTimeSheets{.enterTimeSheets = true};
const Rights kEnterExpenses{.enterExpenses = true};
const Rights kApproveTimeSheets{.approveTimeSheets = true};
const Rights kApproveExpenses{.approveExpenses = true};

// The flag after the name is true for the two time-sheet nodes and false for the expense nodes.
const Step kTimesheetEntry{"Timesheet Entry", true, false};
const Step kExpenseEntry{"Expense Entry", false, false};
const Step kViewTimesheets{"View Timesheets", true, false};
const Step kViewExpenses{"View Expenses", false, false};
// An empty step with no node, expected when no fitting right lets the row go anywhere.
const Step kNowhere{};

// Copies a step with refused set, so a refused navigation still names the node it was refused.
Step refused(Step step) {
    step.refused = true;
    return step;
}

struct NavigationCase {
    const char* what;
    View view;
    const char* timeSheetStatus;
    Rights rights;
    Step expected;
};

// Entry views need the matching enter right, staff views the matching approve right, and own
// pending views need none. On combined rows, UnSub goes to time sheets for status W or R, and
// UnApproved and ApprovalPending go to time sheets for any status; otherwise the row goes to
// expenses. If only one kind fits the rights, that kind wins whatever the status, and if neither
// fits, the step is empty and not refused.
const NavigationCase kNavigation[] = {
    {"own week to enter", View::UnSub_TMS, "W", kEnterTimeSheets, kTimesheetEntry},
    {"own week without the right", View::UnSub_TMS, "W", kApproveTimeSheets,
     refused(kTimesheetEntry)},
    {"own expenses to enter", View::UnSub_EXP, "R", kEnterExpenses, kExpenseEntry},
    {"own expenses without the right", View::UnSub_EXP, "R", kEnterTimeSheets,
     refused(kExpenseEntry)},
    {"combined: time sheet waiting", View::UnSub, "W", kEveryRight, kTimesheetEntry},
    {"combined: time sheet rejected", View::UnSub, "R", kEveryRight, kTimesheetEntry},
    {"combined: time sheet submitted, expenses waiting", View::UnSub, "S", kEveryRight,
     kExpenseEntry},
    {"combined: no time-sheet status", View::UnSub, "", kEveryRight, kExpenseEntry},
    {"combined: only time sheets may be entered", View::UnSub, "S", kEnterTimeSheets,
     kTimesheetEntry},
    {"combined: only expenses may be entered", View::UnSub, "W", kEnterExpenses, kExpenseEntry},
    {"combined: nothing may be entered", View::UnSub, "W", kApproveTimeSheets, kNowhere},
    {"staff sheet to approve", View::UnApproved_TMS, "S", kApproveTimeSheets, kViewTimesheets},
    {"staff sheet without the right", View::UnApproved_TMS, "S", kEnterTimeSheets,
     refused(kViewTimesheets)},
    {"staff expenses to approve", View::UnApproved_EXP, "S", kApproveExpenses, kViewExpenses},
    {"staff expenses without the right", View::UnApproved_EXP, "S", kNone, refused(kViewExpenses)},
    {"combined staff row with a time sheet", View::UnApproved, "S", kEveryRight, kViewTimesheets},
    {"combined staff row with expenses only", View::UnApproved, "", kEveryRight, kViewExpenses},
    {"combined staff row, only expenses approved", View::UnApproved, "S", kApproveExpenses,
     kViewExpenses},
    {"combined staff row, only time sheets approved", View::UnApproved, "", kApproveTimeSheets,
     kViewTimesheets},
    {"combined staff row, nothing approved", View::UnApproved, "S", kEnterTimeSheets, kNowhere},
    {"own pending time sheet needs no right", View::ApprovalPending_TMS, "S", kNone,
     kTimesheetEntry},
    {"own pending expenses need no right", View::ApprovalPending_EXP, "S", kNone, kExpenseEntry},
    {"own pending combined with a time sheet", View::ApprovalPending, "S", kNone, kTimesheetEntry},
    {"own pending combined, expenses only", View::ApprovalPending, "", kNone, kExpenseEntry},
};

} // namespace

TEST(ToDoRules, EachViewLeadsToItsNodeOrRefusesByTheRowAndTheRights) {
    for (const NavigationCase& c : kNavigation) {
        SCOPED_TRACE(c.what);
        const Step step =
            TToDoRules::Navigate(c.view, QString::fromLatin1(c.timeSheetStatus), c.rights);
        EXPECT_EQ(step.node, c.expected.node);
        EXPECT_EQ(step.refused, c.expected.refused);
        // timeSheet is compared only when a node is expected, because on an empty step the flag is
        // not part of the rule.
        if (!c.expected.node.isEmpty()) {
            EXPECT_EQ(step.timeSheet, c.expected.timeSheet);
        }
    }
}

TEST(ToDoRules, TheRefusalNamesTheNode) {
    // The refusal quotes the node name inside the sentence.
    for (const char* node :
         {"Timesheet Entry", "Expense Entry", "View Timesheets", "View Expenses"})
        EXPECT_EQ(TToDoRules::Refusal(QString::fromLatin1(node)),
                  QStringLiteral("You don't have permission to access '%1' node").arg(node));
}

// Time-sheet rights alone give TimeSheets mode and expense rights alone give Expenses. Any mix of
// the two kinds gives All, and no right gives NoMode. TopView then picks the unsubmitted view of
// the mode.
TEST(ToDoRules, TheModeIsTheFirstEnabledOfAllExpensesAndTimesheets) {
    struct Case {
        const char* what;
        Rights rights;
        TToDoRules::Mode mode;
        TToDoRules::View top;
    };
    const Case cases[] = {
        {"no right", kNone, TToDoRules::NoMode, View::UnSub_TMS},
        {"enter time sheets", kEnterTimeSheets, TToDoRules::TimeSheets, View::UnSub_TMS},
        {"approve time sheets only", kApproveTimeSheets, TToDoRules::TimeSheets, View::UnSub_TMS},
        {"enter expenses", kEnterExpenses, TToDoRules::Expenses, View::UnSub_EXP},
        {"approve expenses only", kApproveExpenses, TToDoRules::Expenses, View::UnSub_EXP},
        {"approve time sheets, enter expenses",
         {false, true, true, false},
         TToDoRules::All,
         View::UnSub},
        {"every right", kEveryRight, TToDoRules::All, View::UnSub},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TToDoRules::ModeOf(c.rights), c.mode);
        // TopView is not checked for NoMode.
        if (c.mode != TToDoRules::NoMode) {
            EXPECT_EQ(TToDoRules::TopView(c.mode), c.top);
        }
    }
    // With true, BottomView gives the staff approval views; with false, the user's own pending
    // views.
    EXPECT_EQ(TToDoRules::BottomView(TToDoRules::All, true), View::UnApproved);
    EXPECT_EQ(TToDoRules::BottomView(TToDoRules::Expenses, true), View::UnApproved_EXP);
    EXPECT_EQ(TToDoRules::BottomView(TToDoRules::TimeSheets, false), View::ApprovalPending_TMS);
    EXPECT_EQ(TToDoRules::BottomView(TToDoRules::All, false), View::ApprovalPending);
}

TEST(ToDoRules, OwnPendingSheetsStopAtTodayInTheCurrentYearAndAtTheYearsEndOtherwise) {
    // 0.75 of a day is 18:00, and within the current year the limit drops this time of day.
    const TDateTime now = TDateTime::encodeDate(2026, 12, 16) + 0.75;
    EXPECT_EQ(TToDoRules::LimitDate(now, TDateTime::encodeDate(2026, 12, 31)),
              TDateTime::encodeDate(2026, 12, 16));
    // A year that ends before or after the current one gives its own end date.
    EXPECT_EQ(TToDoRules::LimitDate(now, TDateTime::encodeDate(2025, 12, 31)),
              TDateTime::encodeDate(2025, 12, 31));
    EXPECT_EQ(TToDoRules::LimitDate(now, TDateTime::encodeDate(2027, 3, 31)),
              TDateTime::encodeDate(2027, 3, 31));
}
