/*
 * A to-do list with two grids. The top grid holds the current employee's unsubmitted weeks. The
 * bottom grid holds either weeks awaiting the employee's approval, for a superior, or the
 * employee's own weeks still pending approval. FormShow derives a mode (timesheets, expenses or
 * all) from the employee's rights and checks the matching action. Every refresh, year choice or
 * mode choice unbinds the grids, destroys the old lists, fetches new ones for the selected year
 * and binds them again through views chosen by TToDoRules. Double-click or Enter on a row asks
 * TToDoRules::Navigate for a target node, stores the row's week and sheet in the data module, and
 * opens the node.
 */
#include "screens/JOV_frmToDo_Unit.h"

#include "datamodule/JOV_AllImages_Unit.h"
#include "datamodule/JOV_DM_COM_Unit.h"
#include "datamodule/JOV_DataModule_Unit.h"
#include "platform/data/TField.h"
#include "platform/ui/BarManager.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/HourGlass.h"
#include "screens/TSheetStatus.h"
#include "screens/TYearSelector.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QShowEvent>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using View = TToDoRules::View;

// The product's name of each view, which the grids know them by.
QString viewName(View view) {
    // setActiveView looks the grids' views up by these names. An enum value outside the switch
    // yields an empty name.
    switch (view) {
    case View::UnSub_TMS:
        return QStringLiteral("cxDB_UnSub_TMS");
    case View::UnSub_EXP:
        return QStringLiteral("cxDB_UnSub_EXP");
    case View::UnSub:
        return QStringLiteral("cxDB_UnSub");
    case View::UnApproved_TMS:
        return QStringLiteral("cxUnApproved_TMS");
    case View::UnApproved_EXP:
        return QStringLiteral("cxUnApproved_EXP");
    case View::UnApproved:
        return QStringLiteral("cxUnApproved");
    case View::ApprovalPending_TMS:
        return QStringLiteral("cxApprovalPending_TMS");
    case View::ApprovalPending_EXP:
        return QStringLiteral("cxApprovalPending_EXP");
    case View::ApprovalPending:
        return QStringLiteral("cxApprovalPending");
    }
    return {};
}

// Reverses viewName. A name that matches no view falls back to UnSub_TMS.
View viewOf(const QString& name) {
    for (const View view : {View::UnSub_TMS, View::UnSub_EXP, View::UnSub, View::UnApproved_TMS,
                            View::UnApproved_EXP, View::UnApproved, View::ApprovalPending_TMS,
                            View::ApprovalPending_EXP, View::ApprovalPending})
        if (viewName(view) == name)
            return view;
    return View::UnSub_TMS;
}

GridColumn column(const char* field, const char* caption) {
    return GridColumn(QString::fromLatin1(field), QString::fromLatin1(caption));
}

// The status columns, one or both, then the week and its days.
QList<GridColumn> weekColumns(bool combined, const char* singleStatus) {
    // Combined views show separate timesheet and expense statuses. Single views show one STATUS
    // column captioned with singleStatus, so singleStatus is read only when combined is false.
    QList<GridColumn> columns;
    if (combined)
        columns << TSheetStatus::Column(QStringLiteral("STATUS"),
                                        QStringLiteral("Status (Timesheets)"))
                << TSheetStatus::Column(QStringLiteral("STATUS_EXP"),
                                        QStringLiteral("Status (Expenses)"));
    else
        columns << TSheetStatus::Column(QStringLiteral("STATUS"),
                                        QString::fromLatin1(singleStatus));
    columns << column("WEEK_NUM", "Week No.") << column("START_DATE", "Day (From)")
            << column("END_DATE", "Day (To)");
    return columns;
}

GridView view(View which, QList<GridColumn> columns) {
    GridView result(viewName(which));
    result.readOnly = true;
    result.columns = std::move(columns);
    return result;
}

QList<GridColumn> submitted() {
    return {column("SUBMITTED_DATE", "Submitted (Day)"), column("SUBMITTED_BY", "Submitted (By)"),
            column("DEPT_DESC", "Department"), column("LOC_DESC", "Location")};
}

} // namespace

// BuildBars runs before BuildLayout because the mode buttons in the layout are given the actions
// that BuildBars creates.
TJOV_frmToDo::TJOV_frmToDo(QWidget* Owner, const QString& Arguments, TDM& DataModule)
    : TfrmzrShell_BaseNode(Owner, Arguments, DataModule),
      m_submitModel(new DataSetModel(nullptr, this)),
      m_bottomModel(new DataSetModel(nullptr, this)) {
    setObjectName(QStringLiteral("JOV_frmToDo"));
    setWindowTitle(QStringLiteral("To Do List"));
    BuildBars();
    BuildLayout();
    Action = Refresh_All;
}

// Models are detached before the lists are destroyed so that no grid reads a freed dataset.
TJOV_frmToDo::~TJOV_frmToDo() {
    UnbindSources();
    ReleaseLists();
}

// ---- the form ----------------------------------------------------------------------------------

void TJOV_frmToDo::BuildBars() {
    BarItem& refresh =
        dxBarManager1->addButton(dxBarManager1Bar2->root, QStringLiteral("Refresh_All"),
                                 QStringLiteral("Refresh"), QStringLiteral("Options"));
    Refresh_All = refresh.action;
    Refresh_All->setShortcut(QKeySequence(Qt::Key_F5));
    OnExecute(Refresh_All, [this] { Refresh_AllExecute(); });

    // The three modes form an exclusive group, so checking one unchecks the others.
    m_modes = new QActionGroup(this);
    m_modes->setExclusive(true);
    const auto mode = [this](const char* name, const char* caption, const char* hint,
                             void (TJOV_frmToDo::*handler)()) {
        auto* action = new QAction(QString::fromLatin1(caption), this);
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(QString::fromLatin1(hint));
        action->setCheckable(true);
        // Mode actions start disabled. FormShow enables each one according to the employee's
        // rights.
        action->setEnabled(false);
        m_modes->addAction(action);
        OnExecute(action, [this, handler] { (this->*handler)(); });
        return action;
    };
    act_timesheets = mode("act_timesheets", "&Timesheets", "Timesheets roster",
                          &TJOV_frmToDo::act_timesheetsExecute);
    act_expenses =
        mode("act_expenses", "&Expenses", "Expenses roster", &TJOV_frmToDo::act_expensesExecute);
    act_All = mode("act_All", "&All", "Show All", &TJOV_frmToDo::act_AllExecute);
}

void TJOV_frmToDo::BuildLayout() {
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("panModes"));
    auto* modes = new QHBoxLayout(bar);
    modes->setContentsMargins(4, 2, 4, 2);
    for (QAction* action : {act_timesheets, act_expenses, act_All}) {
        auto* button = new QToolButton(bar);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        modes->addWidget(button);
    }
    modes->addStretch();
    modes->addWidget(new QLabel(QStringLiteral("Year :"), bar));
    cxActive_Year = new QComboBox(bar);
    cxActive_Year->setObjectName(QStringLiteral("cxActive_Year"));
    modes->addWidget(cxActive_Year);
    connect(cxActive_Year, &QComboBox::activated, this,
            &TJOV_frmToDo::cxActive_YearPropertiesCloseUp);
    body->addWidget(bar);

    panBase = new QWidget(this);
    panBase->setObjectName(QStringLiteral("panBase"));
    auto* base = new QVBoxLayout(panBase);
    base->setContentsMargins(0, 0, 0, 0);
    cxSplitter1 = new QSplitter(Qt::Vertical, panBase);
    cxSplitter1->setObjectName(QStringLiteral("cxSplitter1"));
    cxSplitter1->setChildrenCollapsible(false);
    cxGB_Top = new QGroupBox(QStringLiteral(" Unsubmitted weeks : "), cxSplitter1);
    cxGB_Top->setObjectName(QStringLiteral("cxGB_Top"));
    cxGB_Bottom = new QGroupBox(QStringLiteral(" Staff approval Pending : "), cxSplitter1);
    cxGB_Bottom->setObjectName(QStringLiteral("cxGB_Bottom"));
    BuildGrids();
    // Each grid fills its own group box, and the two boxes share the vertical splitter.
    for (auto [box, grid] : {std::pair{cxGB_Top, cxGrid_Submit}, {cxGB_Bottom, cxGrid_Approve}}) {
        auto* inside = new QVBoxLayout(box);
        inside->setContentsMargins(2, 2, 2, 2);
        inside->addWidget(grid);
    }
    cxSplitter1->addWidget(cxGB_Top);
    cxSplitter1->addWidget(cxGB_Bottom);
    base->addWidget(cxSplitter1);
    body->addWidget(panBase, 1);
}

void TJOV_frmToDo::BuildGrids() {
    cxGrid_Submit = new Grid(cxGB_Top);
    cxGrid_Submit->setObjectName(QStringLiteral("cxGrid_Submit"));
    const GridColumn overdue = column("DUETO", "Days Overdue");
    // Each grid receives every view it can show. BindSources picks the active one from the mode
    // and the approver flag.
    cxGrid_Submit->addView(view(View::UnSub_TMS, weekColumns(false, "Status") << overdue));
    cxGrid_Submit->addView(view(View::UnSub_EXP, weekColumns(false, "Status") << overdue));
    cxGrid_Submit->addView(view(View::UnSub, weekColumns(true, nullptr) << overdue));
    cxGrid_Submit->setModel(m_submitModel);

    cxGrid_Approve = new Grid(cxGB_Bottom);
    cxGrid_Approve->setObjectName(QStringLiteral("cxGrid_Approve"));
    cxGrid_Approve->addView(
        view(View::UnApproved_TMS, weekColumns(false, "Status") << submitted()));
    cxGrid_Approve->addView(
        view(View::UnApproved_EXP, weekColumns(false, "Status Expense") << submitted()));
    cxGrid_Approve->addView(view(View::UnApproved, weekColumns(true, nullptr) << submitted()));
    cxGrid_Approve->addView(view(View::ApprovalPending_TMS, weekColumns(false, "Status")));
    cxGrid_Approve->addView(view(View::ApprovalPending_EXP, weekColumns(false, "Status")));
    cxGrid_Approve->addView(view(View::ApprovalPending, weekColumns(true, nullptr)));
    cxGrid_Approve->setModel(m_bottomModel);

    for (auto [grid, top] : {std::pair{cxGrid_Submit, true}, {cxGrid_Approve, false}}) {
        grid->setFitsColumnsToContent(true);
        Grid* target = grid;
        // BottomList() is read when the action fires rather than when it is connected, because
        // which bottom list exists depends on m_approver at that moment.
        const auto run = [this, target, top] {
            Guarded([this, target, top] { Navigate(*target, top ? m_submitList : BottomList()); });
        };
        connect(grid->view(), &QAbstractItemView::doubleClicked, this, run);
        // Only Return and Enter open the row. Any other key returns false and is left to the grid.
        grid->setKeyHook([run](QKeyEvent* event) {
            if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
                return false;
            run();
            return true;
        });
    }
}

// ---- showing and refreshing --------------------------------------------------------------------

TToDoRules::Rights TJOV_frmToDo::Rights() const {
    return {m_dm.Right_Enter_Timesheets, m_dm.Right_Enter_Expenses, m_dm.Right_Approve_Timesheets,
            m_dm.Right_Approve_Expenses};
}

void TJOV_frmToDo::FormShow() {
    HourGlass hourglass;
    UnbindSources();
    ReleaseLists();
    GoToDefaultYear = true;
    // Without DM_COM the employee is treated as a non-approver, so the bottom grid shows the
    // pending list.
    m_approver = DM_COM && DM_COM->Is_Superior(m_dm.Current_EMP_HID);
    const TToDoRules::Rights rights = Rights();
    act_timesheets->setEnabled(TToDoRules::TimeSheetsEnabled(rights));
    act_expenses->setEnabled(TToDoRules::ExpensesEnabled(rights));
    // All can be chosen only when both timesheets and expenses can.
    act_All->setEnabled(act_timesheets->isEnabled() && act_expenses->isEnabled());
    m_mode = TToDoRules::ModeOf(rights);
    for (QAction* action : {act_timesheets, act_expenses, act_All})
        action->setChecked(false);
    if (m_mode == TToDoRules::All)
        act_All->setChecked(true);
    else if (m_mode == TToDoRules::Expenses)
        act_expenses->setChecked(true);
    else if (m_mode == TToDoRules::TimeSheets)
        act_timesheets->setChecked(true);
    // The splitter gives the bottom box half of the height left after 40 pixels. For example, a
    // height of 440 gives half = 200 and sizes {240, 200}. A panel 41 pixels or shorter keeps its
    // current sizes.
    const int half = (panBase->height() - 40) / 2;
    if (half > 0)
        cxSplitter1->setSizes({panBase->height() - half, half});
    Refresh_AllExecute();
}

void TJOV_frmToDo::Refresh_AllExecute() {
    HourGlass hourglass;
    UnbindSources();
    ReleaseLists();
    m_dm.Get_Brief_Emp_Details(m_dm.Current_EMP_HID);
    Refresh_ListExecute();
}

void TJOV_frmToDo::Refresh_ListExecute() {
    HourGlass hourglass;
    QString description;
    // GoToDefaultYear tells the data module whether to move to the default year. It is set back to
    // true straight after, so only the refresh that follows a year or mode choice keeps the chosen
    // year.
    m_dm.Get_Year_Active(true, GoToDefaultYear, description);
    // The year combo is rebuilt from cDS_Years on every list refresh.
    TYearSelector::Fill(*cxActive_Year, m_dm.cDS_Years, description, 400);
    GoToDefaultYear = true;
    UnbindSources();
    ReleaseLists();
    // With no mode no lists are fetched. BindSources still runs and leaves both models without
    // data.
    if (m_mode != TToDoRules::NoMode) {
        const TDateTime now = m_dm.Get_DatabaseDateTime();
        refresh_SubmitTodo_FormExecute(now);
        refresh_ApproveTodo_FormExecute(now);
    }
    BindSources();
}

int TJOV_frmToDo::YearCode() const {
    const TClientDataSet& years = m_dm.cDS_Years;
    // Returns 0 when the years list is closed or empty.
    return years.Active() && !years.IsEmpty()
               ? years.FieldByName(QStringLiteral("YEAR_CODE"))->AsInteger()
               : 0;
}

void TJOV_frmToDo::refresh_SubmitTodo_FormExecute(TDateTime now) {
    // The previous list is destroyed before the new one is fetched, with the same year, mode and
    // database time used for both grids.
    m_dm.Destroy_Dataset(m_submitList);
    m_submitList = DM_COM->Get_ToDo_Submit_List(m_dm.Current_EMP_HID, m_mode, YearCode(), now);
}

void TJOV_frmToDo::refresh_ApproveTodo_FormExecute(TDateTime now) {
    // Both bottom lists are destroyed, but only one is fetched again: the approve list for a
    // superior, the pending list otherwise. The box title is switched to match.
    m_dm.Destroy_Dataset(m_approveList);
    m_dm.Destroy_Dataset(m_pendingList);
    if (m_approver) {
        cxGB_Bottom->setTitle(QStringLiteral(" Unapproved weeks : "));
        m_approveList = DM_COM->Get_ToDo_Approve_List(m_dm.Current_EMP_HID, m_mode, YearCode(),
                                                      m_dm.Security_Groups, m_dm.Year_Active_End);
    } else {
        cxGB_Bottom->setTitle(QStringLiteral(" Staff approval Pending : "));
        m_pendingList =
            DM_COM->Get_Approval_Pending_List(m_dm.Current_EMP_HID, m_mode, YearCode(),
                                              TToDoRules::LimitDate(now, m_dm.Year_Active_End));
    }
}

void TJOV_frmToDo::BindSources() {
    // With no mode the grids fall back to the timesheet views, so an active view is always set.
    const TToDoRules::Mode mode =
        m_mode == TToDoRules::NoMode ? TToDoRules::TimeSheets : TToDoRules::Mode(m_mode);
    cxGrid_Submit->setActiveView(viewName(TToDoRules::TopView(mode)));
    cxGrid_Approve->setActiveView(viewName(TToDoRules::BottomView(mode, m_approver)));
    m_submitModel->setDataSet(m_submitList);
    m_bottomModel->setDataSet(BottomList());
    if (dmAllImages) {
        // The shared popup menus are pointed at this screen's grids.
        dmAllImages->cxGeneralPopUp.setGrid(cxGrid_Submit->view());
        dmAllImages->cxGeneralPopUp2.setGrid(cxGrid_Approve->view());
    }
}

void TJOV_frmToDo::UnbindSources() {
    if (dmAllImages) {
        // A popup is detached only while it still points at this screen's grid, so a popup that
        // another screen has taken is left alone.
        if (dmAllImages->cxGeneralPopUp.grid() == cxGrid_Submit->view())
            dmAllImages->cxGeneralPopUp.setGrid(nullptr);
        if (dmAllImages->cxGeneralPopUp2.grid() == cxGrid_Approve->view())
            dmAllImages->cxGeneralPopUp2.setGrid(nullptr);
    }
    m_submitModel->setDataSet(nullptr);
    m_bottomModel->setDataSet(nullptr);
}

void TJOV_frmToDo::ReleaseLists() {
    for (TClientDataSet** list : {&m_submitList, &m_approveList, &m_pendingList})
        m_dm.Destroy_Dataset(*list);
}

void TJOV_frmToDo::cxActive_YearPropertiesCloseUp(int index) {
    Guarded([this, index] {
        // Combo index 0 selects year record 1. GoToDefaultYear is cleared so that the refresh
        // keeps this year.
        m_dm.cDS_Years.setRecNo(index + 1);
        GoToDefaultYear = false;
        Refresh_ListExecute();
    });
}

void TJOV_frmToDo::ChooseMode(TToDoRules::Mode mode) {
    // Changing mode keeps the selected year and refetches both lists.
    m_mode = mode;
    GoToDefaultYear = false;
    Refresh_ListExecute();
}

void TJOV_frmToDo::act_timesheetsExecute() {
    ChooseMode(TToDoRules::TimeSheets);
}

void TJOV_frmToDo::act_expensesExecute() {
    ChooseMode(TToDoRules::Expenses);
}

void TJOV_frmToDo::act_AllExecute() {
    ChooseMode(TToDoRules::All);
}

// ---- navigation --------------------------------------------------------------------------------

void TJOV_frmToDo::Navigate(Grid& grid, TClientDataSet* list) {
    // Does nothing on a missing, closed or empty list, or when the grid has no active view.
    if (!list || !list->Active() || list->IsEmpty() || !grid.activeView())
        return;
    HourGlass hourglass;
    const TToDoRules::Step step =
        TToDoRules::Navigate(viewOf(grid.activeView()->name),
                             list->FieldByName(QStringLiteral("STATUS"))->AsString(), Rights());
    // An empty node means this row's status leads nowhere for this view and these rights.
    if (step.node.isEmpty())
        return;
    if (step.refused) {
        Dialogs::messageDlg(TToDoRules::Refusal(step.node), DialogKind::Information,
                            DialogButton::Ok);
        return;
    }
    // The week and the selected sheet are stored in the data module before GoToNode, so they
    // already hold the chosen row when the node opens. An expense code is stored only when the
    // list has that column.
    m_dm.Week_Start = list->FieldByName(QStringLiteral("START_DATE"))->AsDateTime();
    m_dm.Week_End = list->FieldByName(QStringLiteral("END_DATE"))->AsDateTime();
    if (step.timeSheet) {
        m_dm.Selected_TIMESHEETID = list->FieldByName(QStringLiteral("TIMESHEETID"))->AsInteger();
    } else if (const TField* code = list->FindField(QStringLiteral("EXPENSE_SHEETS_CODE"))) {
        m_dm.Selected_EXPENSE_SHEETS_CODE = code->AsInteger();
    }
    GoToNode(step.node);
}

bool TJOV_frmToDo::CanLeave() {
    // Leaving always succeeds. The grids are unbound and the lists destroyed first.
    UnbindSources();
    ReleaseLists();
    return true;
}
