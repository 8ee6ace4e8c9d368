#pragma once

#include "screens/TSheetApproval.h"

// The approver's expense sheets ("View Expenses"); a double-click shows the sheet's lines, and
// "&Timesheets" goes to the time sheets.
class TJOV_frmApprove_EXP : public TSheetApproval {
    Q_OBJECT
public:
    TJOV_frmApprove_EXP(QWidget* Owner, const QString& Arguments, TDM& DataModule);

    QAction*& Show_Submitted_EXP = Show_Submitted;
    QAction*& goto_TMS = goto_Other;
    QPushButton*& btnTimesheets = btnGoTo;
    QPushButton*& BitBtn1 = btnApproveAll;
    QPushButton*& BitBtn2 = btnRejectAll;
};
