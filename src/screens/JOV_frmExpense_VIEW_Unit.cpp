/*
 * Shows one employee's expense lines for a date range in a read-only grid, with the sheet's submit
 * and decision details below it. The constructor builds the frame, the grid, the submit box and
 * the OK button. Refresh_AllExecute loads the employee, fetches the lines, points the common
 * module's expense data source at them and feeds the model from that source. It then fills the
 * submit details and widens the dialog to fit the columns. FormClose detaches the model before the
 * base closes, and the destructor runs it if the form is still open.
 */
#include "screens/JOV_frmExpense_VIEW_Unit.h"

#include "datamodule/JOV_DM_COM_Unit.h"
#include "datamodule/JOV_DataModule_Unit.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridTreeView.h"
#include "platform/ui/HourGlass.h"
#include "screens/TSheetStatus.h"
#include "screens/TSheetSubmitDetails.h"

#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

TJOV_frmExpense_View::TJOV_frmExpense_View(QWidget* Owner, TDM& DataModule, int EMP_HID,
                                           TDateTime FirstDay, TDateTime LastDay)
    : TSheetView(Owner, DataModule, EMP_HID, FirstDay, LastDay),
      m_model(new DataSetModel(nullptr, this)) {
    setObjectName(QStringLiteral("JOV_frmExpense_View"));
    setWindowTitle(QStringLiteral("Expensesheet View"));
    QVBoxLayout* body = BuildFrame();
    BuildGrid();
    body->addWidget(DBSqlGrid, 1);
    // Without the common module the submit box is built with no data source.
    GB_Submit = new TSheetSubmitDetails(DM_COM ? &DM_COM->dsSubmitWeek_Details : nullptr, this);
    body->addWidget(GB_Submit);
    AddOkButton(body);
}

TJOV_frmExpense_View::~TJOV_frmExpense_View() {
    if (!Closed())
        FormClose();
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
    // The footer sums the total column and shows two decimals, e.g. lines of 12.5 and 3 give
    // "15.50".
    total.summaryText = [](double sum) { return QString::number(sum, 'f', 2); };
    lines.columns << GridColumn(QStringLiteral("TYPE_DESC"), QStringLiteral("Name of Expense"))
                  << GridColumn(QStringLiteral("EXP_COUNT"), QStringLiteral("Count")) << date
                  << GridColumn(QStringLiteral("EXP_RATE"), QStringLiteral("Rate")) << total;
    DBSqlGrid->addView(std::move(lines));
    DBSqlGrid->setModel(m_model);
    DBSqlGrid->setFitsColumnsToContent(true);
    // At least twelve text lines tall, whatever the layout would give it.
    DBSqlGrid->setMinimumHeight(DBSqlGrid->fontMetrics().lineSpacing() * 12);
}

void TJOV_frmExpense_View::Refresh_AllExecute() {
    HourGlass hourglass;
    m_dm.Get_Brief_Emp_Details_View(m_EMP_HID);
    // The model lets go of the previous lines before the data source is pointed at the newly
    // fetched set.
    m_model->setDataSet(nullptr);
    TClientDataSet& lines = DM_COM->Get_Expense_Detail_View(m_EMP_HID, 0, m_firstDay, m_lastDay);
    lines.setReadOnly(true);
    DM_COM->dsExpense_detail.setDataSet(&lines);
    m_model->setDataSet(DM_COM->dsExpense_detail.DataSet());
    DM_COM->Get_SubmitWeek_Details_EXP(m_EMP_HID, m_firstDay, m_lastDay);
    TSheetStatus::ShowDecider(*GB_Submit->lbA_R, DM_COM->cDS_SubmitWeek_Details);
    OpenWideEnoughForLines();
}

// The dialog's layout alone makes it narrower than the lines' columns: it widens to show them
// all, as far as the screen allows.
void TJOV_frmExpense_View::OpenWideEnoughForLines() {
    DBSqlGrid->fitColumnsToContent();
    const QAbstractItemView& view = *DBSqlGrid->view();
    const int columns = DBSqlGrid->view()->header()->length();
    const int chrome = view.frameWidth() * 2 + view.verticalScrollBar()->sizeHint().width();
    // Header length plus frame and scroll bar plus what the dialog spends beside the grid, e.g.
    // 600 + (2*1 + 16) + (500 - 480) = 638.
    int wanted = columns + chrome + (width() - DBSqlGrid->width());
    if (const QScreen* shown = screen())
        wanted = std::min(wanted, shown->availableGeometry().width());
    // The dialog only grows here; a wide enough dialog is left as it is.
    if (wanted > width())
        resize(wanted, height());
}

void TJOV_frmExpense_View::FormClose() {
    // The model is detached from the lines before the base closes the form.
    m_model->setDataSet(nullptr);
    TSheetView::FormClose();
}
