#pragma once

#include "admin/TSetupScreen.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TDataSource.h"
#include "platform/ui/IconList.h"

class DataSetModel;
class Grid;
class QAction;
class QSplitter;
class QTimer;
class TSecGroupTree;

// The approvers of each security group: who may see and approve the employees of the group and
// of the groups below it. An employee approves one group only. The logged-in user's own scope
// follows every saved change of his approver rows at once.
class TJOV_frmSec_Groups : public TSetupScreen {
    Q_OBJECT
public:
    static const QString DuplicateMessage; // "100160|Employee already has got an cccess ..."

    TJOV_frmSec_Groups(QWidget* Owner, const QString& Arguments, TDM& DataModule);
    ~TJOV_frmSec_Groups() override;

    void FormShow() override;
    void Refresh_ALLExecute();
    void Show_DetailExecute();
    void Add_AccessExecute();
    void SaveExecute();
    void Delete_AccessExecute();

    QSplitter* cxSplitter1;
    TSecGroupTree* cxDBTreeList_Group_ID;
    Grid* cxSecurityGrid;
    QTimer* Timer;
    QAction* Refresh_ALL;
    QAction* Add_Access;
    QAction* Delete_Access;
    QAction* Save;
    QAction* Show_Detail;
    IconList IL_GroupStatus{QStringLiteral("IL_GroupStatus")};
    // The screen's own groups, approvers and employees: a group or an employee another screen
    // reads or chooses moves nothing here, and what the user does here moves nothing there.
    TClientDataSet cDS_SecGroup{this, QStringLiteral("cDS_SecGroup")};
    TClientDataSet cDS_SecUsers_List{this, QStringLiteral("cDS_SecUsers_List")};
    TClientDataSet cDS_Emp_list{this, QStringLiteral("cDS_Emp_list")};
    TDataSource dsSecGroup{this, QStringLiteral("dsSecGroup"), &cDS_SecGroup};

private:
    void BuildLayout();
    void BuildGrid();
    void BuildBars();
    void BindSources() override;
    void UnbindSources() override;
    void cxDBTreeList_Group_IDFocusedNodeChanged();
    QList<TAskToSave::TPending> PendingChanges() const override;
    bool SaveChanges() override;
    bool MayLeave() override;
    void RebuildScope();
    int FocusedGroup() const;

    DataSetModel* m_approvers;
    DataSetModel* m_employees;
    int LastGroupRecNo = -1;
    int LastApproverRecNo = -1;
    bool m_connected = false;
};
