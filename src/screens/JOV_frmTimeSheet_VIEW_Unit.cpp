/*
 * Shows one employee's week read-only: Refresh_AllExecute fetches the week's rows, binds them to
 * both the grid's model and the data module's dsTimeSlots_VIEW_COM, totals three columns into the
 * footers, and reads the week's submission details. The day panel and the submission panel are
 * data-bound labels that follow the grid's current row. Each time the current row changes,
 * DBSqlGridChangeNode moves the job-type list to that row's job type. FormClose and the destructor
 * detach the source and the model before the week's dataset is destroyed.
 */
#include "screens/JOV_frmTimeSheet_VIEW_Unit.h"

#include "datamodule/JOV_DM_COM_Unit.h"
#include "datamodule/JOV_DataModule_Unit.h"
#include "framework/settings/TDurationText.h"
#include "framework/settings/zrGlobals.h"
#include "platform/ui/DBLabel.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridFooter.h"
#include "platform/ui/HourGlass.h"
#include "screens/TSheetListColumns.h"
#include "screens/TSheetStatus.h"
#include "screens/TSheetSubmitDetails.h"
#include "screens/TSheetWeekView.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// Builds a label that displays the named field of the source's current record.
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

// The shared time-slot source stays disabled until Refresh_AllExecute has a week to give it, so
// the bound labels have nothing to read before then.
TJOV_frmTimeSheet_View::TJOV_frmTimeSheet_View(QWidget* Owner, TDM& DataModule, int EMP_HID,
                                               TDateTime FirstDay, TDateTime LastDay)
    : TSheetView(Owner, DataModule, EMP_HID, FirstDay, LastDay),
      m_model(new DataSetModel(nullptr, this)) {
    setObjectName(QStringLiteral("JOV_frmTimeSheet_View"));
    setWindowTitle(QStringLiteral("Timesheet View"));
    m_dm.dsTimeSlots_VIEW_COM.setEnabled(false);
    BuildLayout();
    // Moving the grid's cursor keeps the job-type list on the same day, run through
    // Globals->Guarded.
    connect(m_model, &DataSetModel::currentRowChanged, this,
            [this] { Globals->Guarded(this, [this] { DBSqlGridChangeNode(); }); });
}

// Closing the form first detaches the source and the model, so no widget is still reading the week
// when ReleaseWeek destroys it.
TJOV_frmTimeSheet_View::~TJOV_frmTimeSheet_View() {
    if (!Closed())
        FormClose();
    ReleaseWeek();
}

// ---- the form ----------------------------------------------------------------------------------

void TJOV_frmTimeSheet_View::BuildLayout() {
    QVBoxLayout* body = BuildFrame();
    BuildGrid();
    body->addWidget(DBSqlGrid, 1);

    auto* details = new QHBoxLayout;
    details->addWidget(BuildDayPanel(), 1);
    details->addWidget(BuildSubmitPanel(), 1);
    body->addLayout(details);

    AddOkButton(body);
}

void TJOV_frmTimeSheet_View::BuildGrid() {
    DBSqlGrid = new Grid(this);
    DBSqlGrid->setObjectName(QStringLiteral("DBSqlGrid"));
    // Each footer lambda reads the member string each time it is called, so after CalcFooters
    // rewrites the strings and invalidates the footer, the new totals appear without rebuilding
    // the view.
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
    TDataSource* days = &m_dm.dsTimeSlots_VIEW_COM;
    panTS_modify = new QGroupBox(this);
    panTS_modify->setObjectName(QStringLiteral("panTS_modify"));
    auto* layout = new QFormLayout(panTS_modify);
    auto* day = new QHBoxLayout;
    // The pair shows the day's date, then the name of its weekday, both taken from the current
    // week row.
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
    // Without DM_COM the submission panel is built with no source and shows nothing. The screen's
    // members are aliases for the widgets that TSheetSubmitDetails creates.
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

void TJOV_frmTimeSheet_View::Refresh_AllExecute() {
    HourGlass hourglass;
    m_dm.Get_Brief_Emp_Details_View(m_EMP_HID);
    m_dm.GetExtended_Location();
    // The source is disabled and the model detached before the old week is released, so neither
    // one refers to a dataset that has been destroyed.
    m_dm.dsTimeSlots_VIEW_COM.setEnabled(false);
    m_model->setDataSet(nullptr);
    ReleaseWeek();
    m_week = m_dm.Get_TimeSheet_Week(m_EMP_HID, Globals->ApplicationName, m_firstDay, m_lastDay);
    m_week->setReadOnly(true);
    // The week starts at its first day, where the grid's cursor shows.
    m_week->First();
    m_dm.dsTimeSlots_VIEW_COM.setDataSet(m_week);
    m_dm.dsTimeSlots_VIEW_COM.setEnabled(true);
    m_model->setDataSet(m_week);
    CalcFooters();
    DBSqlGridChangeNode();
    // The submission row and the approve or reject caption are loaded only when DM_COM is present.
    if (DM_COM) {
        DM_COM->Get_SubmitWeek_Details_TMS(m_EMP_HID, m_firstDay, m_lastDay);
        TSheetStatus::ShowDecider(*lbA_R, DM_COM->cDS_SubmitWeek_Details);
    }
}

void TJOV_frmTimeSheet_View::CalcFooters() {
    // Each footer is the column's total over the whole week, formatted as hours and minutes.
    m_totalTime = TDurationText::HoursBareMinutes(TSheetListColumns::TotalOf(*m_week, "TotalTime"));
    m_overTime = TDurationText::HoursBareMinutes(TSheetListColumns::TotalOf(*m_week, "OverTime"));
    m_absence = TDurationText::HoursBareMinutes(TSheetListColumns::TotalOf(*m_week, "Absence"));
    DBSqlGrid->footer()->invalidate();
}

void TJOV_frmTimeSheet_View::DBSqlGridChangeNode() {
    // Does nothing when no week is open or it has no rows, because there is then no JobType_ID to
    // look up.
    if (!m_week || !m_week->Active() || m_week->IsEmpty())
        return;
    TClientDataSet& jobTypes = m_dm.cDS_LOC_SPEC;
    // Locate runs only on an open, non-empty job-type list, and it matches SPEC_CODE against the
    // day's JobType_ID.
    if (jobTypes.Active() && !jobTypes.IsEmpty())
        jobTypes.Locate(QStringLiteral("SPEC_CODE"),
                        m_week->FieldByName(QStringLiteral("JobType_ID"))->Value());
}

// ---- closing -----------------------------------------------------------------------------------

void TJOV_frmTimeSheet_View::FormClose() {
    m_dm.dsTimeSlots_VIEW_COM.setEnabled(false);
    m_dm.dsTimeSlots_VIEW_COM.setDataSet(nullptr);
    m_model->setDataSet(nullptr);
    TSheetView::FormClose();
    ReleaseWeek();
}

void TJOV_frmTimeSheet_View::ReleaseWeek() {
    if (m_week)
        m_dm.Destroy_Dataset(m_week);
}
