/*
 * Edits the approvers of security groups. A tree of the screen's own group list sits on the left,
 * and a grid of the focused group's approver rows, with an employee lookup and e-mail flags, sits
 * on the right. Moving the focus in the tree asks to save pending approver edits, then restarts
 * the detail timer; when the timer fires it loads the focused group's approvers. Saving checks
 * that no employee appears twice before anything is applied. A save that applies cleanly, and a
 * clean delete of the logged-in employee's own row, rebuild that employee's security groups. Each
 * refresh unbinds and rebinds the views around the reload.
 */
#include "admin/JOV_frmSec_Groups_Unit.h"

#include "datamodule/JOV_DataModule_Unit.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/Exception.h"
#include "platform/data/TField.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridTreeView.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/LookupList.h"
#include "screens/common/TSecGroupTree.h"
#include "zrShell/TAskToSave.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QScopeGuard>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStyle>
#include <QTimer>

namespace {

const QString kGroupID = QStringLiteral("GROUP_ID");
const QString kEmployee = QStringLiteral("EMP_HID");
const QString kCaption = QStringLiteral("Security Groups");

} // namespace

// SaveExecute throws this message whole, code number included.
const QString TJOV_frmSec_Groups::DuplicateMessage =
    QStringLiteral("100160|Employee already has got an cccess to a Group.\r\nPlease change the "
                   "employee and try again.");

TJOV_frmSec_Groups::TJOV_frmSec_Groups(QWidget* Owner, const QString& Arguments, TDM& DataModule)
    : TSetupScreen(Owner, Arguments, DataModule), m_approvers(new DataSetModel(nullptr, this)),
      m_employees(new DataSetModel(nullptr, this)) {
    setObjectName(QStringLiteral("JOV_frmSec_Groups"));
    setWindowTitle(QStringLiteral("Security Groups"));
    setMinimumSize(600, 477);
    const QStyle* style = QApplication::style();
    // The three icons go to the tree as its state images in BuildLayout.
    IL_GroupStatus.set(0, style->standardIcon(QStyle::SP_DirClosedIcon));
    IL_GroupStatus.set(1, style->standardIcon(QStyle::SP_DirOpenIcon));
    IL_GroupStatus.set(2, style->standardIcon(QStyle::SP_FileIcon));
    // The 100 ms delay holds only until FormShow replaces it with the global timer interval.
    Timer = DetailTimer(100, [this] { Show_DetailExecute(); });
    BuildLayout();
    BuildBars();
}

TJOV_frmSec_Groups::~TJOV_frmSec_Groups() {
    UnbindSources();
}

// ---- the form ----------------------------------------------------------------------------------

void TJOV_frmSec_Groups::BuildLayout() {
    auto* body = new QHBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    cxSplitter1 = new QSplitter(Qt::Horizontal, this);
    cxSplitter1->setObjectName(QStringLiteral("cxSplitter1"));
    body->addWidget(cxSplitter1);
    cxDBTreeList_Group_ID = new TSecGroupTree(cxSplitter1);
    cxDBTreeList_Group_ID->setObjectName(QStringLiteral("cxDBTreeList_Group_ID"));
    cxDBTreeList_Group_ID->setStateImages(&IL_GroupStatus);
    cxSplitter1->addWidget(cxDBTreeList_Group_ID);
    BuildGrid();
    cxSplitter1->addWidget(cxSecurityGrid);
    // The tree gets one third of any extra width and the grid gets two thirds.
    cxSplitter1->setStretchFactor(0, 1);
    cxSplitter1->setStretchFactor(1, 2);
}

void TJOV_frmSec_Groups::BuildGrid() {
    cxSecurityGrid = new Grid(cxSplitter1);
    cxSecurityGrid->setObjectName(QStringLiteral("cxSecurityGrid"));
    // The lookup list starts empty. BindSources finds it by this object name and fills it from
    // cDS_Emp_list on every bind, so refreshed employees show up in it.
    auto* employees = new QStandardItemModel(this);
    employees->setObjectName(QStringLiteral("lookupEmployee"));
    GridView approvers(QStringLiteral("cxSecurityDBTV"));
    approvers.headerHeight = 35;
    GridColumn employee(kEmployee, QStringLiteral("Authorising Employee(s)"),
                        GridColumnKind::Lookup);
    employee.lookup.list = employees;
    // The drop-down shows list columns 1 to 3, not column 0.
    employee.lookup.listColumns = {1, 2, 3};
    GridColumn email(QStringLiteral("Email"), QStringLiteral("Send e-mail (absenteeism module)"),
                     GridColumnKind::CheckBox);
    email.alignment = Qt::AlignCenter;
    approvers.columns << employee << email;
    // These two flag columns are built but hidden, so the grid carries them while the user sees
    // only the absenteeism flag.
    for (const auto& [name, caption] : {std::pair{"Email_TMS", "Send e-mail (timesheets module)"},
                                        std::pair{"Email_EXP", "Send e-mail (expenses module)"}}) {
        GridColumn unbound(QString::fromLatin1(name), QString::fromLatin1(caption),
                           GridColumnKind::CheckBox);
        unbound.visible = false;
        approvers.columns << unbound;
    }
    cxSecurityGrid->addView(std::move(approvers));
    cxSecurityGrid->setModel(m_approvers);
    cxSecurityGrid->setFitsColumnsToContent(true);
    // With sorting off, the rows keep the order the data set gives them.
    cxSecurityGrid->view()->setSortingEnabled(false);
}

void TJOV_frmSec_Groups::BuildBars() {
    Add_Access =
        BarButton("Add_Access", QStringLiteral("Add Access"), [this] { Add_AccessExecute(); });
    Delete_Access = BarButton("Delete_Access", QStringLiteral("Delete Access"),
                              [this] { Delete_AccessExecute(); });
    Save = BarButton(
        "Save", QStringLiteral("&Save"), [this] { SaveExecute(); },
        QKeySequence(Qt::CTRL | Qt::Key_S));
    Refresh_ALL = BarButton(
        "Refresh_ALL", QStringLiteral("&Refresh"), [this] { Refresh_ALLExecute(); },
        QKeySequence(Qt::Key_F5));
    // Show_Detail has no bar button; it runs the same approver load that the timer runs.
    Show_Detail = new QAction(QStringLiteral("Show_Detail"), this);
    OnExecute(Show_Detail, [this] { Show_DetailExecute(); });
}

// ---- binding -----------------------------------------------------------------------------------

void TJOV_frmSec_Groups::BindSources() {
    FillLookupList(
        *findChild<QStandardItemModel*>(QStringLiteral("lookupEmployee")), cDS_Emp_list, kEmployee,
        {QStringLiteral("SURNAME"), QStringLiteral("FIRSTNAME"), QStringLiteral("EMP_NUM")});
    cxDBTreeList_Group_ID->setDataSource(&dsSecGroup);
    m_approvers->setDataSet(&cDS_SecUsers_List);
    // The tree's focus is put on the group under the list's cursor, so the tree and cDS_SecGroup
    // start on the same row.
    if (cDS_SecGroup.Active() && !cDS_SecGroup.IsEmpty())
        cxDBTreeList_Group_ID->setFocusedGroupID(cDS_SecGroup.FieldByName(kGroupID)->AsInteger());
    // BindSources runs on every refresh, and UniqueConnection stops each run from adding another
    // call of the handler. A tree with no selection model gets no connection.
    if (QItemSelectionModel* focus = cxDBTreeList_Group_ID->selectionModel())
        connect(focus, &QItemSelectionModel::currentChanged, this,
                &TJOV_frmSec_Groups::cxDBTreeList_Group_IDFocusedNodeChanged, Qt::UniqueConnection);
    // m_connected is set last here and cleared first in UnbindSources, so focus signals raised
    // while binding or unbinding are ignored by the handler.
    m_connected = true;
}

void TJOV_frmSec_Groups::UnbindSources() {
    m_connected = false;
    cxDBTreeList_Group_ID->setDataSource(nullptr);
    m_approvers->setDataSet(nullptr);
}

// ---- showing and refreshing --------------------------------------------------------------------

void TJOV_frmSec_Groups::FormShow() {
    HourGlass hourglass;
    // Both record numbers are reset, so the first focus signal after showing is never mistaken for
    // a repeat.
    LastGroupRecNo = -1;
    LastApproverRecNo = -1;
    Refresh_ALLExecute();
    // The real delay is set after the first load, which Refresh_ALLExecute does directly without
    // the timer.
    Timer->setInterval(Globals->TimerInterval);
}

QList<TAskToSave::TPending> TJOV_frmSec_Groups::PendingChanges() const {
    auto* self = const_cast<TJOV_frmSec_Groups*>(this);
    // The pending entry needs a non-const pointer to the approver list, which a const method only
    // has through this cast.
    return {{&self->cDS_SecUsers_List, {}}};
}

bool TJOV_frmSec_Groups::SaveChanges() {
    SaveExecute();
    return true;
}

void TJOV_frmSec_Groups::Refresh_ALLExecute() {
    // Pending approver edits are offered for saving before the lists reload over them.
    AskToSave(TAskToSave::TCaller::RowChange);
    HourGlass hourglass;
    UnbindSources();
    TDM& dm = m_dm;
    // A list that is already open is refreshed in place using its key field; a closed one is
    // fetched whole. The employee list below follows the same rule.
    if (cDS_SecGroup.Active())
        dm.Refresh_List(&cDS_SecGroup, kGroupID, false);
    else
        dm.Get_Sec_Group_List(cDS_SecGroup);
    if (cDS_Emp_list.Active())
        dm.Refresh_List(&cDS_Emp_list, kEmployee, false);
    else
        dm.Get_Employee_List(cDS_Emp_list);
    // A new approver row defaults to an employee, so Add needs at least one employee.
    Add_Access->setEnabled(!cDS_Emp_list.IsEmpty());
    BindSources();
    // The current row is recorded, so the tree's focus signal for the same group does not load it
    // a second time.
    LastGroupRecNo = cDS_SecGroup.RecNo();
    // Any pending timer is stopped and the approvers are loaded now, which leaves no second load
    // queued.
    Timer->stop();
    Show_DetailExecute();
}

int TJOV_frmSec_Groups::FocusedGroup() const {
    const TClientDataSet& groups = cDS_SecGroup;
    if (!groups.Active() || groups.IsEmpty())
        return -1;
    return groups.FieldByName(kGroupID)->AsInteger();
}

void TJOV_frmSec_Groups::cxDBTreeList_Group_IDFocusedNodeChanged() {
    TClientDataSet& groups = cDS_SecGroup;
    // Signals are ignored while the views are unbound or while the group list is not simply
    // browsing.
    if (!m_connected || groups.State() != dsBrowse)
        return;
    const QVariant focused = cxDBTreeList_Group_ID->FocusedGroupID();
    // Locate moves the list's cursor to the tree's group. An unknown group or the same row as last
    // time loads nothing.
    if (focused.isNull() || !groups.Locate(kGroupID, focused.toInt()) ||
        groups.RecNo() == LastGroupRecNo)
        return;
    LastGroupRecNo = groups.RecNo();
    // A refused save keeps its approvers on the screen: no other group's are loaded over them.
    Guarded([this] {
        AskToSave(TAskToSave::TCaller::RowChange);
        Timer->stop();
        // Stopping and then starting restarts the delay, so a quick walk through the tree loads
        // only the group where the focus settles.
        Timer->start();
    });
}

void TJOV_frmSec_Groups::Show_DetailExecute() {
    HourGlass hourglass;
    LastApproverRecNo = -1;
    // Delete is enabled by whatever the approver load returns for the focused group; the group is
    // -1 when there is none.
    Delete_Access->setEnabled(m_dm.Get_SecUsers_List(cDS_SecUsers_List, FocusedGroup()));
}

// ---- approvers ---------------------------------------------------------------------------------

void TJOV_frmSec_Groups::Add_AccessExecute() {
    // Pending edits are offered for saving first. If the list is still not browsing after that, or
    // no group is focused, nothing is added.
    AskToSave(TAskToSave::TCaller::RowChange);
    TClientDataSet& approvers = cDS_SecUsers_List;
    if (!approvers.Active() || approvers.State() != dsBrowse || FocusedGroup() < 0)
        return;
    approvers.Append();
    // The new row belongs to the focused group, and it starts on the employee under the employee
    // list's cursor.
    approvers.FieldByName(kGroupID)->setAsInteger(FocusedGroup());
    if (cDS_Emp_list.Active() && !cDS_Emp_list.IsEmpty())
        approvers.FieldByName(kEmployee)->setAsInteger(
            cDS_Emp_list.FieldByName(kEmployee)->AsInteger());
    // The grid's focus moves to the new row's employee cell, ready for choosing.
    cxSecurityGrid->view()->setCurrentIndex(
        cxSecurityGrid->cell(m_approvers->currentRow(), kEmployee));
}

void TJOV_frmSec_Groups::RebuildScope() {
    // Reloads the logged-in employee's security groups, so the user's own scope matches what was
    // just applied.
    m_dm.GetSecurityGroups(m_dm.Current_EMP_HID, m_dm.Security_Groups);
}

void TJOV_frmSec_Groups::SaveExecute() {
    TDM& dm = m_dm;
    TClientDataSet& approvers = cDS_SecUsers_List;
    // A cell still being edited is posted first, so its value counts as a change.
    PostIfEditing(approvers);
    if (!HasChanges(approvers))
        return;
    // Checked against every group before anything is applied: the database would take the
    // first of two rows of one employee and refuse only the second.
    if (!dm.Check_Group_Members(&approvers, approvers.FieldByName(kGroupID)->AsInteger()) ||
        !dm.Check_Approvers_Of_All_Groups(&approvers))
        throw Exception(DuplicateMessage);
    // The scope is rebuilt after every apply that returns 0, whoever's rows changed.
    if (dm.Audit_ApplyUpdates(&approvers, 0, kCaption) == 0)
        RebuildScope();
    Delete_Access->setEnabled(approvers.Active() && !approvers.IsEmpty());
}

void TJOV_frmSec_Groups::Delete_AccessExecute() {
    TDM& dm = m_dm;
    TClientDataSet& approvers = cDS_SecUsers_List;
    if (!approvers.Active() || approvers.IsEmpty() || !ConfirmDelete())
        return;
    // The employee is read before Delete moves the cursor off the row.
    const int removed = approvers.FieldByName(kEmployee)->AsInteger();
    approvers.Delete();
    // The scope is rebuilt only when the removed approver was the logged-in employee and the apply
    // returned 0.
    if (dm.Audit_ApplyUpdates(&approvers, 0, kCaption) == 0 && removed == dm.Current_EMP_HID)
        RebuildScope();
    Delete_Access->setEnabled(!approvers.IsEmpty());
}

bool TJOV_frmSec_Groups::MayLeave() {
    // The views are unbound before leaving, so nothing follows the lists afterwards; leaving is
    // always allowed.
    UnbindSources();
    return true;
}
