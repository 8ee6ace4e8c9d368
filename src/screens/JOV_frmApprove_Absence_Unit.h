#pragma once

#include "platform/data/TClientDataSet.h"
#include "platform/data/TDataSource.h"
#include "zrShell/zrShell_BaseNode.h"

class DataSetModel;
class DBMemo;
class Grid;
class QComboBox;
class QTabWidget;
class QTimer;

// The absence approval screen: the requests waiting in the approver's security groups for the
// chosen leave year; the focused one, once its detail is loaded, is approved or rejected through
// the audited apply, which may e-mail the employee and drops his cached balances.
class TJOV_frmApprove_Absence : public TfrmzrShell_BaseNode {
    Q_OBJECT
public:
    TJOV_frmApprove_Absence(QWidget* Owner, const QString& Arguments, TDM& DataModule);
    ~TJOV_frmApprove_Absence() override;

    bool CanLeave() override;

    void FormShow() override;
    void Refresh_ALLExecute();
    void Refresh_List();
    void Show_Detail();
    void ApproveExecute();
    void RejectExecute();
    void act_DAYS_HOURSExecute();

    QWidget* panEmpBriefDetails;
    QWidget* panYear;
    QComboBox* cxActive_Year;
    Grid* cxRequest;
    QTabWidget* PageControl;
    DBMemo* dbmComments;
    QTimer* Timer;
    QAction* Refresh_ALL;
    QAction* Approve;
    QAction* Reject;
    QAction* act_DAYS_HOURS;
    // The focused request, decided here: the screen's own, as the module's is the absence the
    // user types on the request screen.
    TClientDataSet cDS_TRANSACT{this, QStringLiteral("cDS_TRANSACT")};
    TDataSource dsTRANSACT{this, QStringLiteral("dsTRANSACT"), &cDS_TRANSACT};

protected:
private:
    void BuildBars();
    void BindSources() override;
    void UnbindSources() override;
    void Decide(const QString& TAKEN);
    void EnableDecisions(bool enabled);
    void cxRequestTVFocusedRecordChanged();
    void cxActive_YearPropertiesCloseUp(int index);

    DataSetModel* m_model;
    bool GoToDefaultYear = true;
    bool m_bound = false;
};
