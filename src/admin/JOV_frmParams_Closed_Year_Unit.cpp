/*
 * Runs the closed years screen: employees from a TEmployeeDetailSplit above, and below them the
 * cache rows that the data module's cDS_Closed_Year_Detail holds for the focused employee. A
 * change of focus goes to FollowRow together with LastEmployeeRecNo, m_bound and the one-shot
 * Timer, and the timer's timeout runs Show_Detail, which fetches the rows by the employee's
 * EMP_HID. Refresh_ALLExecute first asks to save, then unbinds, reloads the employees, rebinds and
 * starts the timer; UnbindSources must always come before a reload and BindSources after it. Adds,
 * edits and deletes reach the server only through SaveExecute's audited apply, which the
 * ask-to-save path also calls through SaveChanges.
 */
#include "admin/JOV_frmParams_Closed_Year_Unit.h"

#include "datamodule/JOV_AllImages_Unit.h"
#include "datamodule/JOV_DataModule_Unit.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/TField.h"
#include "platform/ui/BarManager.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridTreeView.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/StyleRepository.h"
#include "screens/common/TAbsenceLists.h"
#include "screens/common/TEmployeeDetailSplit.h"

#include <QAction>
#include <QShowEvent>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Every part of the screen reaches the rows through this one accessor, so the grid, the actions
// and the pending-changes check all see the same rows: the ones Show_Detail fetched last.
TClientDataSet& closedList(TDM& dm) {
    return dm.cDS_Closed_Year_Detail;
}

// Does nothing when the image module has not been created or has no sheet of that name, and the
// grid then keeps its default look.
void applySheet(Grid& grid, const char* name) {
    if (dmAllImages)
        if (const GridStyleSheet* sheet = dmAllImages->zrSR.styleSheet(QString::fromLatin1(name)))
            grid.applyStyles(*sheet);
}

} // namespace

// Both models start with no data set; BindSources attaches them and UnbindSources detaches them
// again.
TJOV_frmParams_Closed_Years::TJOV_frmParams_Closed_Years(QWidget* Owner, const QString& Arguments,
                                                         TDM& DataModule)
    : TfrmzrShell_BaseNode(Owner, Arguments, DataModule),
      m_empModel(new DataSetModel(nullptr, this)), m_closedModel(new DataSetModel(nullptr, this)) {
    setObjectName(QStringLiteral("JOV_frmParams_Closed_Years"));
    setWindowTitle(QStringLiteral("JOV_frmParams_Closed_Years"));
    setMinimumSize(600, 477);
    Timer = new QTimer(this);
    Timer->setSingleShot(true);
    // When the timer runs out, the focused employee's rows are fetched. Refresh_ALLExecute starts
    // the timer directly, and the focus handler passes it to FollowRow.
    connect(Timer, &QTimer::timeout, this, [this] {
        Timer->stop();
        Guarded([this] { Show_Detail(); });
    });

    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    BuildEmployeeGrid();
    // The split takes cxEmp_List, so the employee grid must be built first. Its panel, toolbar and
    // detail layout exist only after this line, so BuildClosedList's grid and BuildBars' toolbar
    // actions have to follow it.
    m_split = std::make_unique<TEmployeeDetailSplit>(m_dm, this, QStringLiteral("cxSplitter1"),
                                                     cxEmp_List);
    body->addWidget(m_split->Splitter());
    pan_Detail = m_split->Panel();
    tbDetail = m_split->ToolBar();
    BuildClosedList();
    // A stretch of 1 lets the closed-years grid take up the detail area's spare height.
    m_split->Detail()->addWidget(cxGRID_CLOSED_LIST, 1);
    BuildBars();
    connect(m_empModel, &DataSetModel::currentRowChanged, this,
            &TJOV_frmParams_Closed_Years::cxEmloyee_List_TVFocusedRecordChanged);
}

// Detaching here stops the timer and keeps the models from reading the data module's sets once the
// screen is gone.
TJOV_frmParams_Closed_Years::~TJOV_frmParams_Closed_Years() {
    UnbindSources();
}

// Delegates to the split, so it is valid only once the constructor has created m_split.
TClientDataSet& TJOV_frmParams_Closed_Years::EmployeeList() const {
    return m_split->Employees();
}

void TJOV_frmParams_Closed_Years::BuildEmployeeGrid() {
    cxEmp_List = new Grid(this);
    cxEmp_List->setObjectName(QStringLiteral("cxEmp_List"));
    // The employee list is for choosing only; the cache rows below it are the ones that are
    // edited.
    GridView list(QStringLiteral("cxEmloyee_List_TV"));
    list.readOnly = true;
    GridColumn department(QStringLiteral("DEPT_DESC"), QStringLiteral("Department"));
    GridColumn grade(QStringLiteral("DESCRIPT"), QStringLiteral("Grade"));
    GridColumn end(QStringLiteral("END_DATE"), QStringLiteral("End Date"));
    end.displayFormat = QStringLiteral("dd/mm/yyyy");
    // These columns stay in the view but are hidden, so the fields stay available without taking
    // up width.
    for (GridColumn* hidden : {&department, &grade, &end})
        hidden->visible = false;
    list.columns = {GridColumn(QStringLiteral("EMP_NUM"), QStringLiteral("Employee Number")),
                    GridColumn(QStringLiteral("Surname"), QStringLiteral("Surname ")),
                    GridColumn(QStringLiteral("Firstname"), QStringLiteral("First Name")),
                    GridColumn(QStringLiteral("DAYSLEFT"), QStringLiteral("Days Left")),
                    department,
                    grade,
                    end};
    cxEmp_List->addView(std::move(list));
    cxEmp_List->setModel(m_empModel);
    cxEmp_List->setIncrementalSearch(true);
    applySheet(*cxEmp_List, "Blue_Style");
}

void TJOV_frmParams_Closed_Years::BuildClosedList() {
    cxGRID_CLOSED_LIST = new Grid(this);
    cxGRID_CLOSED_LIST->setObjectName(QStringLiteral("cxGRID_CLOSED_LIST"));
    GridView view(QStringLiteral("cxCLOSED_LIST"));
    // A taller header leaves room for the two-line captions of these columns.
    view.headerHeight = 33;
    // Without the image module or its "Yellow_Content" style, the date columns are drawn plainly.
    const std::optional<GridElementStyle> yellow =
        dmAllImages ? dmAllImages->zrSR.style(QStringLiteral("Yellow_Content")) : std::nullopt;
    const auto date = [&yellow](const char* field, const char* caption) {
        GridColumn c(QString::fromLatin1(field), QString::fromLatin1(caption));
        c.displayFormat = QStringLiteral("dd/mm/yyyy");
        if (yellow)
            c.cellStyle = [style = *yellow](int) { return style; };
        return c;
    };
    const auto flag = [](const char* field, const char* caption) {
        return GridColumn(QString::fromLatin1(field), QString::fromLatin1(caption),
                          GridColumnKind::CheckBox);
    };
    view.columns = {date("START_DATE", "Year Start Date"), date("END_DATE", "Year End Date"),
                    GridColumn(QStringLiteral("CARRYFWD"), QStringLiteral("Carry Forward (Days)")),
                    flag("CACHED", "Cached"), flag("CLOSED", "Closed")};
    // These hidden columns go after the five visible ones, in this order.
    for (const auto& [field, caption] : {std::pair{"ANNUAL", "Annual Leave (Days)"},
                                         {"ANNUALHRS", "Annual Leave (Hours)"},
                                         {"MCARRYFWD", "Maximum Carry Forward (Days)"},
                                         {"MCARRYFWD_HRS", "Maximum Carry Forward"},
                                         {"CFHRS", "Carried Forward (Hours)"},
                                         {"SERV_DAYS", "Service Days"},
                                         {"SERV_HOURS", "Service (Hours)"},
                                         {"UNSICK", "Max Uncert Sick (Days)"},
                                         {"UNSICKHRS", "Max Uncert Sick (Hours)"}}) {
        GridColumn hidden(QString::fromLatin1(field), QString::fromLatin1(caption));
        hidden.visible = false;
        view.columns.append(hidden);
    }
    cxGRID_CLOSED_LIST->addView(std::move(view));
    cxGRID_CLOSED_LIST->setModel(m_closedModel);
    applySheet(*cxGRID_CLOSED_LIST, "Red_Style");
}

// Must run after the split exists, because the detail actions are added to its toolbar, tbDetail.
void TJOV_frmParams_Closed_Years::BuildBars() {
    const auto detailAction = [this](const char* name, const QString& caption, const QString& hint,
                                     std::function<void()> run) {
        auto* action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        // An empty hint falls back to the caption: Save passes none, so its tooltip is "&Save".
        action->setToolTip(hint.isEmpty() ? caption : hint);
        OnExecute(action, std::move(run));
        tbDetail->addAction(action);
        return action;
    };
    Add_TRANS = detailAction("Add_TRANS", QStringLiteral("Add"),
                             QStringLiteral("Record New Absence"), [this] { Add_TRANSExecute(); });
    Del_TRANS = detailAction("Del_TRANS", QStringLiteral("Delete"),
                             QStringLiteral("Delete Absence"), [this] { Del_TRANSExecute(); });
    Save = detailAction("Save", QStringLiteral("&Save"), QString(), [this] { SaveExecute(); });

    // Bar buttons go under the root of dxBarManager1Bar1 in the "Options" category; only their
    // actions are kept.
    const auto barButton = [this](const char* name, const QString& caption) {
        return dxBarManager1
            ->addButton(dxBarManager1Bar1->root, QString::fromLatin1(name), caption,
                        QStringLiteral("Options"))
            .action;
    };
    Print = barButton("Print", QStringLiteral("&Print"));
    Print->setShortcut(QKeySequence(Qt::ALT | Qt::Key_P));
    // Print is disabled and is given no handler.
    Print->setEnabled(false);
    Refresh_ALL = barButton("Refresh_ALL", QStringLiteral("&Refresh"));
    Refresh_ALL->setShortcut(QKeySequence(Qt::Key_F5));
    // F5 works only while the focus is inside this screen. Adding the action to the screen makes
    // the shortcut reach it from any child widget.
    Refresh_ALL->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(Refresh_ALL);
    OnExecute(Refresh_ALL, [this] { Refresh_ALLExecute(); });
    // Both start disabled: Refresh_ALLExecute enables Add once the employees load, and
    // EnableDelete decides Delete whenever rows are shown or saved.
    Add_TRANS->setEnabled(false);
    Del_TRANS->setEnabled(false);
}

// ---- showing and refreshing --------------------------------------------------------------------

void TJOV_frmParams_Closed_Years::FormShow() {
    // Resetting LastEmployeeRecNo to -1 makes the first focus report count as a new employee.
    // Setting m_mayReload to true lets the refresh's save question go ahead on first show.
    HourGlass hourglass;
    m_split->ShareHeight(height());
    LastEmployeeRecNo = -1;
    m_mayReload = true;
    Refresh_ALLExecute();
    Timer->setInterval(Globals->TimerInterval);
}

// Only the cache rows are checked for pending changes. They carry no save action of their own, so
// they are saved through SaveChanges.
QList<TAskToSave::TPending> TJOV_frmParams_Closed_Years::PendingChanges() const {
    return {{&closedList(m_dm), {}}};
}

bool TJOV_frmParams_Closed_Years::SaveChanges() {
    return SaveExecute();
}

void TJOV_frmParams_Closed_Years::Refresh_ALLExecute() {
    HourGlass hourglass;
    // The answer is kept in m_mayReload. When it is false, the refresh stops before anything is
    // unbound, so the unsaved rows stay on screen.
    m_mayReload = AskToSave(TAskToSave::TCaller::Refresh, m_mayReload);
    if (!m_mayReload)
        return;
    // Models and timer are detached first, so nothing reads the sets while they are reloaded.
    UnbindSources();
    // The database's date, not the local clock, is what BindSources hands to the split.
    TodayDate = m_dm.Get_DatabaseDateTime();
    LastEmployeeRecNo = -1;
    TAbsenceLists::Refresh(m_dm);
    // Add is enabled only when the split reports that its employees loaded.
    Add_TRANS->setEnabled(m_split->Load());
    // The format is applied only if the loaded set has a DAYSLEFT field.
    if (TField* daysLeft = m_split->Employees().FindField(QStringLiteral("DAYSLEFT")))
        daysLeft->setDisplayFormat(Globals->AbsenceNumberFormat);
    BindSources();
    // With rows but no focus, the first row is focused; for example, 3 rows and current row -1
    // give row 0.
    if (m_empModel->currentRow() < 0 && m_empModel->rowCount() > 0)
        m_empModel->setCurrentRow(0);
    // The list shown again on the same row hears of no change: its detail is loaded all the same.
    Timer->start();
}

// m_bound is set only after every model is attached, and FollowRow receives it, so focus reports
// that arrive during binding see false.
void TJOV_frmParams_Closed_Years::BindSources() {
    m_split->Bind(*m_empModel, QStringLiteral("SURNAME"), TodayDate);
    m_closedModel->setDataSet(&closedList(m_dm));
    cxEmp_List->fitColumnsToContent();
    m_bound = true;
}

// m_bound goes false and the timer stops before the models are detached, so a pending detail load
// cannot run against unbound data.
void TJOV_frmParams_Closed_Years::UnbindSources() {
    m_bound = false;
    Timer->stop();
    m_split->Unbind(*m_empModel);
    m_closedModel->setDataSet(nullptr);
}

// ---- the employee's cache rows -----------------------------------------------------------------

void TJOV_frmParams_Closed_Years::cxEmloyee_List_TVFocusedRecordChanged() {
    // The rows that could not be saved stay in front of the user, under their employee.
    FollowRow(m_split->Employees(), LastEmployeeRecNo, m_bound, *Timer);
}

// With no active or non-empty employee set, this returns early and leaves the previous rows and
// the Delete state as they were. Otherwise it fetches by the current employee's EMP_HID and sorts
// the rows by START_DATE.
void TJOV_frmParams_Closed_Years::Show_Detail() {
    HourGlass hourglass;
    TClientDataSet& employees = m_split->Employees();
    if (!employees.Active() || employees.IsEmpty())
        return;
    m_dm.Get_Closed_Year_Detail(employees.FieldByName(QStringLiteral("EMP_HID"))->AsInteger());
    closedList(m_dm).setIndexFieldNames(QStringLiteral("START_DATE"));
    cxGRID_CLOSED_LIST->fitColumnsToContent();
    EnableDelete();
}

// Delete is allowed only while the cache rows are active and there is at least one.
void TJOV_frmParams_Closed_Years::EnableDelete() {
    Del_TRANS->setEnabled(closedList(m_dm).Active() && !closedList(m_dm).IsEmpty());
}

void TJOV_frmParams_Closed_Years::Add_TRANSExecute() {
    TClientDataSet& employees = m_split->Employees();
    // Needs both the detail set and a focused employee, because the new row takes that employee's
    // EMP_HID.
    if (!closedList(m_dm).Active() || !employees.Active() || employees.IsEmpty())
        return;
    // The key comes from the named generator through the data module, and the row is tied to the
    // employee on the next line.
    m_dm.NewRecord(&closedList(m_dm), QStringLiteral("CLOSED_YEAR_CODE"),
                   QStringLiteral("JOV_CLOSED_YEAR_G_NEW_REC"));
    closedList(m_dm)
        .FieldByName(QStringLiteral("EMP_HID"))
        ->setAsInteger(employees.FieldByName(QStringLiteral("EMP_HID"))->AsInteger());
    EnableDelete();
    // The column takes the focus: what the user types goes into it.
    Grid& grid = *cxGRID_CLOSED_LIST;
    grid.view()->setCurrentIndex(
        grid.cell(grid.model()->currentRow(), QStringLiteral("START_DATE")));
    grid.view()->setFocus();
}

// Posts an edit in progress, then returns true at once if nothing changed. The apply counts as
// saved only when it returns 0. For example, a CARRYFWD edit is posted, applied with result 0, and
// the rows are read again.
bool TJOV_frmParams_Closed_Years::SaveExecute() {
    TClientDataSet& list = closedList(m_dm);
    if (IsEditing(list))
        list.Post();
    if (!HasChanges(list))
        return true;
    // Read again only after a clean save: a refused one keeps the corrections to save again.
    const bool saved = m_dm.Audit_ApplyUpdates(&list, 0, QStringLiteral("cached year")) == 0;
    if (saved)
        Show_Detail();
    EnableDelete();
    return saved;
}

void TJOV_frmParams_Closed_Years::Del_TRANSExecute() {
    TClientDataSet& list = closedList(m_dm);
    if (!list.Active() || list.IsEmpty())
        return;
    // The edit in progress is posted before the delete question, so it is not lost with the
    // deleted row.
    if (IsEditing(list))
        list.Post();
    if (!MayDelete(list))
        return;
    // The deletion is saved with the list's other changes, which stay the user's.
    list.Delete();
    // The save's result is not checked here; EnableDelete then reflects whatever rows remain.
    SaveExecute();
    EnableDelete();
}

// Leaving is always allowed once the sources are unbound.
bool TJOV_frmParams_Closed_Years::MayLeave() {
    UnbindSources();
    return true;
}
