#pragma once

#include "admin/TSetupScreen.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TDataSource.h"

class DBEdit;
class DataSetModel;
class Grid;
class LookupCombo;
class MandatoryStyle;
class QAction;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QSplitter;
class QTimer;

// The log-on accounts: user name, password, user level and employee. An account is saved to the
// security store first and to JOV_USERS only when the store took it. The password goes to the
// store alone: the screen never shows one, and an empty password keeps the stored one.
class TJOV_frmSec_User_Access : public TSetupScreen {
    Q_OBJECT
public:
    static const QString DuplicateMessage; // "100150|User name already exists. ..."

    TJOV_frmSec_User_Access(QWidget* Owner, const QString& Arguments, TDM& DataModule);
    ~TJOV_frmSec_User_Access() override;

    void FormShow() override;
    void Refresh_ALLExecute();
    void Refresh_ListExecute();
    void Show_DetailExecute();
    void New_AccountExecute();
    void Save_UserExecute();
    void Delete_AccountExecute();
    // False when the account was not saved.
    bool SaveUserAccount();

    QSplitter* cxSplitter1;
    Grid* cxSecurity_Users;
    QGroupBox* gb_Detail;
    DBEdit* cxDBUserName;
    QLineEdit* cxDBPassword;
    LookupCombo* lookup_Profile_ID;
    LookupCombo* lookup_Person_ID;
    QGroupBox* pnlLeft;
    QListWidget* lbPredefinedStyleSheets;
    QTimer* tmr_Sec_Access_Detail;
    QAction* Refresh_ALL;
    QAction* New_Account;
    QAction* Delete_Account;
    QAction* Save_User;

private:
    void BuildLayout();
    void BuildStylesPanel();
    void BuildBars();
    void BindSources() override;
    void UnbindSources() override;
    void ListFocusChanged();
    void HookMandatoryEditors();
    void CancelDetail();
    bool IsNewAccount() const;
    // False after a refusal, which it reports; a save may go on otherwise.
    bool MandatoryCheck();
    QList<TAskToSave::TPending> PendingChanges() const override;
    bool SaveChanges() override;
    bool MayLeave() override;

    DataSetModel* m_listModel;
    MandatoryStyle* m_mandatory;
    // The name and the profile the account was loaded with, for the store's rename and move.
    QString m_loadedName;
    int m_loadedProfile = -1;
    int LastRecNo = -1;
    bool m_connected = false;
    // The screen's own sources and employee list (in number order): the module's stay as other
    // screens find them.
    TClientDataSet cDS_Emp_list{this, QStringLiteral("cDS_Emp_list")};
    TDataSource dsUSERS_ACCESS_DETAIL{this, QStringLiteral("dsUSERS_ACCESS_DETAIL")};
    TDataSource dsZrGroups{this, QStringLiteral("dsZrGroups")};
    TDataSource dsEmp_List{this, QStringLiteral("dsEmp_List"), &cDS_Emp_list};
};
