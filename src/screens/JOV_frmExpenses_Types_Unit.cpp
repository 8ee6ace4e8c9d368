/*
 * Edits the list of expense frequencies: a read-only grid of descriptions over a panel with a
 * description editor, four kind buttons, one stacked page per kind and a summary label. The rules
 * of each kind live in m_rules, built over the same list data set. Each user handler calls into
 * the rules and then act_showRadioExecute, which redraws buttons, page and summary from the
 * current row. m_showingKind is set during that redraw so the toggles it causes are not taken as
 * choices. Refresh unbinds the sources, reloads the list and the day names, and binds them again.
 * Save posts, lets the rules prepare the row, applies with an audit caption and reloads.
 */
#include "screens/JOV_frmExpenses_Types_Unit.h"

#include "datamodule/JOV_AllImages_Unit.h"
#include "datamodule/JOV_DataModule_Unit.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/TField.h"
#include "platform/ui/BarManager.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBSpinEdit.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Grid.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/LookupCombo.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Key field of the list, used to refresh it in place and to number new rows.
const QString kKey = QStringLiteral("FREQ_CODE");

// The one data set the grid, the editors and the rules all work on.
TClientDataSet& List(TDM& dm) {
    return dm.cDS_Exp_FREQ_List;
}

QLabel* caption(const char* text, QWidget* parent) {
    return new QLabel(QString::fromLatin1(text), parent);
}

} // namespace

TJOV_frmExpenses_Type::TJOV_frmExpenses_Type(QWidget* Owner, const QString& Arguments,
                                             TDM& DataModule)
    : TfrmzrShell_BaseNode(Owner, Arguments, DataModule), m_model(new DataSetModel(nullptr, this)),
      m_rules(m_dm.cDS_Exp_FREQ_List) {
    setObjectName(QStringLiteral("JOV_frmExpenses_Type"));
    setWindowTitle(QStringLiteral("JOV_frmExpenses_Type"));
    BuildBars();
    BuildLayout();
    Action = refresh_All;
    // Moving to another row in the grid reaches the row-change handler, which asks about unsaved
    // changes.
    connect(m_model, &DataSetModel::currentRowChanged, this,
            [this] { Guarded([this] { cxExpenseGridDBTVFocusedRecordChanged(); }); });
}

TJOV_frmExpenses_Type::~TJOV_frmExpenses_Type() {
    // The shared popup and the data sources must not keep pointing at this form's grid and list.
    UnbindSources();
}

// ---- the form ----------------------------------------------------------------------------------

void TJOV_frmExpenses_Type::BuildBars() {
    // Adds a button under "Options" on the bar and runs the given member function when it
    // executes.
    const auto button = [this](const char* name, const char* text,
                               void (TJOV_frmExpenses_Type::*work)()) {
        QAction* action = dxBarManager1
                              ->addButton(dxBarManager1Bar2->root, QString::fromLatin1(name),
                                          QString::fromLatin1(text), QStringLiteral("Options"))
                              .action;
        OnExecute(action, [this, work] { (this->*work)(); });
        return action;
    };
    act_new_freq = button("act_new_freq", "Add new frequency type",
                          &TJOV_frmExpenses_Type::act_new_freqExecute);
    act_delete_freq = button("act_delete_freq", "Delete frequency type",
                             &TJOV_frmExpenses_Type::act_delete_freqExecute);
    refresh_All = button("refresh_All", "&Refresh", &TJOV_frmExpenses_Type::refresh_AllExecute);
    refresh_All->setShortcut(QKeySequence(Qt::Key_F5));
    action_save = button("action_save", "&Save", &TJOV_frmExpenses_Type::action_saveExecute);
    action_save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
}

void TJOV_frmExpenses_Type::BuildLayout() {
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("cxSplitter"));
    body->addWidget(splitter);

    cxExpenseGrid = new Grid(splitter);
    cxExpenseGrid->setObjectName(QStringLiteral("cxExpenseGrid"));
    GridView list(QStringLiteral("cxExpenseGridDBTV"));
    list.readOnly = true;
    list.columns << GridColumn(QStringLiteral("FREQ_DESC"), QStringLiteral("Description"));
    cxExpenseGrid->addView(std::move(list));
    cxExpenseGrid->setModel(m_model);
    cxExpenseGrid->setIncrementalSearch(true);
    cxExpenseGrid->setFitsColumnsToContent(true);
    splitter->addWidget(cxExpenseGrid);
    panDetail = BuildDetail();
    splitter->addWidget(panDetail);
    // Only the grid takes extra height when the splitter grows.
    splitter->setStretchFactor(0, 1);
}

QWidget* TJOV_frmExpenses_Type::BuildDetail() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panDetail"));
    auto* form = new QFormLayout(panel);

    dbEXP_DESC = new DBEdit(QStringLiteral("FREQ_DESC"), panel);
    dbEXP_DESC->setObjectName(QStringLiteral("dbEXP_DESC"));
    dbEXP_DESC->setDataSource(&dsExp_FREQ_List);
    // Focus into the description while a row is being inserted fills the new row's defaults,
    // through eventFilter.
    dbEXP_DESC->installEventFilter(this);
    form->addRow(QStringLiteral("Description :"), dbEXP_DESC);

    auto* kinds = new QHBoxLayout;
    const auto kindButton = [&](const char* name, const char* text, TFrequencyRules::Kind kind) {
        auto* button = new QRadioButton(QString::fromLatin1(text), panel);
        button->setObjectName(QString::fromLatin1(name));
        // Only a button turning on counts, so moving from one kind to another calls SetRadioGroup
        // once; toggles made by act_showRadioExecute are ignored.
        connect(button, &QRadioButton::toggled, this, [this, kind](bool on) {
            if (on && !m_showingKind)
                Guarded([this, kind] { SetRadioGroup(kind); });
        });
        kinds->addWidget(button);
        return button;
    };
    rPeriod = kindButton("rPeriod", "Period", TFrequencyRules::Kind::Period);
    rWeekly = kindButton("rWeekly", "Weekly", TFrequencyRules::Kind::Weekly);
    rBiweekly = kindButton("rBiweekly", "Biweekly", TFrequencyRules::Kind::Biweekly);
    rMonthly = kindButton("rMonthly", "Monthly", TFrequencyRules::Kind::Monthly);
    kinds->addStretch();
    form->addRow(QStringLiteral("Perform this expense :"), kinds);

    pcFrequency = new QStackedWidget(panel);
    pcFrequency->setObjectName(QStringLiteral("pcFrequency"));
    // Both day lists edit FREQ_DAYS of the same row, choose from the day list by DAY_ID and
    // refresh the summary on change.
    const auto dayList = [this](const char* name, QWidget* parent) {
        auto* days = new LookupCombo(QStringLiteral("FREQ_DAYS"), parent);
        days->setObjectName(QString::fromLatin1(name));
        days->setListSource(&dsDAY_List, QStringLiteral("DAY_ID"), QStringLiteral("DAY_DESC"));
        days->setDataSource(&dsExp_FREQ_List);
        days->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        days->setMinimumContentsLength(10);
        connect(days, &LookupCombo::changed, this, &TJOV_frmExpenses_Type::ShowSummary);
        return days;
    };

    tab_Weekly_biWeekly = new QWidget(pcFrequency);
    tab_Weekly_biWeekly->setObjectName(QStringLiteral("tab_Weekly_biWeekly"));
    auto* weekly = new QHBoxLayout(tab_Weekly_biWeekly);
    QLabel* everyWeek = caption("&Every ", tab_Weekly_biWeekly);
    weekly->addWidget(everyWeek);
    cxFREQ_DAYS_w_lookup = dayList("cxFREQ_DAYS_w_lookup", tab_Weekly_biWeekly);
    everyWeek->setBuddy(cxFREQ_DAYS_w_lookup);
    weekly->addWidget(cxFREQ_DAYS_w_lookup);
    weekly->addStretch();
    pcFrequency->addWidget(tab_Weekly_biWeekly);

    tab_monthly = new QWidget(pcFrequency);
    tab_monthly->setObjectName(QStringLiteral("tab_monthly"));
    auto* monthly = new QFormLayout(tab_monthly);
    rDate = new QRadioButton(QStringLiteral("&Day :"), tab_monthly);
    rDate->setObjectName(QStringLiteral("rDate"));
    // FREQ_DATE holds the day of the month here, 1 to 31; the period page edits the same field as
    // a count of days.
    dbFREQ_DATE = new DBSpinEdit(QStringLiteral("FREQ_DATE"), 1, 31, tab_monthly);
    dbFREQ_DATE->setObjectName(QStringLiteral("dbFREQ_DATE"));
    dbFREQ_DATE->setDataSource(&dsExp_FREQ_List);
    // Focus here selects the by-date choice, through eventFilter.
    dbFREQ_DATE->installEventFilter(this);
    connect(dbFREQ_DATE, &DBSpinEdit::changed, this, &TJOV_frmExpenses_Type::ShowSummary);
    auto* byDate = new QHBoxLayout;
    byDate->addWidget(dbFREQ_DATE);
    byDate->addStretch();
    monthly->addRow(rDate, byDate);
    rDays = new QRadioButton(QStringLiteral("T&he "), tab_monthly);
    rDays->setObjectName(QStringLiteral("rDays"));
    dxmonthweek = new QComboBox(tab_monthly);
    dxmonthweek->setObjectName(QStringLiteral("dxmonthweek"));
    dxmonthweek->addItems(TFrequencyRules::WeekWords);
    // activated comes only from the user's pick, so setting the index while showing a row does not
    // write the week back.
    dxmonthweek->installEventFilter(this);
    connect(dxmonthweek, &QComboBox::activated, this,
            [this](int index) { Guarded([this, index] { dxmonthweekPropertiesChange(index); }); });
    cxFREQ_DAYS_m_lookup = dayList("cxFREQ_DAYS_m_lookup", tab_monthly);
    // Focus here or in the week list selects the by-weekday choice.
    cxFREQ_DAYS_m_lookup->installEventFilter(this);
    auto* byWeekday = new QHBoxLayout;
    byWeekday->addWidget(dxmonthweek);
    byWeekday->addWidget(cxFREQ_DAYS_m_lookup);
    byWeekday->addStretch();
    monthly->addRow(rDays, byWeekday);
    connect(rDate, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_showingKind)
            Guarded([this] { rDateClick(); });
    });
    connect(rDays, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_showingKind)
            Guarded([this] { rDaysClick(); });
    });
    pcFrequency->addWidget(tab_monthly);

    tab_period = new QWidget(pcFrequency);
    tab_period->setObjectName(QStringLiteral("tab_period"));
    auto* period = new QHBoxLayout(tab_period);
    QLabel* everyPeriod = caption("&Every ", tab_period);
    period->addWidget(everyPeriod);
    // Same FREQ_DATE field as the monthly day, read as every 7 to 365 days.
    dbFREQ_DATE_Period = new DBSpinEdit(QStringLiteral("FREQ_DATE"), 7, 365, tab_period);
    everyPeriod->setBuddy(dbFREQ_DATE_Period);
    dbFREQ_DATE_Period->setObjectName(QStringLiteral("dbFREQ_DATE_Period"));
    dbFREQ_DATE_Period->setDataSource(&dsExp_FREQ_List);
    connect(dbFREQ_DATE_Period, &DBSpinEdit::changed, this, &TJOV_frmExpenses_Type::ShowSummary);
    period->addWidget(dbFREQ_DATE_Period);
    period->addWidget(caption("days", tab_period));
    period->addStretch();
    pcFrequency->addWidget(tab_period);
    // The pages stay hidden until FormShow has loaded the list.
    pcFrequency->setVisible(false);
    form->addRow(pcFrequency);

    auto* summary = new QHBoxLayout;
    summary->addWidget(caption("Frequency of the expense is ", panel));
    lbl_STRING = new QLabel(panel);
    lbl_STRING->setObjectName(QStringLiteral("lbl_STRING"));
    summary->addWidget(lbl_STRING, 1);
    form->addRow(summary);
    return panel;
}

// ---- showing and refreshing --------------------------------------------------------------------

void TJOV_frmExpenses_Type::FormShow() {
    // The first show may reload without asking; m_shown is set last, so CanLeave refuses until the
    // list has been shown.
    m_mayReload = true;
    refresh_AllExecute();
    pcFrequency->setVisible(true);
    m_shown = true;
}

void TJOV_frmExpenses_Type::PostEdit() {
    // Only a row in edit or insert is posted.
    if (IsEditing(List(m_dm)))
        List(m_dm).Post();
}

void TJOV_frmExpenses_Type::refresh_AllExecute() {
    HourGlass hourglass;
    // If the user keeps an unsaved change, nothing is reloaded or unbound.
    if (!AskToSave(TAskToSave::TCaller::Refresh))
        return;
    UnbindSources();
    // An open list is refreshed in place by its key; a closed one is fetched.
    if (List(m_dm).Active())
        m_dm.Refresh_List(&List(m_dm), kKey, false);
    else
        m_dm.Get_Expense_frequency_List();
    EnableDelete();
    // The day names feed both day lists and the names in the summary.
    m_dm.Get_Days();
    BindSources();
    act_showRadioExecute();
}

void TJOV_frmExpenses_Type::BindSources() {
    if (dmAllImages)
        dmAllImages->cxGeneralPopUp.setGrid(cxExpenseGrid->view());
    dsDAY_List.setDataSet(&m_dm.cDS_DAY_List);
    m_model->setDataSet(&List(m_dm));
    dsExp_FREQ_List.setDataSet(&List(m_dm));
}

void TJOV_frmExpenses_Type::UnbindSources() {
    // The popup is cleared only when it still serves this grid, leaving it alone if another grid
    // has taken it.
    if (dmAllImages && dmAllImages->cxGeneralPopUp.grid() == cxExpenseGrid->view())
        dmAllImages->cxGeneralPopUp.setGrid(nullptr);
    m_model->setDataSet(nullptr);
    dsExp_FREQ_List.setDataSet(nullptr);
    dsDAY_List.setDataSet(nullptr);
}

void TJOV_frmExpenses_Type::EnableDelete() {
    // Delete is possible only with an open, non-empty list.
    act_delete_freq->setEnabled(List(m_dm).Active() && !List(m_dm).IsEmpty());
}

// ---- the kind ----------------------------------------------------------------------------------

void TJOV_frmExpenses_Type::act_showRadioExecute() {
    // Set for the whole redraw and restored on return; the button toggles and the row-change
    // signal check it to ignore what the redraw itself causes.
    const QScopedValueRollback showing(m_showingKind, true);
    // Showing a row brings its month day into range and its week into the list: the program's
    // doing, no change of the user's.
    const TClientDataSet::TProgramFill shown(List(m_dm));
    m_rules.ShowKind();
    const TFrequencyRules::Kind kind = m_rules.kind();
    const std::pair<QRadioButton*, TFrequencyRules::Kind> buttons[] = {
        {rPeriod, TFrequencyRules::Kind::Period},
        {rWeekly, TFrequencyRules::Kind::Weekly},
        {rBiweekly, TFrequencyRules::Kind::Biweekly},
        {rMonthly, TFrequencyRules::Kind::Monthly}};
    // Auto-exclusive buttons cannot be unchecked, so exclusivity is off while setting them; that
    // lets all four show unchecked when the kind is None.
    for (const auto& [button, of] : buttons) {
        button->setAutoExclusive(false);
        button->setChecked(kind == of);
        button->setAutoExclusive(true);
    }
    for (QRadioButton* button : {rDate, rDays})
        button->setAutoExclusive(false);
    // By-date and by-weekday are both unchecked for every kind but monthly.
    rDate->setChecked(kind == TFrequencyRules::Kind::Monthly && !m_rules.ByWeekday());
    rDays->setChecked(kind == TFrequencyRules::Kind::Monthly && m_rules.ByWeekday());
    for (QRadioButton* button : {rDate, rDays})
        button->setAutoExclusive(true);
    // With no kind the pages are shown but cannot be edited.
    pcFrequency->setEnabled(kind != TFrequencyRules::Kind::None);
    switch (kind) {
    case TFrequencyRules::Kind::Monthly: {
        const TField* which = List(m_dm).FindField(QStringLiteral("FREQ_MONTH_WEEK"));
        // A missing or null week gives 0; any other is clamped into 0..4, e.g. 7 shows as 4 and -1
        // as 0.
        dxmonthweek->setCurrentIndex(
            which && !which->IsNull() ? std::clamp(which->AsInteger(), 0, 4) : 0);
        pcFrequency->setCurrentWidget(tab_monthly);
        break;
    }
    case TFrequencyRules::Kind::Period:
        pcFrequency->setCurrentWidget(tab_period);
        break;
    // Weekly, biweekly and None all show the weekday page.
    default:
        pcFrequency->setCurrentWidget(tab_Weekly_biWeekly);
        break;
    }
    ShowSummary();
}

void TJOV_frmExpenses_Type::ShowSummary() {
    TClientDataSet& days = m_dm.cDS_DAY_List;
    // Summary gets a way to name a day; an unknown day or a closed day list gives an empty name.
    lbl_STRING->setText(m_rules.Summary([&days](int dayId) {
        const Variant name =
            days.Active() ? days.Lookup(QStringLiteral("DAY_ID"), dayId, QStringLiteral("DAY_DESC"))
                          : Variant();
        return name.hasValue() ? name.toString() : QString();
    }));
}

void TJOV_frmExpenses_Type::SetRadioGroup(TFrequencyRules::Kind Kind) {
    // No kind change without an open list holding a row, unless a row is being inserted.
    if (!List(m_dm).Active() || (List(m_dm).IsEmpty() && List(m_dm).State() != dsInsert))
        return;
    m_rules.ChooseKind(Kind);
    act_showRadioExecute();
}

void TJOV_frmExpenses_Type::rDateClick() {
    m_rules.SelectByDate();
    act_showRadioExecute();
}

void TJOV_frmExpenses_Type::rDaysClick() {
    m_rules.SelectByWeekday();
    act_showRadioExecute();
}

// Index is the user's pick from the week list; the redraw is not needed, only the summary.
void TJOV_frmExpenses_Type::dxmonthweekPropertiesChange(int Index) {
    m_rules.SetMonthWeek(Index);
    ShowSummary();
}

void TJOV_frmExpenses_Type::dbEXP_DESCEnter() {
    // Entering the description of a saved row changes nothing; only a row being inserted gets
    // defaults.
    if (List(m_dm).State() != dsInsert)
        return;
    m_rules.NewRowDefaults();
    act_showRadioExecute();
}

// Entering an editor of one monthly choice selects that choice.
bool TJOV_frmExpenses_Type::eventFilter(QObject* watched, QEvent* event) {
    // Checking a monthly choice here fires its toggled handler, which selects that choice in the
    // rules and redraws.
    if (event->type() == QEvent::FocusIn) {
        if (watched == dbEXP_DESC)
            Guarded([this] { dbEXP_DESCEnter(); });
        else if (watched == dbFREQ_DATE && !rDate->isChecked())
            rDate->setChecked(true);
        else if ((watched == dxmonthweek || watched == cxFREQ_DAYS_m_lookup) && !rDays->isChecked())
            rDays->setChecked(true);
    }
    // Every event still goes on to the base filter.
    return TfrmzrShell_BaseNode::eventFilter(watched, event);
}

// ---- rows --------------------------------------------------------------------------------------

void TJOV_frmExpenses_Type::act_new_freqExecute() {
    // The new row takes its key through the named generator; focusing the description then brings
    // the new-row defaults through eventFilter.
    m_dm.NewRecord(&List(m_dm), kKey, QStringLiteral("JOV_EXP_FREQ_G_NEW_REC"));
    act_showRadioExecute();
    dbEXP_DESC->setFocus();
}

void TJOV_frmExpenses_Type::action_saveExecute() {
    HourGlass hourglass;
    Save();
}

void TJOV_frmExpenses_Type::Save() {
    // Posting first makes an edit still open count as a change.
    PostEdit();
    // With nothing pending there is no apply and no reload.
    if (!HasChanges(List(m_dm)))
        return;
    // The rules prepare the row before it is applied.
    m_rules.PrepareSave();
    m_dm.Audit_ApplyUpdates(&List(m_dm), 0, QStringLiteral("Modify Expense type"));
    // After applying, the list is reloaded by its key and the current row redrawn.
    m_dm.Refresh_List(&List(m_dm), kKey, false);
    act_showRadioExecute();
}

void TJOV_frmExpenses_Type::act_delete_freqExecute() {
    if (!List(m_dm).Active() || List(m_dm).IsEmpty())
        return;
    // When RecordDeleted is set the user is asked first, and a list with unsaved changes is not
    // deleted from; otherwise the row goes without asking.
    if (Globals->RecordDeleted) {
        PostEdit();
        if (HasChanges(List(m_dm)) || !AskDeleteRecord())
            return;
    }
    List(m_dm).Delete();
    // The deletion is applied at once through Save.
    Save();
    EnableDelete();
}

void TJOV_frmExpenses_Type::cxExpenseGridDBTVFocusedRecordChanged() {
    // The row being added is no other row to move to.
    if (m_showingKind || List(m_dm).State() == dsInsert)
        return;
    // The answer is kept in m_mayReload and passed back on the next ask; only an allowed move
    // redraws.
    m_mayReload = AskToSave(TAskToSave::TCaller::RowChange, m_mayReload);
    if (m_mayReload)
        act_showRadioExecute();
}

bool TJOV_frmExpenses_Type::CanLeave() {
    // Leaving is refused until FormShow has run.
    return m_shown && TfrmzrShell_BaseNode::CanLeave();
}

QList<TAskToSave::TPending> TJOV_frmExpenses_Type::PendingChanges() const {
    // Only the frequency list counts as pending changes.
    return {{&List(m_dm), {}}};
}

bool TJOV_frmExpenses_Type::SaveChanges() {
    // Save is run and leaving always goes on.
    Save();
    return true;
}

bool TJOV_frmExpenses_Type::MayLeave() {
    // Leaving unbinds the sources and the shared popup.
    UnbindSources();
    return true;
}
