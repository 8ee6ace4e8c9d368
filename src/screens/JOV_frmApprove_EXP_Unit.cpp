/*
 * Expense-sheet approval screen. The shared sheet approval base is given a description naming the
 * expense sheet key, the captions, the module members that load, fetch and decide the sheets, and
 * the expense view shown for one sheet. The base does the work; this constructor only names the
 * form and its go-to action.
 */
#include "screens/JOV_frmApprove_EXP_Unit.h"

#include "datamodule/JOV_DataModule_Unit.h"
#include "screens/JOV_frmExpense_VIEW_Unit.h"

namespace {

TSheetApprovalKind expenseSheets() {
    GridColumn total(QStringLiteral("TOTAL_EXPENSE"), QStringLiteral("Expense"));
    total.alignment = Qt::AlignRight;
    total.displayFormat = QStringLiteral("0.00");
    // Designated initializers must follow the member order of TSheetApprovalKind. The names given
    // for the approve-all and reject-all buttons match the aliases the header declares.
    return {.Key = QStringLiteral("EXPENSE_SHEETS_CODE"),
            .ArgumentName = QStringLiteral("EXPENSESHEETID"),
            .SelectedSheet = &TDM::Selected_EXPENSE_SHEETS_CODE,
            .WindowTitle = QStringLiteral("Approve EXP"),
            .FilterName = QStringLiteral("Show_Submitted_EXP"),
            .FilterCaption = QStringLiteral("Show Only Submitted Expensesheets"),
            .Totals = {total},
            .ApproveCaption = QStringLiteral("Expenses Approve"),
            .RejectCaption = QStringLiteral("Expenses Reject"),
            .AlreadyDecided = QStringLiteral("Expensesheet was already Approved / Rejected."),
            .ApproveAllName = QStringLiteral("BitBtn1"),
            .RejectAllName = QStringLiteral("BitBtn2"),
            .GoToName = QStringLiteral("btnTimesheets"),
            .GoToCaption = QStringLiteral("&Timesheets"),
            .GoToNode = QStringLiteral("View Timesheets"),
            .MayGoTo = &TDM::Right_Approve_Timesheets,
            .LoadList = &TDM::GetApprove_List_EXP,
            .SheetOf = &TDM::GetApprove_EXP_DataSet,
            .DecideAll = &TDM::Update_Approve_ALL_EXP,
            .ShowSheet = &TSheetView::ShowModal<TJOV_frmExpense_View>};
}

} // namespace

TJOV_frmApprove_EXP::TJOV_frmApprove_EXP(QWidget* Owner, const QString& Arguments, TDM& DataModule)
    : TSheetApproval(Owner, Arguments, DataModule, expenseSheets()) {
    setObjectName(QStringLiteral("JOV_frmApprove_EXP"));
    // Named for the time sheet screen the go-to action leads to.
    goto_Other->setObjectName(QStringLiteral("goto_TMS"));
}
