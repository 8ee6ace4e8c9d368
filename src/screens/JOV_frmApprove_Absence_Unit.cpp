/*
 * Approval screen for absence requests: the module's request list for the chosen year is shown in
 * a read-only grid through a DataSetModel, and the comments memo follows the screen's own
 * cDS_TRANSACT. A change of focused row disables Approve and Reject and restarts a 500 ms
 * single-shot timer; when it fires, Show_Detail loads the focused request into cDS_TRANSACT and
 * enables the decisions only if a row came back. Decide marks that row approved or rejected,
 * applies it through the audited apply, may send an e-mail and clears the cached year, then
 * reloads. A refresh unbinds, reloads and binds again, and m_bound keeps the timer idle while
 * nothing is bound.
 */
#include "screens/JOV_frmApprove_Absence_Unit.h"

#include "datamodule/JOV_AllImages_Unit.h"
#include "datamodule/JOV_DataModule_Unit.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/TField.h"
#include "platform/ui/BarManager.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/HourGlass.h"
#include "screens/JOV_frmEmpBriefDetail_Unit.h"
#include "screens/TAbsenceNotice.h"
#include "screens/TYearSelector.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Filters for the days/hours switch: the hours view keeps only rows with DAYS_SYSTEM 'F', and the
// days view keeps all the others.
const QString kDaysRequests = QStringLiteral("DAYS_SYSTEM <> 'F'");
const QString kHoursRequests = QStringLiteral("DAYS_SYSTEM = 'F'");

TClientDataSet& requests(TDM& dm) {
    return dm.cDS_Approve_Req_ABS_List;
}

} // namespace

TJOV_frmApprove_Absence::TJOV_frmApprove_Absence(QWidget* Owner, const QString& Arguments,
                                                 TDM& DataModule)
    : TfrmzrShell_BaseNode(Owner, Arguments, DataModule), m_model(new DataSetModel(nullptr, this)) {
    setObjectName(QStringLiteral("JOV_frmApprove_Absence"));
    setWindowTitle(QStringLiteral("Approve Absence"));
    Timer = new QTimer(this);
    Timer->setSingleShot(true);
    // Rows passed over quickly only restart the timer; the detail is loaded once the focus has
    // rested for half a second.
    Timer->setInterval(500);
    connect(Timer, &QTimer::timeout, this, [this] { Guarded([this] { Show_Detail(); }); });

    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    panEmpBriefDetails = new QWidget(this);
    panEmpBriefDetails->setObjectName(QStringLiteral("panEmpBriefDetails"));
    auto* host = new QVBoxLayout(panEmpBriefDetails);
    host->setContentsMargins(0, 0, 0, 0);
    // The connect below uses cxActive_Year, so it relies on CreatePanel having set it.
    panYear = TYearSelector::CreatePanel(QStringLiteral("Change Year"), cxActive_Year,
                                         panEmpBriefDetails);
    host->addWidget(panYear);
    connect(cxActive_Year, &QComboBox::activated, this,
            &TJOV_frmApprove_Absence::cxActive_YearPropertiesCloseUp);
    body->addWidget(panEmpBriefDetails);

    auto* split = new QSplitter(Qt::Vertical, this);
    cxRequest = new Grid(split);
    cxRequest->setObjectName(QStringLiteral("cxRequest"));
    GridView view(QStringLiteral("cxRequestTV"));
    view.readOnly = true;
    // Duration and HOURS are the two ways of showing a request's length; act_DAYS_HOURSExecute
    // shows one and hides the other by field name.
    GridColumn days(QStringLiteral("Duration"), QStringLiteral("Duration "));
    days.displayFormat = QStringLiteral("0.00");
    GridColumn minutes(QStringLiteral("HOURS"), QStringLiteral("Duration"));
    minutes.visible = false;
    GridColumn daysSystem(QStringLiteral("DAYS_SYSTEM"), QStringLiteral("DAYS_SYSTEM"));
    daysSystem.visible = false;
    view.columns = {GridColumn(QStringLiteral("SURNAME"), QStringLiteral("Surname")),
                    GridColumn(QStringLiteral("Firstname"), QStringLiteral("First Name")),
                    GridColumn(QStringLiteral("dept_desc"), QStringLiteral("Dep. Name")),
                    GridColumn(QStringLiteral("Descript"), QStringLiteral("Description")),
                    GridColumn(QStringLiteral("START_DATE"), QStringLiteral("Start Date")),
                    GridColumn(QStringLiteral("END_DATE"), QStringLiteral("End Date")),
                    days,
                    GridColumn(QStringLiteral("PRD_DESC"), QStringLiteral("Period")),
                    minutes,
                    daysSystem};
    cxRequest->addView(std::move(view));
    cxRequest->setModel(m_model);
    split->addWidget(cxRequest);
    PageControl = new QTabWidget(split);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    dbmComments = new DBMemo(QStringLiteral("COMMENTS"), PageControl);
    dbmComments->setObjectName(QStringLiteral("dbmComments"));
    dbmComments->setReadOnly(true);
    PageControl->addTab(dbmComments, QStringLiteral("Comments"));
    split->addWidget(PageControl);
    // The grid takes three parts of the height and the comments tab one.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    body->addWidget(split, 1);
    connect(m_model, &DataSetModel::currentRowChanged, this,
            &TJOV_frmApprove_Absence::cxRequestTVFocusedRecordChanged);
    BuildBars();
    // Nothing is loaded yet, so no request can be decided.
    EnableDecisions(false);
}

TJOV_frmApprove_Absence::~TJOV_frmApprove_Absence() {
    UnbindSources();
}

void TJOV_frmApprove_Absence::BuildBars() {
    // Each button is added to the bar under the Options category. Its shortcut is tied to this
    // screen and its children, which needs the action added to the screen itself, so the key only
    // fires while focus is inside the screen.
    const auto barButton = [this](const char* name, const QString& caption, const QKeySequence& key,
                                  void (TJOV_frmApprove_Absence::*run)()) {
        QAction* action = dxBarManager1
                              ->addButton(dxBarManager1Bar2->root, QString::fromLatin1(name),
                                          caption, QStringLiteral("Options"))
                              .action;
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
        OnExecute(action, [this, run] { (this->*run)(); });
        return action;
    };
    Refresh_ALL = barButton("Refresh_ALL", QStringLiteral("&Refresh"), QKeySequence(Qt::Key_F5),
                            &TJOV_frmApprove_Absence::Refresh_ALLExecute);
    Approve = barButton("Approve", QStringLiteral("&Approve"), QKeySequence(Qt::ALT | Qt::Key_A),
                        &TJOV_frmApprove_Absence::ApproveExecute);
    Reject = barButton("Reject", QStringLiteral("&Reject"), QKeySequence(Qt::ALT | Qt::Key_R),
                       &TJOV_frmApprove_Absence::RejectExecute);
    act_DAYS_HOURS = barButton("act_DAYS_HOURS", QStringLiteral("View Days/Hours"), {},
                               &TJOV_frmApprove_Absence::act_DAYS_HOURSExecute);
    // The checked state means the hours view; act_DAYS_HOURSExecute reads it on every call.
    act_DAYS_HOURS->setCheckable(true);
}

// ---- showing and refreshing --------------------------------------------------------------------

void TJOV_frmApprove_Absence::FormShow() {
    HourGlass hourglass;
    if (JOV_frmEmpBriefDetail) {
        JOV_frmEmpBriefDetail->ShowPanel(panEmpBriefDetails);
        // The year chooser stays below the brief panel.
        panEmpBriefDetails->layout()->removeWidget(panYear);
        panEmpBriefDetails->layout()->addWidget(panYear);
    }
    // Showing the screen always starts from the default year.
    GoToDefaultYear = true;
    Refresh_ALLExecute();
}

void TJOV_frmApprove_Absence::Refresh_ALLExecute() {
    HourGlass hourglass;
    // The grid and memo are detached while the module data are reloaded and attached again
    // afterwards, which also restarts the detail load.
    UnbindSources();
    m_dm.Get_Brief_Emp_Details(m_dm.Current_EMP_HID);
    Refresh_List();
    BindSources();
}

void TJOV_frmApprove_Absence::BindSources() {
    if (dmAllImages)
        dmAllImages->cxGeneralPopUp.setGrid(cxRequest->view());
    m_model->setDataSet(&requests(m_dm));
    dbmComments->setDataSource(&dsTRANSACT);
    // Set before the focus handler below is called, so its timer starts and the first row's detail
    // is loaded.
    m_bound = true;
    cxRequestTVFocusedRecordChanged();
}

void TJOV_frmApprove_Absence::UnbindSources() {
    m_bound = false;
    // A pending timer would otherwise load a detail while nothing is bound.
    Timer->stop();
    // The shared pop-up is cleared only if it still points at this grid, so another screen's
    // binding is left alone.
    if (dmAllImages && dmAllImages->cxGeneralPopUp.grid() == cxRequest->view())
        dmAllImages->cxGeneralPopUp.setGrid(nullptr);
    m_model->setDataSet(nullptr);
    dbmComments->setDataSource(nullptr);
}

void TJOV_frmApprove_Absence::Refresh_List() {
    HourGlass hourglass;
    QString description;
    m_dm.Get_Year_Active(true, GoToDefaultYear, description);
    TYearSelector::Fill(*cxActive_Year, m_dm.cDS_Years, description, 400);
    // The flag serves one load only: a year picked in the combo sets it false, and the next
    // refresh, including the one after a decision, goes back to the default year.
    GoToDefaultYear = true;
    m_dm.GET_Approve_Request_ABS_List(m_dm.Security_Groups, m_dm.Year_Active_Start,
                                      m_dm.Year_Active_End);
    // Reapplies the days/hours filter and column choice to the freshly loaded list, which also
    // restarts the detail load.
    act_DAYS_HOURSExecute();
    cxRequest->fitColumnsToContent();
    cxRequestTVFocusedRecordChanged();
}

void TJOV_frmApprove_Absence::cxActive_YearPropertiesCloseUp(int index) {
    Guarded([this, index] {
        // Combo items are numbered from 0 and dataset records from 1, so the third item, index 2,
        // selects record 3.
        m_dm.cDS_Years.setRecNo(index + 1);
        GoToDefaultYear = false;
        Refresh_List();
    });
}

// A decision acts on the request the detail shows: none until the new one is loaded.
void TJOV_frmApprove_Absence::cxRequestTVFocusedRecordChanged() {
    EnableDecisions(false);
    // The timer is restarted on each change, so a detail is requested only once the focus stays
    // put.
    if (m_bound)
        Timer->start();
}

void TJOV_frmApprove_Absence::EnableDecisions(bool enabled) {
    Approve->setEnabled(enabled);
    Reject->setEnabled(enabled);
}

void TJOV_frmApprove_Absence::Show_Detail() {
    Timer->stop();
    TClientDataSet& list = requests(m_dm);
    const bool focused = list.Active() && !list.IsEmpty();
    // With no row, -1 is asked for. Get_Transaction is called either way, before focused is
    // tested, and the decisions open only for a focused row whose detail is not empty.
    const int TRANS_HID = focused ? list.FieldByName(QStringLiteral("TRANS_HID"))->AsInteger() : -1;
    const bool found = m_dm.Get_Transaction(cDS_TRANSACT, TRANS_HID) && focused;
    EnableDecisions(found && !cDS_TRANSACT.IsEmpty());
}

void TJOV_frmApprove_Absence::act_DAYS_HOURSExecute() {
    const bool hours = act_DAYS_HOURS->isChecked();
    // The columns switch before the active test, so the view changes even when no list is open.
    cxRequest->setColumnVisible(QStringLiteral("Duration"), !hours);
    cxRequest->setColumnVisible(QStringLiteral("PRD_DESC"), !hours);
    cxRequest->setColumnVisible(QStringLiteral("HOURS"), hours);
    TClientDataSet& list = requests(m_dm);
    if (!list.Active())
        return;
    list.setFilter(hours ? kHoursRequests : kDaysRequests);
    list.setFiltered(true);
    // The filter can change which row has the focus, so the detail is reloaded for that row.
    cxRequestTVFocusedRecordChanged();
}

void TJOV_frmApprove_Absence::ApproveExecute() {
    Decide(QStringLiteral("U"));
}

void TJOV_frmApprove_Absence::RejectExecute() {
    Decide(QStringLiteral("R"));
}

void TJOV_frmApprove_Absence::Decide(const QString& TAKEN) {
    TClientDataSet& absence = cDS_TRANSACT;
    // Approve and Reject are enabled together, so Approve's state tells whether a detail is
    // loaded, for either decision.
    if (!Approve->isEnabled() || !absence.Active() || absence.IsEmpty())
        return;
    // Disabled at once, so a second press during the apply finds the guard above closed.
    EnableDecisions(false);
    HourGlass hourglass;
    // Both keys are read before the row is edited and applied, for use by the e-mail and the cache
    // below.
    const int EMP_HID = absence.FieldByName(QStringLiteral("EMP_HID"))->AsInteger();
    const int TRANS_HID = absence.FieldByName(QStringLiteral("TRANS_HID"))->AsInteger();
    absence.Edit();
    absence.FieldByName(QStringLiteral("TAKEN"))->setAsString(TAKEN);
    absence.FieldByName(QStringLiteral("APPROVER"))->setAsInteger(m_dm.Current_EMP_HID);
    absence.Post();
    // The error count from the apply is one of the inputs that decide whether a notice is sent.
    const int errors =
        m_dm.Audit_ApplyUpdates(&absence, 0, QStringLiteral("Approve/Reject absence"));
    // The confirmation question is passed as a callback, so it is asked only if MaySend calls it.
    if (TAbsenceNotice::MaySend(TAbsenceNotice::Kind::Reply, Globals->SMTPEnabled,
                                Globals->SMTPConfirmBeforeSending, errors, [] {
                                    return Dialogs::messageDlg(
                                               QStringLiteral("Send e-mail confirmations."),
                                               DialogKind::Confirmation,
                                               DialogButton::Yes | DialogButton::No) ==
                                           DialogButton::Yes;
                                })) {
        // Prepared without a text, the notice is refused by the sending, which says why.
        m_dm.Prepare_Email_Approve_Reject_Absence(
            m_dm.Current_EMP_HID, EMP_HID, TAKEN == QLatin1String("U") ? 'G' : 'D', TRANS_HID);
        m_dm.SendEmail(Globals->SMTPConfirmBeforeSending);
    }
    // A rejected request leaves the balance, an approved one stays in it: both change what the
    // cache holds for the year.
    if (Globals->Allow_cached_ABS && m_dm.cDS_Years.Active() && !m_dm.cDS_Years.IsEmpty())
        m_dm.Delete_Closed_Year(
            EMP_HID, m_dm.cDS_Years.FieldByName(QStringLiteral("YEAR_START"))->AsDateTime());
    // Reloads the list so the decided request shows its new state; the focus handler disables the
    // decisions again until the next detail is loaded.
    Refresh_List();
}

bool TJOV_frmApprove_Absence::CanLeave() {
    // Leaving always succeeds; the grid and memo are detached from the module data first.
    UnbindSources();
    return true;
}
