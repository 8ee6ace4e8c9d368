#pragma once

#include "screens/TSheetApproval.h"

// The approver's time sheets ("View Timesheets"); a double-click shows the sheet's week day by
// day, and "&Expenses" goes to the expense sheets.
class TJOV_frmApprove_TS : public TSheetApproval {
    Q_OBJECT
public:
    TJOV_frmApprove_TS(QWidget* Owner, const QString& Arguments, TDM& DataModule);

    QAction*& Show_Submitted_TMS = Show_Submitted;
    QAction*& goto_EXP = goto_Other;
    QPushButton*& btnExpenses = btnGoTo;
};
