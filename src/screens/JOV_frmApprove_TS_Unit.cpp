/*
 * Time-sheet approval screen built on the same sheet approval base. Its description names the time
 * sheet key, the captions, the module members that load, fetch and decide the sheets, two duration
 * totals for overtime and annual leave, and the time sheet view shown for one sheet. The
 * constructor only names the form and its go-to action.
 */
#include "screens/JOV_frmApprove_TS_Unit.h"

#include "datamodule/JOV_DataModule_Unit.h"
#include "screens/JOV_frmTimeSheet_VIEW_Unit.h"
#include "screens/TSheetListColumns.h"

namespace {

TSheetApprovalKind timeSheets() {
    // Key and ArgumentName are the same field here, whereas on the expense screen the list key and
    // the argument name differ.
    return {.Key = QStringLiteral("TIMESHEETID"),
            .ArgumentName = QStringLiteral("TIMESHEETID"),
            .SelectedSheet = &TDM::Selected_TIMESHEETID,
            .WindowTitle = QStringLiteral("Approve Timesheets"),
            .FilterName = QStringLiteral("Show_Submitted_TMS"),
            .FilterCaption = QStringLiteral("Show Only Submitted Timesheets"),
            .Totals = {TSheetListColumns::Duration(QStringLiteral("TOTAL_OT"),
                                                   QStringLiteral("OverTime")),
                       TSheetListColumns::Duration(QStringLiteral("TOTAL_AL"),
                                                   QStringLiteral("Annual Leave"))},
            .ApproveCaption = QStringLiteral("TimeSheet Approve"),
            .RejectCaption = QStringLiteral("TimeSheet Reject"),
            .AlreadyDecided = QStringLiteral("Timesheet was already Approved / Rejected."),
            .ApproveAllName = QStringLiteral("btnApproveAll"),
            .RejectAllName = QStringLiteral("btnRejectAll"),
            .GoToName = QStringLiteral("btnExpenses"),
            .GoToCaption = QStringLiteral("&Expenses"),
            .GoToNode = QStringLiteral("View Expenses"),
            .MayGoTo = &TDM::Right_Approve_Expenses,
            .LoadList = &TDM::GetApprove_List_TMS,
            .SheetOf = &TDM::GetApprove_TMS_DataSet,
            .DecideAll = &TDM::Update_Approve_ALL_TMS,
            .ShowSheet = &TSheetView::ShowModal<TJOV_frmTimeSheet_View>};
}

} // namespace

TJOV_frmApprove_TS::TJOV_frmApprove_TS(QWidget* Owner, const QString& Arguments, TDM& DataModule)
    : TSheetApproval(Owner, Arguments, DataModule, timeSheets()) {
    setObjectName(QStringLiteral("JOV_frmApprove_TS"));
    // Named for the expense screen the go-to action leads to; MayGoTo checks the right to approve
    // expenses.
    goto_Other->setObjectName(QStringLiteral("goto_EXP"));
}
