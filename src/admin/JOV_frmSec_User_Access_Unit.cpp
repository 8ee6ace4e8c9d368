/*
 * Manages user accounts. A read-only list of accounts sits above a detail form, which is bound to
 * the data module's detail set and has a password field that no row holds. A change of focus in
 * the list goes through FollowRow and a detail timer, and the timer loads the account and records
 * its loaded name and profile. Saving sends the old and new name and profile, plus any typed
 * password, to the security store first, and applies the account row only after the store accepts.
 * m_mayReload records whether the last save went through. The mandatory editors are registered
 * again whenever an account is loaded, created or saved, because the password counts only for a
 * new account.
 */
#include "admin/JOV_frmSec_User_Access_Unit.h"

#include "admin/TSecurityStoreFailure.h"
#include "datamodule/JOV_AllImages_Unit.h"
#include "datamodule/JOV_DM_COM_Unit.h"
#include "datamodule/JOV_DataModule_Unit.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/Exception.h"
#include "platform/data/TField.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/MandatoryStyle.h"
#include "platform/ui/UpperCaseValidator.h"
#include "zrShell/TAskToSave.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kUserCode = QStringLiteral("USER_CODE");
const QString kUserName = QStringLiteral("USER_NAME");
const QString kProfile = QStringLiteral("PROFILE_ID");
const QString kPerson = QStringLiteral("PERSON_ID");
const QString kCaption = QStringLiteral("User Access");

// Shorthand for the data module's account detail set, which the whole screen edits.
TClientDataSet& detail(TDM& dm) {
    return dm.cDS_USERS_ACCESS_Detail;
}

} // namespace

// Reported through HandleException when the typed name already belongs to another account.
const QString TJOV_frmSec_User_Access::DuplicateMessage = QStringLiteral(
    "100150|User name already exists.\r\nPlease change the user name and try again.");

TJOV_frmSec_User_Access::TJOV_frmSec_User_Access(QWidget* Owner, const QString& Arguments,
                                                 TDM& DataModule)
    : TSetupScreen(Owner, Arguments, DataModule), m_listModel(new DataSetModel(nullptr, this)),
      m_mandatory(NewMandatoryStyle(QStringLiteral("TJOV_frmRequest_Absence_cxStyle"))) {
    setObjectName(QStringLiteral("JOV_frmSec_User_Access"));
    setWindowTitle(QStringLiteral("User Accounts"));
    setMinimumSize(600, 477);
    // The 300 ms delay holds only until FormShow replaces it with the global timer interval.
    tmr_Sec_Access_Detail = DetailTimer(300, [this] { Show_DetailExecute(); });
    BuildLayout();
    BuildBars();
    // Each refresh of a watched editor is written to the debug log with its elapsed time.
    connect(m_mandatory, &MandatoryStyle::userRefreshed, this,
            [this](QWidget* editor, qint64 msecs) {
                Globals->DebugLog({this}, QStringLiteral(" MandatoryEvent ") + editor->objectName(),
                                  TzrStopWatch::FormatElapsed(msecs));
            });
}

TJOV_frmSec_User_Access::~TJOV_frmSec_User_Access() {
    UnbindSources();
}

// ---- the form ----------------------------------------------------------------------------------

void TJOV_frmSec_User_Access::BuildLayout() {
    auto* body = new QHBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    cxSplitter1 = new QSplitter(Qt::Vertical, this);
    cxSplitter1->setObjectName(QStringLiteral("cxSplitter1"));

    cxSecurity_Users = new Grid(cxSplitter1);
    cxSecurity_Users->setObjectName(QStringLiteral("cxSecurity_Users"));
    // The "User Name" band holds no column, so it stays hidden.
    GridView accounts(QStringLiteral("cxBandedTV"),
                      {QStringLiteral("User Name"), QStringLiteral("Employee")});
    // The list cannot be edited; accounts are edited in the detail form below it.
    accounts.readOnly = true;
    for (const auto& [field, caption] :
         {std::pair{"SURNAME", "SURNAME"}, std::pair{"FIRSTNAME", "FIRSTNAME"},
          std::pair{"EMP_NUM", "Number"}, std::pair{"USER_NAME", "User Name"}}) {
        GridColumn column(QString::fromLatin1(field), QString::fromLatin1(caption));
        // All four columns sit under the "Employee" band.
        column.band = 1;
        accounts.columns << column;
    }
    cxSecurity_Users->addView(std::move(accounts));
    cxSecurity_Users->setModel(m_listModel);
    cxSecurity_Users->setIncrementalSearch(true);
    cxSecurity_Users->setFitsColumnsToContent(true);
    // A change of the list's current row drives the detail load through ListFocusChanged.
    connect(m_listModel, &DataSetModel::currentRowChanged, this,
            &TJOV_frmSec_User_Access::ListFocusChanged);
    cxSplitter1->addWidget(cxSecurity_Users);

    gb_Detail = new QGroupBox(QStringLiteral("Details"), cxSplitter1);
    gb_Detail->setObjectName(QStringLiteral("gb_Detail"));
    auto* form = new QFormLayout(gb_Detail);
    cxDBUserName = new DBEdit(kUserName, gb_Detail);
    cxDBUserName->setObjectName(QStringLiteral("cxDBUserName"));
    cxDBUserName->setToolTip(QStringLiteral("User Name"));
    // Typing is upper-cased as it goes, and SaveUserAccount upper-cases the name again before
    // posting and comparing.
    cxDBUserName->setValidator(new UpperCaseValidator(cxDBUserName));
    cxDBPassword = new QLineEdit(gb_Detail);
    cxDBPassword->setObjectName(QStringLiteral("cxDBPassword"));
    cxDBPassword->setToolTip(QStringLiteral("Password"));
    // The password field is bound to no field; SaveUserAccount reads it directly and clears it
    // after each load or save.
    cxDBPassword->setEchoMode(QLineEdit::Password);
    lookup_Profile_ID = new LookupCombo(kProfile, gb_Detail);
    lookup_Profile_ID->setObjectName(QStringLiteral("lookup_Profile_ID"));
    lookup_Profile_ID->setToolTip(QStringLiteral("User Level"));
    lookup_Profile_ID->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    lookup_Person_ID = new LookupCombo(kPerson, gb_Detail);
    lookup_Person_ID->setObjectName(QStringLiteral("lookup_Person_ID"));
    lookup_Person_ID->setToolTip(QStringLiteral("Employee"));
    lookup_Person_ID->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    lookup_Person_ID->setListColumns({{QStringLiteral("SURNAME"), QString()},
                                      {QStringLiteral("FIRSTNAME"), QString()},
                                      {QStringLiteral("EMP_NUM"), QStringLiteral("Number")}});
    form->addRow(QStringLiteral("User name :"), cxDBUserName);
    form->addRow(QStringLiteral("Password :"), cxDBPassword);
    form->addRow(QStringLiteral("User Level :"), lookup_Profile_ID);
    form->addRow(QStringLiteral("Employee :"), lookup_Person_ID);
    cxSplitter1->addWidget(gb_Detail);
    cxSplitter1->setStretchFactor(0, 1);
    // The detail panel takes no extra height when the window grows; the account list takes all of
    // it.
    cxSplitter1->setStretchFactor(1, 0);
    BuildStylesPanel();
    body->addWidget(pnlLeft);
    body->addWidget(cxSplitter1, 1);
}

// Hidden, as it always was: the account list takes the first predefined style sheet.
void TJOV_frmSec_User_Access::BuildStylesPanel() {
    pnlLeft = new QGroupBox(QStringLiteral("Use styles"), this);
    pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
    auto* panel = new QVBoxLayout(pnlLeft);
    for (const char* kind : {"None", "Predefined", "User defined"}) {
        auto* button = new QRadioButton(QString::fromLatin1(kind), pnlLeft);
        button->setChecked(qstrcmp(kind, "Predefined") == 0);
        panel->addWidget(button);
    }
    lbPredefinedStyleSheets = new QListWidget(pnlLeft);
    lbPredefinedStyleSheets->setObjectName(QStringLiteral("lbPredefinedStyleSheets"));
    panel->addWidget(lbPredefinedStyleSheets, 1);
    connect(lbPredefinedStyleSheets, &QListWidget::currentTextChanged, this,
            [this](const QString& caption) {
                // A caption with no matching sheet applies nothing.
                if (const GridStyleSheet* sheet = TdmAllImages::Styles().predefined(caption))
                    cxSecurity_Users->applyStyles(*sheet);
            });
    // The signal is connected before the items go in, so selecting row 0 applies the first sheet
    // to the account grid.
    lbPredefinedStyleSheets->addItems(TdmAllImages::Styles().predefinedCaptions());
    lbPredefinedStyleSheets->setCurrentRow(0);
    pnlLeft->hide();
}

void TJOV_frmSec_User_Access::BuildBars() {
    New_Account = BarButton(
        "New_Account", QStringLiteral("&Add Account"), [this] { New_AccountExecute(); },
        QKeySequence(Qt::ALT | Qt::Key_A));
    Delete_Account = BarButton(
        "Delete_Account", QStringLiteral("&Delete Account"), [this] { Delete_AccountExecute(); },
        QKeySequence(Qt::ALT | Qt::Key_D));
    Save_User = BarButton(
        "Save_User", QStringLiteral("&Save"), [this] { Save_UserExecute(); },
        QKeySequence(Qt::CTRL | Qt::Key_S));
    Refresh_ALL = BarButton(
        "Refresh_ALL", QStringLiteral("&Refresh"), [this] { Refresh_ALLExecute(); },
        QKeySequence(Qt::Key_F5));
}

// ---- binding -----------------------------------------------------------------------------------

void TJOV_frmSec_User_Access::BindSources() {
    TDM& dm = m_dm;
    m_listModel->setDataSet(&dm.cDS_uSERS_ACCESS_List);
    dsUSERS_ACCESS_DETAIL.setDataSet(&detail(m_dm));
    dsZrGroups.setDataSet(&dm.cDS_zrGroups);
    cxDBUserName->setDataSource(&dsUSERS_ACCESS_DETAIL);
    // Profiles are chosen by GroupName and stored as GroupCode in PROFILE_ID.
    lookup_Profile_ID->setListSource(&dsZrGroups, QStringLiteral("GroupCode"),
                                     QStringLiteral("GroupName"));
    lookup_Profile_ID->setDataSource(&dsUSERS_ACCESS_DETAIL);
    lookup_Person_ID->setListSource(&dsEmp_List, QStringLiteral("EMP_HID"),
                                    QStringLiteral("SURNAME"));
    lookup_Person_ID->setDataSource(&dsUSERS_ACCESS_DETAIL);
    // Set last, so focus changes raised while binding are not followed.
    m_connected = true;
}

void TJOV_frmSec_User_Access::UnbindSources() {
    m_connected = false;
    for (LookupCombo* lookup : {lookup_Profile_ID, lookup_Person_ID}) {
        // For both lookups the data source is cleared before the list source.
        lookup->setDataSource(nullptr);
        lookup->setListSource(nullptr, QString(), QString());
    }
    cxDBUserName->setDataSource(nullptr);
    m_listModel->setDataSet(nullptr);
    dsUSERS_ACCESS_DETAIL.setDataSet(nullptr);
    dsZrGroups.setDataSet(nullptr);
}

// The password is mandatory for a new account only: an existing one keeps its password.
void TJOV_frmSec_User_Access::HookMandatoryEditors() {
    // The list is rebuilt from scratch, so a password added for a new account does not stay once
    // an existing account is loaded.
    m_mandatory->clear();
    m_mandatory->add(cxDBUserName);
    if (IsNewAccount())
        m_mandatory->add(cxDBPassword);
    m_mandatory->add(lookup_Profile_ID);
    m_mandatory->add(lookup_Person_ID);
    // The editors are checked again at once, so the marks match the editors just registered.
    m_mandatory->refresh();
}

// ---- showing and refreshing --------------------------------------------------------------------

void TJOV_frmSec_User_Access::FormShow() {
    HourGlass hourglass;
    LastRecNo = -1;
    HookMandatoryEditors();
    tmr_Sec_Access_Detail->setInterval(Globals->TimerInterval);
    // Cleared by a refused save; it is set here so that showing the screen can move away from the
    // account.
    m_mayReload = true;
    Refresh_ALLExecute();
}

bool TJOV_frmSec_User_Access::IsNewAccount() const {
    const TClientDataSet& account = detail(m_dm);
    // An account is new while it is being inserted, and also after posting until it is applied,
    // because its update status is then usInserted.
    return account.Active() && (account.State() == dsInsert ||
                                (!account.IsEmpty() && account.UpdateStatus() == usInserted));
}

void TJOV_frmSec_User_Access::CancelDetail() {
    TClientDataSet& account = detail(m_dm);
    // Cancel drops an edit in progress, and CancelUpdates drops rows already posted; the password
    // is cleared by hand because no row holds it.
    if (IsEditing(account))
        account.Cancel();
    if (HasChanges(account))
        account.CancelUpdates();
    cxDBPassword->clear();
}

// The account row, and a password typed for it, which no row holds.
QList<TAskToSave::TPending> TJOV_frmSec_User_Access::PendingChanges() const {
    auto* self = const_cast<TJOV_frmSec_User_Access*>(this);
    TAskToSave::TPending account{&detail(m_dm), {}};
    // A typed password counts as pending even when the row is unchanged, and discarding it goes
    // through CancelDetail.
    account.Typed = [self] { return !self->cxDBPassword->text().isEmpty(); };
    account.Discard = [self] { self->CancelDetail(); };
    return {account};
}

bool TJOV_frmSec_User_Access::SaveChanges() {
    // The save's result goes back to the leave check, so a refused save can stop the user from
    // leaving.
    return SaveUserAccount();
}

void TJOV_frmSec_User_Access::Refresh_ALLExecute() {
    TDM& dm = m_dm;
    RefreshList(*m_listModel, dm.cDS_uSERS_ACCESS_List, LastRecNo, *tmr_Sec_Access_Detail,
                [this, &dm] {
                    // The detail is closed and the password cleared before the list reloads, so no
                    // old account stays on the form.
                    detail(m_dm).Close();
                    cxDBPassword->clear();
                    if (dm.cDS_uSERS_ACCESS_List.Active())
                        dm.Refresh_List(&dm.cDS_uSERS_ACCESS_List, kUserCode, false);
                    else
                        dm.GetUsers_Access_List();
                    Delete_Account->setEnabled(!dm.cDS_uSERS_ACCESS_List.IsEmpty());
                    if (cDS_Emp_list.Active())
                        dm.Refresh_List(&cDS_Emp_list, QStringLiteral("EMP_HID"), false);
                    else
                        dm.Get_Employee_List(cDS_Emp_list);
                    // The employee list is ordered by employee number.
                    cDS_Emp_list.setIndexFieldNames(QStringLiteral("EMP_NUM"));
                    // The profile list is reloaded with the rest.
                    dm.Get_zrGroups_List();
                });
}

void TJOV_frmSec_User_Access::Refresh_ListExecute() {
    TDM& dm = m_dm;
    TClientDataSet& list = dm.cDS_uSERS_ACCESS_List;
    // m_connected is turned off so cursor moves during the refresh schedule no detail load. The
    // guard restores its earlier value when the method exits, even on a throw.
    const bool connected = std::exchange(m_connected, false);
    const auto reconnect = qScopeGuard([this, connected] { m_connected = connected; });
    if (list.Active())
        dm.Refresh_List(&list, kUserCode, false);
    else
        dm.GetUsers_Access_List();
    // The current row is recorded, so the focus signal for the same row does not reload the
    // detail.
    LastRecNo = list.RecNo();
    Delete_Account->setEnabled(!list.IsEmpty());
}

void TJOV_frmSec_User_Access::ListFocusChanged() {
    // The account that could not be saved stays in front of the user.
    FollowRow(m_dm.cDS_uSERS_ACCESS_List, LastRecNo, m_connected, *tmr_Sec_Access_Detail);
}

void TJOV_frmSec_User_Access::Show_DetailExecute() {
    HourGlass hourglass;
    // Loading an account leaves any refused save behind, so moving on is allowed again.
    m_mayReload = true;
    tmr_Sec_Access_Detail->stop();
    const TClientDataSet& list = m_dm.cDS_uSERS_ACCESS_List;
    const int code = list.Active() && !list.IsEmpty() ? list.FieldByName(kUserCode)->AsInteger()
                                                      : -2; // no account has it
    // New_AccountExecute passes -1 instead, for a blank account.
    m_dm.GetUsers_Access_Detail(code);
    cxDBPassword->clear();
    const TClientDataSet& account = detail(m_dm);
    // The name and profile the store knows the account by; a null profile is kept as -1.
    m_loadedName = account.IsEmpty() ? QString() : account.FieldByName(kUserName)->AsString();
    const TField* profile = account.IsEmpty() ? nullptr : account.FieldByName(kProfile);
    m_loadedProfile = profile && !profile->IsNull() ? profile->AsInteger() : -1;
    HookMandatoryEditors();
}

// ---- accounts ----------------------------------------------------------------------------------

void TJOV_frmSec_User_Access::New_AccountExecute() {
    // The account shown is left for the new one.
    m_mayReload = AskToSave(TAskToSave::TCaller::RowChange, m_mayReload);
    if (!m_mayReload)
        return;
    tmr_Sec_Access_Detail->stop();
    // -1 asks the data module for a blank account.
    m_dm.GetUsers_Access_Detail(-1);
    cxDBPassword->clear();
    m_loadedName.clear();
    m_loadedProfile = -1;
    // The new account has no row to delete yet.
    Delete_Account->setEnabled(false);
    HookMandatoryEditors();
    cxDBUserName->setFocus();
}

bool TJOV_frmSec_User_Access::MandatoryCheck() {
    // When an editor is empty, its tooltip names the field in the message and it takes the focus.
    QWidget* empty = m_mandatory->lastEmpty();
    if (!empty)
        return true;
    Globals->HandleException(LogSender(this), Exception(MandatoryMessage(empty->toolTip())));
    empty->setFocus();
    return false;
}

bool TJOV_frmSec_User_Access::SaveUserAccount() {
    // An inactive detail or an empty mandatory editor refuses the save without touching
    // m_mayReload.
    if (!detail(m_dm).Active() || !MandatoryCheck())
        return false;
    TDM& dm = m_dm;
    TClientDataSet& account = detail(m_dm);
    // Decided before Post, while the insert state is still visible.
    const bool inserted = IsNewAccount();
    if (IsEditing(account)) {
        // What was typed last may not have reached the row yet.
        account.FieldByName(kUserName)->setAsString(cxDBUserName->text().toUpper());
        account.Post();
    }
    const QString name = account.FieldByName(kUserName)->AsString().toUpper();
    // A rename tells the store which user to rename. For example, an account loaded as ABC and
    // renamed XYZ sends ABC as the old name; a new account sends XYZ as both.
    const QString oldName = inserted || m_loadedName.isEmpty() ? name : m_loadedName;
    // -1 tells the store there was no profile before.
    const int oldProfile = inserted ? -1 : m_loadedProfile;
    // Another account's name would make its store user this one's.
    const int holder = dm.Get_User_Code(name);
    // -1 means no account holds the name; the account's own code means the name is unchanged.
    if (holder != -1 && holder != account.FieldByName(kUserCode)->AsInteger()) {
        Globals->HandleException(LogSender(this), Exception(DuplicateMessage));
        return false;
    }
    const QString password = cxDBPassword->text();
    // With nothing changed and no password typed, there is nothing to send, so the save counts as
    // done.
    if (!HasChanges(account) && password.isEmpty())
        return true;
    const TField* profileField = account.FieldByName(kProfile);
    const int profile = profileField->IsNull() ? -1 : profileField->AsInteger();
    // No old password: the store takes a typed one as a reset, and keeps its own otherwise.
    QString refusal;
    if (!DM_COM->Save_Security_User(oldName, name, QString(), password, oldProfile, profile,
                                    &refusal)) {
        TSecurityStoreFailure::Report(m_dm, QStringLiteral("Update"), refusal);
        // A store refusal clears m_mayReload, which keeps the focus on this account, and
        // CancelDetail throws away its edits and password.
        m_mayReload = false;
        CancelDetail();
        return false;
    }
    cxDBPassword->clear();
    dm.Audit_Message(QStringLiteral("I"), dm.Current_FullName,
                     QStringLiteral("Security COM success"), QStringLiteral("COM Security"),
                     QStringLiteral("Update"));
    // The row is applied only after the store accepted it. The save counts as done when there was
    // nothing to apply or the apply returned 0, and then the new name and profile become the ones
    // loaded.
    m_mayReload = !HasChanges(account) || dm.Audit_ApplyUpdates(&account, 0, kCaption) == 0;
    if (m_mayReload) {
        m_loadedName = name;
        m_loadedProfile = profile;
        HookMandatoryEditors();
    }
    return m_mayReload;
}

void TJOV_frmSec_User_Access::Save_UserExecute() {
    HourGlass hourglass;
    SaveUserAccount();
    // The list is refreshed only after a save that went through, so a refused account stays on the
    // form.
    if (m_mayReload)
        Refresh_ListExecute();
}

void TJOV_frmSec_User_Access::Delete_AccountExecute() {
    TClientDataSet& account = detail(m_dm);
    if (!account.Active() || account.IsEmpty() || !ConfirmDelete())
        return;
    TDM& dm = m_dm;
    // The store's user goes first: an account row without one cannot log on.
    QString refusal;
    if (dm.DeleteUserzrSecurity(account.FieldByName(kUserName)->AsString(), &refusal)) {
        // The row is deleted and applied only after the store removed its user.
        account.Delete();
        dm.Audit_ApplyUpdates(&account, 0, kCaption);
    } else {
        // The refusal is reported and the account row is kept.
        TSecurityStoreFailure::Report(m_dm, QStringLiteral("Delete"), refusal);
    }
    // The list is reloaded either way.
    Refresh_ListExecute();
}

bool TJOV_frmSec_User_Access::MayLeave() {
    UnbindSources();
    // The mandatory style stops watching the editors once the screen is left.
    m_mandatory->clear();
    return true;
}
