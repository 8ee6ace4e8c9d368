/*
 * Builds the frameless log-in dialog in code: user name, password, an editable alias list and OK
 * and Cancel, filled in from Globals with the last user, the aliases and the version. OK accepts
 * only when both the user name and the password hold non-blank text, and it stores the chosen
 * alias first; Cancel rejects. Each time the dialog shows, it recentres and starts a one-second
 * single-shot timer that may show the first-use hint; when InvalidLogon is set, it also clears the
 * password and warns. The constructor also makes one action per permission entry, which
 * RegisterSecurityActions turns into application permissions, and the static AuditInvalidLogon
 * writes the audit row of a failed attempt.
 */
#include "zrShell/zrShell_Splash.h"

#include "datamodule/JOV_DataModule_Unit.h"
#include "framework/server/zrmb_Interface.h"
#include "framework/settings/zrGlobals.h"
#include "platform/os/IniFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/ui/WindowsColor.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Cleared by the destructor only while it still points at that instance, so destroying an older
// splash does not clear a newer one.
TfrmZRShell_Splash* frmZRShell_Splash = nullptr;

// Shown both when OK is pressed with a blank field and when the splash reappears after a failed
// attempt.
const QString TfrmZRShell_Splash::InvalidLogonText = QStringLiteral(
    "Invalid Logon. Please try again. Letters in passwords must be typed  using the correct case. "
    "Please ensure that Caps Lock is not accidentally on.");

namespace {

// One permission entry: name becomes the action's object name and, with the JOV_ prefix, the
// permission code.
struct SecurityAction {
    const char* name;
    const char* caption;
    const char* hint; // null: the caption
};

// Each entry yields one QAction in the constructor, in this order; only the first entry has a hint
// of its own.
const SecurityAction kSecurityActions[] = {
    {"Home", "Home", "Root Access."},
    {"MODIFY_PARAMETERS", "Modify Parameters", nullptr},
    {"MODIFY_USERS", "Modify Users", nullptr},
    {"ENTER_TIMESHEETS", "Enter Timesheets", nullptr},
    {"ENTER_EXPENSES", "Enter Expenses", nullptr},
    {"APPROVE_EXPENSES", "Approve Expenses", nullptr},
    {"APPROVE_TIMESHEETS", "Approve Timesheets", nullptr},
    {"ENTER_TIMECLOCK", "Enter TimeClock", nullptr},
    {"REPORTS", "Reports", nullptr},
    {"AUDIT", "Audit", nullptr},
    {"REQUEST_ABSENCE", "Request Absence", nullptr},
    {"RECORD_ABSENCE", "Record Absence", nullptr},
    {"VIEW_REQUEST", "View Request Absence", nullptr},
};

// The administrator a new installation was given is named by the installation (scripts/run
// writes it); its password is never kept anywhere the program could show it.
QString firstUseHint() {
    // Globals must already be set; a missing ini file or key leaves the user name empty.
    const IniFile settings(QDir(Globals->HomeFolder).filePath(QStringLiteral("zrJOV.ini")));
    const QString user = settings.ReadString(QStringLiteral("Installation"),
                                             QStringLiteral("AdministratorUser"), QString());
    // With no name recorded, the hint names the account generically; with a name such as admin, it
    // reads: the administrator account "admin".
    const QString account = user.isEmpty()
                                ? QStringLiteral("the administrator account")
                                : QStringLiteral("the administrator account \"%1\"").arg(user);
    return QStringLiteral("Welcome to JOV. To log in the first time use %1 that was created "
                          "with the installation, and the password given to it then.")
        .arg(account);
}

} // namespace

// The edits, combo, buttons and label start without a parent, and the layouts below reparent them
// to the dialog. btnRegisterSecurity is the exception: it is a child from the start because it is
// never put in a layout.
TfrmZRShell_Splash::TfrmZRShell_Splash(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), edUserID(new QLineEdit),
      edPassword(new QLineEdit), cb_Alias(new QComboBox), btnOK(new QPushButton(tr("&OK"))),
      btnCancel(new QPushButton(tr("&Cancel"))), lbVersion(new QLabel),
      btnRegisterSecurity(new QPushButton(this)) {
    setObjectName(QStringLiteral("frmZRShell_Splash"));
    setAutoFillBackground(true);
    QPalette background = palette();
    // The colour is set through the palette and takes effect because autofill is on.
    background.setColor(QPalette::Window, windowsColor(13160660));
    setPalette(background);
    setMinimumSize(354, 285);

    edUserID->setObjectName(QStringLiteral("edUserID"));
    edPassword->setObjectName(QStringLiteral("edPassword"));
    edPassword->setEchoMode(QLineEdit::Password);
    cb_Alias->setObjectName(QStringLiteral("cb_Alias"));
    // Editable, so an alias that is not in the list can be typed in.
    cb_Alias->setEditable(true);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    lbVersion->setObjectName(QStringLiteral("lbVersion"));

    auto* title = new QLabel(QStringLiteral("JOV"));
    QFont titleFont = title->font();
    // The title is two and a half times the default point size; a default of 8 points gives 20.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 2.5);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);

    auto* fields = new QFormLayout;
    fields->addRow(tr("User Name"), edUserID);
    fields->addRow(tr("Password"), edPassword);
    fields->addRow(tr("Alias Name"), cb_Alias);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 12);
    layout->addWidget(title);
    // This stretch and the one below the buttons share the spare height, which keeps the fields
    // and buttons in the middle and the version label at the bottom.
    layout->addStretch();
    layout->addLayout(fields);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    layout->addStretch();
    layout->addWidget(lbVersion);

    // Each action is owned by the dialog and freed with it; a null hint makes the caption the
    // tooltip.
    for (const SecurityAction& a : kSecurityActions) {
        auto* action = new QAction(QString::fromLatin1(a.caption), this);
        action->setObjectName(QString::fromLatin1(a.name));
        action->setToolTip(QString::fromLatin1(a.hint ? a.hint : a.caption));
        actSecurity.append(action);
    }
    btnRegisterSecurity->setObjectName(QStringLiteral("btnRegisterSecurity"));
    // Hidden, so the actions are registered only when its clicked signal is emitted from code or
    // RegisterSecurityActions is called directly.
    btnRegisterSecurity->setVisible(false);
    connect(btnRegisterSecurity, &QPushButton::clicked, this,
            &TfrmZRShell_Splash::RegisterSecurityActions);

    // Single shot, so the first-use check runs at most once per showing, one second after the
    // dialog appears.
    Timer.setSingleShot(true);
    Timer.setInterval(1000);
    connect(&Timer, &QTimer::timeout, this, &TfrmZRShell_Splash::TimerTimer);
    connect(btnOK, &QPushButton::clicked, this, &TfrmZRShell_Splash::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    InvalidLogon = false;
    // Globals must exist before the splash is built, since the version, aliases, current alias and
    // last user are read from it here.
    lbVersion->setText(tr("Version : ") + Globals->VersionInfo.FileVersion);
    cb_Alias->addItems(Globals->AliasList);
    cb_Alias->setCurrentText(Globals->Alias);
    edUserID->setText(Globals->LastKnownUser);
    QApplication::setApplicationDisplayName(Globals->VersionInfo.ProductName);
    // The most recently built splash takes the global pointer.
    frmZRShell_Splash = this;
}

TfrmZRShell_Splash::~TfrmZRShell_Splash() {
    if (frmZRShell_Splash == this)
        frmZRShell_Splash = nullptr;
}

QString TfrmZRShell_Splash::UserID() const {
    return edUserID->text().trimmed();
}

QString TfrmZRShell_Splash::Password() const {
    return edPassword->text();
}

void TfrmZRShell_Splash::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Each time in the middle of the screen, as it first came.
    centreOnScreen(*this);
    // The timer restarts on every showing, not just the first.
    Timer.start();
    // Nothing here resets InvalidLogon, so each showing warns again for as long as it stays set.
    if (InvalidLogon) {
        // The password that failed is typed again, not corrected.
        edPassword->clear();
        // The cursor is placed in the cleared password field, so the retyped password goes
        // straight in.
        edPassword->setFocus();
        Dialogs::messageDlg(InvalidLogonText, DialogKind::Warning, DialogButton::Ok);
    }
}

void TfrmZRShell_Splash::btnOKClick() {
    // The user id is checked trimmed, and the password only for holding some non-blank character;
    // Password() still hands it on untrimmed.
    if (!UserID().isEmpty() && !edPassword->text().trimmed().isEmpty()) {
        // The alias as the combo shows it, including typed text, is stored before the dialog
        // closes.
        Globals->SetAlias(cb_Alias->currentText());
        accept();
        return;
    }
    // A refusal warns, keeps the dialog open and moves the cursor back to the user name.
    Dialogs::messageDlg(InvalidLogonText, DialogKind::Warning, DialogButton::Ok);
    edUserID->setFocus();
}

void TfrmZRShell_Splash::TimerTimer() {
    Timer.stop();
    // The flag is cleared only after the hint has been dismissed, so the hint appears in one
    // showing at most.
    if (!Globals->Wizard_First_Use_JOV)
        return;
    Dialogs::messageDlg(firstUseHint(), DialogKind::Information, DialogButton::Ok);
    Globals->Wizard_First_Use_JOV = false;
}

void TfrmZRShell_Splash::AuditInvalidLogon(TDM& dm, const QString& workstation,
                                           const QString& description) {
    // The row is of type S, with the workstation and description as given and fixed source and
    // action names; the caller composes the description.
    dm.Audit_Message(QStringLiteral("S"), workstation, description, QStringLiteral("Login Dialog"),
                     QStringLiteral("Login"));
}

void TfrmZRShell_Splash::RegisterSecurityActions() {
    // For each action this passes the application name twice, the prefixed name, the action's
    // caption and tooltip, and true.
    for (const QAction* action : std::as_const(actSecurity))
        dmZRMB->RegisterPermission(Globals->ApplicationName,
                                   QStringLiteral("JOV_") + action->objectName(), action->text(),
                                   action->toolTip(), Globals->ApplicationName, true);
}
