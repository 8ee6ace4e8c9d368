/*
 * A screen where the logged-in employee requests an absence for himself and sees his absences of a
 * chosen year. The request is one unsaved row in the data module's transaction dataset with status
 * "A". An entry form is bound to that row, and a read-only list sits beside it. Refresh_ALLExecute
 * reloads the lists and reads the employee's days-or-hours mode, then binds, fills the years and
 * list, and starts a fresh row. Date, period and type changes recompute the duration. Submit
 * checks, confirms, applies with audit, may send a notice and reloads. m_mayReload records whether
 * the last save went through.
 */
#include "screens/JOV_frmRequest_Absence_Unit.h"

#include "datamodule/JOV_AbsenceSummary_Unit.h"
#include "datamodule/JOV_AllImages_Unit.h"
#include "datamodule/JOV_DataModule_Unit.h"
#include "framework/settings/JOV_weekNum.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/DelphiFormat.h"
#include "platform/data/Exception.h"
#include "platform/data/TField.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/MandatoryStyle.h"
#include "platform/ui/StyleRepository.h"
#include "platform/ui/WindowsColor.h"
#include "schema/JOV_EMPLOYEE.h"
#include "schema/JOV_PERIOD.h"
#include "schema/JOV_TRANSACT.h"
#include "schema/JOV_TRANSCOD.h"
#include "schema/JOV_TRANS_STATUS.h"
#include "schema/JOV_YEARS.h"
#include "screens/JOV_frmEmpBriefDetail_Unit.h"
#include "screens/TAbsenceNotice.h"
#include "screens/TAbsenceRequestRules.h"
#include "screens/TAbsenceRowColour.h"
#include "screens/TYearSelector.h"
#include "screens/common/TAbsenceLists.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Shown in the remaining label until sbDays_Left computes a figure, and put back after a save
// drops cached balances, so the old figure is not left standing.
const QString kClickOnButton = QStringLiteral("Click on button ...");

// Uses the shared image module's styles when that module exists, and otherwise a local default
// repository built once. The constructor's style look-ups then always have a repository to ask.
const StyleRepository& styles() {
    static const StyleRepository own;
    return dmAllImages ? dmAllImages->zrSR : own;
}

// The request row lives in the data module's transaction dataset, not in the screen, and every
// entry editor reaches it through dsTRANSACT.
TClientDataSet& request(TDM& dm) {
    return dm.cDS_TRANSACT;
}

// Looks up a request field by its Latin-1 schema name constant.
TField* requestField(TDM& dm, const char* name) {
    return request(dm).FieldByName(QString::fromLatin1(name));
}

// A value editor with the button that works the value out again.
QWidget* withButton(QWidget* editor, QToolButton*& button, QWidget* parent) {
    auto* panel = new QWidget(parent);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    editor->setParent(panel);
    row->addWidget(editor, 1);
    // The button goes back through the reference so the caller can connect it. The editor's
    // stretch of 1 keeps the button at its natural width.
    button = new QToolButton(panel);
    button->setText(QStringLiteral("..."));
    row->addWidget(button);
    return panel;
}

} // namespace

// The mandatory styler gets its normal and mandatory styles by name, falling back to a default
// GridElementStyle when either is missing. The three models start without datasets until
// BindSources attaches them. F5 is scoped to this widget and its children, so it refreshes only
// while focus is inside the screen.
TJOV_frmRequest_Absence::TJOV_frmRequest_Absence(QWidget* Owner, const QString& Arguments,
                                                 TDM& DataModule)
    : TfrmzrShell_BaseNode(Owner, Arguments, DataModule),
      m_listModel(new DataSetModel(nullptr, this)), m_typesModel(new DataSetModel(nullptr, this)),
      m_statusModel(new DataSetModel(nullptr, this)),
      m_mandatory(new MandatoryStyle(styles()
                                         .style(QStringLiteral("TJOV_frmRequest_Absence_cxStyle"))
                                         .value_or(GridElementStyle{}),
                                     styles()
                                         .style(QStringLiteral("TJOV_frmRequest_Absence_cxStyle_M"))
                                         .value_or(GridElementStyle{}),
                                     this)) {
    setObjectName(QStringLiteral("JOV_frmRequest_Absence"));
    setWindowTitle(QStringLiteral("Request Absence"));
    BuildLayout();
    Refresh_ALL = new QAction(QStringLiteral("&Refresh"), this);
    Refresh_ALL->setObjectName(QStringLiteral("Refresh_ALL"));
    Refresh_ALL->setShortcut(QKeySequence(Qt::Key_F5));
    Refresh_ALL->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(Refresh_ALL);
    OnExecute(Refresh_ALL, [this] { Refresh_ALLExecute(); });
}

// Detaches editors, models and the shared popup before the widgets go, so nothing is left pointing
// at this screen's widgets or at the module's datasets.
TJOV_frmRequest_Absence::~TJOV_frmRequest_Absence() {
    UnbindSources();
}

// ---- the form ----------------------------------------------------------------------------------

void TJOV_frmRequest_Absence::BuildLayout() {
    // The brief-details panel with its year chooser sits on top, and below it a vertical splitter
    // holds the absence list over the entry form.
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    panEmpBriefDetails = new QWidget(this);
    panEmpBriefDetails->setObjectName(QStringLiteral("panEmpBriefDetails"));
    auto* host = new QVBoxLayout(panEmpBriefDetails);
    host->setContentsMargins(0, 0, 0, 0);
    panYear =
        TYearSelector::CreatePanel(QStringLiteral("Year :"), cxActive_Year, panEmpBriefDetails);
    host->addWidget(panYear);
    // QComboBox::activated fires only on a user's choice, so TYearSelector::Fill filling the combo
    // in Refresh_List does not trigger another reload.
    connect(cxActive_Year, &QComboBox::activated, this,
            &TJOV_frmRequest_Absence::cxActive_YearPropertiesCloseUp);
    body->addWidget(panEmpBriefDetails);

    auto* split = new QSplitter(Qt::Vertical, this);
    split->setObjectName(QStringLiteral("cxSplitter1"));
    BuildList();
    cxTRANSACT_LIST->setParent(split);
    split->addWidget(cxTRANSACT_LIST);
    split->addWidget(BuildEntry());
    // Extra height goes to the list, and the entry form keeps its own size.
    split->setStretchFactor(0, 1);
    body->addWidget(split, 1);
}

void TJOV_frmRequest_Absence::BuildList() {
    cxTRANSACT_LIST = new Grid(this);
    cxTRANSACT_LIST->setObjectName(QStringLiteral("cxTRANSACT_LIST"));
    GridView view(QStringLiteral("cxTRANSACT_LIST_TV"));
    // The list only shows absences; all editing happens in the entry form below it.
    view.readOnly = true;
    GridColumn type(JOV_TRANSACT::TRANS_CODE, QStringLiteral("Absence"), GridColumnKind::Lookup);
    type.lookup.list = m_typesModel;
    GridColumn days(JOV_TRANSACT::DURATION, QStringLiteral("Duration (Days)"));
    days.displayFormat = QStringLiteral("0.00");
    GridColumn hours(JOV_TRANSACT::HOURS, QStringLiteral("Duration (Hours)"));
    // Starts hidden; UseMode shows either this column or the days column depending on the
    // employee's mode.
    hours.visible = false;
    GridColumn status(JOV_TRANSACT::TAKEN, QStringLiteral("Status"), GridColumnKind::Lookup);
    status.lookup.list = m_statusModel;
    view.columns = {type,
                    GridColumn(JOV_TRANSACT::START_DATE, QStringLiteral("Start Date")),
                    GridColumn(JOV_TRANSACT::END_DATE, QStringLiteral("End Date")),
                    days,
                    hours,
                    status};
    cxTRANSACT_LIST->addView(std::move(view));
    cxTRANSACT_LIST->setModel(m_listModel);
    // The grid can paint before BindSources or after UnbindSources, so an unbound, closed or
    // out-of-range row gets the default style. Otherwise the colour is chosen from the status, the
    // start date (an empty TDateTime when null) and today's database date.
    cxTRANSACT_LIST->setRowStyleHook([this](int row) {
        GridElementStyle style;
        TClientDataSet& list = cDS_TRANSACT_List;
        if (!m_bound || !list.Active() || row < 0 || row >= list.rowCount())
            return style;
        const TField* taken = list.FindField(JOV_TRANSACT::TAKEN);
        const TField* start = list.FindField(JOV_TRANSACT::START_DATE);
        if (!taken || !start)
            return style;
        const Variant startValue = list.valueAt(row, *start);
        if (const auto colour =
                TAbsenceRowColour::Of(list.valueAt(row, *taken).toString(),
                                      startValue.hasValue() ? startValue.toDateTime() : TDateTime(),
                                      TodayDate, TAbsenceColours::FromGlobals()))
            style.textColor = windowsColor(*colour);
        return style;
    });
}

QWidget* TJOV_frmRequest_Absence::BuildEntry() {
    panEntry = new QWidget(this);
    panEntry->setObjectName(QStringLiteral("panEntry"));
    auto* entry = new QHBoxLayout(panEntry);
    auto* form = new QFormLayout;
    entry->addLayout(form, 1);

    cxTransCode = new LookupCombo(JOV_TRANSACT::TRANS_CODE, panEntry);
    cxTransCode->setObjectName(QStringLiteral("cxTransCode"));
    cxTransCode->setToolTip(QStringLiteral("Absence Code"));
    form->addRow(QStringLiteral("Absence Code"), cxTransCode);
    dtpStart = new DBDateEdit(JOV_TRANSACT::START_DATE, panEntry);
    dtpStart->setObjectName(QStringLiteral("dtpStart"));
    dtpStart->setToolTip(QStringLiteral("Start Date"));
    form->addRow(QStringLiteral("Start Date"), dtpStart);
    dtpEnd = new DBDateEdit(JOV_TRANSACT::END_DATE, panEntry);
    dtpEnd->setObjectName(QStringLiteral("dtpEnd"));
    dtpEnd->setToolTip(QStringLiteral("EndDate"));
    form->addRow(QStringLiteral("End Date"), dtpEnd);
    cxPeriod = new LookupCombo(JOV_TRANSACT::PRD_CODE, panEntry);
    cxPeriod->setObjectName(QStringLiteral("cxPeriod"));
    // Lets the user remove a chosen period. A null period passes a ratio of 0 to the duration
    // calculation.
    cxPeriod->setClearsOnDelete(true);
    form->addRow(QStringLiteral("Period"), cxPeriod);

    QToolButton* durationButton = nullptr;
    btnDuration = new DBEdit(JOV_TRANSACT::DURATION, panEntry);
    btnDuration->setObjectName(QStringLiteral("btnDuration"));
    btnDuration->setToolTip(QStringLiteral("Duration"));
    // The days figure is never typed here; Calculate_Duration writes it. The minutes editor below
    // stays editable.
    btnDuration->setReadOnly(true);
    panDuration = withButton(btnDuration, durationButton, panEntry);
    form->addRow(QStringLiteral("Duration"), panDuration);
    QToolButton* hoursButton = nullptr;
    btnHOURS = new DBEdit(JOV_TRANSACT::HOURS, panEntry);
    btnHOURS->setObjectName(QStringLiteral("btnHOURS"));
    btnHOURS->setToolTip(QStringLiteral("Duration"));
    panHOURS = withButton(btnHOURS, hoursButton, panEntry);
    form->addRow(QStringLiteral("Minutes"), panHOURS);
    // Both buttons run the same recalculation, which writes the DURATION field, inside Guarded.
    for (QToolButton* button : {durationButton, hoursButton})
        connect(button, &QToolButton::clicked, this,
                [this] { Guarded([this] { Calculate_Duration(); }); });

    dbmNotes = new DBMemo(JOV_TRANSACT::COMMENTS, panEntry);
    dbmNotes->setObjectName(QStringLiteral("dbmNotes"));
    // Sized to at least four text lines whatever the font.
    dbmNotes->setMinimumHeight(dbmNotes->fontMetrics().lineSpacing() * 4);
    form->addRow(QStringLiteral("Comments"), dbmNotes);

    auto* left = new QHBoxLayout;
    lblDesc = new QLabel(QStringLiteral("Day(s) left "), panEntry);
    lblDesc->setObjectName(QStringLiteral("lblDesc"));
    lblRemaining = new QLabel(kClickOnButton, panEntry);
    lblRemaining->setObjectName(QStringLiteral("lblRemaining"));
    sbDays_Left = new QToolButton(panEntry);
    sbDays_Left->setObjectName(QStringLiteral("sbDays_Left"));
    sbDays_Left->setText(QStringLiteral("..."));
    sbDays_Left->setToolTip(QStringLiteral("Calculate Days Left"));
    connect(sbDays_Left, &QToolButton::clicked, this,
            [this] { Guarded([this] { sbDays_LeftClick(); }); });
    left->addWidget(lblDesc);
    left->addWidget(lblRemaining, 1);
    left->addWidget(sbDays_Left);
    form->addRow(left);

    auto* buttons = new QVBoxLayout;
    const auto button = [this, buttons](const char* name, const QString& caption,
                                        const QString& hint) {
        auto* b = new QPushButton(caption, panEntry);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        buttons->addWidget(b);
        return b;
    };
    btnSubmit = button("btnSubmit", QStringLiteral("&Submit"), QStringLiteral("Submit Absence"));
    btnClear = button("btnClear", QStringLiteral("&Clear All"),
                      QStringLiteral("Clear Form and Begin Again"));
    // Starts disabled and is given no click handler on this screen.
    btnPrint = button("btnPrint", QStringLiteral("&Print"), QString());
    btnPrint->setEnabled(false);
    buttons->addStretch(1);
    entry->addLayout(buttons);
    connect(btnSubmit, &QPushButton::clicked, this,
            [this] { Guarded([this] { Submit_Request(); }); });
    connect(btnClear, &QPushButton::clicked, this, [this] { Guarded([this] { Clear_TRN(); }); });

    for (DBDateEdit* date : {dtpStart, dtpEnd})
        connect(date, &DBDateEdit::changed, this,
                [this] { Guarded([this] { Calculate_Duration(); }); });
    connect(cxPeriod, &LookupCombo::changed, this,
            [this] { Guarded([this] { Calculate_Duration(); }); });
    // Focus events on these editors are filtered in eventFilter. Entering an empty date fills a
    // default, entering the notes drafts a comment, and leaving the period recomputes the
    // duration.
    for (QWidget* watched : {static_cast<QWidget*>(dtpStart), static_cast<QWidget*>(dtpEnd),
                             static_cast<QWidget*>(dbmNotes), static_cast<QWidget*>(cxPeriod)})
        watched->installEventFilter(this);
    return panEntry;
}

bool TJOV_frmRequest_Absence::eventFilter(QObject* watched, QEvent* event) {
    // Focus can move while the editors have no data source, during construction or after MayLeave.
    // The m_bound check keeps those moves from touching the request row.
    if (m_bound && event->type() == QEvent::FocusIn) {
        if (watched == dtpStart)
            Guarded([this] { dtpStartEnter(); });
        else if (watched == dtpEnd)
            Guarded([this] { dtpEndEnter(); });
        else if (watched == dbmNotes)
            Guarded([this] { dbmNotesEnter(); });
    } else if (m_bound && event->type() == QEvent::FocusOut && watched == cxPeriod) {
        Guarded([this] { Calculate_Duration(); });
    }
    // Always passes the event on to the base, so the editors still receive their focus events.
    return TfrmzrShell_BaseNode::eventFilter(watched, event);
}

// ---- showing and refreshing --------------------------------------------------------------------

void TJOV_frmRequest_Absence::FormShow() {
    // Resets to days mode and the default year before the refresh reads the real mode.
    HourGlass hourglass;
    m_daysMode = true;
    GoToDefaultYear = true;
    if (JOV_frmEmpBriefDetail) {
        JOV_frmEmpBriefDetail->ShowPanel(panEmpBriefDetails);
        // The year chooser stays below the brief panel.
        panEmpBriefDetails->layout()->removeWidget(panYear);
        // ShowPanel places the brief panel into this host. Taking the year panel out and adding it
        // again moves it to the end of the layout.
        panEmpBriefDetails->layout()->addWidget(panYear);
    }
    Refresh_ALLExecute();
    // A fresh screen counts as finished, so a first Submit that saves starts a new request.
    m_mayReload = true;
}

void TJOV_frmRequest_Absence::Refresh_ALLExecute() {
    HourGlass hourglass;
    // Editors and the list are unbound while the datasets reload and are bound again afterwards.
    // BindSources comes before Refresh_List and New_Transaction, so the editors show the fresh
    // row.
    UnbindSources();
    TodayDate = m_dm.Get_DatabaseDateTime();
    m_dm.Get_Brief_Emp_Details(m_dm.Current_EMP_HID);
    TAbsenceLists::Refresh(m_dm);
    // Refreshes the status list when it is already open and loads it otherwise.
    if (m_dm.cDS_TRANS_STATUS.Active())
        m_dm.Refresh_List(&m_dm.cDS_TRANS_STATUS, JOV_TRANS_STATUS::TAKEN, false);
    else
        m_dm.Get_Transaction_Staus();
    // Any DAYS_SYSTEM value other than "F" means days mode. For example, "T" or an empty value
    // gives days, and "F" gives hours entered as minutes.
    m_daysMode = m_dm.cDS_Brief_Emp_Details.FieldByName(JOV_EMPLOYEE::DAYS_SYSTEM)->AsString() !=
                 QLatin1String("F");
    UseMode();
    BindSources();
    Refresh_List();
    New_Transaction();
    // Nobody to ask for: a log-in without an employee would store requests of employee 0.
    btnSubmit->setEnabled(m_dm.Current_EMP_HID > 0);
}

// Days or hours: the list's duration column, the duration editor and the mandatory one.
void TJOV_frmRequest_Absence::UseMode() {
    cxTRANSACT_LIST->setColumnVisible(JOV_TRANSACT::DURATION, m_daysMode);
    cxTRANSACT_LIST->setColumnVisible(JOV_TRANSACT::HOURS, !m_daysMode);
    panHOURS->setVisible(!m_daysMode);
    // Hiding the form row also hides its "Minutes" label. BuildEntry adds the form layout as the
    // first item of panEntry's layout.
    if (auto* form = qobject_cast<QFormLayout*>(panEntry->layout()->itemAt(0)->layout()))
        form->setRowVisible(panHOURS, !m_daysMode);
    lblDesc->setText(m_daysMode ? QStringLiteral("Day(s) left ") : QStringLiteral("Hour(s) left"));
    m_mandatory->clear();
    m_mandatory->add(cxTransCode);
    m_mandatory->add(dtpStart);
    m_mandatory->add(dtpEnd);
    // Only the active mode's duration editor is mandatory: the days field in days mode, the
    // minutes editor in hours mode.
    m_mandatory->add(m_daysMode ? btnDuration : btnHOURS);
}

void TJOV_frmRequest_Absence::BindSources() {
    if (dmAllImages)
        dmAllImages->cxGeneralPopUp.setGrid(cxTRANSACT_LIST->view());
    m_typesModel->setDataSet(&m_dm.cDS_TRANSCOD);
    m_statusModel->setDataSet(&m_dm.cDS_TRANS_STATUS);
    cxTransCode->setListSource(&m_dm.dsTRANSCODE, JOV_TRANSCOD::TRANS_CODE, JOV_TRANSCOD::DESCRIPT);
    cxPeriod->setListSource(&m_dm.dsPERIOD, JOV_PERIOD::PRD_CODE, JOV_PERIOD::PRD_DESC);
    for (auto* editor : {cxTransCode, cxPeriod})
        editor->setDataSource(&m_dm.dsTRANSACT);
    for (auto* editor : {dtpStart, dtpEnd})
        editor->setDataSource(&m_dm.dsTRANSACT);
    for (auto* editor : {btnDuration, btnHOURS})
        editor->setDataSource(&m_dm.dsTRANSACT);
    dbmNotes->setDataSource(&m_dm.dsTRANSACT);
    m_listModel->setDataSet(&cDS_TRANSACT_List);
    m_bound = true;
}

void TJOV_frmRequest_Absence::UnbindSources() {
    m_bound = false;
    // The popup is cleared only while it still points at this grid, so a binding made by another
    // screen is left alone.
    if (dmAllImages && dmAllImages->cxGeneralPopUp.grid() == cxTRANSACT_LIST->view())
        dmAllImages->cxGeneralPopUp.setGrid(nullptr);
    for (auto* editor : {cxTransCode, cxPeriod})
        editor->setDataSource(nullptr);
    for (auto* editor : {dtpStart, dtpEnd})
        editor->setDataSource(nullptr);
    for (auto* editor : {btnDuration, btnHOURS})
        editor->setDataSource(nullptr);
    dbmNotes->setDataSource(nullptr);
    m_listModel->setDataSet(nullptr);
    m_typesModel->setDataSet(nullptr);
    m_statusModel->setDataSet(nullptr);
}

// A year counts as shown when the years dataset is open and has a row. The current row is the
// chosen year.
bool TJOV_frmRequest_Absence::YearShown() const {
    return m_dm.cDS_Years.Active() && !m_dm.cDS_Years.IsEmpty();
}

void TJOV_frmRequest_Absence::Refresh_List() {
    HourGlass hourglass;
    TClientDataSet& brief = m_dm.cDS_Brief_Emp_Details;
    QString description;
    // A YEARS_SYSTEM other than "F" uses the general year list. "F" builds the years from the
    // employee's start and end dates. Both fill the description of the year to select.
    if (brief.FieldByName(JOV_EMPLOYEE::YEARS_SYSTEM)->AsString() != QLatin1String("F"))
        m_dm.Get_Year_Active(true, GoToDefaultYear, description);
    else
        m_dm.Get_Year_Active(m_dm.Current_EMP_HID, GoToDefaultYear, description,
                             brief.FieldByName(JOV_EMPLOYEE::START_DATE)->AsDateTime(),
                             brief.FieldByName(JOV_EMPLOYEE::END_DATE)->AsDateTime());
    TYearSelector::Fill(*cxActive_Year, m_dm.cDS_Years, description);
    // Resets the flag so the next refresh goes to the default year, unless the year combo clears
    // it again first.
    GoToDefaultYear = true;
    // Lists the employee's absences between Year_Active_Start and Year_Active_End, which
    // Get_Year_Active has just set.
    m_dm.Get_TRANSACTION_LIST(cDS_TRANSACT_List, m_dm.Current_EMP_HID, m_dm.Year_Active_Start,
                              m_dm.Year_Active_End);
    cxTRANSACT_LIST->fitColumnsToContent();
}

void TJOV_frmRequest_Absence::cxActive_YearPropertiesCloseUp(int index) {
    Guarded([this, index] {
        // The combo index counts from 0 and RecNo from 1, so choosing the third entry (index 2)
        // selects record 3 of cDS_Years, the dataset the combo was filled from.
        m_dm.cDS_Years.setRecNo(index + 1);
        GoToDefaultYear = false;
        Refresh_List();
    });
}

// ---- the request -------------------------------------------------------------------------------

void TJOV_frmRequest_Absence::StartRow(int TRANS_HID) {
    // A negative key draws a new one through NewRecord with the named generator. Otherwise the
    // appended row reuses the given key, so clearing the form keeps the number already drawn. The
    // program-fill scope covers every write below, and each new request starts with status "A".
    TClientDataSet& row = request(m_dm);
    // The empty request the screen holds is no change of the user's.
    const TClientDataSet::TProgramFill blank(row);
    if (TRANS_HID < 0) {
        m_dm.NewRecord(&row, JOV_TRANSACT::TRANS_HID, QStringLiteral("JOV_TRANSACT_G_NEW_REC"));
    } else {
        row.Append();
        requestField(m_dm, JOV_TRANSACT::TRANS_HID)->setAsInteger(TRANS_HID);
    }
    requestField(m_dm, JOV_TRANSACT::EMP_HID)->setAsInteger(m_dm.Current_EMP_HID);
    requestField(m_dm, JOV_TRANSACT::TAKEN)->setAsString(QStringLiteral("A"));
    m_mandatory->refresh();
}

void TJOV_frmRequest_Absence::New_Transaction() {
    // Opens the request dataset without an existing row before the blank request is appended.
    m_dm.Get_Transaction(-1);
    StartRow(-1);
}

void TJOV_frmRequest_Absence::Clear_TRN() {
    // The key is read before Cancel, which drops the inserted row together with its key.
    // CancelUpdates then discards posted but unapplied changes as well.
    const int kept = requestField(m_dm, JOV_TRANSACT::TRANS_HID)->AsInteger();
    if (request(m_dm).State() != dsBrowse)
        request(m_dm).Cancel();
    request(m_dm).CancelUpdates();
    StartRow(kept);
    // A cleared form counts as finished, so the next successful Submit starts a fresh row.
    m_mayReload = true;
}

void TJOV_frmRequest_Absence::Submit_Request() {
    // An inserted row is posted first so Save_TRANSACT sees it as a change. A refused or failed
    // save leaves m_mayReload false, which keeps the user's request on screen for correction.
    if (request(m_dm).State() == dsInsert)
        request(m_dm).Post();
    Save_TRANSACT();
    if (m_mayReload)
        New_Transaction();
}

QString TJOV_frmRequest_Absence::TypeText() const {
    // The shown description, not the code, goes into the drafted comment and the confirmation
    // question.
    return cxTransCode->currentText();
}

void TJOV_frmRequest_Absence::Calculate_Duration() {
    TClientDataSet& row = request(m_dm);
    // The request being inserted is the screen's one row.
    if (!row.Active() || (row.IsEmpty() && row.State() != dsInsert))
        return;
    // A row in edit is posted so the values read below are the ones just typed. It is put back
    // into edit only when a duration is written.
    if (row.State() == dsEdit)
        row.Post();
    const TField* start = requestField(m_dm, JOV_TRANSACT::START_DATE);
    const TField* end = requestField(m_dm, JOV_TRANSACT::END_DATE);
    if (!start->IsNull() && !end->IsNull()) {
        const TField* period = requestField(m_dm, JOV_TRANSACT::PRD_CODE);
        // With no period the ratio is 0; otherwise the data module gives the period's ratio.
        const double ratio = period->IsNull() ? 0 : m_dm.Get_Period_Ratio(period->AsInteger());
        if (m_dm.cDS_TRANSCOD.Locate(JOV_TRANSCOD::TRANS_CODE,
                                     requestField(m_dm, JOV_TRANSACT::TRANS_CODE)->Value())) {
            // A WORKDAYS value of "T" on the absence type asks the day count to follow the
            // working-day scheme. An unknown type computes nothing.
            const bool useScheme =
                m_dm.cDS_TRANSCOD.FieldByName(JOV_TRANSCOD::WORKDAYS)->AsString() ==
                QLatin1String("T");
            const double days = m_dm.Get_Duration_Days(
                requestField(m_dm, JOV_TRANSACT::EMP_HID)->AsInteger(), m_dm.Current_GRADE_CODE,
                m_dm.Current_LOC_CODE, start->AsDateTime(), end->AsDateTime(), useScheme, ratio);
            // A negative result is not written, and the previous duration stays.
            if (days >= 0) {
                if (row.State() == dsBrowse)
                    row.Edit();
                requestField(m_dm, JOV_TRANSACT::DURATION)->setAsFloat(days);
                row.Post();
            }
        }
    }
    // The dates and the type may have come without a key, from a calendar or a look-up.
    m_mandatory->refresh();
}

// Only an empty date gets a default. With both dates empty it takes today's local date, not the
// database date. With the other date set it copies that one, so entering an empty end after a
// start of 10 June gives 10 June, a one-day absence. The mandatory style of the entered editor is
// refreshed either way.
void TJOV_frmRequest_Absence::dateEnter(DBDateEdit& entered, const DBDateEdit& other) {
    TField* own = requestField(m_dm, entered.fieldName().toLatin1().constData());
    const TField* theOther = requestField(m_dm, other.fieldName().toLatin1().constData());
    if (own->IsNull()) {
        const bool both = theOther->IsNull();
        if (request(m_dm).State() == dsBrowse)
            request(m_dm).Edit();
        own->setAsDateTime(both ? TDateTime::fromDate(QDate::currentDate())
                                : theOther->AsDateTime());
        // A default date is a date set like a typed one: the duration follows it.
        Calculate_Duration();
    }
    m_mandatory->refresh(entered);
}

void TJOV_frmRequest_Absence::dtpStartEnter() {
    dateEnter(*dtpStart, *dtpEnd);
}

void TJOV_frmRequest_Absence::dtpEndEnter() {
    dateEnter(*dtpEnd, *dtpStart);
}

// A comment is drafted only into empty notes, so text the user typed is never overwritten. The
// duration text comes from the active mode's field, and the row is posted at once.
void TJOV_frmRequest_Absence::dbmNotesEnter() {
    TField* comments = requestField(m_dm, JOV_TRANSACT::COMMENTS);
    if (!comments->AsString().isEmpty())
        return;
    const QString duration = m_daysMode ? requestField(m_dm, JOV_TRANSACT::DURATION)->AsString()
                                        : requestField(m_dm, JOV_TRANSACT::HOURS)->AsString();
    if (request(m_dm).State() == dsBrowse)
        request(m_dm).Edit();
    comments->setAsString(TAbsenceRequestRules::Comments(
        TypeText(), requestField(m_dm, JOV_TRANSACT::START_DATE)->AsDateTime(),
        requestField(m_dm, JOV_TRANSACT::END_DATE)->AsDateTime(), m_daysMode, duration));
    request(m_dm).Post();
}

void TJOV_frmRequest_Absence::Save_TRANSACT() {
    TClientDataSet& row = request(m_dm);
    // Nothing is saved when the dataset is closed or no change is pending and the row is in
    // browse.
    if (!row.Active() || (row.ChangeCount() == 0 && row.State() == dsBrowse))
        return;
    // A log-in without an employee has nobody to request for: nothing of it is stored.
    if (m_dm.Current_EMP_HID <= 0) {
        if (row.State() != dsBrowse)
            row.Cancel();
        row.CancelUpdates();
        return;
    }
    // The checks run in order: mandatory fields, a fresh duration, the duration rule, then the
    // confirmation. A missing field clears m_mayReload and moves focus to the empty editor before
    // the message is shown.
    if (QWidget* empty = m_mandatory->lastEmpty()) {
        m_mayReload = false;
        empty->setFocus();
        Globals->HandleException(LogSender(this), Exception(MandatoryMessage(empty->toolTip())));
        return;
    }
    Calculate_Duration();
    if (const auto refusal = TAbsenceRequestRules::DurationRefusal(
            m_daysMode, requestField(m_dm, JOV_TRANSACT::DURATION)->AsFloat(),
            requestField(m_dm, JOV_TRANSACT::HOURS)->AsInteger())) {
        Dialogs::showMessage(*refusal);
        m_mayReload = false;
        return;
    }
    // Answering No returns without applying and without changing m_mayReload, so the request stays
    // unapplied in the row.
    Dialogs::instance().beep();
    if (Dialogs::messageDlg(
            TAbsenceRequestRules::ConfirmationText(
                TypeText(), requestField(m_dm, JOV_TRANSACT::START_DATE)->AsDateTime(),
                requestField(m_dm, JOV_TRANSACT::END_DATE)->AsDateTime()),
            DialogKind::Confirmation, DialogButton::Yes | DialogButton::No) != DialogButton::Yes)
        return;
    HourGlass hourglass;
    // The key is read before the apply so the notice can name the saved request.
    const int TRANS_HID = requestField(m_dm, JOV_TRANSACT::TRANS_HID)->AsInteger();
    const int errors = m_dm.Audit_ApplyUpdates(&row, 0, QStringLiteral("Transaction"));
    // The count of apply errors goes to MaySend together with the SMTP settings. 'R' is the kind
    // passed for a request.
    if (TAbsenceNotice::MaySend(TAbsenceNotice::Kind::Request, Globals->SMTPEnabled,
                                Globals->SMTPConfirmBeforeSending, errors, {})) {
        // Prepared without a text, the notice is refused by the sending, which says why.
        m_dm.Prepare_Email_Request_Absence(m_dm.Current_EMP_HID, m_dm.Current_GROUP_ID, 'R',
                                           TRANS_HID);
        m_dm.SendEmail(Globals->SMTPConfirmBeforeSending);
    }
    // With cached balances on, the cache of the shown year is dropped so the next days-left figure
    // is computed again. The label is then reset to ask for that.
    if (Globals->Allow_cached_ABS && YearShown()) {
        m_dm.Delete_Closed_Year(m_dm.Current_EMP_HID,
                                m_dm.cDS_Years.FieldByName(JOV_YEARS::YEAR_START)->AsDateTime());
        lblRemaining->setText(kClickOnButton);
    }
    m_mayReload = true;
    Refresh_List();
}

void TJOV_frmRequest_Absence::sbDays_LeftClick() {
    HourGlass hourglass;
    // Re-reads the brief details so the employee's current start and end dates are used.
    m_dm.Get_Brief_Emp_Details(m_dm.Current_EMP_HID);
    TClientDataSet& brief = m_dm.cDS_Brief_Emp_Details;
    const TDateTime empStart = brief.FieldByName(JOV_EMPLOYEE::START_DATE)->AsDateTime();
    const TDateTime empEnd = brief.FieldByName(JOV_EMPLOYEE::END_DATE)->AsDateTime();
    if (!YearShown())
        return;
    const TDateTime yearStart = m_dm.cDS_Years.FieldByName(JOV_YEARS::YEAR_START)->AsDateTime();
    const TDateTime yearEnd = m_dm.cDS_Years.FieldByName(JOV_YEARS::YEAR_END)->AsDateTime();
    // Balances are taken as of the earlier of the year's end and the database's now. A past year
    // uses its end, and the current year uses today.
    const TDateTime asOf = std::min(yearEnd, m_dm.Get_DatabaseDateTime());
    std::unique_ptr<TAbsenceSummary> summary = m_dm.Calculate_Absence_Full(
        m_dm.Current_EMP_HID, m_dm.Current_GRADE_CODE, empStart, empEnd, yearStart, yearEnd, asOf,
        brief.FieldByName(JOV_EMPLOYEE::YEARS_SYSTEM)->AsString() == QLatin1String("F"), false);
    // When no summary comes back, an empty one for the same dates is shown instead.
    if (!summary)
        summary = std::make_unique<TAbsenceSummary>(empStart, empEnd, asOf);
    // Days mode shows the remaining days with at most two decimals, so 2.5 shows as "2.5" and 3.0
    // as "3". Hours mode formats remaining minutes with MinutesToHRSFloat.
    lblRemaining->setText(
        m_daysMode ? DelphiFormat::FormatFloat(QStringLiteral("#####0.##"), summary->REMAINING)
                   : MinutesToHRSFloat(summary->REMAINING_HRS));
}

// Without an employee no request can be stored: there is nothing to ask.
QList<TAskToSave::TPending> TJOV_frmRequest_Absence::PendingChanges() const {
    if (m_dm.Current_EMP_HID <= 0)
        return {};
    // The question about unsaved changes looks only at the request row.
    return {{&request(m_dm), {}}};
}

// A Yes that could not save keeps the user on the screen.
bool TJOV_frmRequest_Absence::SaveChanges() {
    Save_TRANSACT();
    return m_mayReload;
}

bool TJOV_frmRequest_Absence::MayLeave() {
    // Leaving discards any unapplied request and unbinds the editors. The screen never refuses to
    // be left.
    if (TClientDataSet& row = request(m_dm); row.Active())
        row.CancelUpdates();
    UnbindSources();
    m_mandatory->clear();
    return true;
}
