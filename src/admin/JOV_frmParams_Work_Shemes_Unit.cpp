/*
 * Maintains the work schemes, each with an effective day and a list of day rows giving a run of
 * days and hours per day. The upper grid browses the data module's scheme list. Moving to another
 * scheme first posts any open day-row edit and offers to save. It then restarts a single-shot
 * timer, and only when the timer fires are the day rows for the focused scheme loaded into the
 * lower grid. m_focusHooked silences focus reactions while datasets are attached or detached and
 * while a scheme is added or deleted. LastRecNo remembers the row already handled, so a repeated
 * signal for the same row does nothing.
 */
#include "admin/JOV_frmParams_Work_Shemes_Unit.h"

#include "datamodule/JOV_AllImages_Unit.h"
#include "datamodule/JOV_DataModule_Unit.h"
#include "framework/settings/zrGlobals.h"
#include "platform/ui/BarManager.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridDelegate.h"
#include "platform/ui/GridPostsAtOnce.h"
#include "platform/ui/HourGlass.h"
#include "zrShell/TAskToSave.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString kSchemeCode = QStringLiteral("SCHEME_CODE");
const QString kCaption = QStringLiteral("Scheme");

// Runs Audit_ApplyUpdates, under the "Scheme" caption, only when the dataset holds unsaved
// changes, so an unchanged dataset is skipped.
void saveIfChanged(TDM& dm, TClientDataSet& DataSet) {
    if (TSetupScreen::HasChanges(DataSet))
        dm.Audit_ApplyUpdates(&DataSet, 0, kCaption);
}

} // namespace

// The three models start with no dataset; BindSources attaches them to the data module's lists.
TJOV_frmParams_Work_Shemes::TJOV_frmParams_Work_Shemes(QWidget* Owner, const QString& Arguments,
                                                       TDM& DataModule)
    : TSetupScreen(Owner, Arguments, DataModule), dsDAY_List(this, QStringLiteral("dsDAY_List")),
      m_schemeModel(new DataSetModel(nullptr, this)),
      m_dayRowModel(new DataSetModel(nullptr, this)), m_dayModel(new DataSetModel(nullptr, this)) {
    setObjectName(QStringLiteral("JOV_frmParams_Work_Shemes"));
    setWindowTitle(QStringLiteral("Work Schemes"));
    // Single-shot, and restarted on each row change, so scrolling quickly through several schemes
    // loads day rows once, after the last move.
    Timer = new QTimer(this);
    Timer->setSingleShot(true);
    connect(Timer, &QTimer::timeout, this, [this] {
        Timer->stop();
        Guarded([this] { Show_DetailExecute(); });
    });
    BuildLayout();
    BuildBars();
}

TJOV_frmParams_Work_Shemes::~TJOV_frmParams_Work_Shemes() {
    // Also releases the shared popup if it still points at this grid's view.
    UnbindSources();
}

// ---- the form ----------------------------------------------------------------------------------

void TJOV_frmParams_Work_Shemes::BuildLayout() {
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    cxSplitter1 = new QSplitter(Qt::Vertical, this);
    cxSplitter1->setObjectName(QStringLiteral("cxSplitter1"));
    body->addWidget(cxSplitter1);
    BuildGrids();
    cxSplitter1->addWidget(cxGrid_Schemes);

    panDetail = new QWidget(cxSplitter1);
    panDetail->setObjectName(QStringLiteral("panDetail"));
    auto* detail = new QVBoxLayout(panDetail);
    detail->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    // Creates a panel button with the given object name, adds it to the button row and returns it.
    const auto button = [this, buttons](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, panDetail);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        return b;
    };
    btnAddDetail = button("btnAddDetail", QStringLiteral("Add"));
    btnDeleteDetail = button("btnDeleteDetail", QStringLiteral("Delete"));
    btnSaveDetail = button("btnSaveDetail", QStringLiteral("Save Detail"));
    buttons->addStretch();
    detail->addLayout(buttons);
    // The stretch factor of 1 gives the detail grid all spare height below the button row.
    detail->addWidget(cxGrid_SchemeDT, 1);
    cxSplitter1->addWidget(panDetail);
}

void TJOV_frmParams_Work_Shemes::BuildGrids() {
    cxGrid_Schemes = new Grid(this);
    cxGrid_Schemes->setObjectName(QStringLiteral("cxGrid_Schemes"));
    GridView schemes(QStringLiteral("cxGrid_SchemesDBTableView1"));
    schemes.columns << GridColumn(QStringLiteral("DESCRIPT"), QStringLiteral("Description"));
    GridColumn day(QStringLiteral("EFECTIVE"), QStringLiteral("Effective Day"),
                   GridColumnKind::Lookup);
    // The effective-day column looks its values up in the day list model.
    day.lookup = {m_dayModel, 0, 1, {}};
    schemes.columns << day;
    cxGrid_Schemes->addView(std::move(schemes));
    cxGrid_Schemes->setModel(m_schemeModel);
    cxGrid_Schemes->setFitsColumnsToContent(true);
    connect(m_schemeModel, &DataSetModel::currentRowChanged, this,
            &TJOV_frmParams_Work_Shemes::cxGrid_SchemesFocusedRecordChanged);

    cxGrid_SchemeDT = new Grid(this);
    cxGrid_SchemeDT->setObjectName(QStringLiteral("cxGrid_SchemeDT"));
    GridView days(QStringLiteral("cxGrid_SchemeDTDBTableView1"));
    GridColumn runLength(QStringLiteral("NO_DAYS"), QStringLiteral("Numbers Of days"),
                         GridColumnKind::Spin);
    runLength.minimum = 1;
    // The run-length and hours ranges bound the spin editors. The defaults that
    // ADD_SCHEMEDTExecute writes, 1 and 1, lie inside both.
    runLength.maximum = 7;
    GridColumn hours(QStringLiteral("HRSPERDAY"), QStringLiteral("Hours per Day"),
                     GridColumnKind::Spin);
    hours.minimum = 0;
    hours.maximum = 24;
    hours.decimals = 2;
    days.columns << runLength << hours;
    cxGrid_SchemeDT->addView(std::move(days));
    cxGrid_SchemeDT->setModel(m_dayRowModel);
    cxGrid_SchemeDT->setFitsColumnsToContent(true);

    GridPostsAtOnce::Watch(*cxGrid_Schemes, {QStringLiteral("EFECTIVE")});
    GridPostsAtOnce::Watch(*cxGrid_SchemeDT,
                           {QStringLiteral("NO_DAYS"), QStringLiteral("HRSPERDAY")});
}

void TJOV_frmParams_Work_Shemes::BuildBars() {
    Refresh_ALL = BarButton(
        "Refresh_ALL", QStringLiteral("&Refresh"), [this] { Refresh_ALLExecute(); },
        QKeySequence(Qt::Key_F5));
    ADD_SCHEME =
        BarButton("ADD_SCHEME", QStringLiteral("Add Scheme"), [this] { ADD_SCHEMEExecute(); });
    DEL_SCHEME =
        BarButton("DEL_SCHEME", QStringLiteral("Delete Scheme"), [this] { DEL_SCHEMEExecute(); });
    Save_ALL = BarButton("Save_ALL", QStringLiteral("&Save"), [this] { Save_ALLExecute(); });
    // Print is given no handler.
    Print = BarButton("Print", QStringLiteral("&Print"), {}, QKeySequence(Qt::ALT | Qt::Key_P));
    BarItem& options =
        dxBarManager1->addSubMenu(dxBarManager1Bar1->root, QStringLiteral("dxBarSubItemOptions"),
                                  QStringLiteral("Options"), QStringLiteral("Menus"));
    CalculateFull = dxBarManager1
                        ->addButton(options, QStringLiteral("CalculateFull"),
                                    QStringLiteral("Calculate Full"), QStringLiteral("Options"))
                        .action;
    CalculateFull->setToolTip(QStringLiteral("Calculate Full"));
    CalculateFull->setCheckable(true);
    CalculateFull->setChecked(true);

    // The day-row actions are not bar buttons. Each is driven by its panel button, and each button
    // copies its action's enabled state.
    ADD_SCHEMEDT = new QAction(QStringLiteral("Add"), this);
    ADD_SCHEMEDT->setObjectName(QStringLiteral("ADD_SCHEMEDT"));
    DEL_SCHEMEDT = new QAction(QStringLiteral("Delete"), this);
    DEL_SCHEMEDT->setObjectName(QStringLiteral("DEL_SCHEMEDT"));
    SAVE_SCHEMEDT = new QAction(QStringLiteral("Save Detail"), this);
    SAVE_SCHEMEDT->setObjectName(QStringLiteral("SAVE_SCHEMEDT"));
    for (auto [action, button] :
         {std::pair{ADD_SCHEMEDT, btnAddDetail}, std::pair{DEL_SCHEMEDT, btnDeleteDetail},
          std::pair{SAVE_SCHEMEDT, btnSaveDetail}}) {
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::changed, button,
                [action, button] { button->setEnabled(action->isEnabled()); });
    }

    // All four handlers are wired through OnExecute in the same way, using a member-function
    // pointer.
    const std::pair<QAction*, void (TJOV_frmParams_Work_Shemes::*)()> handlers[] = {
        {ADD_SCHEMEDT, &TJOV_frmParams_Work_Shemes::ADD_SCHEMEDTExecute},
        {DEL_SCHEMEDT, &TJOV_frmParams_Work_Shemes::DEL_SCHEMEDTExecute},
        {SAVE_SCHEMEDT, &TJOV_frmParams_Work_Shemes::SAVE_SCHEMEDTExecute},
        {CalculateFull, &TJOV_frmParams_Work_Shemes::CalculateFullClick},
    };
    for (const auto& [action, handler] : handlers)
        OnExecute(action, [this, handler] { (this->*handler)(); });
}

// ---- binding -----------------------------------------------------------------------------------

void TJOV_frmParams_Work_Shemes::BindSources() {
    dsDAY_List.setDataSet(&m_dm.cDS_DAY_List);
    m_dayModel->setDataSet(&m_dm.cDS_DAY_List);
    m_schemeModel->setDataSet(&m_dm.cDS_SCHEMES_list);
    m_dayRowModel->setDataSet(&m_dm.cDS_SCHEMEDT_list);
    // Points the shared general popup at the scheme grid.
    if (dmAllImages)
        dmAllImages->cxGeneralPopUp.setGrid(cxGrid_Schemes->view());
    // Set last, so row changes raised while the models take their datasets are ignored.
    m_focusHooked = true;
}

void TJOV_frmParams_Work_Shemes::UnbindSources() {
    // Cleared first, so that detaching the models raises no row-change work.
    m_focusHooked = false;
    // Only clears the popup if it still belongs to this grid, so another screen's claim on it is
    // kept.
    if (dmAllImages && dmAllImages->cxGeneralPopUp.grid() == cxGrid_Schemes->view())
        dmAllImages->cxGeneralPopUp.setGrid(nullptr);
    m_schemeModel->setDataSet(nullptr);
    m_dayRowModel->setDataSet(nullptr);
    m_dayModel->setDataSet(nullptr);
    dsDAY_List.setDataSet(nullptr);
}

// ---- showing and refreshing --------------------------------------------------------------------

void TJOV_frmParams_Work_Shemes::FormShow() {
    HourGlass hourglass;
    const int body = std::max(height(), 300);
    // The detail pane takes 40% of the height, with 300 as the floor. At a height of 500 the split
    // is 300/200; at a height of 200 the floor gives 180/120.
    const int detail = int(std::lround(body * 0.4));
    cxSplitter1->setSizes({body - detail, detail});
    // Reset so that the first focused scheme counts as a new row and loads its day rows.
    LastRecNo = -1;
    Timer->setInterval(Globals->TimerInterval);
    m_mayReload = true;
    Refresh_ALLExecute();
}

QList<TAskToSave::TPending> TJOV_frmParams_Work_Shemes::PendingChanges() const {
    // The const method hands out a callback that saves, so it needs a non-const pointer. Schemes
    // get no callback; day rows are saved through SAVE_SCHEMEDTExecute.
    auto* self = const_cast<TJOV_frmParams_Work_Shemes*>(this);
    return {{&m_dm.cDS_SCHEMES_list, {}},
            {&m_dm.cDS_SCHEMEDT_list, [self] { self->SAVE_SCHEMEDTExecute(); }}};
}

bool TJOV_frmParams_Work_Shemes::SaveChanges() {
    Save_ALLExecute();
    // Always reports success, whatever Save_ALLExecute does.
    return true;
}

void TJOV_frmParams_Work_Shemes::Refresh_ALLExecute() {
    TDM& dm = m_dm;
    RefreshList(*m_schemeModel, dm.cDS_SCHEMES_list, LastRecNo, *Timer, [this, &dm] {
        // The first call loads each list; later calls refresh it by its key field.
        if (dm.cDS_DAY_List.Active())
            dm.Refresh_List(&dm.cDS_DAY_List, QStringLiteral("DAY_ID"), false);
        else
            dm.Get_Days();
        bool schemes = false;
        if (dm.cDS_SCHEMES_list.Active())
            schemes = dm.Refresh_List(&dm.cDS_SCHEMES_list, kSchemeCode, false);
        else
            schemes = dm.Get_Schemes();
        // Deleting a scheme is only allowed when the scheme list loaded and has rows.
        DEL_SCHEME->setEnabled(schemes && !dm.cDS_SCHEMES_list.IsEmpty());
    });
}

void TJOV_frmParams_Work_Shemes::cxGrid_SchemesFocusedRecordChanged() {
    TClientDataSet& schemes = m_dm.cDS_SCHEMES_list;
    // Skips work when unbound, while a scheme row is being edited or inserted, or when the focus
    // is still on the row already handled.
    if (!m_focusHooked || schemes.State() != dsBrowse || schemes.RecNo() == LastRecNo)
        return;
    LastRecNo = schemes.RecNo();
    Guarded([this] {
        PostIfEditing(m_dm.cDS_SCHEMEDT_list);
        AskToSave(TAskToSave::TCaller::RowChange);
    });
    // Stopping before starting restarts the countdown from its full interval.
    Timer->stop();
    Timer->start();
}

void TJOV_frmParams_Work_Shemes::Show_DetailExecute() {
    HourGlass hourglass;
    TClientDataSet& schemes = m_dm.cDS_SCHEMES_list;
    const bool any = schemes.Active() && !schemes.IsEmpty();
    ADD_SCHEMEDT->setEnabled(any);
    // With no schemes, -1 is passed as the code. The result of Get_Scheme_Details decides whether
    // day rows can be deleted.
    const int code = any ? schemes.FieldByName(kSchemeCode)->AsInteger() : -1;
    DEL_SCHEMEDT->setEnabled(m_dm.Get_Scheme_Details(code));
}

// ---- schemes -----------------------------------------------------------------------------------

void TJOV_frmParams_Work_Shemes::ADD_SCHEMEExecute() {
    TClientDataSet& schemes = m_dm.cDS_SCHEMES_list;
    // Focus reactions are switched off, and controls frozen, while the row is inserted. The scope
    // guard turns the controls back on even if NewRecord or Post throws.
    m_focusHooked = false;
    schemes.DisableControls();
    {
        const auto enable = qScopeGuard([&schemes] { schemes.EnableControls(); });
        m_dm.NewRecord(&schemes, kSchemeCode, QStringLiteral("JOV_SCHEMES_G_NEW_REC"));
        // A new scheme starts on the globally configured first day.
        schemes.FieldByName(QStringLiteral("EFECTIVE"))->setAsInteger(Globals->First_Day);
        schemes.Post();
    }
    // Marks the new row as handled, so the focus signal that follows does not ask to save or
    // restart the timer.
    LastRecNo = schemes.RecNo();
    m_focusHooked = true;
    DEL_SCHEME->setEnabled(true);
    ADD_SCHEMEDT->setEnabled(true);
    Show_DetailExecute();
    // Puts the cursor on the new row's description, ready for typing.
    cxGrid_Schemes->view()->setCurrentIndex(
        cxGrid_Schemes->cell(m_schemeModel->currentRow(), QStringLiteral("DESCRIPT")));
    cxGrid_Schemes->view()->setFocus();
}

void TJOV_frmParams_Work_Shemes::DeleteSchemeWithDays() {
    TDM& dm = m_dm;
    dm.cDS_SCHEMES_list.Delete();
    TClientDataSet& days = dm.cDS_SCHEMEDT_list;
    // A pending day-row edit is dropped rather than posted, since the row is about to go.
    if (IsEditing(days))
        days.Cancel();
    // Always deletes the first row until none remain, so the cursor never skips a row.
    while (days.Active() && !days.IsEmpty()) {
        days.First();
        days.Delete();
    }
    // Applies the scheme deletion first, then the day-row deletions.
    Save_ALLExecute();
}

void TJOV_frmParams_Work_Shemes::DEL_SCHEMEExecute() {
    TClientDataSet& schemes = m_dm.cDS_SCHEMES_list;
    if (!schemes.Active() || schemes.IsEmpty())
        return;
    PostIfEditing(schemes);
    // The day rows held must be the focused scheme's before they go with it.
    if (Timer->isActive()) {
        Timer->stop();
        Show_DetailExecute();
    }
    m_focusHooked = false;
    // Whatever MayDelete decides, the row left focused is recorded as handled and the hook is
    // restored. The move caused by the deletion therefore raises no save prompt.
    const auto rehook = qScopeGuard([this] {
        LastRecNo = m_dm.cDS_SCHEMES_list.RecNo();
        m_focusHooked = true;
    });
    if (MayDelete(schemes))
        DeleteSchemeWithDays();
    DEL_SCHEME->setEnabled(!schemes.IsEmpty());
    // Loads the day rows of the scheme that is now focused, or none if the list is empty.
    Show_DetailExecute();
}

void TJOV_frmParams_Work_Shemes::Save_ALLExecute() {
    TDM& dm = m_dm;
    // Both open edits are posted before either dataset is applied. Schemes are applied before day
    // rows.
    PostIfEditing(dm.cDS_SCHEMES_list);
    PostIfEditing(dm.cDS_SCHEMEDT_list);
    saveIfChanged(m_dm, dm.cDS_SCHEMES_list);
    saveIfChanged(m_dm, dm.cDS_SCHEMEDT_list);
}

// ---- day rows ----------------------------------------------------------------------------------

void TJOV_frmParams_Work_Shemes::ADD_SCHEMEDTExecute() {
    TClientDataSet& schemes = m_dm.cDS_SCHEMES_list;
    if (!schemes.Active() || schemes.IsEmpty())
        return;
    TClientDataSet& days = m_dm.cDS_SCHEMEDT_list;
    // The new day row belongs to the focused scheme and starts as one day of one hour. It is
    // posted locally but is not applied until a save.
    const int scheme = schemes.FieldByName(kSchemeCode)->AsInteger();
    days.DisableControls();
    const auto enable = qScopeGuard([&days] { days.EnableControls(); });
    m_dm.NewRecord(&days, QStringLiteral("SCHEMEDT_CODE"),
                   QStringLiteral("JOV_SCHEMEDT_G_NEW_REC"));
    days.FieldByName(kSchemeCode)->setAsInteger(scheme);
    days.FieldByName(QStringLiteral("NO_DAYS"))->setAsInteger(1);
    days.FieldByName(QStringLiteral("HRSPERDAY"))->setAsFloat(1);
    days.Post();
    DEL_SCHEMEDT->setEnabled(true);
}

void TJOV_frmParams_Work_Shemes::DEL_SCHEMEDTExecute() {
    TClientDataSet& days = m_dm.cDS_SCHEMEDT_list;
    if (!days.Active() || days.IsEmpty())
        return;
    PostIfEditing(days);
    if (MayDelete(days)) {
        days.Delete();
        // A confirmed delete is applied at once, not held for Save.
        SAVE_SCHEMEDTExecute();
    }
    DEL_SCHEMEDT->setEnabled(!days.IsEmpty());
}

void TJOV_frmParams_Work_Shemes::SAVE_SCHEMEDTExecute() {
    TClientDataSet& days = m_dm.cDS_SCHEMEDT_list;
    PostIfEditing(days);
    saveIfChanged(m_dm, days);
    // Delete stays enabled only while day rows remain.
    DEL_SCHEMEDT->setEnabled(days.Active() && !days.IsEmpty());
}

void TJOV_frmParams_Work_Shemes::CalculateFullClick() {
    // Each click flips whether day rows can be deleted, whatever the new check state is.
    DEL_SCHEMEDT->setEnabled(!DEL_SCHEMEDT->isEnabled());
}

bool TJOV_frmParams_Work_Shemes::MayLeave() {
    // Detaches everything before the screen is left and never refuses to leave.
    UnbindSources();
    return true;
}
