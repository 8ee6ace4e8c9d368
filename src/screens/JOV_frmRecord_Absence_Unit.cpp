/*
 * Records and shows employees' absences. An employee list and that employee's absence grid with a
 * comments box sit on the left, and a booking calendar and leave summaries sit on the right.
 * FormShow and Refresh_ALLExecute reread the lists, bind the models to the data module's datasets
 * and start a single-shot timer. The timer runs Show_Detail, which loads the focused employee's
 * active year, absences, calendar marks and summary. Edits stay in the shared absence dataset
 * until SaveExecute applies them, and moving to another employee or year, refreshing or leaving
 * first goes through AskToSave. Two flags are shared by the handlers: m_bound makes them ignore
 * signals raised during loading, and m_mayReload is cleared by a refused cell value or a missing
 * mandatory field so that nothing is applied or reread over it.
 */
#include "screens/JOV_frmRecord_Absence_Unit.h"

#include "datamodule/JOV_AbsenceSummary_Unit.h"
#include "datamodule/JOV_AllImages_Unit.h"
#include "datamodule/JOV_DataModule_Unit.h"
#include "framework/settings/JOV_weekNum.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/Exception.h"
#include "platform/ui/BarManager.h"
#include "platform/ui/ColumnPopupMenu.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/LookupList.h"
#include "platform/ui/MonthCalendar.h"
#include "platform/ui/WindowsColor.h"
#include "screens/TAbsenceRowColour.h"
#include "screens/TAbsenceSummaryPage.h"
#include "screens/TBookingMenu.h"
#include "screens/THoursFields.h"
#include "screens/TYearSelector.h"
#include "screens/common/TAbsenceLists.h"
#include "screens/common/TEmployeeDetailSplit.h"
#include "screens/common/THoursText.h"
#include "zrShell/TzrMasterReport.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QShowEvent>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Names of the two grid views. Show_Detail picks one from the employee's days mode, and the key
// hook, the start-date check, ColumnShown users and act_HRS_MINExecute compare the active view's
// name against them.
const QString kDaysView = QStringLiteral("cxTRAN_LIST_TV");
const QString kHoursView = QStringLiteral("cxTRAN_LIST_TV_HRS");
// The number before the bar is a message code; shownText strips it before the text reaches a
// cell's refusal.
const QString kEndBeforeStart =
    QStringLiteral("10010|Transaction End Date must be greater than Start Date.");
// Moving between absences offers to save now; No keeps the changes for a later save.
const QString kSaveNow =
    QStringLiteral("Would you like to save changes now?\r\n(You will able to save changes latter)");

// The message part of a coded user message, as a box shows it.
QString shownText(const QString& message) {
    // For "10010|Transaction End Date must be greater than Start Date." the result is the text
    // after the bar. A message without a bar is returned whole.
    const qsizetype bar = message.indexOf(QLatin1Char('|'));
    return bar < 0 ? message : message.mid(bar + 1);
}

// Turns a grid cell's value into a date for the start/end checks. A value that cannot be converted
// gives an empty date instead of letting the exception escape the validator.
TDateTime dateOf(const QVariant& value) {
    try {
        return DataSetModel::fromQVariant(value).toDateTime();
    } catch (const std::exception&) {
        return TDateTime();
    }
}

} // namespace

// Both models start with no dataset; BindSources attaches them. Row changes in the employee model
// drive the detail load, and row changes, resets and data changes in the absence model keep the
// comments box in step with the focused absence.
TJOV_frmRecord_Absence::TJOV_frmRecord_Absence(QWidget* Owner, const QString& Arguments,
                                               TDM& DataModule)
    : TfrmzrShell_BaseNode(Owner, Arguments, DataModule),
      m_empModel(new DataSetModel(nullptr, this)), m_transModel(new DataSetModel(nullptr, this)) {
    setObjectName(QStringLiteral("JOV_frmRecord_Absence"));
    setWindowTitle(QStringLiteral("Record Absence"));
    // Single-shot, so a burst of employee moves loads only the last one; FormShow sets its
    // interval from the globals.
    Timer = new QTimer(this);
    Timer->setSingleShot(true);
    connect(Timer, &QTimer::timeout, this, &TJOV_frmRecord_Absence::TimerTimer);
    // BuildLayout must come first: it creates the detail split whose tool bar BuildBars adds its
    // actions to.
    BuildLayout();
    BuildBars();
    connect(m_empModel, &DataSetModel::currentRowChanged, this,
            &TJOV_frmRecord_Absence::cxEmployee_List_TVFocusedRecordChanged);
    connect(m_transModel, &DataSetModel::currentRowChanged, this,
            &TJOV_frmRecord_Absence::cxTRAN_LIST_TVFocusedRecordChanged);
    connect(m_transModel, &QAbstractItemModel::modelReset, this,
            &TJOV_frmRecord_Absence::ShowComments);
    connect(m_transModel, &QAbstractItemModel::dataChanged, this,
            &TJOV_frmRecord_Absence::ShowComments);
}

// The datasets belong to the data module and outlive this screen, so their field handlers and the
// shared popup are released here.
TJOV_frmRecord_Absence::~TJOV_frmRecord_Absence() {
    UnbindSources();
}

// The employee list is the split's own dataset, not the data module's.
TClientDataSet& TJOV_frmRecord_Absence::EmployeeList() const {
    return m_split->Employees();
}

// ---- the form ----------------------------------------------------------------------------------

void TJOV_frmRecord_Absence::BuildLayout() {
    // The left side is a splitter made by TEmployeeDetailSplit, holding the employee grid above a
    // detail panel with the absence grid and comments. The right side holds the full name and the
    // calendar and summary tabs.
    auto* body = new QHBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    auto* sides = new QSplitter(Qt::Horizontal, this);
    body->addWidget(sides);

    // Built before the split, which takes cxEmp_List as its upper widget.
    BuildEmployeeGrid();
    m_split = std::make_unique<TEmployeeDetailSplit>(m_dm, sides, QStringLiteral("splitLeft"),
                                                     cxEmp_List);
    QSplitter* left = m_split->Splitter();
    pan_Detail = m_split->Panel();
    tbDetail = m_split->ToolBar();
    QVBoxLayout* detail = m_split->Detail();
    BuildTransactionGrid();
    detail->addWidget(cxTrans_List, 1);
    auto* comments = new QLabel(QStringLiteral("Comments"), pan_Detail);
    detail->addWidget(comments);
    cxComments = new QPlainTextEdit(pan_Detail);
    cxComments->setObjectName(QStringLiteral("cxComments"));
    // The comments box is held to four text lines in height.
    cxComments->setMaximumHeight(cxComments->fontMetrics().lineSpacing() * 4);
    detail->addWidget(cxComments);

    auto* right = new QWidget(sides);
    auto* person = new QVBoxLayout(right);
    person->setContentsMargins(0, 0, 0, 0);
    lb_FullName = new QLabel(right);
    lb_FullName->setObjectName(QStringLiteral("lb_FullName"));
    QFont nameFont = lb_FullName->font();
    nameFont.setBold(true);
    lb_FullName->setFont(nameFont);
    person->addWidget(lb_FullName);
    PC_PERSON = new QTabWidget(right);
    PC_PERSON->setObjectName(QStringLiteral("PC_PERSON"));
    person->addWidget(PC_PERSON, 1);

    tsCalendar = new QWidget(PC_PERSON);
    auto* calendarPage = new QVBoxLayout(tsCalendar);
    auto* hint = new QLabel(
        QStringLiteral("To book  simply  highlight  days   in calendar and right-click your mouse"),
        tsCalendar);
    hint->setWordWrap(true);
    calendarPage->addWidget(hint);
    Calendar = new MonthCalendar(tsCalendar);
    Calendar->setObjectName(QStringLiteral("Calendar"));
    calendarPage->addWidget(Calendar, 1);
    // Empty here; BuildCalendarMenu fills it with one entry per absence type on each refresh.
    popupCal = new ColumnPopupMenu(this);
    popupCal->setObjectName(QStringLiteral("popupCal"));
    connect(Calendar, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popupCal->popup(Calendar->mapToGlobal(at)); });
    PC_PERSON->addTab(tsCalendar, QStringLiteral("Personal Calendar"));

    // One page class for both summaries, with the flag choosing hours; Show_Detail shows only the
    // one matching the employee's mode.
    SummaryDays = new TAbsenceSummaryPage(false, PC_PERSON);
    SummaryDays->setObjectName(QStringLiteral("SummaryDays"));
    tsSummary = SummaryDays;
    PC_PERSON->addTab(tsSummary, QStringLiteral("Leave Summary"));
    SummaryHours = new TAbsenceSummaryPage(true, PC_PERSON);
    SummaryHours->setObjectName(QStringLiteral("SummaryHours"));
    tsSummaryHrs = SummaryHours;
    PC_PERSON->addTab(tsSummaryHrs, QStringLiteral("Leave Summary(hours)"));

    sides->addWidget(left);
    sides->addWidget(right);
    // The list side gets three parts of any extra width for every two given to the calendar side.
    sides->setStretchFactor(0, 3);
    sides->setStretchFactor(1, 2);

    // Typing writes the text straight into the focused absence's COMMENTS, putting the row into
    // edit if it was browsing. Nothing is written while unbound or when there is no row to hold
    // it.
    connect(cxComments, &QPlainTextEdit::textChanged, this, [this] {
        if (m_showingComments || !m_bound || !Transactions().Active() || Transactions().IsEmpty())
            return;
        Guarded([this] {
            TClientDataSet& list = Transactions();
            if (list.State() != dsEdit && list.State() != dsInsert)
                list.Edit();
            list.FieldByName(QStringLiteral("COMMENTS"))->setAsString(cxComments->toPlainText());
        });
    });
}

void TJOV_frmRecord_Absence::BuildEmployeeGrid() {
    cxEmp_List = new Grid(this);
    cxEmp_List->setObjectName(QStringLiteral("cxEmp_List"));
    // Read-only list. The Days Left and End Date columns, indexes 3 and 4, are loaded but hidden.
    GridView list(QStringLiteral("cxEmployee_List_TV"));
    list.readOnly = true;
    list.columns = {GridColumn(QStringLiteral("EMP_NUM"), QStringLiteral("Employee Number")),
                    GridColumn(QStringLiteral("SURNAME"), QStringLiteral("Surname ")),
                    GridColumn(QStringLiteral("FIRSTNAME"), QStringLiteral("First Name")),
                    GridColumn(QStringLiteral("DAYSLEFT"), QStringLiteral("Days Left")),
                    GridColumn(QStringLiteral("END_DATE"), QStringLiteral("End Date"))};
    list.columns[3].visible = false;
    list.columns[4].visible = false;
    cxEmp_List->addView(std::move(list));
    cxEmp_List->setModel(m_empModel);
    // Columns never shrink below the width of the caption "Employee Number" plus 16 pixels.
    cxEmp_List->view()->header()->setMinimumSectionSize(
        cxEmp_List->fontMetrics().horizontalAdvance(QStringLiteral("Employee Number")) + 16);
}

void TJOV_frmRecord_Absence::BuildTransactionGrid() {
    cxTrans_List = new Grid(this);
    cxTrans_List->setObjectName(QStringLiteral("cxTrans_List"));
    // Both lookup models start empty. BindSources finds them again by these object names and fills
    // them from the absence codes and periods, so the names must stay in step.
    auto* types = new QStandardItemModel(this);
    types->setObjectName(QStringLiteral("lookupTRANSCOD"));
    auto* periods = new QStandardItemModel(this);
    periods->setObjectName(QStringLiteral("lookupPERIOD"));

    // A new Lookup column per call, since each view takes its own columns; the drop-down shows the
    // list's columns 1 and 2.
    const auto absence = [types] {
        GridColumn c(QStringLiteral("TRANS_CODE"), QStringLiteral("Absence"),
                     GridColumnKind::Lookup);
        c.lookup.list = types;
        c.lookup.listColumns = {1, 2};
        return c;
    };
    // The end flag picks which date check the cell runs against the row's other date.
    const auto date = [this](const char* field, const char* caption, bool end) {
        GridColumn c(QString::fromLatin1(field), QString::fromLatin1(caption));
        c.validate = [this, end](const QVariant& value, int row) {
            return end ? CheckEndDate(value, row) : CheckStartDate(value, row);
        };
        return c;
    };
    // Hidden, but read by the row colouring hook.
    GridColumn taken(QStringLiteral("TAKEN"), QStringLiteral("Taken"));
    taken.visible = false;

    GridView days(kDaysView);
    // Filled by Calculate_Days; the "..." button runs it again for the row.
    GridColumn duration(QStringLiteral("DURATION"), QStringLiteral("Duration"));
    duration.readOnly = true;
    duration.displayFormat = QStringLiteral("0.00");
    duration.buttonCaption = QStringLiteral("...");
    duration.buttonClicked = [this](int) { Guarded([this] { Calculate_Days(); }); };
    GridColumn period(QStringLiteral("PRD_CODE"), QStringLiteral("Period"), GridColumnKind::Lookup);
    period.lookup.list = periods;
    days.columns = {absence(),
                    date("START_DATE", "Start Date", false),
                    date("END_DATE", "End Date", true),
                    duration,
                    period,
                    taken};

    GridView hours(kHoursView);
    // Grouped by type, and a new absence still needs its type entered.
    hours.showsGroupColumn = true;
    GridColumn minutes(QStringLiteral("HOURS"), QStringLiteral("Minutes"));
    minutes.footerSummary = GridSummaryKind::Sum;
    minutes.groupSummary = GridSummaryKind::Sum;
    // Whole minutes from 1 to 500000 are accepted. For example "0", "abc" or 600000 are refused
    // with THoursText::TooShort's text.
    minutes.validate = [](const QVariant& value, int) -> std::optional<QString> {
        bool number = false;
        const int m = value.toInt(&number);
        if (!number || m < 1 || m > 500000)
            return shownText(THoursText::TooShort);
        return std::nullopt;
    };
    GridColumn hoursText(QStringLiteral("HRS_VIEW"), QStringLiteral("Hours"));
    // The hours text goes through CheckHours, which also controls m_mayReload.
    hoursText.validate = [this](const QVariant& value, int) { return CheckHours(value); };
    hours.columns = {absence(),
                     date("START_DATE", "Start Date", false),
                     date("END_DATE", "End Date", true),
                     minutes,
                     hoursText,
                     taken};

    cxTrans_List->addView(std::move(days));
    cxTrans_List->addView(std::move(hours));
    cxTrans_List->setModel(m_transModel);
    // Colours a row from its TAKEN value, its start date and today's database date. With no bound
    // dataset or no TAKEN field the row keeps the default style.
    cxTrans_List->setRowStyleHook([this](int row) {
        GridElementStyle style;
        if (!m_transModel->dataSet() || !Transactions().Active())
            return style;
        const TField* taken = Transactions().FindField(QStringLiteral("TAKEN"));
        if (!taken)
            return style;
        if (const auto colour =
                TAbsenceRowColour::Of(Transactions().valueAt(row, *taken).toString(),
                                      RowDate(row, QStringLiteral("START_DATE")), TodayDate,
                                      TAbsenceColours::FromGlobals()))
            style.textColor = windowsColor(*colour);
        return style;
    });
    // Keys go to HoursKey in the hours view and to DaysKey in every other case.
    cxTrans_List->setKeyHook([this](QKeyEvent* event) {
        const GridView* view = cxTrans_List->activeView();
        return view && view->name == kHoursView ? HoursKey(event) : DaysKey(event);
    });
    // A click may complete an empty end date, and a move to another column recalculates the
    // focused row's length.
    connect(cxTrans_List->view(), &QAbstractItemView::clicked, this,
            &TJOV_frmRecord_Absence::cxTRAN_LIST_TVCellClick);
    connect(cxTrans_List->view()->selectionModel(), &QItemSelectionModel::currentColumnChanged,
            this, &TJOV_frmRecord_Absence::FocusedColumnChanged);
}

void TJOV_frmRecord_Absence::BuildBars() {
    // Each detail action is added both to the detail tool bar and to the form, with its shortcut
    // limited to this form and its children, so Insert or Delete pressed on another screen does
    // not reach it.
    const auto detailAction = [this](const char* name, const QString& caption, const QString& hint,
                                     const QKeySequence& key, std::function<void()> run) {
        auto* action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        // With no hint the caption becomes the tooltip, as for Save.
        action->setToolTip(hint.isEmpty() ? caption : hint);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        OnExecute(action, run);
        tbDetail->addAction(action);
        addAction(action);
        return action;
    };
    Add_TRANS =
        detailAction("Add_TRANS", QStringLiteral("Add"), QStringLiteral("Record New Absence"),
                     QKeySequence(Qt::Key_Insert), [this] { Add_TRANSExecute(); });
    Del_TRANS =
        detailAction("Del_TRANS", QStringLiteral("Delete"), QStringLiteral("Delete Absence"),
                     QKeySequence(Qt::Key_Delete), [this] { Del_TRANSExecute(); });
    TAKEN = detailAction("TAKEN", QStringLiteral("Taken"), QStringLiteral("Absence Taken"), {},
                         [this] { SetTaken(QStringLiteral("Y")); });
    NOT_TAKEN =
        detailAction("NOT_TAKEN", QStringLiteral("Not taken"), QStringLiteral("Absence NOT Taken"),
                     {}, [this] { SetTaken(QStringLiteral("N")); });
    Save = detailAction("Save", QStringLiteral("&Save"), QString(),
                        QKeySequence(Qt::ALT | Qt::Key_S), [this] { SaveExecute(); });
    act_HRS_MIN =
        detailAction("act_HRS_MIN", QStringLiteral("Hours/Minutes"),
                     QStringLiteral("Hours/Minutes"), {}, [this] { act_HRS_MINExecute(); });

    panYear = new QWidget(tbDetail);
    panYear->setObjectName(QStringLiteral("panYear"));
    auto* year = new QHBoxLayout(panYear);
    year->setContentsMargins(4, 0, 0, 0);
    year->addWidget(new QLabel(QStringLiteral("Year :"), panYear));
    cxActive_Year = new QComboBox(panYear);
    cxActive_Year->setObjectName(QStringLiteral("cxActive_Year"));
    year->addWidget(cxActive_Year);
    tbDetail->addWidget(panYear);
    connect(cxActive_Year, &QComboBox::activated, this,
            &TJOV_frmRecord_Absence::cxActive_YearPropertiesCloseUp);

    // Buttons on the bar manager's second bar, in its Options group.
    const auto barButton = [this](const char* name, const QString& caption,
                                  void (TJOV_frmRecord_Absence::*run)()) {
        BarItem& item = dxBarManager1->addButton(dxBarManager1Bar2->root, QString::fromLatin1(name),
                                                 caption, QStringLiteral("Options"));
        OnExecute(item.action, [this, run] { (this->*run)(); });
        return item.action;
    };
    Refresh_ALL = barButton("Refresh_ALL", QStringLiteral("&Refresh"),
                            &TJOV_frmRecord_Absence::Refresh_ALLExecute);
    Refresh_ALL->setShortcut(QKeySequence(Qt::Key_F5));
    Print = barButton("Print", QStringLiteral("&Print"), &TJOV_frmRecord_Absence::PrintExecute);
    Print->setShortcut(QKeySequence(Qt::ALT | Qt::Key_P));
    Close_Year = barButton("Close_Year", QStringLiteral("Close Year"),
                           &TJOV_frmRecord_Absence::Close_YearExecute);
    ReCalculate = barButton("ReCalculate", QStringLiteral("Re-Calculate"),
                            &TJOV_frmRecord_Absence::ReCalculateExecute);
    ReCalculate->setToolTip(QStringLiteral("Re-Calculate Absences"));
    // Add stays off until a refresh reports, through the split's Load, that there is a list to add
    // to.
    Add_TRANS->setEnabled(false);
    // No absence list is loaded yet, so the row actions start disabled.
    EnableRowActions();
}

// The data module's absence dataset, shared with other code; this screen binds to it but does not
// own it.
TClientDataSet& TJOV_frmRecord_Absence::Transactions() const {
    return m_dm.cDS_TRANSACT_List;
}

// Reads a row's date without moving the cursor. A missing field, a row outside 0..rowCount-1 or a
// null value gives an empty date.
TDateTime TJOV_frmRecord_Absence::RowDate(int row, const QString& field) const {
    const TField* f = Transactions().FindField(field);
    if (!f || row < 0 || row >= Transactions().rowCount())
        return TDateTime();
    const Variant value = Transactions().valueAt(row, *f);
    return value.hasValue() ? value.toDateTime() : TDateTime();
}

// ---- showing and refreshing --------------------------------------------------------------------

void TJOV_frmRecord_Absence::FormShow() {
    // Both last record numbers go to -1 so that the first rows focused count as moves, and the
    // default year is chosen. m_mayReload is set only once the refresh is over.
    HourGlass hourglass;
    m_split->ShareHeight(height());
    LastEmployeeRecNo = -1;
    LastTransRecNo = -1;
    GoToDefaultYear = true;
    Timer->setInterval(Globals->TimerInterval);
    Refresh_ALLExecute();
    m_mayReload = true;
}

void TJOV_frmRecord_Absence::Refresh_ALLExecute() {
    // Reading the list again would drop unsaved absences without a word.
    if (!AskToSave(TAskToSave::TCaller::Refresh))
        return;
    HourGlass hourglass;
    // Unbound first, so no model or handler reacts while the lists are read again.
    UnbindSources();
    // Today's date comes from the database, not the local clock; it drives row colours, the
    // summary's cut-off and the calendar's starting selection.
    TodayDate = m_dm.Get_DatabaseDateTime();
    LastEmployeeRecNo = -1;
    LastTransRecNo = -1;
    TAbsenceLists::Refresh(m_dm);
    Add_TRANS->setEnabled(m_split->Load());
    BuildCalendarMenu();
    Calendar->selectRange(TodayDate.toDate(), TodayDate.toDate());
    BindSources();
    // With no employee focused, the first one is chosen so the timer has someone to load.
    if (m_empModel->currentRow() < 0 && m_empModel->rowCount() > 0)
        m_empModel->setCurrentRow(0);
    // A list shown again on the same row hears of no change: its detail is loaded all the same.
    Timer->start();
}

// The lookups are refilled from the current codes and periods on every bind. m_bound is set last,
// so the signals the binding itself raises are ignored by the handlers.
void TJOV_frmRecord_Absence::BindSources() {
    if (dmAllImages)
        dmAllImages->cxGeneralPopUp2.setGrid(cxTrans_List->view());
    FillLookupList(*findChild<QStandardItemModel*>(QStringLiteral("lookupTRANSCOD")),
                   m_dm.cDS_TRANSCOD, QStringLiteral("TRANS_CODE"),
                   {QStringLiteral("DESCRIPT"), QStringLiteral("WORKDAYS")});
    FillLookupList(*findChild<QStandardItemModel*>(QStringLiteral("lookupPERIOD")), m_dm.cDS_PERIOD,
                   QStringLiteral("PRD_CODE"), {QStringLiteral("PRD_DESC")});
    m_split->Bind(*m_empModel, QStringLiteral("EMP_NUM"), TodayDate);
    m_transModel->setDataSet(&Transactions());
    cxEmp_List->fitColumnsToContent();
    m_bound = true;
}

// m_bound is cleared first so handlers stop reacting at once. The hour fields' change handlers are
// removed, a pending detail load is cancelled, and the shared popup is released only if it still
// points at this screen's grid.
void TJOV_frmRecord_Absence::UnbindSources() {
    m_bound = false;
    for (const char* name : {"HOURS", "HRS_VIEW"})
        if (TField* field = Transactions().FindField(QString::fromLatin1(name)))
            field->OnChange = nullptr;
    Timer->stop();
    if (dmAllImages && dmAllImages->cxGeneralPopUp2.grid() == cxTrans_List->view())
        dmAllImages->cxGeneralPopUp2.setGrid(nullptr);
    m_split->Unbind(*m_empModel);
    m_transModel->setDataSet(nullptr);
}

// Builds the calendar's right-click menu from the absence codes; an inactive code list gives the
// menu TBookingMenu::Build makes from no types.
void TJOV_frmRecord_Absence::BuildCalendarMenu() {
    QList<TBookingType> types;
    TClientDataSet& codes = m_dm.cDS_TRANSCOD;
    if (codes.Active()) {
        const TField* code = codes.FieldByName(QStringLiteral("TRANS_CODE"));
        const TField* description = codes.FieldByName(QStringLiteral("DESCRIPT"));
        for (int row = 0; row < codes.rowCount(); ++row)
            types << TBookingType{codes.valueAt(row, *code).toInt(),
                                  codes.valueAt(row, *description).toString()};
    }
    // Rebuilt from scratch, so codes removed since the last refresh disappear.
    popupCal->clear();
    for (const TBookingMenuItem& item : TBookingMenu::Build(types)) {
        switch (item.kind) {
        case TBookingMenuItem::Kind::Book: {
            QAction* action = popupCal->addAction(item.Caption, item.StartsColumn);
            action->setData(item.Tag);
            // A booking entry passes its tag to Book_Transaction as the absence code.
            OnExecute(action, [this, tag = item.Tag] { Book_Transaction(tag); });
            break;
        }
        case TBookingMenuItem::Kind::Separator:
            popupCal->addSeparator();
            break;
        case TBookingMenuItem::Kind::Cancel:
            connect(popupCal->addAction(item.Caption), &QAction::triggered, this,
                    [this] { Guarded([this] { Cancel_Transaction(); }); });
            break;
        }
    }
}

// ---- the employee's detail ---------------------------------------------------------------------

void TJOV_frmRecord_Absence::cxEmployee_List_TVFocusedRecordChanged() {
    // Only a browsing employee list counts: a move while unbound or while the list is being edited
    // is ignored, as is a signal for the record already shown.
    if (!m_bound || m_split->Employees().State() != dsBrowse)
        return;
    const int recNo = m_split->Employees().RecNo();
    if (recNo == LastEmployeeRecNo)
        return;
    LastEmployeeRecNo = recNo;
    // Asking happens before the detail timer restarts. When it may go on, the timer delays the
    // load, so fast moves load only the employee they stop on.
    const bool reload = MayReadAnotherList();
    Timer->stop();
    if (reload) {
        Timer->start();
        return;
    }
    // Absences that could not be saved stay on screen with the employee they belong to, once the
    // grid's move is over.
    QTimer::singleShot(0, this, [this, shown = m_shown.EMP_HID] {
        // The list is unbound while it locates the shown employee, so the move back does not ask
        // again. LastEmployeeRecNo takes the record returned to, and the guard rebinds even if
        // Locate throws.
        TClientDataSet& employees = m_split->Employees();
        if (!m_bound || !employees.Active())
            return;
        m_bound = false;
        const auto rebind = qScopeGuard([this] { m_bound = true; });
        if (employees.Locate(QStringLiteral("EMP_HID"), shown))
            LastEmployeeRecNo = employees.RecNo();
    });
}

// An exception raised by the save is handled inside Guarded and leaves the answer false, so the
// user stays where he is.
bool TJOV_frmRecord_Absence::MayReadAnotherList() {
    bool may = false;
    Guarded([this, &may] { may = AskToSave(TAskToSave::TCaller::RowChange); });
    return may;
}

// Stopped again, in case it was started while this run was queued.
void TJOV_frmRecord_Absence::TimerTimer() {
    Timer->stop();
    Guarded([this] { Show_Detail(); });
}

// Changing year reloads the absences, so it asks to save like an employee move does.
void TJOV_frmRecord_Absence::cxActive_YearPropertiesCloseUp(int index) {
    if (!MayReadAnotherList()) {
        // The year shown stays chosen while its absences could not be saved.
        const QSignalBlocker quiet(cxActive_Year);
        cxActive_Year->setCurrentIndex(m_dm.cDS_Years.currentRow());
        return;
    }
    Guarded([this, index] {
        // The combo's 0-based index becomes the 1-based record number: the third entry, index 2,
        // moves to record 3. GoToDefaultYear is cleared so Get_Year_Active keeps the chosen year;
        // Show_Detail sets it back.
        m_dm.cDS_Years.setRecNo(index + 1);
        GoToDefaultYear = false;
        Show_Detail();
    });
}

// Reloads the focused employee's detail. The guard makes the next load pick the default year again
// whatever way this one ends. An empty or inactive employee list leaves the previous detail on
// screen.
void TJOV_frmRecord_Absence::Show_Detail() {
    HourGlass hourglass;
    const auto always = qScopeGuard([this] { GoToDefaultYear = true; });
    // A list read again holds no refused value.
    m_mayReload = true;
    TClientDataSet& employees = m_split->Employees();
    if (!employees.Active() || employees.IsEmpty())
        return;
    // Unbound during the load, so the absence rows moved by reading the list do not count as user
    // moves; the guard restores the earlier state.
    const bool wasBound = m_bound;
    m_bound = false;
    const auto rebind = qScopeGuard([this, wasBound] { m_bound = wasBound; });
    const auto field = [&employees](const char* name) {
        return employees.FieldByName(QString::fromLatin1(name));
    };
    // DaysMode holds unless DAYS_SYSTEM is "F", and Anniversary only when YEARS_SYSTEM is "F". An
    // employee with DAYS_SYSTEM "F" gets the hours view grouped by absence type, the Hours/Minutes
    // action and the hours summary tab.
    m_shown = {.EMP_HID = field("EMP_HID")->AsInteger(),
               .GRADE_CODE = field("GRADE_CODE")->AsInteger(),
               .LOC_CODE = field("LOC_CODE")->AsInteger(),
               .StartDate = field("START_DATE")->AsDateTime(),
               .EndDate = field("END_DATE")->AsDateTime(),
               .DaysMode = field("DAYS_SYSTEM")->AsString() != QLatin1String("F"),
               .Anniversary = field("YEARS_SYSTEM")->AsString() == QLatin1String("F"),
               .FullName = field("SURNAME")->AsString() + QLatin1Char(' ') +
                           field("FIRSTNAME")->AsString()};
    QString description;
    // Anniversary years are worked out from the employee's own start and end dates; otherwise the
    // common year is used.
    if (m_shown.Anniversary)
        m_dm.Get_Year_Active(m_shown.EMP_HID, GoToDefaultYear, description, m_shown.StartDate,
                             m_shown.EndDate);
    else
        m_dm.Get_Year_Active(true, GoToDefaultYear, description);
    lb_FullName->setText(m_shown.FullName);

    // Must follow Get_Year_Active, which sets the Year_Active_Start and Year_Active_End this read
    // uses.
    m_dm.Get_TRANSACTION_LIST(m_shown.EMP_HID, m_dm.Year_Active_Start, m_dm.Year_Active_End);
    // Linked each time the list is read.
    WatchHourFields();
    // Taken from the list just read, so the row it lands on is not treated as a move.
    LastTransRecNo = Transactions().RecNo();
    EnableRowActions();
    cxTrans_List->setActiveView(m_shown.DaysMode ? kDaysView : kHoursView);
    cxTrans_List->setGroupField(m_shown.DaysMode ? QString() : QStringLiteral("TRANS_CODE"));
    act_HRS_MIN->setVisible(!m_shown.DaysMode);
    cxTrans_List->fitColumnsToContent();
    MarkBookedDays();

    ShowSummary();
    FillYearList(description);
    // Only the summary tab matching the employee's mode is shown, and it is brought to the front.
    PC_PERSON->setTabVisible(PC_PERSON->indexOf(tsSummary), m_shown.DaysMode);
    PC_PERSON->setTabVisible(PC_PERSON->indexOf(tsSummaryHrs), !m_shown.DaysMode);
    PC_PERSON->setCurrentWidget(m_shown.DaysMode ? tsSummary : tsSummaryHrs);
}

// Calculates the summary for the years list's current year. It runs up to today or, for a year
// already over, up to the year's end. A year starting after today, no year or a calculation
// returning nothing gives an empty summary with only the employee's dates and the cut-off.
void TJOV_frmRecord_Absence::ShowSummary() {
    m_summary.reset();
    TClientDataSet& years = m_dm.cDS_Years;
    const bool year = years.Active() && !years.IsEmpty();
    const TDateTime yearStart =
        year ? years.FieldByName(QStringLiteral("YEAR_START"))->AsDateTime() : TDateTime();
    const TDateTime yearEnd =
        year ? years.FieldByName(QStringLiteral("YEAR_END"))->AsDateTime() : TDateTime();
    TDateTime asOf;
    if (year && !(yearStart > TodayDate)) {
        asOf = std::min(yearEnd, TodayDate);
        m_summary = m_dm.Calculate_Absence_Full(m_shown.EMP_HID, m_shown.GRADE_CODE,
                                                m_shown.StartDate, m_shown.EndDate, yearStart,
                                                yearEnd, asOf, m_shown.Anniversary, false);
    }
    if (!m_summary)
        m_summary = std::make_unique<TAbsenceSummary>(m_shown.StartDate, m_shown.EndDate, asOf);
    SummaryDays->Fill(*m_summary);
    SummaryHours->Fill(*m_summary);
}

void TJOV_frmRecord_Absence::FillYearList(const QString& Description) {
    TYearSelector::Fill(*cxActive_Year, m_dm.cDS_Years, Description);
}

// Marks every day from start to end of every absence. For example an absence from a Monday to the
// Wednesday marks three days. Rows missing a date or spanning more than 366 days are skipped,
// which bounds the loop.
void TJOV_frmRecord_Absence::MarkBookedDays() {
    QSet<QDate> booked;
    TClientDataSet& list = Transactions();
    for (int row = 0; list.Active() && row < list.rowCount(); ++row) {
        const TDateTime start = RowDate(row, QStringLiteral("START_DATE"));
        const TDateTime end = RowDate(row, QStringLiteral("END_DATE"));
        if (start.isEmpty() || end.isEmpty() || end - start > 366)
            continue;
        for (QDate day = start.toDate(); day <= end.toDate(); day = day.addDays(1))
            booked.insert(day);
    }
    Calendar->setDayStates(booked);
}

// The minutes and the hours text are kept in step only when both fields exist; the callback lets
// the link tell when a deletion is in progress.
void TJOV_frmRecord_Absence::WatchHourFields() {
    TField* minutes = Transactions().FindField(QStringLiteral("HOURS"));
    TField* text = Transactions().FindField(QStringLiteral("HRS_VIEW"));
    if (minutes && text)
        THoursFields::Link(*minutes, *text, [this] { return Deleting; });
}

// The blocker stops the box's own textChanged from writing back. The text is set only when it
// differs, since each typed character comes back here through dataChanged and resetting it would
// move the cursor.
void TJOV_frmRecord_Absence::ShowComments() {
    const QSignalBlocker quiet(cxComments);
    const bool rows =
        m_transModel->dataSet() && Transactions().Active() && !Transactions().IsEmpty();
    cxComments->setEnabled(rows);
    const QString text =
        rows ? Transactions().FieldByName(QStringLiteral("COMMENTS"))->AsString() : QString();
    if (cxComments->toPlainText() != text)
        cxComments->setPlainText(text);
}

// Delete, Taken and Not taken need a row to act on.
void TJOV_frmRecord_Absence::EnableRowActions() {
    const bool rows = Transactions().Active() && !Transactions().IsEmpty();
    Del_TRANS->setEnabled(rows);
    TAKEN->setEnabled(rows);
    NOT_TAKEN->setEnabled(rows);
}

// ---- the absence list
// ----------------------------------------------------------------------------

void TJOV_frmRecord_Absence::cxTRAN_LIST_TVFocusedRecordChanged() {
    // The comments follow every move, even while unbound.
    ShowComments();
    if (!m_bound || !Transactions().Active())
        return;
    const int recNo = Transactions().RecNo();
    if (recNo == LastTransRecNo)
        return;
    LastTransRecNo = recNo;
    // The moves made by AppendAbsence's own insert and post are not user moves.
    if (Adding)
        return;
    // Asked once the move is over: saving reloads the list the view is moving in.
    QTimer::singleShot(0, this, [this] {
        Guarded([this] {
            PostTransactions();
            if (Globals->RecordChanged && IsModified() &&
                Dialogs::messageDlg(kSaveNow, DialogKind::Confirmation,
                                    DialogButton::Yes | DialogButton::No) == DialogButton::Yes)
                SaveExecute();
        });
    });
}

// Moving between columns recalculates the row's length. Calculate_Days changes nothing when the
// length is the same, and Calculate_Hours only fills minutes that are still empty.
void TJOV_frmRecord_Absence::FocusedColumnChanged() {
    if (!m_bound || !Transactions().Active() || Transactions().IsEmpty() || Adding)
        return;
    Guarded([this] { m_shown.DaysMode ? Calculate_Days() : Calculate_Hours(); });
}

// Clicking an empty End Date on a row that has a start date fills in the start date, making a
// one-day absence. Clicks on other columns, or on rows with an end date already, do nothing.
void TJOV_frmRecord_Absence::cxTRAN_LIST_TVCellClick(const QModelIndex& index) {
    const QModelIndex cell = GridDelegate::sourceIndex(index);
    if (!cell.isValid() || !m_transModel->fieldAt(cell.column()) ||
        m_transModel->fieldAt(cell.column())
                ->FieldName()
                .compare(QLatin1String("END_DATE"), Qt::CaseInsensitive) != 0)
        return;
    const int row = cell.row();
    if (!RowDate(row, QStringLiteral("END_DATE")).isEmpty() ||
        RowDate(row, QStringLiteral("START_DATE")).isEmpty())
        return;
    Guarded([this, row] {
        m_transModel->setCurrentRow(row);
        TClientDataSet& list = Transactions();
        if (list.State() == dsBrowse)
            list.Edit();
        list.FieldByName(QStringLiteral("END_DATE"))
            ->setAsDateTime(list.FieldByName(QStringLiteral("START_DATE"))->AsDateTime());
    });
}

// The view hears keys only while no cell is being edited.
bool TJOV_frmRecord_Absence::HoursKey(QKeyEvent* event) {
    // The keypad flag is ignored, so Insert and Delete on the number pad act like the main keys;
    // Delete also works with Ctrl.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Insert && modifiers == Qt::NoModifier) {
        Guarded([this] { Add_TRANSExecute(); });
        return true;
    }
    if (event->key() == Qt::Key_Delete &&
        (modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier)) {
        Guarded([this] { Del_TRANSExecute(); });
        return true;
    }
    return false;
}

// In the days view only Ctrl+Delete on the Period cell is handled: it clears the period, so the
// length is later calculated without a period ratio. All other keys return false and reach the
// grid.
bool TJOV_frmRecord_Absence::DaysKey(QKeyEvent* event) {
    if (event->key() != Qt::Key_Delete || event->modifiers() != Qt::ControlModifier)
        return false;
    const QModelIndex cell = GridDelegate::sourceIndex(cxTrans_List->view()->currentIndex());
    const TField* field = cell.isValid() ? m_transModel->fieldAt(cell.column()) : nullptr;
    if (!field || field->FieldName().compare(QLatin1String("PRD_CODE"), Qt::CaseInsensitive) != 0)
        return false;
    Guarded([this] {
        TClientDataSet& list = Transactions();
        if (list.State() == dsBrowse)
            list.Edit();
        list.FieldByName(QStringLiteral("PRD_CODE"))->Clear();
    });
    return true;
}

// m_mayReload follows the last date or hours check: it is set to pass and cleared when refused,
// which stops SaveExecute. For example a start on the 10th with an end on the 9th is refused with
// the end-before-start text.
std::optional<QString> TJOV_frmRecord_Absence::CheckEndDate(const QVariant& value, int row) {
    m_mayReload = true;
    const TDateTime start = RowDate(row, QStringLiteral("START_DATE"));
    if (!start.isEmpty() && start > dateOf(value)) {
        m_mayReload = false;
        return shownText(kEndBeforeStart);
    }
    return std::nullopt;
}

// A passing start date sets m_mayReload only in the hours view; in the days view it leaves the
// flag as an earlier check left it.
std::optional<QString> TJOV_frmRecord_Absence::CheckStartDate(const QVariant& value, int row) {
    const TDateTime end = RowDate(row, QStringLiteral("END_DATE"));
    if (!end.isEmpty() && end < dateOf(value)) {
        m_mayReload = false;
        return shownText(kEndBeforeStart);
    }
    if (cxTrans_List->activeView() && cxTrans_List->activeView()->name == kHoursView)
        m_mayReload = true;
    return std::nullopt;
}

// THoursText decides what hours text is refused; the refusal's code is stripped before it is
// shown.
std::optional<QString> TJOV_frmRecord_Absence::CheckHours(const QVariant& value) {
    m_mayReload = true;
    if (const auto refusal = THoursText::Refusal(value.toString())) {
        m_mayReload = false;
        return shownText(*refusal);
    }
    return std::nullopt;
}

// ---- actions -----------------------------------------------------------------------------------

void TJOV_frmRecord_Absence::Add_TRANSExecute() {
    // Nothing is added before an employee's detail has been loaded.
    if (m_shown.EMP_HID == 0)
        return;
    AppendAbsence({});
    EnableRowActions();
}

// The views hear of the new row once it is filled in: a grid posts the row it moves to, and
// would post it empty.
void TJOV_frmRecord_Absence::AppendAbsence(const std::function<void(TClientDataSet&)>& fill) {
    // Adding makes the row-change handler ignore the moves. The guard turns controls back on and
    // clears the flag even when the fill or the post throws.
    TClientDataSet& list = Transactions();
    Adding = true;
    list.DisableControls();
    const auto done = qScopeGuard([this, &list] {
        list.EnableControls();
        Adding = false;
    });
    // The new row gets its key from the data module's NewRecord, by the named generator, and is
    // marked as taken by default.
    m_dm.NewRecord(&list, QStringLiteral("TRANS_HID"), QStringLiteral("JOV_TRANSACT_G_NEW_REC"));
    list.FieldByName(QStringLiteral("EMP_HID"))->setAsInteger(m_shown.EMP_HID);
    list.FieldByName(QStringLiteral("TAKEN"))->setAsString(QStringLiteral("Y"));
    if (fill)
        fill(list);
    list.Post();
}

void TJOV_frmRecord_Absence::Book_Transaction(int TRANS_CODE) {
    // The code must exist in the absence codes; the Locate also leaves that list on the code.
    if (m_shown.EMP_HID == 0 || !m_dm.cDS_TRANSCOD.Locate(QStringLiteral("TRANS_CODE"), TRANS_CODE))
        return;
    TClientDataSet& list = Transactions();
    try {
        AppendAbsence([this, TRANS_CODE](TClientDataSet& row) {
            // The booked range is the calendar's current selection, first day to last.
            row.FieldByName(QStringLiteral("START_DATE"))
                ->setAsDateTime(TDateTime::fromDate(Calendar->firstSelectedDate()));
            row.FieldByName(QStringLiteral("END_DATE"))
                ->setAsDateTime(TDateTime::fromDate(Calendar->lastSelectedDate()));
            row.FieldByName(QStringLiteral("TRANS_CODE"))->setAsInteger(TRANS_CODE);
        });
        // After the post, so the length is worked out on a stored row.
        m_shown.DaysMode ? Calculate_Days() : Calculate_Hours();
    } catch (const std::exception& e) {
        Globals->HandleException(LogSender(this), e);
        // The half-made row goes: posted or not, it is the one the cursor is on.
        if (list.State() == dsInsert)
            list.Cancel();
        else if (list.UpdateStatus() == usInserted)
            list.Delete();
    }
    // In both outcomes the row actions and the calendar marks follow the list as it now is.
    EnableRowActions();
    MarkBookedDays();
}

// Cancels a booking from the calendar. Only an absence whose start and end days both equal the
// selection's first and last days matches: a selection of the 3rd to the 5th matches an absence
// from the 3rd to the 5th, not one from the 3rd to the 6th. The first match is deleted through
// Del_TRANSExecute, with its confirmation and save.
void TJOV_frmRecord_Absence::Cancel_Transaction() {
    TClientDataSet& list = Transactions();
    if (!list.Active())
        return;
    PostTransactions();
    const TDateTime first = TDateTime::fromDate(Calendar->firstSelectedDate());
    const TDateTime last = TDateTime::fromDate(Calendar->lastSelectedDate());
    for (int row = 0; row < list.rowCount(); ++row)
        if (RowDate(row, QStringLiteral("START_DATE")).datePart() == first &&
            RowDate(row, QStringLiteral("END_DATE")).datePart() == last) {
            m_transModel->setCurrentRow(row);
            Del_TRANSExecute();
            return;
        }
}

// Works out the focused row's length in days through the data module. A row missing either date or
// with an unknown absence code is left alone.
void TJOV_frmRecord_Absence::Calculate_Days() {
    TClientDataSet& list = Transactions();
    if (!list.Active() || list.IsEmpty())
        return;
    const TField* start = list.FieldByName(QStringLiteral("START_DATE"));
    const TField* end = list.FieldByName(QStringLiteral("END_DATE"));
    if (start->IsNull() || end->IsNull())
        return;
    const TField* period = list.FieldByName(QStringLiteral("PRD_CODE"));
    // With no period the ratio passed is 0.
    const double ratio = period->IsNull() ? 0 : m_dm.Get_Period_Ratio(period->AsInteger());
    const Variant code = list.FieldByName(QStringLiteral("TRANS_CODE"))->Value();
    if (!m_dm.cDS_TRANSCOD.Locate(QStringLiteral("TRANS_CODE"), code))
        return;
    // Codes whose WORKDAYS is "T" count by the employee's work scheme.
    const bool useScheme =
        m_dm.cDS_TRANSCOD.FieldByName(QStringLiteral("WORKDAYS"))->AsString() == QLatin1String("T");
    const double days =
        m_dm.Get_Duration_Days(m_shown.EMP_HID, m_shown.GRADE_CODE, m_shown.LOC_CODE,
                               start->AsDateTime(), end->AsDateTime(), useScheme, ratio);
    TField* duration = list.FieldByName(QStringLiteral("DURATION"));
    // Moving between cells recalculates: an unchanged length makes no change to save.
    if (days < 0 || (!duration->IsNull() && duration->AsFloat() == days))
        return;
    // The computed value is written and posted within this scope.
    const TClientDataSet::TProgramFill computed(list);
    if (list.State() == dsBrowse)
        list.Edit();
    duration->setAsFloat(days);
    list.Post();
}

// Works out minutes only for a row whose minutes are still empty, so minutes typed by the user are
// never overwritten. A negative result is ignored.
void TJOV_frmRecord_Absence::Calculate_Hours() {
    TClientDataSet& list = Transactions();
    if (!list.Active() || list.IsEmpty())
        return;
    const TField* start = list.FieldByName(QStringLiteral("START_DATE"));
    const TField* end = list.FieldByName(QStringLiteral("END_DATE"));
    if (start->IsNull() || end->IsNull() || !list.FieldByName(QStringLiteral("HOURS"))->IsNull())
        return;
    const Variant code = list.FieldByName(QStringLiteral("TRANS_CODE"))->Value();
    if (!m_dm.cDS_TRANSCOD.Locate(QStringLiteral("TRANS_CODE"), code))
        return;
    const bool useScheme =
        m_dm.cDS_TRANSCOD.FieldByName(QStringLiteral("WORKDAYS"))->AsString() == QLatin1String("T");
    const int minutes =
        m_dm.Get_Duration_Hours(m_shown.EMP_HID, m_shown.GRADE_CODE, m_shown.LOC_CODE,
                                start->AsDateTime(), end->AsDateTime(), useScheme);
    if (minutes < 0)
        return;
    const TClientDataSet::TProgramFill computed(list);
    if (list.State() == dsBrowse)
        list.Edit();
    // Minutes and hours text are written together, the text from MinutesToHRSInt.
    list.FieldByName(QStringLiteral("HOURS"))->setAsInteger(minutes);
    list.FieldByName(QStringLiteral("HRS_VIEW"))->setAsString(MinutesToHRSInt(minutes));
    list.Post();
}

// The row is left in edit and not posted; the change is applied by the next save.
void TJOV_frmRecord_Absence::SetTaken(const QString& Status) {
    TClientDataSet& list = Transactions();
    if (!list.Active() || list.IsEmpty())
        return;
    if (list.State() == dsBrowse)
        list.Edit();
    list.FieldByName(QStringLiteral("TAKEN"))->setAsString(Status);
}

// Checks the focused row only and returns the first empty field in order: absence, start, end,
// then duration in days mode, or in hours mode whichever of Minutes and Hours is visible. A row
// without a type gives the pair TRANS_CODE and "Absence".
std::optional<std::pair<QString, QString>> TJOV_frmRecord_Absence::MissingMandatory() const {
    TClientDataSet& list = Transactions();
    QList<std::pair<QString, QString>> mandatory = {
        {QStringLiteral("TRANS_CODE"), QStringLiteral("Absence")},
        {QStringLiteral("START_DATE"), QStringLiteral("Start Date")},
        {QStringLiteral("END_DATE"), QStringLiteral("End Date")}};
    if (m_shown.DaysMode) {
        mandatory.append({QStringLiteral("DURATION"), QStringLiteral("Duration")});
    } else {
        if (ColumnShown(QStringLiteral("HOURS")))
            mandatory.append({QStringLiteral("HOURS"), QStringLiteral("Minutes")});
        else if (ColumnShown(QStringLiteral("HRS_VIEW")))
            mandatory.append({QStringLiteral("HRS_VIEW"), QStringLiteral("Hours")});
    }
    for (const auto& [field, caption] : mandatory)
        if (list.FieldByName(field)->IsNull())
            return std::pair{field, caption};
    return std::nullopt;
}

// Posts a pending edit or insert so that change checks see it.
void TJOV_frmRecord_Absence::PostTransactions() {
    TClientDataSet& list = Transactions();
    if (list.Active() && (list.State() == dsEdit || list.State() == dsInsert))
        list.Post();
}

// Saves the absence list. It posts the focused row and recalculates its days, checks the mandatory
// fields, then applies every change through the audited apply.
void TJOV_frmRecord_Absence::SaveExecute() {
    TClientDataSet& list = Transactions();
    if (!list.Active())
        return;
    if (list.State() == dsEdit || list.State() == dsInsert) {
        list.Post();
        if (m_shown.DaysMode)
            Calculate_Days();
    }
    if (!list.IsEmpty())
        if (const auto missing = MissingMandatory()) {
            // Focus goes to the empty cell before the exception carries the message out;
            // m_mayReload stays false so the pending-save question does not report success.
            if (const QModelIndex cell = cxTrans_List->cell(list.currentRow(), missing->first);
                cell.isValid())
                cxTrans_List->view()->setCurrentIndex(cell);
            m_mayReload = false;
            throw Exception(MandatoryMessage(missing->second));
        }
    // A refused cell value leaves m_mayReload false and nothing is applied.
    if (!m_mayReload)
        return;
    if (HasChanges(Transactions())) {
        // With cached absences the closed year starting at the years list's current YEAR_START is
        // dropped for this employee, so it is calculated again.
        if (Globals->Allow_cached_ABS)
            m_dm.Delete_Closed_Year(
                m_shown.EMP_HID,
                m_dm.cDS_Years.FieldByName(QStringLiteral("YEAR_START"))->AsDateTime());
        // Refused rows keep their changes on screen, so the list is not read again over them.
        if (m_dm.Audit_ApplyUpdates(&list, 0, QStringLiteral("Transaction")) == 0)
            Show_Detail();
    }
    EnableRowActions();
}

// Posts first so a pending edit counts as a change. When deletions must be confirmed, the user
// gets the save-changes question if other changes are pending and the delete question otherwise; a
// No deletes nothing.
void TJOV_frmRecord_Absence::Del_TRANSExecute() {
    TClientDataSet& list = Transactions();
    if (!list.Active() || list.IsEmpty())
        return;
    PostTransactions();
    if (Globals->RecordDeleted &&
        !(HasChanges(Transactions()) ? AskSaveChanges() : AskDeleteRecord()))
        return;
    {
        // Deleting lets the hour fields' link tell a deletion from an edit; the guard clears it
        // even if Delete throws.
        Deleting = true;
        const auto done = qScopeGuard([this] { Deleting = false; });
        list.Delete();
    }
    // The deletion is saved with the list's other changes, which stay the user's.
    SaveExecute();
    EnableRowActions();
}

void TJOV_frmRecord_Absence::PrintExecute() {
    HourGlass wait;
    // The employee shown here, from this screen's own list.
    TzrMasterReport::Print(m_dm, TodayDate, m_split->Employees());
}

// Needs the summary ShowSummary made and a loaded employee; the year is closed with that summary's
// figures.
void TJOV_frmRecord_Absence::Close_YearExecute() {
    if (!m_summary || m_shown.EMP_HID == 0)
        return;
    if (Dialogs::messageDlg(QStringLiteral("Would you like to close this year?"),
                            DialogKind::Confirmation,
                            DialogButton::Yes | DialogButton::No) == DialogButton::Yes)
        m_dm.Close_Year(m_shown.EMP_HID, *m_summary, true);
}

// Only with cached absences: the employee's closed year is dropped, and the full refresh, which
// asks to save first, calculates everything again.
void TJOV_frmRecord_Absence::ReCalculateExecute() {
    if (!Globals->Allow_cached_ABS)
        return;
    if (m_shown.EMP_HID != 0 && m_dm.cDS_Years.Active())
        m_dm.Delete_Closed_Year(
            m_shown.EMP_HID,
            m_dm.cDS_Years.FieldByName(QStringLiteral("YEAR_START"))->AsDateTime());
    Refresh_ALLExecute();
}

// False for a field the model does not have, as well as for a hidden column.
bool TJOV_frmRecord_Absence::ColumnShown(const QString& field) const {
    const int column = m_transModel->columnOf(field);
    return column >= 0 && !cxTrans_List->view()->header()->isSectionHidden(column);
}

void TJOV_frmRecord_Absence::act_HRS_MINExecute() {
    const GridView* view = cxTrans_List->activeView();
    if (!view || view->name != kHoursView)
        return;
    // Both show until the first press, which hides the minutes; then one at a time.
    const bool minutes = !ColumnShown(QStringLiteral("HOURS"));
    // For example, with both shown a press hides Minutes and keeps Hours; the next press shows
    // Minutes and hides Hours.
    cxTrans_List->setColumnVisible(QStringLiteral("HOURS"), minutes);
    cxTrans_List->setColumnVisible(QStringLiteral("HRS_VIEW"), !minutes);
    cxTrans_List->fitColumnToContent(minutes ? QStringLiteral("HOURS")
                                             : QStringLiteral("HRS_VIEW"));
}

QList<TAskToSave::TPending> TJOV_frmRecord_Absence::PendingChanges() const {
    // Only the absence list can hold unsaved changes on this screen.
    return {{&Transactions(), {}}};
}

// A Yes that cannot save (a value missing, rows the server refused) keeps the user where he is.
bool TJOV_frmRecord_Absence::SaveChanges() {
    SaveExecute();
    // The answer is yes only when the save ran through and nothing is left pending.
    return m_mayReload && !HasChanges(Transactions());
}

// Unbinds and closes the shared absence list, so no model or field handler of this screen still
// watches it; leaving is always allowed.
bool TJOV_frmRecord_Absence::MayLeave() {
    UnbindSources();
    Transactions().Close();
    return true;
}
