#pragma once

#include "platform/data/TDateTime.h"

#include <QString>

// What the to-do list decides without a widget: the mode its rights give, the day that limits the
// user's own pending sheets, and where a double-click on a row leads.
class TToDoRules {
public:
    // -1 shows nothing; the others are the sheet kinds of the common-query module's lists.
    enum Mode { NoMode = -1, TimeSheets = 0, Expenses = 1, All = 2 };
    // The nine views of the two grids, one action each.
    enum class View {
        UnSub_TMS,
        UnSub_EXP,
        UnSub,
        UnApproved_TMS,
        UnApproved_EXP,
        UnApproved,
        ApprovalPending_TMS,
        ApprovalPending_EXP,
        ApprovalPending,
    };
    struct Rights {
        bool enterTimeSheets = false;
        bool enterExpenses = false;
        bool approveTimeSheets = false;
        bool approveExpenses = false;
    };
    // Where an action leads: a node and the sheet it selects, or a refusal naming the node, or
    // nowhere (an empty node).
    struct Step {
        QString node;
        bool timeSheet = false; // the row's TIMESHEETID is selected, else its expense-sheet code
        bool refused = false;

        bool operator==(const Step&) const = default;
    };

    static bool TimeSheetsEnabled(const Rights& rights);
    static bool ExpensesEnabled(const Rights& rights);
    // The first enabled of All, Expenses and Timesheets.
    static Mode ModeOf(const Rights& rights);
    static View TopView(Mode mode);
    static View BottomView(Mode mode, bool approver);
    // The day up to which the user's own pending sheets are listed.
    static TDateTime LimitDate(TDateTime serverNow, TDateTime yearActiveEnd);
    // The action of a view on a row with that time-sheet status (empty: none).
    static Step Navigate(View view, const QString& timeSheetStatus, const Rights& rights);
    static QString Refusal(const QString& node);
};
