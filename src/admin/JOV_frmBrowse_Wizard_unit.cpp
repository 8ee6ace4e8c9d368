/*
 * Builds the start page: a centred panel holding a welcome caption, an icon list with one shortcut
 * per FormRecList entry, and a label showing the ItemInfo text of the hovered shortcut, beside a
 * bar menu for log-on, the two wizards and help. Choosing a shortcut asks ShellAdvanced to go to
 * that node by its name and parent. A log-on deletes every shell node after the first, trims the
 * shortcuts to match, loads the new user's settings and rebuilds both. MigrationPending is read
 * from the setup dataset at construction and after every wizard, and FormShow uses it to open the
 * migration wizard by itself.
 */
#include "admin/JOV_frmBrowse_Wizard_unit.h"

#include "framework/settings/TUserGuide.h"
#include "platform/ui/HelpBrowser.h"

#include "admin/JOV_frm_Wizard_Migration_Unit.h"
#include "admin/JOV_frm_Wizard_New_Year_Unit.h"
#include "datamodule/JOV_AllImages_Unit.h"
#include "datamodule/JOV_DataModule_Unit.h"
#include "datamodule/TDiagnosticsPlugin.h"
#include "datamodule/TPluginConnection.h"
#include "framework/server/zrmb_Interface.h"
#include "framework/settings/zrApplicationTag.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/TField.h"
#include "platform/os/IniFile.h"
#include "platform/ui/BarItem.h"
#include "platform/ui/BarManager.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/HoverIconList.h"
#include "zrShell/DataProviderFormUnit.h"
#include "zrShell/JOV_frm_About_Unit.h"
#include "zrShell/TzrShellAdvanced.h"
#include "zrShell/zrShell_Main.h"
#include "zrShell/zrShell_NodeList.h"
#include "zrShell/zrShell_Splash.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QShowEvent>
#include <QTime>
#include <QUrl>
#include <QVBoxLayout>

TJOV_frmBrowse_Wizard::TJOV_frmBrowse_Wizard(QWidget* Owner, const QString& Arguments,
                                             TDM& DataModule)
    : TfrmzrShell_BaseNode(Owner, Arguments, DataModule) {
    setObjectName(QStringLiteral("JOV_frmBrowse_Wizard"));
    // Compared with the active year's end in Wizard_New_YearExecute; LoggedOnAs takes it again for
    // the new user.
    StartDate = m_dm.Get_DatabaseDateTime();
    // Goto_NODEExecute and LoggedOnAs call this again whenever ShellAdvanced is still null.
    ConnectShell();
    panBase = new QGroupBox(this);
    panBase->setObjectName(QStringLiteral("panBase"));
    cxLabel2 = new QLabel(QStringLiteral("Welcome to JOV "), panBase);
    QFont big = cxLabel2->font();
    // The welcome caption is 1.6 times the default point size and bold.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    cxLabel2->setFont(big);
    lvOptions = new HoverIconList(panBase);
    lvOptions->setObjectName(QStringLiteral("lvOptions"));
    lvOptions->setGridSize({110, 80});
    // Without the image data module the list is given no image list.
    lvOptions->setImages(dmAllImages ? &dmAllImages->ImageList : nullptr,
                         TdmAllImages::HighlightOffset);
    lblInfo = new QLabel(panBase);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    // Keeps room for two wrapped lines of description whatever the hovered text.
    lblInfo->setMinimumHeight(lblInfo->fontMetrics().lineSpacing() * 2);
    auto* layout = new QVBoxLayout(panBase);
    layout->addWidget(cxLabel2);
    layout->addWidget(lvOptions, 1);
    layout->addWidget(lblInfo);
    panBase->resize(560, 400);
    // From index 0, every entry known now gets a shortcut; RebuildNodes later appends from index 1
    // only, because the first shortcut is never removed.
    AddListItems(0);
    m_dm.Get_Setup();
    // Only the exact value "T" counts as pending; any other value, an empty one included, leaves
    // the migration wizard closed.
    MigrationPending =
        m_dm.cDS_SETUP.FieldByName(QStringLiteral("MIGRATION"))->AsString() == QLatin1String("T");
    BuildMenu();
    connect(lvOptions, &HoverIconList::hoveredChanged, this,
            &TJOV_frmBrowse_Wizard::View_DescriptionExecute);
    // A chosen shortcut runs inside Guarded.
    connect(lvOptions, &HoverIconList::itemChosen, this,
            [this](QListWidgetItem* item) { Guarded([&] { Goto_NODEExecute(item); }); });
}

// Every entry goes in the "Start" category. The helper attaches a handler only when one is given
// and returns the action so callers can disable or hide it.
void TJOV_frmBrowse_Wizard::BuildMenu() {
    BarManager& bars = *dxBarManager1;
    BarItem& menu = dxBarManager1Bar1->root;
    const QString category = QStringLiteral("Start");
    const auto button = [&](BarItem& parent, const char* name, const QString& caption,
                            std::function<void()> handler) {
        QAction* action = bars.addButton(parent, QLatin1String(name), caption, category).action;
        if (handler)
            OnExecute(action, std::move(handler));
        return action;
    };
    Log_On =
        button(menu, "dxLogOn", QStringLiteral("Log Off/ Log On"), [this] { Log_OnExecute(); });
    dxWizards =
        &bars.addSubMenu(menu, QStringLiteral("dxWizards"), QStringLiteral("Wizards"), category);
    // Opened from the menu, both wizards get Detected false; only the automatic checks pass true.
    Wizard_New_Year = button(*dxWizards, "dxWizard_New_Year", QStringLiteral("New Year"),
                             [this] { RunWizard<TJOV_frm_Wizard_New_Year>(false); });
    Wizard_DB_Migration = button(*dxWizards, "dxWizard_DB_Migration", QStringLiteral("Migration"),
                                 [this] { RunWizard<TJOV_frm_Wizard_Migration>(false); });
    BarItem& help =
        bars.addSubMenu(menu, QStringLiteral("dxHelp"), QStringLiteral("&Help"), category);
    ShowHelp = button(help, "menuHelpContents", QStringLiteral("&Contents"),
                      [this] { ShowGuidePage(TUserGuide::ContentsPage); });
    menuHelpIndex = button(help, "menuHelpIndex", QStringLiteral("&Index"),
                           [this] { ShowGuidePage(TUserGuide::IndexPage); });
    // Tutorial gets no handler and stays disabled.
    TutorialOption = button(help, "TutorialOption", QStringLiteral("&Tutorial"), {});
    TutorialOption->setEnabled(false);
    CheckForUpdates = button(help, "CheckForUpdates", QStringLiteral("Check for updates"),
                             [] { QDesktopServices::openUrl(QUrl(Globals->Updates_URL)); });
    // The updates entry works only when an update URL is configured.
    CheckForUpdates->setEnabled(!Globals->Updates_URL.isEmpty());
    act_System_Diagnostic_Report =
        button(help, "dxDiagnostic", QStringLiteral("&System Diagnostic Report"), [] {
            // The hourglass lasts for the whole diagnostic run and ends with the lambda's scope.
            HourGlass hourglass;
            TDiagnosticsPlugin diagnostics;
            diagnostics.RunSystemDiagnostic(TPluginConnection::FromGlobals(*Globals));
        });
    menuHelpAbout = button(help, "menuHelpAbout", QStringLiteral("&About..."), [this] {
        TJOV_frm_About about(this);
        Dialogs::modal(about);
    });
    act_sql_explorer = button(menu, "dxTest", QStringLiteral("SQL_explorer"),
                              [this] { act_sql_explorerExecute(); });
    act_sql_explorer->setObjectName(QStringLiteral("act_sql_explorer"));
    act_sql_explorer->setVisible(false);
}

void TJOV_frmBrowse_Wizard::act_sql_explorerExecute() {
    TDataProviderForm::Execute(this, m_dm.ConnectionModule());
}

// Nothing happens when Application::Tag() is already non-zero. Each round shows the splash
// modally, and a cancel ends the loop. A valid user switches the session and returns; a failure is
// audited as "(user) Invalid Login Attempt", warned about, and the splash is shown again.
void TJOV_frmBrowse_Wizard::Log_OnExecute() {
    TfrmZRShell_Splash splash;
    // Only the user and password can change; the alias stays as it is.
    splash.cb_Alias->setEnabled(false);
    while (Application::Tag() == 0) {
        if (Dialogs::modal(splash) != QDialog::Accepted)
            return;
        QCoreApplication::processEvents();
        TdmZRMB& module = m_dm.ConnectionModule();
        const QString userID = splash.UserID();
        if (module.AuthenticateUser(QStringLiteral("JOV"), userID, splash.Password(), false)) {
            LoggedOnAs(userID);
            return;
        }
        TfrmZRShell_Splash::AuditInvalidLogon(m_dm, module.ComputerName,
                                              QLatin1Char('(') + userID +
                                                  QStringLiteral(") Invalid Login Attempt"));
        Dialogs::messageDlg(TfrmZRShell_Splash::InvalidLogonText, DialogKind::Warning,
                            DialogButton::Ok);
    }
}

// The previous user's screens go before the new user's context is loaded, so that whatever they
// still save is saved in that user's name.
void TJOV_frmBrowse_Wizard::LoggedOnAs(const QString& UserID) {
    // The hover goes first because every shortcut after the first is deleted below.
    lvOptions->setHoveredItem(nullptr);
    if (!ShellAdvanced)
        ConnectShell();
    // Deletes from the last entry down to index 1, so entry 0 survives; with five entries, indices
    // 4, 3, 2 and 1 go in that order.
    if (ShellAdvanced)
        for (qsizetype i = FormRecList.size() - 1; i >= 1; --i)
            ShellAdvanced->DeleteNode(FormRecList[i].NodeName, FormRecList[i].ParentNode);
    // Trims the list to its first shortcut, matching the one entry kept; takeItem only detaches,
    // so the item is deleted here.
    while (lvOptions->count() > 1)
        delete lvOptions->takeItem(lvOptions->count() - 1);
    Globals->LastKnownUser = UserID;
    // The new user's settings are loaded before the user label, StartDate and the nodes are
    // refreshed from them.
    m_dm.SetGlobalUserSettingByUser(UserID);
    if (frmzrShell_Main)
        frmzrShell_Main->lblUser->setText(m_dm.Current_FullName);
    StartDate = m_dm.Get_DatabaseDateTime();
    RebuildNodes();
    // The new-year check runs for the new user, under that user's rights.
    Wizard_New_YearExecute();
}

void TJOV_frmBrowse_Wizard::RebuildNodes() {
    CreateShellNodes(m_dm.ConnectionModule(), Globals->ApplicationName);
    // Index 1 onward, since the first shortcut was kept through the log-on.
    AddListItems(1);
}

// Splits on LF or CRLF, matches the key case-insensitively and returns the first match:
// "Caption=A\r\nitemINFO=Shows staff" gives "Shows staff".
QString TJOV_frmBrowse_Wizard::ItemInfo(const QString& FormArguments) {
    static const QString key = QStringLiteral("ItemInfo=");
    for (const QString& line : FormArguments.split(QRegularExpression(QStringLiteral("\r?\n"))))
        if (line.startsWith(key, Qt::CaseInsensitive))
            return line.mid(key.size());
    return {};
}

void TJOV_frmBrowse_Wizard::AddListItems(int From) {
    // Shortcut row i stands for FormRecList[i]; Goto_NODEExecute relies on that to find the parent
    // node.
    for (int i = From; i < FormRecList.size(); ++i) {
        const FormRec& node = FormRecList[i];
        lvOptions->addIconItem(node.NodeName, node.NodeImageIndex, ItemInfo(node.FormArguments));
    }
}

bool TJOV_frmBrowse_Wizard::MayModifyParameters() const {
    return m_dm.Right_Modify_Parameters;
}

void TJOV_frmBrowse_Wizard::ShowGuidePage(const QString& Page) {
    const QString path = TUserGuide::Find(
        Page, TUserGuide::Folders(Globals->HomeFolder, QCoreApplication::applicationDirPath()));
    if (path.isEmpty()) {
        Dialogs::messageDlg(QStringLiteral("The user guide (%1) could not be found.").arg(Page),
                            DialogKind::Warning, DialogButton::Ok);
        return;
    }
    HelpBrowser::showPage(path);
}

void TJOV_frmBrowse_Wizard::resizeEvent(QResizeEvent* event) {
    TfrmzrShell_BaseNode::resizeEvent(event);
    // The shortcuts take the room the window gives, a margin round them; the panel stays centred.
    constexpr int kMargin = 16;
    // The panel is the window less 16 pixels each side, but never below its minimum size hint, and
    // boundedTo, applied last, keeps it within the window: 600×450 gives 568×418.
    panBase->resize((size() - QSize(2 * kMargin, 2 * kMargin))
                        .expandedTo(panBase->minimumSizeHint())
                        .boundedTo(size()));
    // Centred with integer halves of the spare room.
    panBase->move((width() - panBase->width()) / 2, (height() - panBase->height()) / 2);
}

void TJOV_frmBrowse_Wizard::FormShow() {
    // The whole Wizards submenu follows the right to modify parameters.
    dxWizards->action->setEnabled(MayModifyParameters());
    Wizard_New_YearExecute();
    if (MigrationPending)
        Wizard_DB_MigrationExecute();
}

bool TJOV_frmBrowse_Wizard::CanLeave() {
    // Clears the hover on leaving the page, which is always allowed.
    lvOptions->setHoveredItem(nullptr);
    return true;
}

void TJOV_frmBrowse_Wizard::View_DescriptionExecute(QListWidgetItem* Item) {
    const QString text = HoverIconList::infoOf(Item);
    lblInfo->setText(text);
    // A null item still sets the label, but only a real item is logged.
    if (Item)
        Globals->DebugLog({LogSender(this)}, QTime::currentTime().toString(), text);
}

// The shortcuts stand in the order of the node list, children among them.
void TJOV_frmBrowse_Wizard::Goto_NODEExecute(QListWidgetItem* Item) {
    if (!Item)
        return;
    const int row = lvOptions->row(Item);
    // A row outside FormRecList falls back to parent 0.
    const int parent = row >= 0 && row < FormRecList.size() ? FormRecList[row].ParentNode : 0;
    if (!ShellAdvanced)
        ConnectShell();
    if (!ShellAdvanced)
        return;
    ShellAdvanced->BeginUpdate();
    // The scope guard closes the update even when GoToNodeByKey throws.
    const auto done = qScopeGuard([this] { ShellAdvanced->EndUpdate(); });
    ShellAdvanced->GoToNodeByKey(Item->text(), parent);
}

void TJOV_frmBrowse_Wizard::Wizard_New_YearExecute() {
    dxWizards->action->setEnabled(MayModifyParameters());
    // Without the right, or with the Wizard_New_Year flag set in Globals, no automatic check runs.
    if (!MayModifyParameters() || Globals->Wizard_New_Year)
        return;
    QString description;
    m_dm.Get_Year_Active(true, true, description);
    // YEAR_END is read from cDS_Years after Get_Year_Active has been called.
    const TDateTime yearEnd = m_dm.cDS_Years.FieldByName(QStringLiteral("YEAR_END"))->AsDateTime();
    if (TJOV_frm_Wizard_New_Year::IsDue(true, false, yearEnd, StartDate))
        RunWizard<TJOV_frm_Wizard_New_Year>(true);
}

void TJOV_frmBrowse_Wizard::Wizard_DB_MigrationExecute() {
    // Only the migration action is disabled here, not the submenu.
    Wizard_DB_Migration->setEnabled(MayModifyParameters());
    if (!MayModifyParameters() || Globals->Wizard_DB_Migration)
        return;
    RunWizard<TJOV_frm_Wizard_Migration>(true);
}

// The wizard has no parent widget and runs modally. Afterwards the setup is read again, so
// MigrationPending reflects whatever the wizard changed.
template <typename TWizard> void TJOV_frmBrowse_Wizard::RunWizard(bool Detected) {
    TWizard wizard(nullptr, m_dm, Detected);
    Dialogs::modal(wizard);
    m_dm.Get_Setup();
    MigrationPending =
        m_dm.cDS_SETUP.FieldByName(QStringLiteral("MIGRATION"))->AsString() == QLatin1String("T");
}
