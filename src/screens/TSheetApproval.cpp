/*
 * Lists the sheets awaiting approval from the data module's shared list cDS_Approve_list, and lets
 * the approver edit a row's notes and approve or reject one sheet or all of them. The
 * TSheetApprovalKind passed in supplies titles, names, the key field and member pointers into TDM
 * for loading, reading, deciding and showing sheets. Refresh_AllExecute unbinds the model, labels
 * and popup, reloads and filters the list, then binds again. Each decision first posts the notes
 * held in the list row, and CanLeave unbinds the list and lifts its filter for other screens.
 */
#include "screens/TSheetApproval.h"

#include "datamodule/JOV_AllImages_Unit.h"
#include "datamodule/JOV_DataModule_Unit.h"
#include "platform/data/TDataPacket.h"
#include "platform/ui/BarManager.h"
#include "platform/ui/DBLabel.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/HourGlass.h"
#include "screens/JOV_frmEmpBriefDetail_Unit.h"
#include "screens/TSheetListColumns.h"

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

// Filter text for submitted rows; it only takes effect while the list's filtering is on.
const QString kSubmittedOnly = QStringLiteral("status = 'S'");

// The field must exist, as the lookup is dereferenced.
QString text(const TClientDataSet& dataSet, const char* field) {
    return dataSet.FieldByName(QString::fromLatin1(field))->AsString();
}

} // namespace

TSheetApproval::TSheetApproval(QWidget* Owner, const QString& Arguments, TDM& DataModule,
                               TSheetApprovalKind Kind)
    : TfrmzrShell_BaseNode(Owner, Arguments, DataModule), m_kind(std::move(Kind)),
      m_model(new DataSetModel(nullptr, this)) {
    // BuildLayout must come before BuildBars, which wires btnGoTo made by BuildButtons.
    setWindowTitle(m_kind.WindowTitle);
    BuildLayout();
    BuildBars();
    Action = Refresh_All; // the week navigator reloads the screen
    // Sets the filter text only; FilterList turns filtering on.
    FormCreate();
    // Both signals reload the notes editor from the current row.
    connect(m_model, &DataSetModel::currentRowChanged, this, &TSheetApproval::ShowNotes);
    connect(m_model, &QAbstractItemModel::modelReset, this, &TSheetApproval::ShowNotes);
}

TSheetApproval::~TSheetApproval() {
    // Takes the popup menu, model and labels off the shared list once this screen goes.
    UnbindSources();
}

void TSheetApproval::FormCreate() {
    m_dm.cDS_Approve_list.setFilter(kSubmittedOnly);
}

// ---- the form ----------------------------------------------------------------------------------

void TSheetApproval::BuildLayout() {
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    panBase = new QWidget(this);
    panBase->setObjectName(QStringLiteral("panBase"));
    body->addWidget(panBase);
    auto* base = new QVBoxLayout(panBase);
    base->setContentsMargins(0, 0, 0, 0);

    // The details panel takes the spare width, while the week panel keeps its own size at the top.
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
    // Neither pane can be dragged shut.
    splitRoster->setChildrenCollapsible(false);
    base->addWidget(splitRoster, 1);
    panApproveRoster = new QWidget(splitRoster);
    panApproveRoster->setObjectName(QStringLiteral("panApproveRoster"));
    auto* roster = new QVBoxLayout(panApproveRoster);
    roster->setContentsMargins(0, 0, 0, 0);
    // The grid must exist before it is added to the roster layout.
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
    // At least three lines of text stay visible.
    appNotes->setMinimumHeight(appNotes->fontMetrics().lineSpacing() * 3);
    notes->addWidget(appNotes, 1);
    // textChanged also fires when ShowNotes loads a row's notes; NotesChanged ignores those
    // through m_showingNotes.
    connect(appNotes, &QPlainTextEdit::textChanged, this, &TSheetApproval::NotesChanged);

    auto* period = new QHBoxLayout;
    const auto periodLabel = [&](const char* field, const char* name) {
        auto* label = new DBLabel(QString::fromLatin1(field), notesPanel);
        label->setObjectName(QString::fromLatin1(name));
        // The labels get their data set only in BindSources, so they stay blank until then.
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
    // Appends the buttons' row to notesPanel's layout, below the period labels.
    BuildButtons(notesPanel);
    splitRoster->addWidget(notesPanel);
    // Extra height goes to the roster pane.
    splitRoster->setStretchFactor(0, 1);
}

void TSheetApproval::BuildGrid() {
    dbGridApproveList = new Grid(this);
    dbGridApproveList->setObjectName(QStringLiteral("dbGridApproveList"));
    GridView list(QStringLiteral("dbGridApproveListDBTableView1"));
    list.readOnly = true;
    // The shared sheet columns come first, then the kind's total columns.
    list.columns = TSheetListColumns::Sheet();
    list.columns << m_kind.Totals;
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

void TSheetApproval::BuildButtons(QWidget* parent) {
    auto* row = new QHBoxLayout;
    const auto button = [&](const char* name, const char* caption, const char* hint,
                            void (TSheetApproval::*click)()) {
        auto* b = new QPushButton(QString::fromLatin1(caption), parent);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromLatin1(hint));
        // Each click runs its member function through Guarded.
        connect(b, &QPushButton::clicked, this,
                [this, click] { Guarded([this, click] { (this->*click)(); }); });
        row->addWidget(b);
        return b;
    };
    btnApprove =
        button("btnApprove", "Approve", "Aprove Selected Sheet", &TSheetApproval::btnApproveClick);
    btnReject =
        button("btnReject", "Reject", "Reject Selected Sheet", &TSheetApproval::btnRejectClick);
    btnApproveAll = button("btnApproveAll", "App. All", "Approve All Sheets",
                           &TSheetApproval::btnApproveAllClick);
    // The kind's object name replaces the one given above.
    btnApproveAll->setObjectName(m_kind.ApproveAllName);
    btnRejectAll =
        button("btnRejectAll", "Rej. All", "Reject All Sheets", &TSheetApproval::btnRejectAllClick);
    btnRejectAll->setObjectName(m_kind.RejectAllName);
    row->addStretch();
    lbGoTo = new QLabel(QStringLiteral("Go TO"), parent);
    row->addWidget(lbGoTo);
    btnGoTo = new QPushButton(m_kind.GoToCaption, parent);
    btnGoTo->setObjectName(m_kind.GoToName);
    row->addWidget(btnGoTo);
    // The parent must have a box layout, as the cast assumes.
    static_cast<QBoxLayout*>(parent->layout())->addLayout(row);
}

void TSheetApproval::BuildBars() {
    const auto barButton = [this](const char* name, const QString& caption) {
        // Adds a button to the bar's root under "Options" and returns its action.
        return dxBarManager1
            ->addButton(dxBarManager1Bar2->root, QString::fromLatin1(name), caption,
                        QStringLiteral("Options"))
            .action;
    };
    Refresh_All = barButton("Refresh_All", QStringLiteral("Refresh"));
    Refresh_All->setShortcut(QKeySequence(Qt::Key_F5));
    OnExecute(Refresh_All, [this] { Refresh_AllExecute(); });
    Show_Submitted = barButton(m_kind.FilterName.toLatin1().constData(), m_kind.FilterCaption);
    Show_Submitted->setCheckable(true);
    // Checked at start, so the list opens showing submitted sheets only.
    Show_Submitted->setChecked(true);
    OnExecute(Show_Submitted, [this] { Show_SubmittedExecute(); });
    // This action is not put on a bar; btnGoTo follows its enabled state and triggers it.
    goto_Other = new QAction(m_kind.GoToCaption, this);
    OnExecute(goto_Other, [this] { goto_OtherExecute(); });
    connect(goto_Other, &QAction::changed, btnGoTo,
            [this] { btnGoTo->setEnabled(goto_Other->isEnabled()); });
    connect(btnGoTo, &QPushButton::clicked, goto_Other, &QAction::trigger);
}

// ---- showing and refreshing --------------------------------------------------------------------

void TSheetApproval::FormShow() {
    HourGlass hourglass;
    btnGoTo->setVisible(true);
    // The roster pane gets half of panBase's height and the notes pane the rest of the splitter,
    // at least 1 pixel.
    const int roster = panBase->height() / 2;
    splitRoster->setSizes({roster, std::max(splitRoster->height() - roster, 1)});
    // The brief details and week panels are shown only when that form exists.
    if (JOV_frmEmpBriefDetail) {
        JOV_frmEmpBriefDetail->ShowPanel(panEmpBriefDetails);
        JOV_frmEmpBriefDetail->ShowWeekPanel(panWeek);
    }
    Refresh_AllExecute();
    // The sheet to select comes from the "Params" section of the arguments, defaulting to the data
    // module's selected sheet for this kind; -1 selects none.
    const int sheet = ArgumentsIni.ReadInteger(QStringLiteral("Params"), m_kind.ArgumentName,
                                               m_dm.*m_kind.SelectedSheet);
    if (sheet != -1)
        m_dm.cDS_Approve_list.Locate(m_kind.Key, sheet);
}

void TSheetApproval::Refresh_AllExecute() {
    HourGlass hourglass;
    // Unbinding first keeps the model, labels and notes away from the list while it is reloaded.
    UnbindSources();
    // Filtering is off during the reload and is set again by FilterList.
    m_dm.cDS_Approve_list.setFiltered(false);
    // Reloads the brief details of the current employee.
    m_dm.Get_Brief_Emp_Details(m_dm.Current_EMP_HID);
    Refresh_ListExecute();
    BindSources();
}

void TSheetApproval::Refresh_ListExecute() {
    HourGlass hourglass;
    (m_dm.*m_kind.LoadList)(m_dm.Security_Groups, m_dm.Week_Start, m_dm.Week_End);
    FilterList();
    // Go-to is enabled only when the kind's flag in the data module allows it.
    goto_Other->setEnabled(m_dm.*m_kind.MayGoTo);
}

void TSheetApproval::FilterList() {
    TClientDataSet& list = m_dm.cDS_Approve_list;
    // Another screen of the list may have left a filter of its own.
    if (list.Filter() != kSubmittedOnly)
        list.setFilter(kSubmittedOnly);
    // Filtering follows the check box: checked shows submitted sheets only, unchecked shows all
    // rows.
    list.setFiltered(Show_Submitted->isChecked());
}

void TSheetApproval::BindSources() {
    // The general popup menu works on this grid while it is bound.
    if (dmAllImages)
        dmAllImages->cxGeneralPopUp.setGrid(dbGridApproveList->view());
    m_model->setDataSet(&m_dm.cDS_Approve_list);
    dsApprove_list.setDataSet(&m_dm.cDS_Approve_list);
    // Set before ShowNotes so the editor is filled and enabled.
    m_bound = true;
    ShowNotes();
}

void TSheetApproval::UnbindSources() {
    // Cleared first so NotesChanged writes nothing while unbound.
    m_bound = false;
    // The popup is released only when it still points at this grid, so another screen's binding
    // stays.
    if (dmAllImages && dmAllImages->cxGeneralPopUp.grid() == dbGridApproveList->view())
        dmAllImages->cxGeneralPopUp.setGrid(nullptr);
    m_model->setDataSet(nullptr);
    dsApprove_list.setDataSet(nullptr);
    ShowNotes();
}

// ---- the notes ---------------------------------------------------------------------------------

void TSheetApproval::ShowNotes() {
    TClientDataSet& list = m_dm.cDS_Approve_list;
    // An unbound, inactive or empty list shows empty, disabled notes.
    const bool row = m_bound && list.Active() && !list.IsEmpty();
    const QString notes = row ? text(list, "NOTES") : QString();
    m_showingNotes = true;
    appNotes->setEnabled(row);
    // Compared first because setPlainText resets the cursor and undo history; an unchanged text
    // keeps them.
    if (appNotes->toPlainText() != notes)
        appNotes->setPlainText(notes);
    m_showingNotes = false;
}

// The approver's note replaces the employee's on the row, as the decision will write it.
void TSheetApproval::NotesChanged() {
    // A load by ShowNotes, or a change while unbound, writes nothing.
    if (m_showingNotes || !m_bound)
        return;
    Guarded([this] {
        TClientDataSet& list = m_dm.cDS_Approve_list;
        if (!list.Active() || list.IsEmpty())
            return;
        // Each change puts the row into edit, where it stays unposted until PostNotes.
        if (list.State() != dsEdit && list.State() != dsInsert)
            list.Edit();
        list.FieldByName(QStringLiteral("NOTES"))->setAsString(appNotes->toPlainText());
    });
}

void TSheetApproval::PostNotes() {
    TClientDataSet& list = m_dm.cDS_Approve_list;
    // Posts a pending note edit and leaves a browsing or inactive list alone.
    if (list.Active() && (list.State() == dsEdit || list.State() == dsInsert))
        list.Post();
}

// ---- decisions ---------------------------------------------------------------------------------

void TSheetApproval::btnApproveClick() {
    // The caption is passed on to the audit of the decision.
    Decide(TDM::SheetApproved(), m_kind.ApproveCaption);
}

void TSheetApproval::btnRejectClick() {
    Decide(TDM::SheetRejected(), m_kind.RejectCaption);
}

void TSheetApproval::btnApproveAllClick() {
    DecideAll(TDM::SheetApproved());
}

void TSheetApproval::btnRejectAllClick() {
    DecideAll(TDM::SheetRejected());
}

void TSheetApproval::Decide(const QString& Status, const QString& Caption) {
    TClientDataSet& list = m_dm.cDS_Approve_list;
    if (!list.Active() || list.IsEmpty())
        return;
    // Posted before the status is read, so the typed note goes with the decision.
    PostNotes();
    // Only a row still marked submitted in the list can be decided.
    if (text(list, "STATUS") != TDM::SheetSubmitted()) {
        Dialogs::showMessage(m_kind.AlreadyDecided);
        return;
    }
    HourGlass hourglass;
    const int id = list.FieldByName(m_kind.Key)->AsInteger();
    const QString notes = text(list, "NOTES");
    // Reads the sheet afresh by its key, so the check below sees its stored status.
    TClientDataSet& sheet = (m_dm.*m_kind.SheetOf)(id);
    // Decided by someone else since the list was read.
    if (sheet.IsEmpty() || text(sheet, "STATUS") != TDM::SheetSubmitted()) {
        Dialogs::showMessage(m_kind.AlreadyDecided);
        m_dm.Refresh_List(&list, m_kind.Key, false);
        return;
    }
    // The approver is the current employee, recorded by id and full name with the database's date.
    QString approver;
    m_dm.Get_EmpFullName(m_dm.Current_EMP_HID, approver);
    sheet.Edit();
    sheet.FieldByName(QStringLiteral("Approved_by_id"))->setAsInteger(m_dm.Current_EMP_HID);
    sheet.FieldByName(QStringLiteral("Approved_by"))->setAsString(approver);
    sheet.FieldByName(QStringLiteral("Approved_Date"))
        ->setAsDateTime(m_dm.Get_DatabaseDateTime().datePart());
    sheet.FieldByName(QStringLiteral("Status"))->setAsString(Status);
    sheet.FieldByName(QStringLiteral("Notes"))->setAsString(notes);
    // Approving sets APPROVE_UPDATE to the lock value; rejecting clears both update fields.
    if (Status == TDM::SheetApproved()) {
        sheet.FieldByName(QStringLiteral("APPROVE_UPDATE"))->setAsString(TDM::SheetLocked());
    } else {
        sheet.FieldByName(QStringLiteral("SUBMIT_UPDATE"))->Clear();
        sheet.FieldByName(QStringLiteral("APPROVE_UPDATE"))->Clear();
    }
    sheet.Post();
    // Applies the posted sheet with the caption, then reloads the list by its key.
    m_dm.Audit_ApplyUpdates(&sheet, 0, Caption);
    m_dm.Refresh_List(&list, m_kind.Key, false);
}

void TSheetApproval::DecideAll(const QString& Status) {
    // Posting first puts the row being edited among the changes that TypedNotes reads.
    PostNotes();
    HourGlass hourglass;
    (m_dm.*m_kind.DecideAll)(m_dm.Current_EMP_HID, m_dm.Security_Groups, m_dm.Week_Start,
                             m_dm.Week_End, m_dm.Current_FullName, Status, TypedNotes(),
                             m_dm.Get_DatabaseDateTime().datePart());
    m_dm.Refresh_List(&m_dm.cDS_Approve_list, m_kind.Key, false);
}

QMap<int, QString> TSheetApproval::TypedNotes() const {
    QMap<int, QString> typed;
    const TClientDataSet& list = m_dm.cDS_Approve_list;
    // With no pending changes there is nothing typed.
    if (!list.Active() || list.ChangeCount() == 0)
        return typed;
    // A modified row follows its unmodified before-image, which holds the key.
    const TDataPacket changes = list.Delta();
    const int key = changes.fieldIndex(m_kind.Key);
    const int notes = changes.fieldIndex(QStringLiteral("NOTES"));
    // A delta without the key or the NOTES field yields no notes.
    if (key < 0 || notes < 0)
        return typed;
    for (int row = 1; row < changes.rowCount(); ++row) {
        const Variant note = changes.value(row, notes);
        // Only modified rows whose NOTES value is assigned are read; other statuses are skipped.
        if (changes.status(row) != usModified || !note.isAssigned())
            continue;
        const Variant before = changes.value(row - 1, notes);
        const QString text = note.hasValue() ? note.toString() : QString();
        // Null and empty compare equal, so a note changed from "late" to "ok" maps its key to
        // "ok", while one typed back to its old text is left out.
        if (text != (before.hasValue() ? before.toString() : QString()))
            typed.insert(changes.value(row - 1, key).toInt(), text);
    }
    return typed;
}

// ---- the list ----------------------------------------------------------------------------------

void TSheetApproval::Show_SubmittedExecute() {
    TClientDataSet& list = m_dm.cDS_Approve_list;
    // An inactive list only gets its filter set.
    if (!list.Active()) {
        FilterList();
        return;
    }
    PostNotes();
    // Remembers the current row's key so that row can be found again after the filter changes.
    const Variant key = list.IsEmpty() ? Variant() : list.FieldByName(m_kind.Key)->Value();
    FilterList();
    if (key.hasValue())
        list.Locate(m_kind.Key, key);
}

void TSheetApproval::dbGridApproveListDblClick() {
    TClientDataSet& list = m_dm.cDS_Approve_list;
    if (!list.Active() || list.IsEmpty())
        return;
    PostNotes();
    // Opens the row's sheet through the kind, for the row's user and period.
    m_kind.ShowSheet(this, m_dm, list.FieldByName(QStringLiteral("EMP_HID_USER"))->AsInteger(),
                     list.FieldByName(QStringLiteral("START_DATE"))->AsDateTime(),
                     list.FieldByName(QStringLiteral("END_DATE"))->AsDateTime());
}

void TSheetApproval::goto_OtherExecute() {
    HourGlass hourglass;
    // Moves to the kind's go-to node.
    GoToNode(m_kind.GoToNode);
}

bool TSheetApproval::CanLeave() {
    // Posts any note being typed before the list is released.
    Guarded([this] { PostNotes(); });
    UnbindSources();
    // The other users of the list see every row.
    m_dm.cDS_Approve_list.setFiltered(false);
    // Leaving is never refused.
    return true;
}
