/*
 * The time clock screen has a live clock, IN and OUT buttons, two record-to check boxes, job and
 * absence-type lookups and a strip with the last clock action. Showing the form prepares the
 * clock-in history and runs a refresh. A refresh reloads the code lists, the employee's brief
 * details and the last clock record. It also resets the running clock to the database time and
 * recomputes the controls through TTimeClockState. The lookups are unbound for the reload and
 * bound again after it, and clicking IN or OUT submits the event at the running clock's time and
 * refreshes again.
 */
#include "screens/TimeClock_frmInput_Unit.h"

#include "datamodule/JOV_DataModule_Unit.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/DelphiFormat.h"
#include "platform/data/TField.h"
#include "platform/ui/BarManager.h"
#include "platform/ui/DBLabel.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/LookupCombo.h"
#include "screens/JOV_frmEmpBriefDetail_Unit.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kIn = QStringLiteral("IN");
const QString kOut = QStringLiteral("OUT");
// One second as a fraction of a day, the unit in which TDateTime values are subtracted here.
constexpr double kOneSecond = 1.0 / 86400;

// A bold, centred label at the given point size, used for the clock's time and date.
QLabel* bigLabel(QWidget* parent, const char* name, int pointSize) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

TCLOCKIN_frmINPUT::TCLOCKIN_frmINPUT(QWidget* Owner, const QString& Arguments, TDM& DataModule,
                                     TRunningClock::Elapsed elapsed)
    : TfrmzrShell_BaseNode(Owner, Arguments, DataModule), m_clock(std::move(elapsed)) {
    setObjectName(QStringLiteral("CLOCKIN_frmINPUT"));
    setWindowTitle(QStringLiteral("Time Clock"));
    BuildBars();
    BuildLayout();
    // The timer is not started here; RefreshExecute starts it after the running clock has been
    // set.
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(1000);
    connect(Timer, &QTimer::timeout, this, [this] { Guarded([this] { TimerTimer(); }); });
    // Refresh is created by BuildBars, so this assignment must follow it.
    Action = Refresh;
}

TCLOCKIN_frmINPUT::~TCLOCKIN_frmINPUT() {
    // Detaches the lookups and data labels from the data module's sources before the form goes.
    UnbindLookups();
}

// ---- the form ----------------------------------------------------------------------------------

void TCLOCKIN_frmINPUT::BuildBars() {
    // The bar button and F5 both run RefreshExecute.
    BarItem& refresh =
        dxBarManager1->addButton(dxBarManager1Bar2->root, QStringLiteral("Refresh"),
                                 QStringLiteral("Refresh"), QStringLiteral("Options"));
    Refresh = refresh.action;
    Refresh->setShortcut(QKeySequence(Qt::Key_F5));
    OnExecute(Refresh, [this] { RefreshExecute(); });
}

void TCLOCKIN_frmINPUT::BuildLayout() {
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    panEmpBriefDetails = new QWidget(this);
    panEmpBriefDetails->setObjectName(QStringLiteral("panEmpBriefDetails"));
    body->addWidget(panEmpBriefDetails);

    lblTime = bigLabel(this, "lblTime", 28);
    lblDate = bigLabel(this, "lblDate", 14);
    body->addWidget(lblTime);
    body->addWidget(lblDate);

    gbClockInOut = new QGroupBox(QStringLiteral("CLock  In/Out"), this);
    gbClockInOut->setObjectName(QStringLiteral("gbClockInOut"));
    auto* clock = new QVBoxLayout(gbClockInOut);
    auto* buttons = new QHBoxLayout;
    btnIn = new QPushButton(kIn, gbClockInOut);
    btnIn->setObjectName(QStringLiteral("btnIn"));
    btnIn->setToolTip(QStringLiteral("Clock In"));
    btnOut = new QPushButton(kOut, gbClockInOut);
    btnOut->setObjectName(QStringLiteral("btnOut"));
    btnOut->setToolTip(QStringLiteral("Clock Out"));
    for (QPushButton* button : {btnIn, btnOut}) {
        button->setMinimumSize(120, 48);
        buttons->addWidget(button);
    }
    clock->addLayout(buttons);
    cxTC_to_TMS = new QCheckBox(QStringLiteral("Record absence to my timesheet"), gbClockInOut);
    cxTC_to_TMS->setObjectName(QStringLiteral("cxTC_to_TMS"));
    cxTC_to_ABS = new QCheckBox(QStringLiteral("Record absence to my absence list"), gbClockInOut);
    cxTC_to_ABS->setObjectName(QStringLiteral("cxTC_to_ABS"));
    clock->addWidget(cxTC_to_TMS);
    clock->addWidget(cxTC_to_ABS);
    connect(btnIn, &QPushButton::clicked, this, [this] { Guarded([this] { btnInClick(); }); });
    connect(btnOut, &QPushButton::clicked, this, [this] { Guarded([this] { btnOutClick(); }); });

    panABSENCE = new QWidget(gbClockInOut);
    panABSENCE->setObjectName(QStringLiteral("panABSENCE"));
    auto* choices = new QGridLayout(panABSENCE);
    choices->setContentsMargins(0, 0, 0, 0);
    // Each choice is a label plus a lookup in its own holder panel on one grid row. Any change
    // posts the edited clock-in row at once.
    const auto choice = [&](int row, const char* caption, const char* panel, const char* name,
                            const char* field) {
        auto* holder = new QWidget(panABSENCE);
        holder->setObjectName(QString::fromLatin1(panel));
        auto* line = new QHBoxLayout(holder);
        line->setContentsMargins(0, 0, 0, 0);
        auto* lookup = new LookupCombo(QString::fromLatin1(field), holder);
        lookup->setObjectName(QString::fromLatin1(name));
        // Escape clears the lookup's choice.
        lookup->setClearKey(QKeySequence(Qt::Key_Escape));
        lookup->setMinimumWidth(220);
        line->addWidget(lookup);
        choices->addWidget(new QLabel(QString::fromLatin1(caption), panABSENCE), row, 0);
        choices->addWidget(holder, row, 1);
        connect(lookup, &LookupCombo::changed, this, [this] { Guarded([this] { PostChoice(); }); });
        return std::pair{holder, lookup};
    };
    // The lambda returns the holder and the lookup, which are unpacked into the form's fields.
    std::tie(panJOBCODE, cxLookUp_JOBCODE) =
        choice(0, "Project/Job", "panJOBCODE", "cxLookUp_JOBCODE", "JOB_CODE");
    std::tie(panTRANSCODE, cxLookUp_TRANSCODE) =
        choice(1, "Absence Type", "panTRANSCODE", "cxLookUp_TRANSCODE", "TRANS_CODE");
    clock->addWidget(panABSENCE);

    auto* centred = new QHBoxLayout;
    centred->addStretch();
    centred->addWidget(gbClockInOut);
    centred->addStretch();
    body->addLayout(centred);
    body->addStretch();

    auto* strip = new QFrame(this);
    strip->setObjectName(QStringLiteral("panLastAction"));
    auto* last = new QHBoxLayout(strip);
    last->setContentsMargins(4, 2, 4, 2);
    last->addWidget(new QLabel(QStringLiteral("Last Action :"), strip));
    lblStatus = new DBLabel(QStringLiteral("STATUS"), strip);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblAt = new QLabel(strip);
    lblAt->setObjectName(QStringLiteral("lblAt"));
    lblWorkTime = new DBLabel(QStringLiteral("WORKTIME"), strip);
    lblWorkTime->setObjectName(QStringLiteral("lblWorkTime"));
    lblWorkDate = new QLabel(strip);
    lblWorkDate->setObjectName(QStringLiteral("lblWorkDate"));
    for (QWidget* part :
         std::initializer_list<QWidget*>{lblStatus, lblAt, lblWorkTime, lblWorkDate})
        last->addWidget(part);
    last->addStretch();
    strip->setFrameShape(QFrame::StyledPanel);
    body->addWidget(strip);
}

// ---- showing and refreshing --------------------------------------------------------------------

void TCLOCKIN_frmINPUT::FormShow() {
    HourGlass hourglass;
    // The absence-type row is made as tall as the job row so that the two lines match.
    panTRANSCODE->setFixedHeight(panJOBCODE->sizeHint().height());
    // The history is prepared before the refresh reads the last clock record.
    m_dm.Prepare_ClockIn_History();
    // Paints the time once before the refresh sets the clock; the refresh paints it again.
    TimerTimer();
    RefreshExecute();
    // The brief-detail form may not exist, and its panel is shown only when it does.
    if (JOV_frmEmpBriefDetail)
        JOV_frmEmpBriefDetail->ShowPanel(panEmpBriefDetails);
}

void TCLOCKIN_frmINPUT::RefreshExecute() {
    HourGlass hourglass;
    // The lookups are detached while their lists and the clock-in row are reloaded, and they are
    // bound again at the end.
    UnbindLookups();
    // An open list is refreshed in place on its key field; otherwise it is loaded for the first
    // time.
    if (m_dm.cDS_TRANSCOD.Active())
        m_dm.Refresh_List(&m_dm.cDS_TRANSCOD, QStringLiteral("TRANS_CODE"), false);
    else
        m_dm.Get_Transaction_Codes();
    if (m_dm.cDS_JOBCODE_List.Active())
        m_dm.Refresh_List(&m_dm.cDS_JOBCODE_List, QStringLiteral("JOB_CODE"), false);
    else
        m_dm.Get_Jobcode_List();
    m_dm.Get_Brief_Emp_Details(m_dm.Current_EMP_HID);
    // Records whether the employee has any clock record. This decides the button states and is
    // passed to Submit_ClockIn.
    m_hasRecord = m_dm.GetLast_ClockIn_detail(m_dm.Current_EMP_HID);
    // The field may be absent; when it is present, its time shows as hours and minutes.
    if (TField* time = m_dm.cDS_ClockIn_Detail.FindField(QStringLiteral("WORKTIME")))
        time->setDisplayFormat(QStringLiteral("hh:nn"));
    // The running clock restarts one second behind the database's time, and the next line paints
    // it at once.
    m_clock.Set(m_dm.Get_DatabaseDateTime() - kOneSecond);
    TimerTimer();
    Timer->start();
    // The controls are set from the freshly loaded record before the lookups are bound to it
    // again.
    Update_ControlsExecute();
    BindLookups();
}

void TCLOCKIN_frmINPUT::TimerTimer() {
    const TDateTime now = m_clock.Now();
    lblTime->setText(DelphiFormat::FormatDateTime(QStringLiteral("hh:mm AM/PM"), now));
    lblDate->setText(DelphiFormat::FormatDateTime(QStringLiteral("dddd mmmm d yyyy "), now));
}

void TCLOCKIN_frmINPUT::Update_ControlsExecute() {
    const TClientDataSet& last = m_dm.cDS_ClockIn_Detail;
    // A Current_EMP_HID of 0 or less counts as no employee, and the status is read only when a
    // record exists.
    const TTimeClockState state = TTimeClockState::Of(
        {.hasEmployee = m_dm.Current_EMP_HID > 0,
         .hasRecord = m_hasRecord,
         .lastStatus =
             m_hasRecord ? last.FieldByName(QStringLiteral("STATUS"))->AsString() : QString(),
         .allowToTimeSheet = Globals->Allow_TC_TO_TMS,
         .allowToAbsence = Globals->Allow_TC_TO_ABS});
    panABSENCE->setVisible(state.absencePanelVisible);
    cxTC_to_ABS->setVisible(state.toAbsenceShown);
    // Each check box is shown and checked together, so a setting that allows recording also ticks
    // its box.
    cxTC_to_ABS->setChecked(state.toAbsenceShown);
    cxTC_to_TMS->setVisible(state.toTimeSheetShown);
    cxTC_to_TMS->setChecked(state.toTimeSheetShown);
    btnIn->setEnabled(state.inEnabled);
    btnOut->setEnabled(state.outEnabled);
    lblAt->setText(state.atText);
    // The work date shows only with a record; otherwise the label is cleared.
    lblWorkDate->setText(state.showsWorkDate
                             ? DelphiFormat::FormatDateTime(
                                   QStringLiteral("dddd, mmmm d yyyy "),
                                   last.FieldByName(QStringLiteral("WORK_DATE"))->AsDateTime())
                             : QString());
}

void TCLOCKIN_frmINPUT::BindLookups() {
    // Binding happens only when the lookup has no data source, so repeated calls keep an existing
    // binding.
    if (!cxLookUp_JOBCODE->dataSource()) {
        cxLookUp_JOBCODE->setListSource(&m_dm.dsJOBCODE_List, QStringLiteral("JOB_CODE"),
                                        QStringLiteral("JOB_DESC"));
        cxLookUp_JOBCODE->setDataSource(&m_dm.dsClockIn_Detail);
    }
    if (!cxLookUp_TRANSCODE->dataSource()) {
        cxLookUp_TRANSCODE->setListSource(&m_dm.dsTRANSCODE, QStringLiteral("TRANS_CODE"),
                                          QStringLiteral("DESCRIPT"));
        cxLookUp_TRANSCODE->setDataSource(&m_dm.dsClockIn_Detail);
    }
    lblStatus->setDataSource(&m_dm.dsClockIn_Detail);
    lblWorkTime->setDataSource(&m_dm.dsClockIn_Detail);
}

void TCLOCKIN_frmINPUT::UnbindLookups() {
    for (LookupCombo* lookup : {cxLookUp_JOBCODE, cxLookUp_TRANSCODE}) {
        lookup->setDataSource(nullptr);
        // Clearing the list source too leaves nothing pointing at the lists while they reload.
        lookup->setListSource(nullptr, {}, {});
    }
    lblStatus->setDataSource(nullptr);
    lblWorkTime->setDataSource(nullptr);
}

void TCLOCKIN_frmINPUT::PostChoice() {
    TClientDataSet& row = m_dm.cDS_ClockIn_Detail;
    // Only a row being edited or inserted is posted; a browsing row is left alone.
    if (row.State() == dsEdit || row.State() == dsInsert)
        row.Post();
}

// ---- clocking ----------------------------------------------------------------------------------

void TCLOCKIN_frmINPUT::Submit(const QString& Event) {
    {
        // The hourglass ends with this block, before the refresh that sets up its own.
        HourGlass hourglass;
        // The time is the running clock's, which follows the database time rather than the local
        // machine's.
        m_dm.Submit_ClockIn(m_hasRecord, Event, m_clock.Now(), cxTC_to_TMS->isChecked(),
                            cxTC_to_ABS->isChecked());
    }
    // The reload brings the new last record, so after IN the status reads IN, OUT becomes enabled
    // and IN disabled.
    RefreshExecute();
}

void TCLOCKIN_frmINPUT::btnInClick() {
    Submit(kIn);
}

void TCLOCKIN_frmINPUT::btnOutClick() {
    Submit(kOut);
}
