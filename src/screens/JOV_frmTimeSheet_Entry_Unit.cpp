/*
 * Timesheet entry for the logged-in employee's week: a grid of the week's days above a panel that
 * edits one day, and a box to submit the week. ReadWeek loads the week into WeekData. Moving off a
 * grid row asks to save the shown day, and a single-shot timer then copies the new row into
 * DayShown, which the panel's editors are bound to. SaveDay writes that day to the actual-schedule
 * table, reloads its row into WeekData, shifts the week totals by the change and may offer to book
 * an absence. The footers read WeekTotal, WeekOvertime and WeekAbsence when painted, so each
 * change to them ends in ShowFooters.
 */
#include "screens/JOV_frmTimeSheet_Entry_Unit.h"

#include "datamodule/JOV_DM_COM_Unit.h"
#include "datamodule/JOV_DataModule_Unit.h"
#include "datamodule/TOwnedDataSet.h"
#include "framework/settings/TDurationText.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/Exception.h"
#include "platform/ui/BarManager.h"
#include "platform/ui/DBLabel.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBTimeEdit.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridFooter.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/WindowsColor.h"
#include "schema/JOV_LOC_SPEC.h"
#include "schema/JOV_SCHEDULE_ACTUAL.h"
#include "schema/JOV_TIMESHEETS.h"
#include "schema/JOV_TRANSACT.h"
#include "schema/JOV_TRANSCOD.h"
#include "screens/JOV_frmAbsenceType_Unit.h"
#include "screens/TBriefAndWeekPanel.h"
#include "screens/TDayBalance.h"
#include "screens/TSheetStatus.h"
#include "screens/TSheetSubmitBox.h"
#include "screens/TSheetWeekView.h"
#include "screens/TSubmitState.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The text before the bar is a message code; shownText drops it so the editor's error shows only
// the sentence.
const QString kEndBeforeStart =
    QStringLiteral("10010|Transaction End Time must be greater than Start Time.");
const QString kSameHours = QStringLiteral(
    "Your planned hours and your actual hours are same.\r\nThere is no need to change the "
    "time.\r\nWould you like to save it anyway?");
const QString kRecordAbsence =
    QStringLiteral("Would you like to record this absence into your absence sheet?");
const QString kAbsencesThatDay =
    QStringLiteral("There are some absences for this day\r\nDo you still record this absence?");
// Row colours as numeric colour values handed to windowsColor; row 0 and every even row take
// kEvenRows.
constexpr qint32 kEvenRows = 16514039;
constexpr qint32 kOddRows = 15790305;

// The message part of a coded user message, as a box shows it.
QString shownText(const QString& message) {
    // Only the first bar splits: "A|B|C" shows "B|C", and a message without a bar is shown whole.
    const qsizetype bar = message.indexOf(QLatin1Char('|'));
    return bar < 0 ? message : message.mid(bar + 1);
}

// Any answer but Yes counts as no.
bool ask(const QString& question) {
    return Dialogs::messageDlg(question, DialogKind::Confirmation,
                               DialogButton::Yes | DialogButton::No) == DialogButton::Yes;
}

// FieldByName's result is dereferenced unchecked, so the named field must exist in the set.
TField& field(const TClientDataSet& dataSet, const char* name) {
    return *dataSet.FieldByName(QLatin1String(name));
}

TDateTime timeOf(const TClientDataSet& dataSet, const char* name) {
    return field(dataSet, name).AsDateTime();
}

QLabel* caption(const QString& text, QWidget* parent) {
    return new QLabel(text, parent);
}

} // namespace

TJOV_frmTimeSheet_Entry::TJOV_frmTimeSheet_Entry(QWidget* Owner, const QString& Arguments,
                                                 TDM& DataModule)
    : TfrmzrShell_BaseNode(Owner, Arguments, DataModule),
      m_weekModel(new DataSetModel(nullptr, this)) {
    setObjectName(QStringLiteral("JOV_frmTimeSheet_Entry"));
    setWindowTitle(QStringLiteral("Timesheet Entry"));
    // Debounces row changes: each move restarts the single-shot timer, and only its timeout shows
    // the new day. FormShow later replaces the 300 ms with the global setting.
    timet_TMS = new QTimer(this);
    timet_TMS->setObjectName(QStringLiteral("timet_TMS"));
    timet_TMS->setSingleShot(true);
    timet_TMS->setInterval(300);
    connect(timet_TMS, &QTimer::timeout, this, &TJOV_frmTimeSheet_Entry::timet_TMSTimer);
    // Actions come first: the day panel copies act_Save_Detail's text and the submit box takes
    // goto_EXP.
    BuildActions();
    BuildLayout();
    // Every panel editor is bound to dsDayShown, so the panel edits the DayShown copy, not
    // WeekData.
    dsDayShown.setDataSet(&DayShown);
}

TJOV_frmTimeSheet_Entry::~TJOV_frmTimeSheet_Entry() {
    // Unbinds before destroying WeekData and DayData, so no source or BeforeScroll hook is left on
    // them.
    ReleaseDataSets();
}

// ---- the form ----------------------------------------------------------------------------------

void TJOV_frmTimeSheet_Entry::BuildActions() {
    BarItem& refresh =
        dxBarManager1->addButton(dxBarManager1Bar2->root, QStringLiteral("Refresh_All"),
                                 QStringLiteral("&Refresh"), QStringLiteral("Options"));
    Refresh_All = refresh.action;
    Refresh_All->setShortcut(QKeySequence(Qt::Key_F5));
    OnExecute(Refresh_All, [this] { Refresh_AllExecute(); });
    Action = Refresh_All;

    act_Save_Detail = new QAction(QStringLiteral("O.K."), this);
    act_Save_Detail->setObjectName(QStringLiteral("act_Save_Detail"));
    OnExecute(act_Save_Detail, [this] { act_Save_DetailExecute(); });
    goto_EXP = new QAction(QStringLiteral("&Expenses"), this);
    goto_EXP->setObjectName(QStringLiteral("goto_EXP"));
    goto_EXP->setToolTip(QStringLiteral("Go To Expense Entry"));
    OnExecute(goto_EXP, [this] { goto_EXPExecute(); });
}

void TJOV_frmTimeSheet_Entry::BuildLayout() {
    // Fills panDetail, whose two panes are kept as fields, and returns the body layout the rest is
    // added to.
    QVBoxLayout* body = TBriefAndWeekPanel::OnTopOf(this, panDetail);
    panEmpBriefDetails = panDetail->panEmpBriefDetails;
    panWeek = panDetail->panWeek;

    panTMSPAGECONTROL = new QWidget(this);
    panTMSPAGECONTROL->setObjectName(QStringLiteral("panTMSPAGECONTROL"));
    auto* page = new QVBoxLayout(panTMSPAGECONTROL);
    page->setContentsMargins(0, 0, 0, 0);
    BuildGrid();
    DBSqlGrid->setParent(panTMSPAGECONTROL);
    // Stretch 1 gives the grid all spare height; the day panel keeps its own size.
    page->addWidget(DBSqlGrid, 1);
    panTS_modify = BuildDayPanel();
    page->addWidget(panTS_modify);
    body->addWidget(panTMSPAGECONTROL, 1);

    GB_Submit = BuildSubmitBox();
    body->addWidget(GB_Submit);
}

void TJOV_frmTimeSheet_Entry::BuildGrid() {
    DBSqlGrid = new Grid(this);
    DBSqlGrid->setObjectName(QStringLiteral("DBSqlGrid"));
    // The screen's own totals, which a save adjusts, not the sums of the cells.
    const auto total = [](const TDateTime& amount) {
        // Each footer closure holds a reference to the member, so it reads the current total when
        // painted; ShowFooters only has to invalidate.
        return [&amount] { return TDurationText::HoursMinutes(amount); };
    };
    GridView week =
        TSheetWeekView::Make(QStringLiteral("DBSqlGridBandedTableView1"), QStringLiteral("Day"),
                             {total(WeekTotal), total(WeekOvertime), total(WeekAbsence)});
    DBSqlGrid->addView(std::move(week));
    DBSqlGrid->setModel(m_weekModel);
    DBSqlGrid->setRowStyleHook([](int row) {
        GridElementStyle style;
        style.color = windowsColor(row % 2 == 0 ? kEvenRows : kOddRows);
        return style;
    });
}

QWidget* TJOV_frmTimeSheet_Entry::BuildDayPanel() {
    auto* panel = new QWidget(panTMSPAGECONTROL);
    panel->setObjectName(QStringLiteral("panTS_modify"));
    auto* grid = new QGridLayout(panel);

    auto* modify = caption(QStringLiteral("Modify Day :"), panel);
    QFont bold = modify->font();
    bold.setBold(true);
    modify->setFont(bold);
    DBDay = new DBLabel(QStringLiteral("PlanDate"), panel);
    DBDay->setObjectName(QStringLiteral("DBDay"));
    DBPlanDate = new DBLabel(QStringLiteral("DayOfWeek_Name"), panel);
    DBPlanDate->setObjectName(QStringLiteral("DBPlanDate"));
    // As wide as the longest day and date, whichever day comes.
    const QFontMetrics metrics(bold);
    // Widths fit a sample date and the longest day name in bold plus 4 px, so the row does not
    // shift from day to day.
    DBDay->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("00/00/0000")) + 4);
    DBPlanDate->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("Wednesday")) + 4);
    for (DBLabel* label : {DBDay, DBPlanDate}) {
        label->setFont(bold);
        label->setDataSource(&dsDayShown);
    }
    auto* day = new QHBoxLayout;
    day->addWidget(modify);
    day->addWidget(DBDay);
    day->addWidget(DBPlanDate);
    day->addStretch();
    grid->addLayout(day, 0, 0, 1, 2);

    // The two pairs lie over each other: a day without an actual row is edited from its plan.
    panPairs = new QStackedWidget(panel);
    const auto pair = [this](const char* name, DBTimeEdit*& from, const char* fromField,
                             DBTimeEdit*& to, const char* toField) {
        auto* holder = new QWidget(panPairs);
        holder->setObjectName(QString::fromLatin1(name));
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        from = new DBTimeEdit(QString::fromLatin1(fromField), holder);
        to = new DBTimeEdit(QString::fromLatin1(toField), holder);
        for (DBTimeEdit* editor : {from, to}) {
            editor->setDataSource(&dsDayShown);
            // Each editor's value is checked by CheckPair against its partner field in DayShown
            // before it is taken.
            editor->validate = [this, editor](TDateTime value) { return CheckPair(editor, value); };
        }
        row->addWidget(caption(QStringLiteral("From"), holder));
        row->addWidget(from);
        row->addSpacing(12);
        row->addWidget(caption(QStringLiteral("To"), holder));
        row->addWidget(to);
        row->addStretch();
        panPairs->addWidget(holder);
        return holder;
    };
    // Both pairs edit fields of the same DayShown row; act_ShowDetailExecute picks the pair shown.
    panPlanned = pair("panPlanned", DBStartTime, "StartTime", DBEndTime, "EndTime");
    panActual = pair("panActual", DBA_StartTime, "A_StartTime", DBA_EndTime, "A_EndTime");
    DBStartTime->setObjectName(QStringLiteral("DBStartTime"));
    DBEndTime->setObjectName(QStringLiteral("DBEndTime"));
    DBA_StartTime->setObjectName(QStringLiteral("DBA_StartTime"));
    DBA_EndTime->setObjectName(QStringLiteral("DBA_EndTime"));
    grid->addWidget(panPairs, 1, 0, 1, 2);

    cxSPEC_LOC_lookup = new LookupCombo(QStringLiteral("JobType_ID"), panel);
    cxSPEC_LOC_lookup->setObjectName(QStringLiteral("cxSPEC_LOC_lookup"));
    cxSPEC_LOC_lookup->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cxSPEC_LOC_lookup->setMinimumContentsLength(15);
    cxSPEC_LOC_lookup->setListSource(&dsLOC_SPEC, JOV_LOC_SPEC::SPEC_CODE, JOV_LOC_SPEC::SPEC_DESC);
    cxSPEC_LOC_lookup->setDataSource(&dsDayShown);
    grid->addWidget(caption(QStringLiteral("LocationType :"), panel), 2, 0);
    auto* job = new QHBoxLayout;
    job->addWidget(cxSPEC_LOC_lookup);
    job->addStretch();
    grid->addLayout(job, 2, 1);

    cxDailyDesc = new DBMemo(QStringLiteral("DESCRIPTION"), panel);
    cxDailyDesc->setObjectName(QStringLiteral("cxDailyDesc"));
    cxDailyDesc->setDataSource(&dsDayShown);
    // Three text lines plus 12 px for the frame.
    cxDailyDesc->setFixedHeight(cxDailyDesc->fontMetrics().lineSpacing() * 3 + 12);
    grid->addWidget(caption(QStringLiteral("Daily description :"), panel), 3, 0, Qt::AlignTop);
    grid->addWidget(cxDailyDesc, 3, 1);

    BtnOK_ChangeDayTime = new QPushButton(act_Save_Detail->text(), panel);
    BtnOK_ChangeDayTime->setObjectName(QStringLiteral("BtnOK_ChangeDayTime"));
    // The button fires the action and follows its enabled state, so EnableDayPanel governs both.
    connect(BtnOK_ChangeDayTime, &QPushButton::clicked, act_Save_Detail, &QAction::trigger);
    connect(act_Save_Detail, &QAction::enabledChanged, BtnOK_ChangeDayTime, &QWidget::setEnabled);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOK_ChangeDayTime);
    grid->addLayout(buttons, 4, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    return panel;
}

QGroupBox* TJOV_frmTimeSheet_Entry::BuildSubmitBox() {
    auto* box = new TSheetSubmitBox(&dsSubmitWeek_Details, goto_EXP,
                                    QStringLiteral("Submit Timesheet"), this);
    subNotes = box->subNotes;
    submitted_date = box->submitted_date;
    submitted_by = box->submitted_by;
    lbA_R = box->lbA_R;
    approved_date = box->approved_date;
    approved_by = box->approved_by;
    btnExpenses = box->btnGoTo;
    btnExpenses->setObjectName(QStringLiteral("btnExpenses"));
    BtnSubmitWeek = box->BtnSubmitWeek;
    // Routed through Guarded, like the timer and BeforeScroll handlers.
    connect(BtnSubmitWeek, &QPushButton::clicked, this,
            [this] { Guarded([this] { BtnSubmitWeekClick(); }); });
    m_submitBox = box;
    return box;
}

// ---- showing and refreshing --------------------------------------------------------------------

void TJOV_frmTimeSheet_Entry::FormShow() {
    HourGlass hourglass;
    // Forgets the last row left, so the first row change after showing is not taken for a repeat.
    LastRecNo = -1;
    timet_TMS->setInterval(Globals->TimerInterval);
    // At least 55% of the form's height goes to grid and panel, e.g. 440 px of an 800 px form.
    panTMSPAGECONTROL->setMinimumHeight(int(0.55 * height()));
    btnExpenses->setVisible(true);
    Refresh_AllExecute();
    panDetail->ShowBriefAndWeek();
}

void TJOV_frmTimeSheet_Entry::Refresh_AllExecute() {
    HourGlass hourglass;
    // Another week would drop the day being typed without a word.
    if (AskToSave(TAskToSave::TCaller::Refresh))
        ReadWeek();
}

void TJOV_frmTimeSheet_Entry::ReadWeek() {
    HourGlass hourglass;
    // DetailValid starts true for the fresh week; CheckPair clears it on a pair out of order.
    DetailValid = true;
    // Unbinds before WeekData is destroyed and replaced below.
    UnbindSources();
    LastRecNo = -1;
    // Loading is set once the new week is in and reset by this guard on every way out, a throw
    // included. While it is set, act_List_changedExecute ignores scrolls.
    const auto done = qScopeGuard([this] { Loading = false; });
    const int employee = m_dm.Current_EMP_HID;
    m_dm.Get_Brief_Emp_Details(employee);
    m_week.Read();
    m_dm.GetExtended_Location();
    m_dm.Destroy_Dataset(WeekData);
    WeekData = m_dm.Get_TimeSheet_Week(employee, Globals->ApplicationName, m_week.PeriodStart,
                                       m_week.PeriodEnd);
    Loading = true;
    BindSources();
    CalcWeekTotals();
    act_ShowDetailExecute();
    // The week may be submitted only when the submission lookup returns false. The flag kept is
    // the one SubmitState gives back, not this argument.
    SetSubmitState(
        !DM_COM->Get_SubmitWeek_Details_TMS(employee, m_week.PeriodStart, m_week.PeriodEnd));
    TSheetStatus::ShowDecider(*lbA_R, DM_COM->cDS_SubmitWeek_Details);
}

void TJOV_frmTimeSheet_Entry::BindSources() {
    dsTimeSlots_COM.setDataSet(WeekData);
    m_weekModel->setDataSet(WeekData);
    dsLOC_SPEC.setDataSet(&m_dm.cDS_LOC_SPEC);
    dsSubmitWeek_Details.setDataSet(&DM_COM->cDS_SubmitWeek_Details);
    // Without a week the sources stay cleared and DayShown gets no structure.
    if (!WeekData)
        return;
    // The day being edited has the week's fields.
    m_dm.CopyDatasetStructure(WeekData, &DayShown, true);
    // Each scroll of the week first runs act_List_changedExecute while the old row is still
    // current, so the shown day can be saved before it is left.
    WeekData->BeforeScroll = [this](TClientDataSet&) {
        Guarded([this] { act_List_changedExecute(); });
    };
}

void TJOV_frmTimeSheet_Entry::UnbindSources() {
    // Stops a pending reload so the timer cannot show a day from a set being released.
    timet_TMS->stop();
    if (WeekData)
        WeekData->BeforeScroll = nullptr;
    m_weekModel->setDataSet(nullptr);
    dsTimeSlots_COM.setDataSet(nullptr);
    dsLOC_SPEC.setDataSet(nullptr);
    dsSubmitWeek_Details.setDataSet(nullptr);
    // SetSubmitState may have made the shared submission set read-only; it is made writable again
    // before this screen lets it go.
    if (DM_COM)
        DM_COM->cDS_SubmitWeek_Details.setReadOnly(false);
    DayShown.Close();
    // -1 means no day is shown, which EnableDayPanel and SaveDay treat as nothing to edit or save.
    m_shownRecNo = -1;
}

void TJOV_frmTimeSheet_Entry::ReleaseDataSets() {
    UnbindSources();
    m_dm.Destroy_Dataset(WeekData);
    m_dm.Destroy_Dataset(DayData);
}

void TJOV_frmTimeSheet_Entry::CalcWeekTotals() {
    // All four are zeroed first, so a missing or inactive week shows zero footers.
    WeekTotal = WeekOvertime = WeekAbsence = WeekPlanned = TDateTime();
    if (WeekData && WeekData->Active()) {
        const auto sum = [this](const char* name) {
            const TField& f = field(*WeekData, name);
            double total = 0;
            // Sums fractions of a day over all rows, skipping empty cells.
            for (int row = 0; row < WeekData->rowCount(); ++row)
                if (const Variant value = WeekData->valueAt(row, f); value.hasValue())
                    total += value.toDateTime().days();
            return total;
        };
        WeekTotal = TDateTime(sum("TotalTime"));
        WeekOvertime = TDateTime(sum("OverTime"));
        WeekAbsence = TDateTime(sum("Absence"));
        // Sum of ends minus sum of starts equals the sum of each row's length when every row has
        // both: 09:00–17:00 on two rows gives 16 hours.
        WeekPlanned = TDateTime(sum("EndTime") - sum("StartTime"));
    }
    ShowFooters();
}

void TJOV_frmTimeSheet_Entry::ShowFooters() {
    DBSqlGrid->footer()->invalidate();
}

void TJOV_frmTimeSheet_Entry::SetSubmitState(bool MaySubmit) {
    const TSubmitState state = m_week.SubmitState(MaySubmit, TSubmitState::WholeWeekOnly);
    m_submitBox->ShowState(state);
    m_maySubmit = state.MaySubmit;
    // A week that may not be submitted is read-only in the submission box and the grid alike.
    DM_COM->cDS_SubmitWeek_Details.setReadOnly(!m_maySubmit);
    if (WeekData)
        WeekData->setReadOnly(!m_maySubmit);
    goto_EXP->setEnabled(m_dm.Right_Enter_Expenses);
    EnableDayPanel();
}

// The day panel edits and saves only the day it shows, of a week that is open.
void TJOV_frmTimeSheet_Entry::EnableDayPanel() {
    // Editable only for an open week, a shown day and no reload pending on the timer.
    const bool editable = m_maySubmit && m_shownRecNo > 0 && !timet_TMS->isActive();
    DayShown.setReadOnly(!editable);
    act_Save_Detail->setEnabled(editable);
}

// ---- the day panel -----------------------------------------------------------------------------

void TJOV_frmTimeSheet_Entry::act_ShowDetailExecute() {
    HourGlass hourglass;
    // Stopping the timer keeps a pending timeout from showing the day again after a direct call.
    timet_TMS->stop();
    DetailValid = true;
    // EnableDayPanel runs on every return, the early ones included.
    const auto done = qScopeGuard([this] { EnableDayPanel(); });
    if (!WeekData)
        return;
    // A fetched actual row belongs to the day being left, so it is dropped.
    m_dm.Destroy_Dataset(DayData);
    LastRecNo = -1;
    m_shownRecNo = -1;
    // Made writable for the copy; EnableDayPanel sets the final state when this method returns.
    DayShown.setReadOnly(false);
    if (DayShown.Active())
        DayShown.EmptyDataSet();
    if (!WeekData->Active() || WeekData->IsEmpty())
        return;
    m_dm.CopyDataSet(WeekData, &DayShown);
    // Post then MergeChangeLog make the copied row count as unchanged, so AskToSave finds a
    // pending change only after the user edits.
    DayShown.Post();
    DayShown.MergeChangeLog();
    // Remembers the week row the copy came from; SaveDay saves only while the grid is still on it.
    m_shownRecNo = WeekData->RecNo();
    // Actual_ID -1 means the day has only its plan: the plan pair is edited, and saving creates an
    // actual row.
    panPairs->setCurrentWidget(field(DayShown, "Actual_ID").AsInteger() == -1 ? panPlanned
                                                                              : panActual);
    // The plan as first shown, kept to spot a save that changes nothing and as the planned length
    // of a new actual row.
    DayPlannedStart = ShownTime("StartTime");
    DayPlannedEnd = ShownTime("EndTime");
}

TDateTime TJOV_frmTimeSheet_Entry::ShownTime(const char* name) const {
    // Only the time of day is kept, so pairs compare whatever their stored dates; a closed or
    // empty DayShown gives zero.
    return DayShown.Active() && !DayShown.IsEmpty() ? timeOf(DayShown, name).timePart()
                                                    : TDateTime();
}

std::optional<QString> TJOV_frmTimeSheet_Entry::CheckPair(DBTimeEdit* editor, TDateTime value) {
    // Each check resets DetailValid, so a good value after a bad one lets CanLeave take the normal
    // route again.
    DetailValid = true;
    const bool start = editor == DBStartTime || editor == DBA_StartTime;
    const char* partner = editor == DBStartTime     ? "EndTime"
                          : editor == DBEndTime     ? "StartTime"
                          : editor == DBA_StartTime ? "A_EndTime"
                                                    : "A_StartTime";
    const TField* other = DayShown.FindField(QLatin1String(partner));
    // A partner not yet entered cannot be out of order, so the value is accepted.
    if (!other || other->IsNull())
        return std::nullopt;
    const TDateTime bound = other->AsDateTime().timePart();
    // Equal times pass. A start of 17:00 against an end of 09:00 fails, and so does an end of
    // 08:00 against a start of 09:00.
    if (start ? value > bound : value < bound) {
        DetailValid = false;
        return shownText(kEndBeforeStart);
    }
    return std::nullopt;
}

void TJOV_frmTimeSheet_Entry::act_List_changedExecute() {
    // Skipped while loading, with no week, while the week row is being edited, or when
    // BeforeScroll fires again for the row already handled.
    if (Loading || !WeekData || WeekData->State() != dsBrowse || WeekData->RecNo() == LastRecNo)
        return;
    LastRecNo = WeekData->RecNo();
    // The row is still the one being left, so SaveDay's row check passes and that day can be
    // saved.
    AskToSave(TAskToSave::TCaller::RowChange);
    // Until the timer shows the next day, the panel holds the one that was left.
    timet_TMS->start();
    // While the timer runs, the panel is read-only until the new day is shown.
    EnableDayPanel();
}

void TJOV_frmTimeSheet_Entry::timet_TMSTimer() {
    Guarded([this] { act_ShowDetailExecute(); });
}

void TJOV_frmTimeSheet_Entry::act_Save_DetailExecute() {
    SaveDay();
}

bool TJOV_frmTimeSheet_Entry::SaveDay() {
    // A time still being typed goes in first, as leaving its editor would put it.
    if (auto* typing = qobject_cast<DBTimeEdit*>(focusWidget()); typing && !typing->commit())
        return false;
    // Only the day the panel shows, of a week that is open, is saved from it.
    if (!m_maySubmit || !WeekData || m_shownRecNo <= 0 || WeekData->RecNo() != m_shownRecNo ||
        timet_TMS->isActive())
        return true;
    HourGlass hourglass;
    // Posts an edit still open in DayShown, so the fields below read the typed values.
    if (DayShown.State() != dsBrowse)
        DayShown.Post();
    const int actualID = field(DayShown, "Actual_ID").AsInteger();
    const bool planned = actualID == -1;
    const TDateTime start = ShownTime(planned ? "StartTime" : "A_StartTime");
    const TDateTime end = ShownTime(planned ? "EndTime" : "A_EndTime");
    // An unchanged plan is saved only if the user confirms; declining returns true, so leaving or
    // moving on goes ahead.
    if (planned && end == DayPlannedEnd && start == DayPlannedStart && !ask(kSameHours))
        return true;

    m_dm.Destroy_Dataset(DayData);
    double plannedLength = 0;
    if (planned) {
        // For a planned day a new actual row is made, keyed from the named generator and filled
        // from the shown day.
        DayData = m_dm.Get_TimeSheetDataSet(-1);
        m_dm.NewRecord(DayData, JOV_SCHEDULE_ACTUAL::ACTUAL_ID,
                       QStringLiteral("JOV_SCHEDULE_ACTUAL_G_NEW_REC"));
        field(*DayData, JOV_SCHEDULE_ACTUAL::EMP_HID).setAsInteger(m_dm.Current_EMP_HID);
        field(*DayData, JOV_SCHEDULE_ACTUAL::RESOURCEID)
            .setValue(field(DayShown, "ResourceID").Value());
        field(*DayData, JOV_SCHEDULE_ACTUAL::DAYOFWEEK_NAME)
            .setValue(field(DayShown, "DayOfWeek_Name").Value());
        field(*DayData, JOV_SCHEDULE_ACTUAL::PLANDATE)
            .setValue(field(DayShown, "PlanDate").Value());
        // Planned length from the times recorded when the day was shown, e.g. 09:00–17:00 gives
        // 8/24 of a day.
        plannedLength = DayPlannedEnd - DayPlannedStart;
    } else {
        DayData = m_dm.Get_TimeSheetDataSet(actualID);
        // The actual row may be gone since the week was read; the throw ends the save.
        if (DayData->IsEmpty())
            throw Exception(QStringLiteral("The day row %1 is no longer there").arg(actualID));
        DayData->Edit();
        plannedLength = ShownTime("EndTime") - ShownTime("StartTime");
    }
    // Lengths are fractions of a day: 08:00–18:00 is 10/24. TDayBalance::Of is given this and the
    // planned length, and its Absence and OverTime are stored.
    const double actualLength = end - start;
    field(*DayData, JOV_SCHEDULE_ACTUAL::ITEM_TYPE).setValue(field(DayShown, "JobType_ID").Value());
    field(*DayData, JOV_SCHEDULE_ACTUAL::DESCRIPTION)
        .setValue(field(DayShown, "DESCRIPTION").Value());
    field(*DayData, JOV_SCHEDULE_ACTUAL::STARTTIME).setAsDateTime(start);
    field(*DayData, JOV_SCHEDULE_ACTUAL::ENDTIME).setAsDateTime(end);
    // Schedule time and total time both take the actual length as rounded by ToMinute.
    field(*DayData, JOV_SCHEDULE_ACTUAL::SCHEDULE_TIME)
        .setAsDateTime(TDurationText::ToMinute(actualLength));
    field(*DayData, JOV_SCHEDULE_ACTUAL::TOTALTIME)
        .setAsDateTime(TDurationText::ToMinute(actualLength));
    const TDayBalance balance = TDayBalance::Of(plannedLength, actualLength);
    field(*DayData, JOV_SCHEDULE_ACTUAL::ABSENCE).setAsDateTime(balance.Absence);
    field(*DayData, JOV_SCHEDULE_ACTUAL::OVERTIME).setAsDateTime(balance.OverTime);
    DayData->Post();
    // The stored row did not change, so there is nothing to apply or reload.
    if (DayData->ChangeCount() == 0)
        return true;
    // A nonzero result from Audit_ApplyUpdates ends the save with false, and nothing below runs.
    if (m_dm.Audit_ApplyUpdates(DayData, 0, QStringLiteral("Timesheet")) != 0)
        return false;

    const int savedID = field(*DayData, JOV_SCHEDULE_ACTUAL::ACTUAL_ID).AsInteger();
    const bool worked = field(*DayData, JOV_SCHEDULE_ACTUAL::SCHEDULE_TIME).AsDateTime().days() > 0;
    const TDateTime planDate = field(DayShown, "PlanDate").AsDateTime();
    // The typed notes are taken first so ReloadSubmission can put them back if the re-fetched
    // notes differ.
    const QString typedNotes = subNotes->toPlainText();
    {
        // Only the saved day is read again, over a period from its date to itself, to get the row
        // as stored.
        TOwnedDataSet<TDM> reloaded(m_dm, m_dm.Get_TimeSheet_Week(m_dm.Current_EMP_HID,
                                                                  Globals->ApplicationName,
                                                                  planDate, planDate));
        if (!reloaded->IsEmpty()) {
            // Found by the saved key, else the day's first row.
            if (!reloaded->Locate(QStringLiteral("Actual_ID"), savedID))
                reloaded->First();
            const auto delta = [&](const char* name) {
                return timeOf(*reloaded, name) - timeOf(*WeekData, name);
            };
            // Totals move by new minus old row values, e.g. overtime going from 0 to 2 h adds 2 h,
            // so the week need not be read again. WeekPlanned stays as it was.
            WeekAbsence = TDateTime(WeekAbsence.days() + delta("Absence"));
            WeekOvertime = TDateTime(WeekOvertime.days() + delta("OverTime"));
            WeekTotal = TDateTime(WeekTotal.days() + delta("TotalTime"));
            // The current week row, still the saved day, is overwritten with the stored values.
            m_dm.CopyDataSet(reloaded.get(), WeekData);
            WeekData->Post();
        }
    }
    ReloadSubmission(typedNotes);
    ShowFooters();
    // Shows the day again from the updated row, renewing the planned times and the clean change
    // log.
    act_ShowDetailExecute();
    // Offered for a day worked at all, as the booking has always been.
    if (Globals->Allow_TMS_TO_ABS && worked)
        BookAbsence(planDate);
    return true;
}

void TJOV_frmTimeSheet_Entry::ReloadSubmission(const QString& typedNotes) {
    TClientDataSet& sheet = DM_COM->cDS_SubmitWeek_Details;
    // Fetches the week's submission again; typed notes that differ from the stored ones become a
    // pending edit when the week is open.
    DM_COM->Get_SubmitWeek_Details_TMS(m_dm.Current_EMP_HID, m_week.PeriodStart, m_week.PeriodEnd);
    sheet.setReadOnly(!m_maySubmit);
    const QString stored =
        sheet.IsEmpty() ? QString() : field(sheet, JOV_TIMESHEETS::NOTES).AsString();
    if (typedNotes != stored && m_maySubmit) {
        sheet.Edit();
        field(sheet, JOV_TIMESHEETS::NOTES).setAsString(typedNotes);
    }
}

void TJOV_frmTimeSheet_Entry::BookAbsence(TDateTime PlanDate) {
    if (!ask(kRecordAbsence))
        return;
    // cDS_Absence_Booking holds the day's existing absences and then the new one.
    TClientDataSet& list = cDS_Absence_Booking;
    // A true result means the day already has absences, and the user must agree a second time.
    if (m_dm.Get_TRANSACTION_LIST(list, m_dm.Current_EMP_HID, PlanDate, PlanDate) &&
        !ask(kAbsencesThatDay))
        return;
    // A new absence for this one day, marked taken; the dialog works on this same row.
    m_dm.NewRecord(&list, JOV_TRANSACT::TRANS_HID, QStringLiteral("JOV_TRANSACT_G_NEW_REC"));
    field(list, JOV_TRANSACT::EMP_HID).setAsInteger(m_dm.Current_EMP_HID);
    field(list, JOV_TRANSACT::TAKEN).setAsString(QStringLiteral("Y"));
    field(list, JOV_TRANSACT::START_DATE).setAsDateTime(PlanDate);
    field(list, JOV_TRANSACT::END_DATE).setAsDateTime(PlanDate);
    bool accepted = false;
    {
        // The dialog is destroyed at the end of this block, before the row is looked at.
        TJOV_frmAbsenceType dialog(this, m_dm, list);
        accepted = Dialogs::modal(dialog) == QDialog::Accepted;
    }
    if (!accepted) {
        // Cancelling the updates removes the new row, so nothing is stored.
        list.CancelUpdates();
        return;
    }
    // The dialog may have posted the row; it is reopened so the duration can be set.
    if (list.State() == dsBrowse)
        list.Edit();
    const TField& period = field(list, JOV_TRANSACT::PRD_CODE);
    // No period gives a ratio of 0.
    const double ratio = period.IsNull() ? 0 : m_dm.Get_Period_Ratio(period.AsInteger());
    // The duration is set only when the type is found; a WORKDAYS flag of "T" is passed as
    // workDays.
    if (m_dm.cDS_TRANSCOD.Locate(JOV_TRANSCOD::TRANS_CODE,
                                 field(list, JOV_TRANSACT::TRANS_CODE).Value())) {
        const bool workDays =
            field(m_dm.cDS_TRANSCOD, JOV_TRANSCOD::WORKDAYS).AsString() == QLatin1String("T");
        field(list, JOV_TRANSACT::DURATION)
            .setAsFloat(m_dm.Get_Duration_Days(m_dm.Current_EMP_HID, m_dm.Current_GRADE_CODE,
                                               m_dm.Current_LOC_CODE, PlanDate, PlanDate, workDays,
                                               ratio));
    }
    list.Post();
    // The balances cached from the year's start would not know of this absence.
    if (Globals->Allow_cached_ABS)
        m_dm.Delete_Closed_Year(m_dm.Current_EMP_HID, m_dm.Year_Active_Start);
    m_dm.Audit_ApplyUpdates(&list, 0, QStringLiteral("Transaction"));
}

// ---- the week ----------------------------------------------------------------------------------

void TJOV_frmTimeSheet_Entry::BtnSubmitWeekClick() {
    if (!m_maySubmit)
        return;
    if (!m_week.AskSubmitPeriod())
        return;
    // Submitted with the screen's own totals and the notes in the box; ReadWeek then shows the new
    // state.
    m_dm.SubmitWeek_TMS(TSheetWeek::StoredSheet(JOV_TIMESHEETS::TIMESHEETID), m_dm.Current_EMP_HID,
                        m_week.WeekNo, m_week.PeriodStart, m_week.PeriodEnd, WeekOvertime,
                        WeekAbsence, WeekPlanned, WeekTotal, subNotes->toPlainText());
    ReadWeek();
}

void TJOV_frmTimeSheet_Entry::goto_EXPExecute() {
    HourGlass hourglass;
    GoToNode(QStringLiteral("Expense Entry"));
}

bool TJOV_frmTimeSheet_Entry::CanLeave() {
    // With a pair out of order the normal leave check is bypassed: MayLeave releases the data and
    // allows leaving.
    return DetailValid ? TfrmzrShell_BaseNode::CanLeave() : MayLeave();
}

QList<TAskToSave::TPending> TJOV_frmTimeSheet_Entry::PendingChanges() const {
    // The pending list needs a writable pointer to DayShown; only the day panel is reported, so
    // only it can prompt a save.
    auto* self = const_cast<TJOV_frmTimeSheet_Entry*>(this);
    return {{&self->DayShown, {}}};
}

bool TJOV_frmTimeSheet_Entry::SaveChanges() {
    // The shown day is all this screen saves; a false from SaveDay is returned as the save's
    // failure.
    return SaveDay();
}

bool TJOV_frmTimeSheet_Entry::MayLeave() {
    // Releases the week and day sets and closes the shared location lookup; leaving is never
    // refused.
    ReleaseDataSets();
    m_dm.cDS_LOC_SPEC.Close();
    return true;
}
