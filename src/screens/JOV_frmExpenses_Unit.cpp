/*
 * Maintains expense types: a grid of type descriptions over a General tab that edits the selected
 * type's details. Selecting another row asks about unsaved changes and starts a single-shot timer;
 * its timeout loads that type's details and reopens its four grant sets with the type's key. A
 * save posts and applies the five sets of kSavedSets in their order, reloads the list and moves
 * back to the saved type. m_bound and m_lastRecNo filter the row-change signal: none while
 * unbound, none for the same row twice.
 */
#include "screens/JOV_frmExpenses_Unit.h"

#include "datamodule/JOV_AllImages_Unit.h"
#include "datamodule/JOV_DataModule_Unit.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/TField.h"
#include "platform/ui/BarManager.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Grid.h"
#include "platform/ui/HourGlass.h"

#include <QAction>
#include <QFormLayout>
#include <QShowEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Key field of the types, used to refresh the list, to number new types, to parameter the grant
// sets and to relocate after a save.
const QString kKey = QStringLiteral("TYPE_CODE");

// The sets a save applies, in the order it applies them: the grants before the type they name.
struct SavedSet {
    // Pointer to a TDM member, resolved on m_dm at each use.
    TClientDataSet TDM::*dataSet;
    const char* caption;
};
constexpr SavedSet kSavedSets[] = {
    {&TDM::cDS_SEC_ITEMS_U, "Update Expense type - Security(User)"},
    {&TDM::cDS_SEC_Items_G, "Update Expense type - Security(Group)"},
    {&TDM::cDS_FREQ_ITEMS_U, "Update Expense type - Frequency(User)"},
    {&TDM::cDS_FREQ_ITEMS_G, "Update Expense type - Frequency(Group)"},
    {&TDM::cDS_EXP_TYPE_DETAILS, "Update Expense type"},
};

} // namespace

TJOV_frmExpenses::TJOV_frmExpenses(QWidget* Owner, const QString& Arguments, TDM& DataModule)
    : TfrmzrShell_BaseNode(Owner, Arguments, DataModule), m_model(new DataSetModel(nullptr, this)) {
    setObjectName(QStringLiteral("JOV_frmExpenses"));
    setWindowTitle(QStringLiteral("Expenses"));
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    // Single-shot: each row change restarts it, so moving quickly over several rows loads only the
    // last one's details.
    Timer->setSingleShot(true);
    connect(Timer, &QTimer::timeout, this, [this] { Guarded([this] { TimerTimer(); }); });
    BuildBars();
    BuildLayout();
    Action = refresh_All;
    connect(m_model, &DataSetModel::currentRowChanged, this,
            [this] { Guarded([this] { cxExpenseGridDBTVFocusedRecordChanged(); }); });
}

TJOV_frmExpenses::~TJOV_frmExpenses() {
    UnbindSources();
}

// ---- the form ----------------------------------------------------------------------------------

void TJOV_frmExpenses::BuildBars() {
    const auto button = [this](const char* name, const char* text, const char* hint,
                               void (TJOV_frmExpenses::*work)()) {
        QAction* action = dxBarManager1
                              ->addButton(dxBarManager1Bar2->root, QString::fromLatin1(name),
                                          QString::fromLatin1(text), QStringLiteral("Options"))
                              .action;
        // Only Add and Delete get a tooltip.
        if (hint)
            action->setToolTip(QString::fromLatin1(hint));
        OnExecute(action, [this, work] { (this->*work)(); });
        return action;
    };
    Add_Expense =
        button("Add_Expense", "Add", "Add Expense", &TJOV_frmExpenses::Add_ExpenseExecute);
    Delete_Expense = button("Delete_Expense", "Delete", "Delete Expense",
                            &TJOV_frmExpenses::Delete_ExpenseExecute);
    refresh_All = button("refresh_All", "Refresh", nullptr, &TJOV_frmExpenses::refresh_AllExecute);
    refresh_All->setShortcut(QKeySequence(Qt::Key_F5));
    Save = button("Save", "&Save", nullptr, &TJOV_frmExpenses::SaveExecute);
}

void TJOV_frmExpenses::BuildLayout() {
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    panBase = new QWidget(this);
    panBase->setObjectName(QStringLiteral("panBase"));
    body->addWidget(panBase);
    auto* base = new QVBoxLayout(panBase);
    base->setContentsMargins(0, 0, 0, 0);
    cxSplitter = new QSplitter(Qt::Vertical, panBase);
    cxSplitter->setObjectName(QStringLiteral("cxSplitter"));
    base->addWidget(cxSplitter);

    cxExpenseGrid = new Grid(cxSplitter);
    cxExpenseGrid->setObjectName(QStringLiteral("cxExpenseGrid"));
    GridView list(QStringLiteral("cxExpenseGridDBTV"));
    list.readOnly = true;
    list.columns << GridColumn(QStringLiteral("TYPE_DESC"), QStringLiteral("Description"));
    cxExpenseGrid->addView(std::move(list));
    cxExpenseGrid->setModel(m_model);
    cxExpenseGrid->setIncrementalSearch(true);
    cxExpenseGrid->setFitsColumnsToContent(true);
    cxSplitter->addWidget(cxExpenseGrid);

    pcDetail = new QTabWidget(cxSplitter);
    pcDetail->setObjectName(QStringLiteral("pcDetail"));
    tabGeneral = BuildGeneral();
    pcDetail->addTab(tabGeneral, QStringLiteral("General"));
    cxSplitter->addWidget(pcDetail);
    cxSplitter->setStretchFactor(0, 1);
}

QWidget* TJOV_frmExpenses::BuildGeneral() {
    auto* page = new QWidget(pcDetail);
    page->setObjectName(QStringLiteral("tabGeneral"));
    auto* form = new QFormLayout(page);
    const auto edit = [&](const char* field, const char* caption) {
        auto* editor = new DBEdit(QString::fromLatin1(field), page);
        editor->setObjectName(QStringLiteral("db") + QString::fromLatin1(field));
        editor->setDataSource(&dsEXP_TYPE_DETAILS);
        form->addRow(QString::fromLatin1(caption), editor);
        return editor;
    };
    const auto date = [&](const char* field, const char* caption) {
        auto* editor = new DBDateEdit(QString::fromLatin1(field), page);
        editor->setObjectName(QStringLiteral("db") + QString::fromLatin1(field));
        editor->setDataSource(&dsEXP_TYPE_DETAILS);
        form->addRow(QString::fromLatin1(caption), editor);
        return editor;
    };
    dbTYPE_DESC = edit("TYPE_DESC", "Description :");
    dbTYPE_RATE = edit("TYPE_RATE", "Default Rate :");
    dbTYPE_COUNT = edit("TYPE_COUNT", "Default Count :");
    dbTYPE_START = date("TYPE_START", "Expense Start :");
    dbTYPE_END = date("TYPE_END", "Expense End :");
    dbTYPE_MIN = edit("TYPE_MIN", "Minimum :");
    dbTYPE_MAX = edit("TYPE_MAX", "Maximum :");
    return page;
}

// ---- showing and refreshing --------------------------------------------------------------------

void TJOV_frmExpenses::FormShow() {
    m_lastRecNo = -1;
    m_mayReload = true;
    // The delay is read from the globals on each show.
    Timer->setInterval(Globals->TimerInterval);
    const int grid = panBase->height() / 2;
    // Half the base height for the grid, the rest for the details, at least 1, e.g. 600 high gives
    // 300 and 300.
    cxSplitter->setSizes({grid, std::max(cxSplitter->height() - grid, 1)});
    refresh_AllExecute();
}

void TJOV_frmExpenses::refresh_AllExecute() {
    HourGlass hourglass;
    // The answer is kept in m_mayReload and passed back on the next ask; a refusal leaves
    // everything bound as it was.
    m_mayReload = AskToSave(TAskToSave::TCaller::Refresh, m_mayReload);
    if (!m_mayReload)
        return;
    UnbindSources();
    m_dm.Get_Brief_Emp_Details(m_dm.Current_EMP_HID);
    TClientDataSet& list = m_dm.cDS_EXP_TYPE_List;
    if (list.Active())
        m_dm.Refresh_List(&list, kKey, false);
    else
        m_dm.Get_Expense_Type_List();
    EnableDelete();
    m_dm.Get_Expense_frequency_List();
    BindSources();
    // Reset so the next row signal counts as a new row; the details load here at once, not through
    // the timer.
    m_lastRecNo = -1;
    ShowDetailExecute();
}

void TJOV_frmExpenses::BindSources() {
    if (dmAllImages)
        dmAllImages->cxGeneralPopUp.setGrid(cxExpenseGrid->view());
    m_model->setDataSet(&m_dm.cDS_EXP_TYPE_List);
    dsEXP_TYPE_DETAILS.setDataSet(&m_dm.cDS_EXP_TYPE_DETAILS);
    // Set only once both sources point at their sets.
    m_bound = true;
}

void TJOV_frmExpenses::UnbindSources() {
    // Cleared and the timer stopped first, so no detail load runs while unbound.
    m_bound = false;
    Timer->stop();
    if (dmAllImages && dmAllImages->cxGeneralPopUp.grid() == cxExpenseGrid->view())
        dmAllImages->cxGeneralPopUp.setGrid(nullptr);
    m_model->setDataSet(nullptr);
    dsEXP_TYPE_DETAILS.setDataSet(nullptr);
}

void TJOV_frmExpenses::EnableDelete() {
    const TClientDataSet& list = m_dm.cDS_EXP_TYPE_List;
    Delete_Expense->setEnabled(list.Active() && !list.IsEmpty());
}

// ---- the details -------------------------------------------------------------------------------

void TJOV_frmExpenses::cxExpenseGridDBTVFocusedRecordChanged() {
    TClientDataSet& list = m_dm.cDS_EXP_TYPE_List;
    // Ignored while unbound, with the list closed or in edit or insert, or when the row number has
    // not changed.
    if (!m_bound || !list.Active() || list.State() != dsBrowse || list.RecNo() == m_lastRecNo)
        return;
    m_lastRecNo = list.RecNo();
    m_mayReload = AskToSave(TAskToSave::TCaller::RowChange, m_mayReload);
    if (m_mayReload)
        Timer->start();
}

void TJOV_frmExpenses::TimerTimer() {
    Timer->stop();
    ShowDetailExecute();
}

void TJOV_frmExpenses::ShowDetailExecute() {
    EnableDelete();
    TClientDataSet& list = m_dm.cDS_EXP_TYPE_List;
    const bool rows = list.Active() && !list.IsEmpty();
    if (rows) {
        const int type = list.FieldByName(kKey)->AsInteger();
        // The details set is loaded for the type's key; the grant sets follow with the same key.
        m_dm.Get_Expense_Type_Details(type);
        // The grants of the type go with it when it is saved.
        for (TClientDataSet* grants : {&m_dm.cDS_SEC_ITEMS_U, &m_dm.cDS_SEC_Items_G,
                                       &m_dm.cDS_FREQ_ITEMS_U, &m_dm.cDS_FREQ_ITEMS_G}) {
            grants->Close();
            // Each grant set is closed, given the key as its parameter and opened again.
            grants->Params().ParamByName(kKey).setAsInteger(type);
            grants->Open();
        }
    }
    // The tab shows with a selected type, or while the details are in edit, such as a new type in
    // an empty list.
    pcDetail->setVisible(rows || IsEditing(m_dm.cDS_EXP_TYPE_DETAILS));
}

void TJOV_frmExpenses::Add_ExpenseExecute() {
    TClientDataSet& details = m_dm.cDS_EXP_TYPE_DETAILS;
    // The new record goes into the details set, not into the list; the list shows it after the
    // save.
    m_dm.NewRecord(&details, kKey, QStringLiteral("JOV_EXP_TYPE_G_NEW_REC"));
    // A type no grant restricts, recurring for nobody, until its grants say otherwise.
    details.FieldByName(QStringLiteral("TYP_HAS_SEC"))->setAsString(QStringLiteral("F"));
    details.FieldByName(QStringLiteral("TYP_HAS_FREQ"))->setAsString(QStringLiteral("F"));
    pcDetail->setVisible(true);
    dbTYPE_DESC->setFocus();
}

void TJOV_frmExpenses::PostEdits() {
    // Only the sets in edit or insert are posted.
    for (const SavedSet& set : kSavedSets)
        if (TClientDataSet& dataSet = m_dm.*set.dataSet; IsEditing(dataSet))
            dataSet.Post();
}

void TJOV_frmExpenses::SaveExecute() {
    HourGlass hourglass;
    SaveAll();
}

void TJOV_frmExpenses::SaveAll() {
    PostEdits();
    bool any = false;
    for (const SavedSet& set : kSavedSets)
        any = any || HasChanges(m_dm.*set.dataSet);
    if (!any)
        return;
    // The key is taken before applying; after deleting the only type the details are empty, no key
    // is kept and the list is not relocated.
    const Variant key = m_dm.cDS_EXP_TYPE_DETAILS.Active() && !m_dm.cDS_EXP_TYPE_DETAILS.IsEmpty()
                            ? m_dm.cDS_EXP_TYPE_DETAILS.FieldByName(kKey)->Value()
                            : Variant();
    for (const SavedSet& set : kSavedSets)
        if (TClientDataSet& dataSet = m_dm.*set.dataSet; HasChanges(dataSet))
            m_dm.Audit_ApplyUpdates(&dataSet, 0, QString::fromLatin1(set.caption));
    TClientDataSet& list = m_dm.cDS_EXP_TYPE_List;
    m_dm.Refresh_List(&list, kKey, false);
    if (key.hasValue())
        list.Locate(kKey, key);
    EnableDelete();
}

void TJOV_frmExpenses::Delete_ExpenseExecute() {
    TClientDataSet& details = m_dm.cDS_EXP_TYPE_DETAILS;
    // Nothing to delete without a row, unless one is being inserted.
    if (!details.Active() || (details.IsEmpty() && details.State() != dsInsert))
        return;
    if (Globals->RecordDeleted) {
        if (IsEditing(details))
            details.Post();
        // With unsaved changes the user is asked to save, otherwise to delete; either refusal
        // keeps the type.
        if (!(HasChanges(details) ? AskSaveChanges() : AskDeleteRecord()))
            return;
    }
    // The deletion is applied at once; the reset row number lets the details reload for whichever
    // row is now current.
    details.Delete();
    SaveAll();
    m_lastRecNo = -1;
    ShowDetailExecute();
}

QList<TAskToSave::TPending> TJOV_frmExpenses::PendingChanges() const {
    // Only the details count as pending, though a save also applies the grant sets.
    return {{&m_dm.cDS_EXP_TYPE_DETAILS, {}}};
}

bool TJOV_frmExpenses::SaveChanges() {
    SaveAll();
    return true;
}

bool TJOV_frmExpenses::MayLeave() {
    // Leaving unbinds the sources and stops any pending detail load.
    UnbindSources();
    return true;
}
