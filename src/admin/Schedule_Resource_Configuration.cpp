/*
 * The resource configuration screen: a read-only list of resources above a tab control whose
 * visible page holds a period picker and a seven-grid week view of time slots, each cell coloured
 * by its kind. Data comes from the configuration module fetched from DataModule on the first show;
 * BindSources hangs the models and lookups on its datasets, and the destructor detaches them again
 * through UnbindSources. Moving in the list runs ResourceChange, which opens the resource and
 * hands on to PeriodChange to rebuild the week view. m_changing silences that while the list
 * reloads, and setting m_shownResource to -1 afterwards forces a rebuild. Menu actions run the
 * wizard, regenerate slots, void, unvoid or delete resources, and add or remove days off.
 */
#include "admin/Schedule_Resource_Configuration.h"

#include "admin/Schedule_ConfigurationModules.h"
#include "admin/Schedule_NewResourceWiz.h"
#include "admin/Schedule_Resources_DaysOff.h"
#include "datamodule/JOV_DataModule_Unit.h"
#include "datamodule/scheduler/ScheduleCOM_ConfData.h"
#include "datamodule/scheduler/Schedule_Resource_Configuration_Data.h"
#include "platform/data/DelphiFormat.h"
#include "platform/data/TField.h"
#include "platform/os/Clock.h"
#include "platform/ui/BarManager.h"
#include "platform/ui/BarPopupMenu.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/DateTimeEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/WindowsColor.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Indexed by day of week minus one with Sunday as day 1, so BuildWeekDayGrid(1) names its grid
// dxWeekDay_Sunday.
const QStringList kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                               "Thursday", "Friday", "Saturday"};
// Cells of the week view that show no kind.
constexpr qint32 kSilver = 12632256;

// The result of FieldByName is dereferenced unchecked, so callers must pass only names the dataset
// has.
TField& field(const TClientDataSet& dataSet, const char* name) {
    return *dataSet.FieldByName(QLatin1String(name));
}

// A kind's colours as a row's colour fields hold them; none, or one below 1, is none chosen.
GridElementStyle kindColours(const TClientDataSet& dataSet, int row, const char* color,
                             const char* fontColor) {
    // Reads the row the grid asks about, by number, so every visible row can be coloured, not only
    // the current record.
    const auto value = [&](const char* name) {
        const Variant v = dataSet.valueAt(row, field(dataSet, name));
        return v.hasValue() ? v.toInt() : 0;
    };
    GridElementStyle style;
    // With no colour chosen the cell falls back to a white background with black text.
    style.color = windowsColorOr(value(color), Qt::white);
    style.textColor = windowsColorOr(value(fontColor), Qt::black);
    return style;
}

} // namespace

TfrmSchedule_Resource_Configuration::TfrmSchedule_Resource_Configuration(QWidget* Owner,
                                                                         const QString& Arguments,
                                                                         TDM& DataModule)
    : TfrmzrShell_BaseNode(Owner, Arguments, DataModule),
      dsResUseTime(this, QStringLiteral("dsResUseTime")),
      dsDaysOffTypes(this, QStringLiteral("dsDaysOffTypes")),
      m_resources(new DataSetModel(nullptr, this)), m_daysOff(new DataSetModel(nullptr, this)),
      m_kinds(new DataSetModel(nullptr, this)) {
    setObjectName(QStringLiteral("frmSchedule_Resource_Configuration"));
    setWindowTitle(QStringLiteral("Resource Configuration"));
    // One model per weekday must exist before BuildLayout, because BuildWeekDayGrid gives
    // m_weekDays[DayOfWeek - 1] to its grid; built later, the grids would be handed null models.
    for (auto& model : m_weekDays)
        model = new DataSetModel(nullptr, this);
    // BuildActions connects btnSaveTimeSlotChanges and btnAddDayOff, which only exist once the
    // pages are built, so the layout comes first.
    BuildLayout();
    BuildActions();
    resize(856, 689);
}

TfrmSchedule_Resource_Configuration::~TfrmSchedule_Resource_Configuration() {
    // The datasets belong to the configuration module rather than to this form, so models and
    // lookups are detached from them before the widgets go.
    UnbindSources();
}

void TfrmSchedule_Resource_Configuration::BuildLayout() {
    dxResources = new Grid(this);
    dxResources->setObjectName(QStringLiteral("dxResources"));
    GridView list(QStringLiteral("dxResources"));
    list.readOnly = true;
    GridColumn v(QStringLiteral("Void"), QStringLiteral("V"));
    GridColumn id(QStringLiteral("ResourceID"), QStringLiteral("ID"));
    GridColumn type(QStringLiteral("ResourceType"), QStringLiteral("Type"));
    GridColumn owner(QStringLiteral("ResourceOwner"), QStringLiteral("Owner"));
    // The hidden columns stay in the view, unseen, after the two visible ones.
    for (GridColumn* hidden : {&v, &id, &type, &owner})
        hidden->visible = false;
    list.columns = {
        GridColumn(QStringLiteral("ResourceName"), QStringLiteral("Name")),
        GridColumn(QStringLiteral("ResourceDescription"), QStringLiteral("Description")),
        v,
        id,
        type,
        owner};
    dxResources->addView(std::move(list));
    dxResources->setModel(m_resources);
    dxResources->setFitsColumnsToContent(true);
    // Each row move asks ResourceChange to reload, which it ignores while m_changing is set or
    // before the first show.
    connect(m_resources, &DataSetModel::currentRowChanged, this,
            [this] { Guarded([this] { ResourceChange(); }); });

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->setDocumentMode(true);
    tsTimeSlots = BuildTimeSlotsPage();
    tsDaysOff = BuildDaysOffPage();
    PageControl->addTab(tsTimeSlots, QStringLiteral("Time Slots"));
    PageControl->addTab(tsDaysOff, QStringLiteral("Days Off"));
    // Days off are kept through "Days Off Setup"; the page stays built but out of sight.
    PageControl->setTabVisible(1, false);

    Splitter = new QSplitter(Qt::Vertical, this);
    Splitter->addWidget(dxResources);
    Splitter->addWidget(PageControl);
    // Only the tab control has a stretch factor, so extra height goes to the week view rather than
    // the list.
    Splitter->setStretchFactor(1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Splitter);
}

QWidget* TfrmSchedule_Resource_Configuration::BuildTimeSlotsPage() {
    auto* page = new QWidget(this);
    auto* bar = new QToolBar(page);
    dxLookup_ResUseTime = new LookupCombo(QString(), bar);
    dxLookup_ResUseTime->setObjectName(QStringLiteral("dxLookup_ResUseTime"));
    dxLookup_ResUseTime->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    dxLookup_ResUseTime->setMinimumContentsLength(25);
    bar->addWidget(dxLookup_ResUseTime);
    btnSaveTimeSlotChanges = new QPushButton(QStringLiteral("Save Changes For TimeSlots"), bar);
    btnSaveTimeSlotChanges->setObjectName(QStringLiteral("btnSaveTimeSlotChanges"));
    bar->addWidget(btnSaveTimeSlotChanges);
    // Choosing another period in the toolbar rebuilds the week view for it.
    connect(dxLookup_ResUseTime, &LookupCombo::changed, this,
            [this] { Guarded([this] { PeriodChange(); }); });

    ScrollBox = new QScrollArea(page);
    ScrollBox->setWidgetResizable(true);
    panWeekView = new QWidget(ScrollBox);
    // The seven grids keep at least this size; a smaller window scrolls instead of squeezing them.
    panWeekView->setMinimumSize(840, 380);
    auto* week = new QHBoxLayout(panWeekView);
    week->setContentsMargins(2, 2, 2, 2);
    week->setSpacing(2);
    // Grids are laid out in WeekOrder, while each grid's model is chosen by its day number, so
    // WeekGrid searches WeekOrder to map a day back to its grid.
    for (size_t i = 0; i < WeekOrder.size(); ++i) {
        dxWeekDays[i] = BuildWeekDayGrid(WeekOrder[i]);
        week->addWidget(dxWeekDays[i]);
    }
    ScrollBox->setWidget(panWeekView);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(ScrollBox, 1);
    return page;
}

Grid* TfrmSchedule_Resource_Configuration::BuildWeekDayGrid(int DayOfWeek) {
    // DayOfWeek runs 1 to 7 and selects both the name here and the model below through the same
    // minus-one index.
    const QString name = kDayNames[DayOfWeek - 1];
    auto* grid = new Grid(panWeekView);
    grid->setObjectName(QStringLiteral("dxWeekDay_") + name);
    GridView view(grid->objectName());
    GridColumn time(QStringLiteral("TimeSlot"), QStringLiteral("Time"));
    time.readOnly = true;
    // The time column is painted silver on every row regardless of kind.
    time.cellStyle = [](int) {
        GridElementStyle style;
        style.color = windowsColor(kSilver);
        return style;
    };
    GridColumn kind(QStringLiteral("TimeMaskTypeID"), name, GridColumnKind::Lookup);
    kind.lookup.list = m_kinds;
    // Each kind cell is coloured per row through KindStyle from the weekday's own dataset.
    kind.cellStyle = [this, DayOfWeek](int row) { return KindStyle(DayOfWeek, row); };
    view.columns = {time, kind};
    grid->addView(std::move(view));
    grid->setModel(m_weekDays[DayOfWeek - 1]);
    grid->setFitsColumnsToContent(true);
    return grid;
}

GridElementStyle TfrmSchedule_Resource_Configuration::KindStyle(int DayOfWeek, int Row) const {
    // Before BindSources the model has no dataset, and a default style is returned.
    const TClientDataSet* day = m_weekDays[DayOfWeek - 1]->dataSet();
    if (!day)
        return {};
    return kindColours(*day, Row, "lkTimeMaskType_Color", "lkTimeMaskType_FontColor");
}

QWidget* TfrmSchedule_Resource_Configuration::BuildDaysOffPage() {
    auto* page = new QWidget(this);
    dxDaysOff = new Grid(page);
    dxDaysOff->setObjectName(QStringLiteral("dxDaysOff"));
    GridView view(QStringLiteral("dxDaysOff"));
    GridColumn day(QStringLiteral("DayOff"), QStringLiteral("Day Off"), GridColumnKind::DateTime);
    day.displayFormat = QStringLiteral("dd/mm/yyyy");
    day.readOnly = true;
    GridColumn kind(QStringLiteral("lkTimeMaskType"), QStringLiteral("Description"));
    kind.readOnly = true;
    view.columns = {day, kind};
    dxDaysOff->addView(std::move(view));
    dxDaysOff->setModel(m_daysOff);
    // Rows here take their colours from the days-off table's calc fields, not its lookup fields.
    dxDaysOff->setRowStyleHook([this](int row) {
        const TClientDataSet* d = m_daysOff->dataSet();
        if (!d)
            return GridElementStyle();
        return kindColours(*d, row, "calcTimeMaskType_Color", "calcTimeMaskType_FontColor");
    });
    dtDayOffSince = new DateTimeEdit(DateTimeEdit::Kind::Date, page);
    dtDayOffTill = new DateTimeEdit(DateTimeEdit::Kind::Date, page);
    for (DateTimeEdit* edit : {dtDayOffSince, dtDayOffTill}) {
        // Both range ends start on today's date.
        edit->setDate(Clock::instance().now().toDate());
    }
    dxLookup_DayOffType = new LookupCombo(QString(), page);
    btnAddDayOff = new QPushButton(QStringLiteral("Add"), page);
    auto* editors = new QHBoxLayout;
    editors->addWidget(new QLabel(QStringLiteral("Since"), page));
    editors->addWidget(dtDayOffSince);
    editors->addWidget(new QLabel(QStringLiteral("Till"), page));
    editors->addWidget(dtDayOffTill);
    editors->addWidget(dxLookup_DayOffType);
    editors->addWidget(btnAddDayOff);
    editors->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(editors);
    layout->addWidget(dxDaysOff, 1);
    return page;
}

void TfrmSchedule_Resource_Configuration::BuildActions() {
    BarItem& menu =
        dxBarManager1->addSubMenu(dxBarManager1Bar1->root, QStringLiteral("dxBarSubItemResources"),
                                  QStringLiteral("&Resources"), QStringLiteral("Menus"));
    // Adds a button under the Resources submenu, runs the given member when it fires, and returns
    // the action so it can be stored and reused on the toolbar and the popup.
    const auto action = [&](const char* name, const QString& caption,
                            void (TfrmSchedule_Resource_Configuration::*execute)()) {
        QAction* a =
            dxBarManager1
                ->addButton(menu, QString::fromLatin1(name), caption, QStringLiteral("Options"))
                .action;
        OnExecute(a, [this, execute] { (this->*execute)(); });
        return a;
    };
    using Self = TfrmSchedule_Resource_Configuration;
    Action_NewResourceWizard = action("Action_NewResourceWizard", "&New Resource Wizard",
                                      &Self::Action_NewResourceWizardExecute);
    Action_EditResourceWizard = action("Action_EditResourceWizard", "&Edit Resource ",
                                       &Self::Action_EditResourceWizardExecute);
    Action_Refresh = action("Action_Refresh", "&Refresh", &Self::Action_RefreshExecute);
    Action_SetTimeSlots =
        action("Action_SetTimeSlots", "Set Time Slots", &Self::Action_SetTimeSlotsExecute);
    Action_SaveTimeSlotChanges = action("Action_SaveTimeSlotChanges", "Save Changes For TimeSlots",
                                        &Self::Action_SaveTimeSlotChangesExecute);
    Action_DisableResource =
        action("Action_DisableResource", "Disable Resource", &Self::Action_DisableResourceExecute);
    Action_EnableResource =
        action("Action_EnableResource", "Enable Resource", &Self::Action_EnableResourceExecute);
    Action_DeleteResource =
        action("Action_DeleteResource", "Delete Resource", &Self::Action_DeleteResourceExecute);
    Action_DaysOffModal =
        action("Action_DaysOffModal", "Days Off Setup", &Self::Action_DaysOffModalExecute);
    Action_AddResDayOff = action("Action_AddResDayOff", "Add", &Self::Action_AddResDayOffExecute);
    Action_EditResDayOff =
        action("Action_EditResDayOff", "Edit", &Self::Action_EditResDayOffExecute);
    Action_DelResDayOff =
        action("Action_DelResDayOff", "Delete", &Self::Action_DelResDayOffExecute);
    Action_Refresh->setShortcut(QKeySequence(Qt::Key_F5));
    // The day-off actions stay out of the menus like the Days Off page; the page's Add button
    // still triggers the Add action.
    for (QAction* dayOff : {Action_AddResDayOff, Action_EditResDayOff, Action_DelResDayOff})
        dayOff->setVisible(false);

    // Only refresh, edit and set slots go on the second bar; the popup carries the resource
    // actions.
    for (QAction* a : {Action_Refresh, Action_EditResourceWizard, Action_SetTimeSlots})
        dxBarManager1Bar2->root.addButton(a, a->objectName(), QStringLiteral("Options"));
    auto* popup = new BarPopupMenu(this, dxBarManager1, QStringLiteral("pmResources"));
    for (QAction* a : {Action_NewResourceWizard, Action_EditResourceWizard, Action_Refresh,
                       Action_DisableResource, Action_EnableResource, Action_DeleteResource})
        popup->root.addButton(a, a->objectName(), QStringLiteral("Options"));

    // The buttons fire the same actions as the menu items, so one handler serves both.
    connect(btnSaveTimeSlotChanges, &QPushButton::clicked, Action_SaveTimeSlotChanges,
            &QAction::trigger);
    connect(btnAddDayOff, &QPushButton::clicked, Action_AddResDayOff, &QAction::trigger);
}

// ---- showing -----------------------------------------------------------------------------------

void TfrmSchedule_Resource_Configuration::FormShow() {
    // The first show fetches the configuration module and installs the week-view hooks; m_data
    // stays set, so later shows skip both.
    HourGlass hourglass;
    if (!m_data) {
        m_data = &ResourceConfigurationData(m_dm);
        WatchWeekView();
    }
    // Opening or refreshing the list moves its row, and m_changing keeps ResourceChange from
    // reacting to each move.
    m_changing = true;
    TClientDataSet& resources = m_data->Resources;
    // An open list is refreshed on later shows; otherwise it is opened filtered by the module's
    // Context as ResourceOwner.
    if (resources.Active()) {
        m_dm.Refresh_List(&resources, QString(), false);
    } else {
        resources.Close();
        resources.Params()
            .ParamByName(QStringLiteral("ResourceOwner"))
            .setAsString(m_data->Context);
        resources.Open();
    }
    BindSources();
    m_changing = false;
    // -1 matches no resource id, so ResourceChange reloads even when the same resource is still
    // focused.
    m_shownResource = -1;
    ResourceChange();
}

void TfrmSchedule_Resource_Configuration::WatchWeekView() {
    // A kind chosen in a weekday's grid counts as a change of that day.
    for (int day = 1; day <= 7; ++day)
        m_data->WeekDay(day).BeforePost = [](TClientDataSet& d) {
            // Only edits count: a kind picked on an existing slot row adds one to NumberOfChanges
            // at post, taking it from 0 to 1, while inserts leave it alone.
            if (d.State() == dsEdit)
                field(d, "NumberOfChanges")
                    .setAsInteger(field(d, "NumberOfChanges").AsInteger() + 1);
        };
}

void TfrmSchedule_Resource_Configuration::BindSources() {
    m_resources->setDataSet(&m_data->Resources);
    m_kinds->setDataSet(&m_data->cdsTimeMaskType_InTime);
    m_daysOff->setDataSet(&m_data->cdsResDaysOff);
    for (int day = 1; day <= 7; ++day)
        m_weekDays[day - 1]->setDataSet(&m_data->WeekDay(day));
    dsResUseTime.setDataSet(&m_data->ResUseTime);
    dsDaysOffTypes.setDataSet(&m_data->cdsTimeMaskType_DaysOff);
    // The period picker keys on ID and shows calcUseTime; the day-off type picker keys on Code and
    // shows Description.
    dxLookup_ResUseTime->setListSource(&dsResUseTime, QStringLiteral("ID"),
                                       QStringLiteral("calcUseTime"));
    dxLookup_DayOffType->setListSource(&dsDaysOffTypes, QStringLiteral("Code"),
                                       QStringLiteral("Description"));
}

void TfrmSchedule_Resource_Configuration::UnbindSources() {
    // Lookups are cleared first, then every model, so nothing still points at the module's
    // datasets.
    dxLookup_ResUseTime->setListSource(nullptr, QString(), QString());
    dxLookup_DayOffType->setListSource(nullptr, QString(), QString());
    for (DataSetModel* model : m_weekDays)
        model->setDataSet(nullptr);
    for (DataSetModel* model : {m_resources, m_kinds, m_daysOff})
        model->setDataSet(nullptr);
}

// Leaving the screen is never refused here.
bool TfrmSchedule_Resource_Configuration::CanLeave() {
    return true;
}

int TfrmSchedule_Resource_Configuration::FocusedResourceID() const {
    // 0 stands for no resource: no module yet, a closed list or an empty one; callers treat any
    // value at or below 0 as nothing focused.
    if (!m_data || !m_data->Resources.Active() || m_data->Resources.IsEmpty())
        return 0;
    return field(m_data->Resources, "ResourceID").AsInteger();
}

Grid* TfrmSchedule_Resource_Configuration::WeekGrid(int DayOfWeek) const {
    // Returns nullptr for a day not listed in WeekOrder.
    for (size_t i = 0; i < WeekOrder.size(); ++i)
        if (WeekOrder[i] == DayOfWeek)
            return dxWeekDays[i];
    return nullptr;
}

// ---- the resource and the period ---------------------------------------------------------------

void TfrmSchedule_Resource_Configuration::ResourceChange() {
    // Repeated row signals for the resource already shown do nothing; with no resource (id 0)
    // nothing is opened but PeriodChange still runs to clear the view.
    if (m_changing || !m_data)
        return;
    const int id = FocusedResourceID();
    if (id == m_shownResource)
        return;
    m_shownResource = id;
    HourGlass hourglass;
    if (id > 0)
        m_data->OpenResource(id);
    // Cleared before PeriodChange sets it anew: to the period's ID, or 0 when there is none.
    m_shownPeriod = -1;
    PeriodChange();
}

void TfrmSchedule_Resource_Configuration::PeriodChange() {
    if (!m_data)
        return;
    HourGlass hourglass;
    TClientDataSet& periods = m_data->ResUseTime;
    // No period or no resource: pending week edits are saved, the slot table closed and the week
    // view rebuilt from it, and 0 marks that no period is shown.
    if (!periods.Active() || periods.IsEmpty() || FocusedResourceID() <= 0) {
        m_data->SaveWeekViewChanges();
        m_data->cdsRes_TimeSlots.Close();
        m_data->BuildWeekView();
        m_shownPeriod = 0;
        return;
    }
    // The focused period's slots are opened, the week view built from them, and every day grid put
    // back on its first row.
    m_shownPeriod = field(periods, "ID").AsInteger();
    m_data->OpenUseTime(m_shownPeriod);
    m_data->BuildWeekView();
    for (int day = 1; day <= 7; ++day)
        m_data->WeekDay(day).First();
}

// ---- actions -----------------------------------------------------------------------------------

void TfrmSchedule_Resource_Configuration::Action_RefreshExecute() {
    HourGlass hourglass;
    m_changing = true;
    // The focused id is taken before the reload so the same resource can be found again; with none
    // focused (0) the list stays where the reload leaves it.
    const int focused = FocusedResourceID();
    ReloadResources();
    if (focused > 0)
        m_data->Resources.Locate(QStringLiteral("ResourceID"), focused);
    m_changing = false;
    m_shownResource = -1;
    ResourceChange();
}

void TfrmSchedule_Resource_Configuration::ReloadResources() {
    m_dm.Refresh_List(&m_data->Resources, QString(), false);
}

void TfrmSchedule_Resource_Configuration::Action_NewResourceWizardExecute() {
    // Cancelled gives 0 and a new resource without a period gives -1; both leave the screen
    // untouched.
    const int id = ShowResourceWizard(m_dm, -1);
    if (id <= 0)
        return;
    m_changing = true;
    ReloadResources();
    m_data->Resources.Locate(QStringLiteral("ResourceID"), id);
    m_changing = false;
    // The new resource is located first so the closing refresh keeps it focused, and its slots are
    // generated for all periods (-1).
    m_data->RegenerateSlots(id, -1);
    Action_RefreshExecute();
}

void TfrmSchedule_Resource_Configuration::Action_EditResourceWizardExecute() {
    // With nothing focused, editing falls back to making a new resource.
    if (FocusedResourceID() <= 0) {
        Action_NewResourceWizardExecute();
        return;
    }
    // A confirmed edit may have changed periods or hours, so slots are offered for recalculation
    // before the refresh.
    if (ShowResourceWizard(m_dm, FocusedResourceID()) <= 0)
        return;
    Action_SetTimeSlotsExecute();
    Action_RefreshExecute();
}

void TfrmSchedule_Resource_Configuration::Action_SetTimeSlotsExecute() {
    const int resource = FocusedResourceID();
    if (resource <= 0)
        return;
    TClientDataSet& timeSlots = m_data->cdsRes_TimeSlots;
    // The slot table can be closed after an empty PeriodChange; it is opened for the shown period
    // only to see whether slots exist.
    if (!timeSlots.Active() && m_shownPeriod > 0)
        m_data->OpenUseTime(m_shownPeriod);
    // Existing slots are only replaced when the answer is Yes; with no slots they are generated
    // without asking.
    if (timeSlots.Active() && !timeSlots.IsEmpty() &&
        Dialogs::messageDlg(QStringLiteral("You have Time Slots set up already,\r\nWould you like "
                                           "to recalculate them according to the changes you "
                                           "have made?"),
                            DialogKind::Warning,
                            DialogButton::Yes | DialogButton::No) != DialogButton::Yes)
        return;
    HourGlass hourglass;
    // The shown period is kept before regenerating and located again, so the week view is rebuilt
    // for the same period.
    const int period = m_shownPeriod;
    m_data->RegenerateSlots(resource, -1);
    if (period > 0)
        m_data->ResUseTime.Locate(QStringLiteral("ID"), period);
    PeriodChange();
}

void TfrmSchedule_Resource_Configuration::Action_SaveTimeSlotChangesExecute() {
    // Saving is a rerun of PeriodChange for the period on screen.
    PeriodChange();
}

bool TfrmSchedule_Resource_Configuration::SetVoid(bool Void) {
    const int id = FocusedResourceID();
    TdmScheduleCOM_ConfData& shared = m_data->SharedModule();
    // With nothing focused id is 0 and is passed on unchanged; the list is refreshed whether or
    // not the call succeeded.
    const bool done = Void ? shared.VoidResource(id) : shared.UnvoidResource(id);
    Action_RefreshExecute();
    return done;
}

void TfrmSchedule_Resource_Configuration::Action_DisableResourceExecute() {
    SetVoid(true);
}

void TfrmSchedule_Resource_Configuration::Action_EnableResourceExecute() {
    SetVoid(false);
}

void TfrmSchedule_Resource_Configuration::Action_DeleteResourceExecute() {
    m_data->SharedModule().DeleteResource(FocusedResourceID());
    Action_RefreshExecute();
}

void TfrmSchedule_Resource_Configuration::Action_DaysOffModalExecute() {
    // Opens the days-off setup for the same owner Context as the resource list.
    ShowDaysOffForm(m_dm, m_data->Context);
}

void TfrmSchedule_Resource_Configuration::Action_AddResDayOffExecute() {
    const int resource = FocusedResourceID();
    const TDateTime since = TDateTime::fromDate(dtDayOffSince->date());
    const TDateTime till = TDateTime::fromDate(dtDayOffTill->date());
    // A day number at or below 0 counts as no date entered.
    if (since.dayNumber() <= 0 || till.dayNumber() <= 0) {
        Dialogs::messageDlg(QStringLiteral("Enter Date and Type of Day Off."), DialogKind::Warning,
                            DialogButton::Ok);
        dtDayOffSince->setFocus();
        return;
    }
    // A reversed range is refused; from the 3rd till the 5th gives three days, each handled on its
    // own below.
    if (till < since) {
        Dialogs::messageDlg(QStringLiteral("Data is Incorrect. Can Not Add Days Off."),
                            DialogKind::Warning, DialogButton::Ok);
        dtDayOffSince->setFocus();
        return;
    }
    const QString kind = dxLookup_DayOffType->key().toString();
    for (TDateTime day = since; day <= till; day = day + 1) {
        const std::unique_ptr<TClientDataSet> existing =
            m_data->SharedModule().GetResourceDaysOff(resource, day);
        bool written;
        // A day already set up is only rewritten on Yes; No skips that day and the loop goes on
        // with the next.
        if (existing && !existing->IsEmpty()) {
            const QString question =
                DelphiFormat::FormatDateTime(QStringLiteral("dd/mm/yyyy"), day) +
                QStringLiteral(" has already been set up (") +
                field(*existing, "TimeMaskTypeName").AsString() +
                QStringLiteral(").\r\nWould You Like To Rewrite It?");
            if (Dialogs::messageDlg(question, DialogKind::Warning,
                                    DialogButton::Yes | DialogButton::No) != DialogButton::Yes)
                continue;
            written = m_data->ChangeDayOffType(resource, kind, day);
        } else {
            written = m_data->AddDayOff(resource, kind, day);
        }
        // A failing write shows its message per day, so several failures in one range give several
        // messages.
        if (!written)
            Dialogs::messageDlg(QStringLiteral("Incorrect Information."), DialogKind::Warning,
                                DialogButton::Ok);
    }
}

void TfrmSchedule_Resource_Configuration::Action_EditResDayOffExecute() {
    // One cell at a time while it is edited; whole rows again once the edit is in.
    QAbstractItemView* view = dxDaysOff->view();
    // Editing works one cell at a time; the first dataChanged from the model puts whole-row
    // selection back, and the single-shot connection then drops itself.
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    connect(
        m_daysOff, &QAbstractItemModel::dataChanged, view,
        [view] { view->setSelectionBehavior(QAbstractItemView::SelectRows); },
        Qt::SingleShotConnection);
}

void TfrmSchedule_Resource_Configuration::Action_DelResDayOffExecute() {
    TClientDataSet& daysOff = m_data->cdsResDaysOff;
    // DeleteDayOff runs only on an open, non-empty list, using the current row's resource and
    // date; an empty list and a failed delete both show the same message.
    const bool deleted = daysOff.Active() && !daysOff.IsEmpty() &&
                         m_data->DeleteDayOff(field(daysOff, "ResourceID").AsInteger(),
                                              field(daysOff, "DayOff").AsDateTime());
    if (!deleted)
        Dialogs::messageDlg(QStringLiteral("Incorrect Information."), DialogKind::Warning,
                            DialogButton::Ok);
}
