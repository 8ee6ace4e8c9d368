#include "JOV_frmApprove_TS_Unit.h"

#include "BarManager.h"
#include "DBLabel.h"
#include "DataSetModel.h"
#include "Dialogs.h"
#include "Grid.h"
#include "HourGlass.h"
#include "JOV_AllImages_Unit.h"
#include "JOV_DataModule_Unit.h"
#include "JOV_frmEmpBriefDetail_Unit.h"
#include "JOV_frmTimeSheet_VIEW_Unit.h"
#include "TSheetListColumns.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

const QString kSubmittedOnly = QStringLiteral("status = 'S'");
const QString kAlreadyDecided = QStringLiteral("Timesheet was already Approved / Rejected.");
const QString kKey = QStringLiteral("TIMESHEETID");

QString text(const TClientDataSet& dataSet, const char* field) {
    return dataSet.FieldByName(QString::fromLatin1(field))->AsString();
}

} // namespace

TJOV_frmApprove_TS::TJOV_frmApprove_TS(QWidget* Owner, const QString& Arguments)
    : TfrmzrShell_BaseNode(Owner, Arguments), m_model(new DataSetModel(nullptr, this)) {
    setObjectName(QStringLiteral("JOV_frmApprove_TS"));
    setWindowTitle(QStringLiteral("Approve Timesheets"));
    BuildLayout();
    BuildBars();
    Action = Refresh_All; // the week navigator reloads the screen
    FormCreate();
    connect(m_model, &DataSetModel::currentRowChanged, this, &TJOV_frmApprove_TS::ShowNotes);
    connect(m_model, &QAbstractItemModel::modelReset, this, &TJOV_frmApprove_TS::ShowNotes);
}

TJOV_frmApprove_TS::~TJOV_frmApprove_TS() {
    if (DM)
        UnbindSources();
}

void TJOV_frmApprove_TS::FormCreate() {
    if (DM)
        DM->cDS_Approve_list.setFilter(kSubmittedOnly);
}

// ---- the form ----------------------------------------------------------------------------------

void TJOV_frmApprove_TS::BuildLayout() {
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    panBase = new QWidget(this);
    panBase->setObjectName(QStringLiteral("panBase"));
    body->addWidget(panBase);
    auto* base = new QVBoxLayout(panBase);
    base->setContentsMargins(0, 0, 0, 0);

    auto* top = new QHBoxLayout;
    panEmpBriefDetails = new QWidget(panBase);
    panEmpBriefDetails->setObjectName(QStringLiteral("panEmpBriefDetails"));
    panWeek = new QFrame(panBase);
    panWeek->setObjectName(QStringLiteral("panWeek"));
    top->addWidget(panEmpBriefDetails, 1);
    top->addWidget(panWeek, 0, Qt::AlignTop);
    base->addLayout(top);

    splitRoster = new QSplitter(Qt::Vertical, panBase);
    splitRoster->setObjectName(QStringLiteral("splitRoster"));
    splitRoster->setChildrenCollapsible(false);
    base->addWidget(splitRoster, 1);
    panApproveRoster = new QWidget(splitRoster);
    panApproveRoster->setObjectName(QStringLiteral("panApproveRoster"));
    auto* roster = new QVBoxLayout(panApproveRoster);
    roster->setContentsMargins(0, 0, 0, 0);
    BuildGrid();
    roster->addWidget(dbGridApproveList);
    splitRoster->addWidget(panApproveRoster);

    auto* notesPanel = new QWidget(splitRoster);
    notesPanel->setObjectName(QStringLiteral("panNotes"));
    auto* notes = new QVBoxLayout(notesPanel);
    notes->setContentsMargins(4, 4, 4, 4);
    notes->addWidget(new QLabel(QStringLiteral("Notes:"), notesPanel));
    appNotes = new QPlainTextEdit(notesPanel);
    appNotes->setObjectName(QStringLiteral("appNotes"));
    appNotes->setMinimumHeight(appNotes->fontMetrics().lineSpacing() * 3);
    notes->addWidget(appNotes, 1);
    connect(appNotes, &QPlainTextEdit::textChanged, this, &TJOV_frmApprove_TS::NotesChanged);

    auto* period = new QHBoxLayout;
    const auto periodLabel = [&](const char* field, const char* name) {
        auto* label = new DBLabel(QString::fromLatin1(field), notesPanel);
        label->setObjectName(QString::fromLatin1(name));
        label->setDataSource(&dsApprove_list);
        period->addWidget(label);
        return label;
    };
    lbSTART_DATE = periodLabel("START_DATE", "lbSTART_DATE");
    period->addWidget(new QLabel(QStringLiteral("-"), notesPanel));
    lbEND_DATE = periodLabel("END_DATE", "lbEND_DATE");
    period->addWidget(new QLabel(QStringLiteral(". Week : "), notesPanel));
    lbWEEK_NUM = periodLabel("WEEK_NUM", "lbWEEK_NUM");
    period->addStretch();
    notes->addLayout(period);
    BuildButtons(notesPanel);
    splitRoster->addWidget(notesPanel);
    splitRoster->setStretchFactor(0, 1);
}

void TJOV_frmApprove_TS::BuildGrid() {
    dbGridApproveList = new Grid(this);
    dbGridApproveList->setObjectName(QStringLiteral("dbGridApproveList"));
    GridView list(QStringLiteral("dbGridApproveListDBTableView1"));
    list.readOnly = true;
    list.columns = TSheetListColumns::Sheet();
    list.columns << TSheetListColumns::Duration(QStringLiteral("TOTAL_OT"),
                                                QStringLiteral("OverTime"))
                 << TSheetListColumns::Duration(QStringLiteral("TOTAL_AL"),
                                                QStringLiteral("Annual Leave"));
    dbGridApproveList->addView(std::move(list));
    dbGridApproveList->setModel(m_model);
    dbGridApproveList->setGroupByPanelVisible(true);
    dbGridApproveList->setFitsColumnsToContent(true);
    connect(dbGridApproveList->view(), &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& cell) {
                if (GridDelegate::sourceIndex(cell).isValid()) // not a group's row
                    Guarded([this] { dbGridApproveListDblClick(); });
            });
}

void TJOV_frmApprove_TS::BuildButtons(QWidget* parent) {
    auto* row = new QHBoxLayout;
    const auto button = [&](const char* name, const char* caption, const char* hint,
                            void (TJOV_frmApprove_TS::*click)()) {
        auto* b = new QPushButton(QString::fromLatin1(caption), parent);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromLatin1(hint));
        connect(b, &QPushButton::clicked, this,
                [this, click] { Guarded([this, click] { (this->*click)(); }); });
        row->addWidget(b);
        return b;
    };
    btnApprove = button("btnApprove", "Approve", "Aprove Selected Sheet",
                        &TJOV_frmApprove_TS::btnApproveClick);
    btnReject =
        button("btnReject", "Reject", "Reject Selected Sheet", &TJOV_frmApprove_TS::btnRejectClick);
    btnApproveAll = button("btnApproveAll", "App. All", "Approve All Sheets",
                           &TJOV_frmApprove_TS::btnApproveAllClick);
    btnRejectAll = button("btnRejectAll", "Rej. All", "Reject All Sheets",
                          &TJOV_frmApprove_TS::btnRejectAllClick);
    row->addStretch();
    lbGoTo = new QLabel(QStringLiteral("Go TO"), parent);
    row->addWidget(lbGoTo);
    btnExpenses = new QPushButton(QStringLiteral("&Expenses"), parent);
    btnExpenses->setObjectName(QStringLiteral("btnExpenses"));
    row->addWidget(btnExpenses);
    static_cast<QBoxLayout*>(parent->layout())->addLayout(row);
}

void TJOV_frmApprove_TS::BuildBars() {
    const auto barButton = [this](const char* name, const QString& caption) {
        return dxBarManager1
            ->addButton(dxBarManager1Bar2->root, QString::fromLatin1(name), caption,
                        QStringLiteral("Options"))
            .action;
    };
    Refresh_All = barButton("Refresh_All", QStringLiteral("Refresh"));
    Refresh_All->setShortcut(QKeySequence(Qt::Key_F5));
    connect(Refresh_All, &QAction::triggered, this,
            [this] { Guarded([this] { Refresh_AllExecute(); }); });
    Show_Submitted_TMS =
        barButton("Show_Submitted_TMS", QStringLiteral("Show Only Submitted Timesheets"));
    Show_Submitted_TMS->setCheckable(true);
    Show_Submitted_TMS->setChecked(true);
    connect(Show_Submitted_TMS, &QAction::triggered, this,
            [this] { Guarded([this] { Show_Submitted_TMSExecute(); }); });
    goto_EXP = new QAction(QStringLiteral("&Expenses"), this);
    goto_EXP->setObjectName(QStringLiteral("goto_EXP"));
    connect(goto_EXP, &QAction::triggered, this,
            [this] { Guarded([this] { goto_EXPExecute(); }); });
    connect(goto_EXP, &QAction::changed, btnExpenses,
            [this] { btnExpenses->setEnabled(goto_EXP->isEnabled()); });
    connect(btnExpenses, &QPushButton::clicked, goto_EXP, &QAction::trigger);
}

// ---- showing and refreshing --------------------------------------------------------------------

void TJOV_frmApprove_TS::showEvent(QShowEvent* event) {
    TfrmzrShell_BaseNode::showEvent(event);
    if (!event->spontaneous())
        Guarded([this] { FormShow(); });
}

void TJOV_frmApprove_TS::FormShow() {
    HourGlass hourglass;
    btnExpenses->setVisible(true);
    const int roster = panBase->height() / 2;
    splitRoster->setSizes({roster, std::max(splitRoster->height() - roster, 1)});
    if (JOV_frmEmpBriefDetail) {
        JOV_frmEmpBriefDetail->ShowPanel(panEmpBriefDetails);
        JOV_frmEmpBriefDetail->ShowWeekPanel(panWeek);
    }
    Refresh_AllExecute();
    const int sheet =
        ArgumentsIni.ReadInteger(QStringLiteral("Params"), kKey, DM->Selected_TIMESHEETID);
    if (sheet != -1)
        DM->cDS_Approve_list.Locate(kKey, sheet);
}

void TJOV_frmApprove_TS::Refresh_AllExecute() {
    HourGlass hourglass;
    UnbindSources();
    DM->cDS_Approve_list.setFiltered(false);
    DM->Get_Brief_Emp_Details(DM->Current_EMP_HID);
    Refresh_ListExecute();
    BindSources();
}

void TJOV_frmApprove_TS::Refresh_ListExecute() {
    HourGlass hourglass;
    DM->GetApprove_List_TMS(DM->Security_Groups, DM->Week_Start, DM->Week_End);
    FilterList();
    goto_EXP->setEnabled(DM->Right_Approve_Expenses);
}

void TJOV_frmApprove_TS::FilterList() {
    TClientDataSet& list = DM->cDS_Approve_list;
    // Another screen of the list may have left a filter of its own.
    if (list.Filter() != kSubmittedOnly)
        list.setFilter(kSubmittedOnly);
    list.setFiltered(Show_Submitted_TMS->isChecked());
}

void TJOV_frmApprove_TS::BindSources() {
    if (dmAllImages)
        dmAllImages->cxGeneralPopUp.setGrid(dbGridApproveList->view());
    m_model->setDataSet(&DM->cDS_Approve_list);
    dsApprove_list.setDataSet(&DM->cDS_Approve_list);
    m_bound = true;
    ShowNotes();
}

void TJOV_frmApprove_TS::UnbindSources() {
    m_bound = false;
    if (dmAllImages && dmAllImages->cxGeneralPopUp.grid() == dbGridApproveList->view())
        dmAllImages->cxGeneralPopUp.setGrid(nullptr);
    m_model->setDataSet(nullptr);
    dsApprove_list.setDataSet(nullptr);
    ShowNotes();
}

// ---- the notes ---------------------------------------------------------------------------------

void TJOV_frmApprove_TS::ShowNotes() {
    TClientDataSet& list = DM->cDS_Approve_list;
    const bool row = m_bound && list.Active() && !list.IsEmpty();
    const QString notes = row ? text(list, "NOTES") : QString();
    m_showingNotes = true;
    appNotes->setEnabled(row);
    if (appNotes->toPlainText() != notes)
        appNotes->setPlainText(notes);
    m_showingNotes = false;
}

// The approver's note replaces the employee's on the row, as the decision will write it.
void TJOV_frmApprove_TS::NotesChanged() {
    if (m_showingNotes || !m_bound)
        return;
    Guarded([this] {
        TClientDataSet& list = DM->cDS_Approve_list;
        if (!list.Active() || list.IsEmpty())
            return;
        if (list.State() != dsEdit && list.State() != dsInsert)
            list.Edit();
        list.FieldByName(QStringLiteral("NOTES"))->setAsString(appNotes->toPlainText());
    });
}

void TJOV_frmApprove_TS::PostNotes() {
    TClientDataSet& list = DM->cDS_Approve_list;
    if (list.Active() && (list.State() == dsEdit || list.State() == dsInsert))
        list.Post();
}

// ---- decisions ---------------------------------------------------------------------------------

void TJOV_frmApprove_TS::btnApproveClick() {
    Decide(TDM::SheetApproved(), QStringLiteral("TimeSheet Approve"));
}

void TJOV_frmApprove_TS::btnRejectClick() {
    Decide(TDM::SheetRejected(), QStringLiteral("TimeSheet Reject"));
}

void TJOV_frmApprove_TS::btnApproveAllClick() {
    DecideAll(TDM::SheetApproved());
}

void TJOV_frmApprove_TS::btnRejectAllClick() {
    DecideAll(TDM::SheetRejected());
}

void TJOV_frmApprove_TS::Decide(const QString& Status, const QString& Caption) {
    TClientDataSet& list = DM->cDS_Approve_list;
    if (!list.Active() || list.IsEmpty())
        return;
    PostNotes();
    if (text(list, "STATUS") != TDM::SheetSubmitted()) {
        Dialogs::showMessage(kAlreadyDecided);
        return;
    }
    HourGlass hourglass;
    const int id = list.FieldByName(kKey)->AsInteger();
    const QString notes = text(list, "NOTES");
    TClientDataSet& sheet = DM->GetApprove_TMS_DataSet(id);
    // Decided by someone else since the list was read.
    if (sheet.IsEmpty() || text(sheet, "STATUS") != TDM::SheetSubmitted()) {
        Dialogs::showMessage(kAlreadyDecided);
        DM->Refresh_List(&list, kKey, false);
        return;
    }
    QString approver;
    DM->Get_EmpFullName(DM->Current_EMP_HID, approver);
    sheet.Edit();
    sheet.FieldByName(QStringLiteral("Approved_by_id"))->setAsInteger(DM->Current_EMP_HID);
    sheet.FieldByName(QStringLiteral("Approved_by"))->setAsString(approver);
    sheet.FieldByName(QStringLiteral("Approved_Date"))
        ->setAsDateTime(DM->Get_DatabaseDateTime().datePart());
    sheet.FieldByName(QStringLiteral("Status"))->setAsString(Status);
    sheet.FieldByName(QStringLiteral("Notes"))->setAsString(notes);
    if (Status == TDM::SheetApproved()) {
        sheet.FieldByName(QStringLiteral("APPROVE_UPDATE"))->setAsString(TDM::SheetLocked());
    } else {
        sheet.FieldByName(QStringLiteral("SUBMIT_UPDATE"))->Clear();
        sheet.FieldByName(QStringLiteral("APPROVE_UPDATE"))->Clear();
    }
    sheet.Post();
    DM->Audit_ApplyUpdates(&sheet, 0, Caption);
    DM->Refresh_List(&list, kKey, false);
}

void TJOV_frmApprove_TS::DecideAll(const QString& Status) {
    PostNotes();
    HourGlass hourglass;
    DM->Update_Approve_ALL_TMS(DM->Current_EMP_HID, DM->Security_Groups, DM->Week_Start,
                               DM->Week_End, DM->Current_FullName, Status, appNotes->toPlainText(),
                               DM->Get_DatabaseDateTime().datePart());
    DM->Refresh_List(&DM->cDS_Approve_list, kKey, false);
}

// ---- the list ----------------------------------------------------------------------------------

void TJOV_frmApprove_TS::Show_Submitted_TMSExecute() {
    TClientDataSet& list = DM->cDS_Approve_list;
    if (!list.Active()) {
        FilterList();
        return;
    }
    PostNotes();
    const Variant key = list.IsEmpty() ? Variant() : list.FieldByName(kKey)->Value();
    FilterList();
    if (key.hasValue())
        list.Locate(kKey, key);
}

void TJOV_frmApprove_TS::dbGridApproveListDblClick() {
    TClientDataSet& list = DM->cDS_Approve_list;
    if (!list.Active() || list.IsEmpty())
        return;
    PostNotes();
    TJOV_frmTimeSheet_View view(this, list.FieldByName(QStringLiteral("EMP_HID_USER"))->AsInteger(),
                                list.FieldByName(QStringLiteral("START_DATE"))->AsDateTime(),
                                list.FieldByName(QStringLiteral("END_DATE"))->AsDateTime());
    Dialogs::modal(view);
}

void TJOV_frmApprove_TS::goto_EXPExecute() {
    HourGlass hourglass;
    GoToNode(QStringLiteral("View Expenses"));
}

bool TJOV_frmApprove_TS::CanLeave() {
    Guarded([this] { PostNotes(); });
    UnbindSources();
    // The other users of the list see every row.
    DM->cDS_Approve_list.setFiltered(false);
    return true;
}
