#include "JOV_frmReview_TMS_Unit.h"

#include "BarManager.h"
#include "DataSetModel.h"
#include "Grid.h"
#include "GridFooter.h"
#include "HourGlass.h"
#include "JOV_AllImages_Unit.h"
#include "JOV_DataModule_Unit.h"
#include "JOV_frmEmpBriefDetail_Unit.h"
#include "TDurationText.h"
#include "TSheetListColumns.h"
#include "TYearSelector.h"
#include "WindowsColor.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

const QString kTimesheetEntry = QStringLiteral("Timesheet Entry");

// The kept sums stand in the footers, whatever the filter shows.
GridColumn totalColumn(const char* field, const char* caption, const QString& text) {
    GridColumn column =
        TSheetListColumns::Duration(QString::fromLatin1(field), QString::fromLatin1(caption));
    column.footerSummary = GridSummaryKind::Custom;
    column.summaryText = [&text](double) { return text; };
    return column;
}

} // namespace

TJOV_frmReview_TMS::TJOV_frmReview_TMS(QWidget* Owner, const QString& Arguments)
    : TfrmzrShell_BaseNode(Owner, Arguments), m_model(new DataSetModel(nullptr, this)) {
    setObjectName(QStringLiteral("JOV_frmReview_TMS"));
    setWindowTitle(QStringLiteral("Review Form"));
    BuildLayout();
    BuildBars();
}

TJOV_frmReview_TMS::~TJOV_frmReview_TMS() {
    if (DM)
        UnbindSources();
}

void TJOV_frmReview_TMS::BuildLayout() {
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    panEmpBriefDetails = new QWidget(this);
    panEmpBriefDetails->setObjectName(QStringLiteral("panEmpBriefDetails"));
    body->addWidget(panEmpBriefDetails);

    panYear = new QWidget(this);
    panYear->setObjectName(QStringLiteral("panYear"));
    auto* year = new QHBoxLayout(panYear);
    year->setContentsMargins(4, 2, 4, 2);
    year->addStretch();
    year->addWidget(new QLabel(QStringLiteral("Year :"), panYear));
    cxActive_Year = new QComboBox(panYear);
    cxActive_Year->setObjectName(QStringLiteral("cxActive_Year"));
    year->addWidget(cxActive_Year);
    body->addWidget(panYear);
    connect(cxActive_Year, &QComboBox::activated, this,
            &TJOV_frmReview_TMS::cxActive_YearPropertiesCloseUp);

    BuildGrid();
    body->addWidget(dxReviewTMS, 1);
}

void TJOV_frmReview_TMS::BuildGrid() {
    dxReviewTMS = new Grid(this);
    dxReviewTMS->setObjectName(QStringLiteral("dxReviewTMS"));
    GridView list(QStringLiteral("dxReviewTMS"));
    list.readOnly = true;
    list.columns = TSheetListColumns::Sheet();
    GridColumn& week = list.columns[1];
    week.footerSummary = GridSummaryKind::Count;
    week.summaryText = [](double count) { return QStringLiteral("Count =%1").arg(qint64(count)); };
    list.columns << totalColumn("TOTAL_OT", "OverTime", m_overTime)
                 << totalColumn("TOTAL_AL", "Annual Leave", m_annualLeave)
                 << totalColumn("TOTAL_TIME", "Total Time", m_totalTime);
    dxReviewTMS->addView(std::move(list));
    dxReviewTMS->setModel(m_model);
    dxReviewTMS->setFitsColumnsToContent(true);
    GridStyleSheet rows;
    rows.contentEven.color = windowsColor(16514039);
    rows.contentOdd.color = windowsColor(15790305);
    dxReviewTMS->applyStyles(rows);
    connect(dxReviewTMS->view(), &QAbstractItemView::doubleClicked, this,
            [this] { Guarded([this] { dxReviewTMSDblClick(); }); });
}

void TJOV_frmReview_TMS::BuildBars() {
    const auto barButton = [this](const char* name, const QString& caption) {
        BarItem& item = dxBarManager1->addButton(dxBarManager1Bar2->root, QString::fromLatin1(name),
                                                 caption, QStringLiteral("Options"));
        return item.action;
    };
    Refresh_ALL = barButton("Refresh_ALL", QStringLiteral("Refresh"));
    Refresh_ALL->setShortcut(QKeySequence(Qt::Key_F5));
    connect(Refresh_ALL, &QAction::triggered, this,
            [this] { Guarded([this] { Refresh_ALLExecute(); }); });
    Enable_Filtering = barButton("Enable_Filtering", QStringLiteral("&Enable Filtering"));
    Enable_Filtering->setCheckable(true);
    connect(Enable_Filtering, &QAction::triggered, this,
            [this] { Guarded([this] { Enable_FilteringClick(); }); });
}

// ---- showing and refreshing --------------------------------------------------------------------

void TJOV_frmReview_TMS::showEvent(QShowEvent* event) {
    TfrmzrShell_BaseNode::showEvent(event);
    if (!event->spontaneous())
        Guarded([this] { FormShow(); });
}

void TJOV_frmReview_TMS::FormShow() {
    HourGlass hourglass;
    if (JOV_frmEmpBriefDetail)
        JOV_frmEmpBriefDetail->ShowPanel(panEmpBriefDetails);
    GoToDefaultYear = true;
    Refresh_ALLExecute();
}

void TJOV_frmReview_TMS::Refresh_ALLExecute() {
    HourGlass hourglass;
    UnbindSources();
    DM->Get_Brief_Emp_Details(DM->Current_EMP_HID);
    BindSources();
    Refresh_ListExecute();
}

void TJOV_frmReview_TMS::BindSources() {
    if (dmAllImages)
        dmAllImages->cxGeneralPopUp.setGrid(dxReviewTMS->view());
    m_model->setDataSet(&DM->cDS_Review_List);
}

void TJOV_frmReview_TMS::UnbindSources() {
    if (dmAllImages && dmAllImages->cxGeneralPopUp.grid() == dxReviewTMS->view())
        dmAllImages->cxGeneralPopUp.setGrid(nullptr);
    m_model->setDataSet(nullptr);
}

void TJOV_frmReview_TMS::Refresh_ListExecute() {
    HourGlass hourglass;
    TClientDataSet& employee = DM->cDS_Brief_Emp_Details;
    const bool anniversary =
        employee.Active() && !employee.IsEmpty() &&
        employee.FieldByName(QStringLiteral("YEARS_SYSTEM"))->AsString() == QLatin1String("F");
    QString description;
    if (anniversary)
        DM->Get_Year_Active(DM->Current_EMP_HID, GoToDefaultYear, description,
                            employee.FieldByName(QStringLiteral("START_DATE"))->AsDateTime(),
                            employee.FieldByName(QStringLiteral("END_DATE"))->AsDateTime());
    else
        DM->Get_Year_Active(true, GoToDefaultYear, description);
    TYearSelector::Fill(*cxActive_Year, DM->cDS_Years, description);
    GoToDefaultYear = true;
    DM->GetReview_List_TMS(DM->Current_EMP_HID, DM->Year_Active_Start, DM->Year_Active_End);
    TClientDataSet& list = DM->cDS_Review_List;
    for (const char* name : {"TOTAL_OT", "TOTAL_AL", "SCHEDULE_TIME", "TOTAL_TIME"})
        if (TField* field = list.FindField(QString::fromLatin1(name)))
            field->setDisplayFormat(QString());
    KeepTotals();
}

void TJOV_frmReview_TMS::KeepTotals() {
    const TClientDataSet& list = DM->cDS_Review_List;
    m_totalTime = TDurationText::HoursMinutes(TSheetListColumns::TotalOf(list, "TOTAL_TIME"));
    m_overTime = TDurationText::HoursMinutes(TSheetListColumns::TotalOf(list, "TOTAL_OT"));
    m_annualLeave = TDurationText::HoursMinutes(TSheetListColumns::TotalOf(list, "TOTAL_AL"));
    dxReviewTMS->footer()->invalidate();
}

void TJOV_frmReview_TMS::cxActive_YearPropertiesCloseUp(int index) {
    Guarded([this, index] {
        DM->cDS_Years.setRecNo(index + 1);
        GoToDefaultYear = false;
        Refresh_ListExecute();
    });
}

// ---- the list ----------------------------------------------------------------------------------

void TJOV_frmReview_TMS::Enable_FilteringClick() {
    Filtering = Enable_Filtering->isChecked();
    dxReviewTMS->setFilterEnabled(Filtering);
}

void TJOV_frmReview_TMS::dxReviewTMSDblClick() {
    TClientDataSet& list = DM->cDS_Review_List;
    if (!list.Active() || list.IsEmpty())
        return;
    DM->Week_Start = list.FieldByName(QStringLiteral("START_DATE"))->AsDateTime();
    DM->Week_End = list.FieldByName(QStringLiteral("END_DATE"))->AsDateTime();
    GoToNode(kTimesheetEntry);
}

bool TJOV_frmReview_TMS::CanLeave() {
    UnbindSources();
    return true;
}
