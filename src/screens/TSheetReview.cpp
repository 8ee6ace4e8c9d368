/*
 * Builds and runs the review of the logged-in employee's own sheets: a year combo above a
 * read-only grid that shows the data module's review list through a DataSetModel. A derived screen
 * constructs it and then calls Build with its kind, which supplies the grid name, extra total
 * columns, row colours, the list loader and the node that a double-click opens. FormShow and
 * Refresh_ALL detach the model, reload the brief employee details and attach it again.
 * Refresh_List then chooses the active year, fills the combo and reloads the list. The destructor
 * and CanLeave both detach the model.
 */
#include "screens/TSheetReview.h"

#include "datamodule/JOV_AllImages_Unit.h"
#include "datamodule/JOV_DataModule_Unit.h"
#include "platform/ui/BarManager.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridFooter.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/WindowsColor.h"
#include "screens/JOV_frmEmpBriefDetail_Unit.h"
#include "screens/TSheetListColumns.h"
#include "screens/TYearSelector.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

TSheetReview::TSheetReview(QWidget* Owner, const QString& Arguments, TDM& DataModule)
    : TfrmzrShell_BaseNode(Owner, Arguments, DataModule), m_model(new DataSetModel(nullptr, this)) {
    setWindowTitle(QStringLiteral("Review Form"));
}

// m_kind must be set before BuildLayout, because BuildGrid reads the kind's grid name, totals and
// row colours.
void TSheetReview::Build(TSheetReviewKind Kind) {
    m_kind = std::move(Kind);
    BuildLayout();
    BuildBars();
}

TSheetReview::~TSheetReview() {
    UnbindSources();
}

void TSheetReview::BuildLayout() {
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
            &TSheetReview::cxActive_YearPropertiesCloseUp);

    BuildGrid();
    body->addWidget(dxReview, 1);
}

void TSheetReview::BuildGrid() {
    dxReview = new Grid(this);
    dxReview->setObjectName(m_kind.GridName);
    GridView list(m_kind.GridName);
    list.readOnly = true;
    list.columns = TSheetListColumns::Sheet();
    // Position 1 of the shared columns is the week number, and its footer counts the rows; for
    // example, 12 sheets show "Count =12".
    GridColumn& week = list.columns[1];
    week.footerSummary = GridSummaryKind::Count;
    week.summaryText = [](double count) { return QStringLiteral("Count =%1").arg(qint64(count)); };
    list.columns << m_kind.Totals;
    dxReview->addView(std::move(list));
    dxReview->setModel(m_model);
    dxReview->setFitsColumnsToContent(true);
    GridStyleSheet rows;
    rows.contentEven.color = windowsColor(m_kind.EvenRows);
    rows.contentOdd.color = windowsColor(m_kind.OddRows);
    dxReview->applyStyles(rows);
    connect(dxReview->view(), &QAbstractItemView::doubleClicked, this,
            [this] { Guarded([this] { dxReviewDblClick(); }); });
}

void TSheetReview::BuildBars() {
    const auto barButton = [this](const char* name, const QString& caption) {
        BarItem& item = dxBarManager1->addButton(dxBarManager1Bar2->root, QString::fromLatin1(name),
                                                 caption, QStringLiteral("Options"));
        return item.action;
    };
    Refresh_ALL = barButton("Refresh_ALL", QStringLiteral("Refresh"));
    Refresh_ALL->setShortcut(QKeySequence(Qt::Key_F5));
    OnExecute(Refresh_ALL, [this] { Refresh_ALLExecute(); });
    Enable_Filtering = barButton("Enable_Filtering", QStringLiteral("&Enable Filtering"));
    Enable_Filtering->setCheckable(true);
    OnExecute(Enable_Filtering, [this] { Enable_FilteringClick(); });
}

// ---- showing and refreshing --------------------------------------------------------------------

void TSheetReview::FormShow() {
    HourGlass hourglass;
    if (JOV_frmEmpBriefDetail)
        JOV_frmEmpBriefDetail->ShowPanel(panEmpBriefDetails);
    // A show always starts on the default year. A year picked in the combo turns this off for the
    // one refresh it triggers.
    GoToDefaultYear = true;
    Refresh_ALLExecute();
}

void TSheetReview::Refresh_ALLExecute() {
    HourGlass hourglass;
    // BindSources also gives the general popup menu to this grid, so every full refresh claims the
    // menu again after the brief details reload.
    UnbindSources();
    m_dm.Get_Brief_Emp_Details(m_dm.Current_EMP_HID);
    BindSources();
    Refresh_ListExecute();
}

void TSheetReview::BindSources() {
    if (dmAllImages)
        dmAllImages->cxGeneralPopUp.setGrid(dxReview->view());
    m_model->setDataSet(&m_dm.cDS_Review_List);
}

void TSheetReview::UnbindSources() {
    if (dmAllImages && dmAllImages->cxGeneralPopUp.grid() == dxReview->view())
        dmAllImages->cxGeneralPopUp.setGrid(nullptr);
    m_model->setDataSet(nullptr);
}

void TSheetReview::Refresh_ListExecute() {
    HourGlass hourglass;
    TClientDataSet& employee = m_dm.cDS_Brief_Emp_Details;
    // The employee's anniversary years are used when YEARS_SYSTEM is "F", with the employee's
    // START_DATE and END_DATE passed in. An inactive or empty details set, or any other value,
    // falls to the general years.
    const bool anniversary =
        employee.Active() && !employee.IsEmpty() &&
        employee.FieldByName(QStringLiteral("YEARS_SYSTEM"))->AsString() == QLatin1String("F");
    QString description;
    if (anniversary)
        m_dm.Get_Year_Active(m_dm.Current_EMP_HID, GoToDefaultYear, description,
                             employee.FieldByName(QStringLiteral("START_DATE"))->AsDateTime(),
                             employee.FieldByName(QStringLiteral("END_DATE"))->AsDateTime());
    else
        m_dm.Get_Year_Active(true, GoToDefaultYear, description);
    TYearSelector::Fill(*cxActive_Year, m_dm.cDS_Years, description);
    // The flag is reset after every use, so a year chosen in the combo holds only for the refresh
    // that it triggered.
    GoToDefaultYear = true;
    (m_dm.*m_kind.LoadList)(m_dm.Current_EMP_HID, m_dm.Year_Active_Start, m_dm.Year_Active_End);
    // Derived screens act here after each load, before the footer sums are recomputed from the new
    // rows.
    ListLoaded();
    dxReview->footer()->invalidate();
}

void TSheetReview::cxActive_YearPropertiesCloseUp(int index) {
    Guarded([this, index] {
        // Combo indices start at 0 and record numbers at 1, so index 2 selects record 3. The
        // refresh that follows runs with GoToDefaultYear false.
        m_dm.cDS_Years.setRecNo(index + 1);
        GoToDefaultYear = false;
        Refresh_ListExecute();
    });
}

// ---- the list ----------------------------------------------------------------------------------

void TSheetReview::Enable_FilteringClick() {
    // The checkable bar button's state is kept in Filtering, and the grid's filtering is switched
    // to match it.
    Filtering = Enable_Filtering->isChecked();
    dxReview->setFilterEnabled(Filtering);
}

// An inactive or empty list does nothing. Otherwise the current row's week bounds go into the data
// module's Week_Start and Week_End, which TSheetWeek::Read takes as its period.
void TSheetReview::dxReviewDblClick() {
    TClientDataSet& list = m_dm.cDS_Review_List;
    if (!list.Active() || list.IsEmpty())
        return;
    m_dm.Week_Start = list.FieldByName(QStringLiteral("START_DATE"))->AsDateTime();
    m_dm.Week_End = list.FieldByName(QStringLiteral("END_DATE"))->AsDateTime();
    GoToNode(m_kind.EntryNode);
}

// Leaving detaches the model and the popup menu and is never refused.
bool TSheetReview::CanLeave() {
    UnbindSources();
    return true;
}
