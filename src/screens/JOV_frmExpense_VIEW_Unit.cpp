#include "JOV_frmExpense_VIEW_Unit.h"

#include "DataSetModel.h"
#include "DelphiFormat.h"
#include "Grid.h"
#include "HourGlass.h"
#include "JOV_DM_COM_Unit.h"
#include "JOV_DataModule_Unit.h"
#include "JOV_frmEmpBriefDetail_Unit.h"
#include "JOV_weekNum.h"
#include "TSheetStatus.h"
#include "TSheetSubmitDetails.h"
#include "zrGlobals.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TJOV_frmExpense_View::TJOV_frmExpense_View(QWidget* Owner, int EMP_HID, TDateTime FirstDay,
                                           TDateTime LastDay)
    : QDialog(Owner), m_EMP_HID(EMP_HID), m_firstDay(FirstDay), m_lastDay(LastDay),
      m_model(new DataSetModel(nullptr, this)) {
    setObjectName(QStringLiteral("JOV_frmExpense_View"));
    setWindowTitle(QStringLiteral("Expensesheet View"));
    setSizeGripEnabled(true);
    BuildLayout();
    Refresh_All = new QAction(QStringLiteral("Refresh"), this);
    Refresh_All->setObjectName(QStringLiteral("Refresh_All"));
    Refresh_All->setShortcut(QKeySequence(Qt::Key_F5));
    addAction(Refresh_All);
    connect(Refresh_All, &QAction::triggered, this,
            [this] { Globals->Guarded(this, [this] { Refresh_AllExecute(); }); });
}

TJOV_frmExpense_View::~TJOV_frmExpense_View() {
    if (!m_closed && DM)
        FormClose();
}

void TJOV_frmExpense_View::BuildLayout() {
    auto* body = new QVBoxLayout(this);
    panEmpBriefDetails = new QWidget(this);
    panEmpBriefDetails->setObjectName(QStringLiteral("panEmpBriefDetails"));
    body->addWidget(panEmpBriefDetails);

    auto* period = new QHBoxLayout;
    const auto periodLabel = [this, period](const char* name) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        period->addWidget(label);
        return label;
    };
    lbSTART_DATE = periodLabel("lbSTART_DATE");
    period->addWidget(new QLabel(QStringLiteral("-"), this));
    lbEND_DATE = periodLabel("lbEND_DATE");
    period->addWidget(new QLabel(QStringLiteral(". Week : "), this));
    lbWeek_num = periodLabel("lbWeek_num");
    period->addStretch();
    body->addLayout(period);

    BuildGrid();
    body->addWidget(DBSqlGrid, 1);
    GB_Submit = new TSheetSubmitDetails(DM_COM ? &DM_COM->dsSubmitWeek_Details : nullptr, this);
    body->addWidget(GB_Submit);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnSubmitWeek = new QPushButton(QStringLiteral("&OK"), this);
    BtnSubmitWeek->setObjectName(QStringLiteral("BtnSubmitWeek"));
    BtnSubmitWeek->setToolTip(QStringLiteral("Close View."));
    BtnSubmitWeek->setDefault(true);
    connect(BtnSubmitWeek, &QPushButton::clicked, this, &TJOV_frmExpense_View::BtnSubmitWeekClick);
    buttons->addWidget(BtnSubmitWeek);
    body->addLayout(buttons);
}

void TJOV_frmExpense_View::BuildGrid() {
    DBSqlGrid = new Grid(this);
    DBSqlGrid->setObjectName(QStringLiteral("DBSqlGrid"));
    GridView lines(QStringLiteral("DBSqlGridDBTableView1"));
    lines.readOnly = true;
    GridColumn date(QStringLiteral("EXP_DATE"), QStringLiteral("Date"), GridColumnKind::DateTime);
    date.displayFormat = QStringLiteral("dd/mm/yyyy");
    GridColumn total(QStringLiteral("EXP_TOTAL"), QStringLiteral("Expense Total"));
    total.footerSummary = GridSummaryKind::Sum;
    total.summaryText = [](double sum) { return QString::number(sum, 'f', 2); };
    lines.columns << GridColumn(QStringLiteral("TYPE_DESC"), QStringLiteral("Name of Expense"))
                  << GridColumn(QStringLiteral("EXP_COUNT"), QStringLiteral("Count")) << date
                  << GridColumn(QStringLiteral("EXP_RATE"), QStringLiteral("Rate")) << total;
    DBSqlGrid->addView(std::move(lines));
    DBSqlGrid->setModel(m_model);
    DBSqlGrid->setFitsColumnsToContent(true);
    DBSqlGrid->setMinimumHeight(DBSqlGrid->fontMetrics().lineSpacing() * 12);
}

void TJOV_frmExpense_View::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        Globals->Guarded(this, [this] { FormShow(); });
}

void TJOV_frmExpense_View::FormShow() {
    HourGlass hourglass;
    const QString dateFormat = QStringLiteral("dd/mm/yyyy");
    lbSTART_DATE->setText(DelphiFormat::FormatDateTime(dateFormat, m_firstDay));
    lbEND_DATE->setText(DelphiFormat::FormatDateTime(dateFormat, m_lastDay));
    lbWeek_num->setText(QString::number(getWeekNumEU(m_firstDay)));
    if (JOV_frmEmpBriefDetail)
        JOV_frmEmpBriefDetail->ShowPanel2(panEmpBriefDetails);
    Refresh_AllExecute();
}

void TJOV_frmExpense_View::Refresh_AllExecute() {
    HourGlass hourglass;
    DM->Get_Brief_Emp_Details_View(m_EMP_HID);
    m_model->setDataSet(nullptr);
    TClientDataSet& lines = DM_COM->Get_Expense_Detail_View(m_EMP_HID, 0, m_firstDay, m_lastDay);
    lines.setReadOnly(true);
    DM_COM->dsExpense_detail.setDataSet(&lines);
    m_model->setDataSet(DM_COM->dsExpense_detail.DataSet());
    DM_COM->Get_SubmitWeek_Details_EXP(m_EMP_HID, m_firstDay, m_lastDay);
    TSheetStatus::ShowDecider(*GB_Submit->lbA_R, DM_COM->cDS_SubmitWeek_Details);
}

void TJOV_frmExpense_View::BtnSubmitWeekClick() {
    accept();
}

void TJOV_frmExpense_View::done(int result) {
    if (!m_closed)
        Globals->Guarded(this, [this] { FormClose(); });
    QDialog::done(result);
}

void TJOV_frmExpense_View::FormClose() {
    m_closed = true;
    m_model->setDataSet(nullptr);
    DM->cDS_LOC_SPEC.Close();
    if (JOV_frmEmpBriefDetail)
        JOV_frmEmpBriefDetail->HidePanel(panEmpBriefDetails);
}
