#include "JOV_frmTimeSheet_VIEW_Unit.h"

#include "DBLabel.h"
#include "DataSetModel.h"
#include "DelphiFormat.h"
#include "Grid.h"
#include "GridFooter.h"
#include "HourGlass.h"
#include "JOV_DM_COM_Unit.h"
#include "JOV_DataModule_Unit.h"
#include "JOV_frmEmpBriefDetail_Unit.h"
#include "JOV_weekNum.h"
#include "TDurationText.h"
#include "TSheetListColumns.h"
#include "TSheetStatus.h"
#include "TSheetSubmitDetails.h"
#include "TSheetWeekView.h"
#include "zrGlobals.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

DBLabel* boundLabel(const char* field, const char* name, TDataSource* source, QWidget* parent) {
    auto* label = new DBLabel(QString::fromLatin1(field), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setDataSource(source);
    return label;
}

QLabel* bold(const QString& caption, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

TJOV_frmTimeSheet_View::TJOV_frmTimeSheet_View(QWidget* Owner, int EMP_HID, TDateTime FirstDay,
                                               TDateTime LastDay)
    : QDialog(Owner), m_EMP_HID(EMP_HID), m_firstDay(FirstDay), m_lastDay(LastDay),
      m_model(new DataSetModel(nullptr, this)) {
    setObjectName(QStringLiteral("JOV_frmTimeSheet_View"));
    setWindowTitle(QStringLiteral("Timesheet View"));
    setSizeGripEnabled(true);
    DM->dsTimeSlots_VIEW_COM.setEnabled(false);
    BuildLayout();
    Refresh_All = new QAction(QStringLiteral("Refresh"), this);
    Refresh_All->setObjectName(QStringLiteral("Refresh_All"));
    Refresh_All->setShortcut(QKeySequence(Qt::Key_F5));
    addAction(Refresh_All);
    connect(Refresh_All, &QAction::triggered, this,
            [this] { Globals->Guarded(this, [this] { Refresh_AllExecute(); }); });
    connect(m_model, &DataSetModel::currentRowChanged, this,
            [this] { Globals->Guarded(this, [this] { DBSqlGridChangeNode(); }); });
}

TJOV_frmTimeSheet_View::~TJOV_frmTimeSheet_View() {
    if (!m_closed && DM)
        FormClose();
    ReleaseWeek();
}

// ---- the form ----------------------------------------------------------------------------------

void TJOV_frmTimeSheet_View::BuildLayout() {
    auto* body = new QVBoxLayout(this);
    panEmpBriefDetails = new QWidget(this);
    panEmpBriefDetails->setObjectName(QStringLiteral("panEmpBriefDetails"));
    body->addWidget(panEmpBriefDetails);

    auto* period = new QHBoxLayout;
    lbSTART_DATE = new QLabel(this);
    lbSTART_DATE->setObjectName(QStringLiteral("lbSTART_DATE"));
    lbEND_DATE = new QLabel(this);
    lbEND_DATE->setObjectName(QStringLiteral("lbEND_DATE"));
    lbWeek_num = new QLabel(this);
    lbWeek_num->setObjectName(QStringLiteral("lbWeek_num"));
    period->addWidget(lbSTART_DATE);
    period->addWidget(new QLabel(QStringLiteral("-"), this));
    period->addWidget(lbEND_DATE);
    period->addWidget(new QLabel(QStringLiteral(". Week : "), this));
    period->addWidget(lbWeek_num);
    period->addStretch();
    body->addLayout(period);

    BuildGrid();
    body->addWidget(DBSqlGrid, 1);

    auto* details = new QHBoxLayout;
    details->addWidget(BuildDayPanel(), 1);
    details->addWidget(BuildSubmitPanel(), 1);
    body->addLayout(details);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnSubmitWeek = new QPushButton(QStringLiteral("&OK"), this);
    BtnSubmitWeek->setObjectName(QStringLiteral("BtnSubmitWeek"));
    BtnSubmitWeek->setToolTip(QStringLiteral("Close View."));
    BtnSubmitWeek->setDefault(true);
    connect(BtnSubmitWeek, &QPushButton::clicked, this,
            &TJOV_frmTimeSheet_View::BtnSubmitWeekClick);
    buttons->addWidget(BtnSubmitWeek);
    body->addLayout(buttons);
}

void TJOV_frmTimeSheet_View::BuildGrid() {
    DBSqlGrid = new Grid(this);
    DBSqlGrid->setObjectName(QStringLiteral("DBSqlGrid"));
    const auto footer = [](const QString& text) { return [&text] { return text; }; };
    GridView week = TSheetWeekView::Make(
        QStringLiteral("DBSqlGridDBBandedTableView1"), QStringLiteral("Day of week"),
        {footer(m_totalTime), footer(m_overTime), footer(m_absence)});
    DBSqlGrid->addView(std::move(week));
    DBSqlGrid->setModel(m_model);
    DBSqlGrid->setFitsColumnsToContent(true);
    // Room for a week of days and a second block on some of them, without scrolling.
    DBSqlGrid->setMinimumHeight(DBSqlGrid->fontMetrics().lineSpacing() * 16);
}

QGroupBox* TJOV_frmTimeSheet_View::BuildDayPanel() {
    TDataSource* days = &DM->dsTimeSlots_VIEW_COM;
    panTS_modify = new QGroupBox(this);
    panTS_modify->setObjectName(QStringLiteral("panTS_modify"));
    auto* layout = new QFormLayout(panTS_modify);
    auto* day = new QHBoxLayout;
    DBDay = boundLabel("PlanDate", "DBDay", days, panTS_modify);
    DBPlanDate = boundLabel("DayOfWeek_Name", "DBPlanDate", days, panTS_modify);
    day->addWidget(DBDay);
    day->addWidget(DBPlanDate);
    day->addStretch();
    layout->addRow(bold(QStringLiteral("Modify Day :"), panTS_modify), day);
    cxDailyDesc = boundLabel("DESCRIPTION", "cxDailyDesc", days, panTS_modify);
    cxDailyDesc->setWordWrap(true);
    layout->addRow(QStringLiteral("Description :"), cxDailyDesc);
    cxSPEC_LOC = boundLabel("JobType", "cxSPEC_LOC", days, panTS_modify);
    layout->addRow(QStringLiteral("LocationType :"), cxSPEC_LOC);
    return panTS_modify;
}

QGroupBox* TJOV_frmTimeSheet_View::BuildSubmitPanel() {
    auto* details = new TSheetSubmitDetails(DM_COM ? &DM_COM->dsSubmitWeek_Details : nullptr, this);
    GB_Submit = details;
    subNotes = details->subNotes;
    submitted_date = details->submitted_date;
    submitted_by = details->submitted_by;
    lbA_R = details->lbA_R;
    approved_date = details->approved_date;
    approved_by = details->approved_by;
    return details;
}

// ---- showing and loading -----------------------------------------------------------------------

void TJOV_frmTimeSheet_View::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        Globals->Guarded(this, [this] { FormShow(); });
}

void TJOV_frmTimeSheet_View::FormShow() {
    HourGlass hourglass;
    const QString dateFormat = QStringLiteral("dd/mm/yyyy");
    lbSTART_DATE->setText(DelphiFormat::FormatDateTime(dateFormat, m_firstDay));
    lbEND_DATE->setText(DelphiFormat::FormatDateTime(dateFormat, m_lastDay));
    lbWeek_num->setText(QString::number(getWeekNumEU(m_firstDay)));
    if (JOV_frmEmpBriefDetail)
        JOV_frmEmpBriefDetail->ShowPanel2(panEmpBriefDetails);
    Refresh_AllExecute();
}

void TJOV_frmTimeSheet_View::Refresh_AllExecute() {
    HourGlass hourglass;
    DM->Get_Brief_Emp_Details_View(m_EMP_HID);
    DM->GetExtended_Location();
    DM->dsTimeSlots_VIEW_COM.setEnabled(false);
    m_model->setDataSet(nullptr);
    ReleaseWeek();
    m_week = DM->Get_TimeSheet_Week(m_EMP_HID, Globals->ApplicationName, m_firstDay, m_lastDay);
    m_week->setReadOnly(true);
    // The week starts at its first day, where the grid's cursor shows.
    m_week->First();
    DM->dsTimeSlots_VIEW_COM.setDataSet(m_week);
    DM->dsTimeSlots_VIEW_COM.setEnabled(true);
    m_model->setDataSet(m_week);
    CalcFooters();
    DBSqlGridChangeNode();
    if (DM_COM) {
        DM_COM->Get_SubmitWeek_Details_TMS(m_EMP_HID, m_firstDay, m_lastDay);
        TSheetStatus::ShowDecider(*lbA_R, DM_COM->cDS_SubmitWeek_Details);
    }
}

void TJOV_frmTimeSheet_View::CalcFooters() {
    m_totalTime = TDurationText::HoursBareMinutes(TSheetListColumns::TotalOf(*m_week, "TotalTime"));
    m_overTime = TDurationText::HoursBareMinutes(TSheetListColumns::TotalOf(*m_week, "OverTime"));
    m_absence = TDurationText::HoursBareMinutes(TSheetListColumns::TotalOf(*m_week, "Absence"));
    DBSqlGrid->footer()->invalidate();
}

void TJOV_frmTimeSheet_View::DBSqlGridChangeNode() {
    if (!m_week || !m_week->Active() || m_week->IsEmpty())
        return;
    TClientDataSet& jobTypes = DM->cDS_LOC_SPEC;
    if (jobTypes.Active() && !jobTypes.IsEmpty())
        jobTypes.Locate(QStringLiteral("SPEC_CODE"),
                        m_week->FieldByName(QStringLiteral("JobType_ID"))->Value());
}

// ---- closing -----------------------------------------------------------------------------------

void TJOV_frmTimeSheet_View::BtnSubmitWeekClick() {
    accept();
}

void TJOV_frmTimeSheet_View::done(int result) {
    if (!m_closed)
        Globals->Guarded(this, [this] { FormClose(); });
    QDialog::done(result);
}

void TJOV_frmTimeSheet_View::FormClose() {
    m_closed = true;
    DM->dsTimeSlots_VIEW_COM.setEnabled(false);
    DM->dsTimeSlots_VIEW_COM.setDataSet(nullptr);
    m_model->setDataSet(nullptr);
    DM->cDS_LOC_SPEC.Close();
    if (JOV_frmEmpBriefDetail)
        JOV_frmEmpBriefDetail->HidePanel(panEmpBriefDetails);
    ReleaseWeek();
}

void TJOV_frmTimeSheet_View::ReleaseWeek() {
    if (m_week && DM)
        DM->Destroy_Dataset(m_week);
}
