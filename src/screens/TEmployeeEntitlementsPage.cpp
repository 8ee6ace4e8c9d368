/*
 * Shows an employee's entitlements for one leave year. The upper grid is a read-only timeline that
 * the data module builds into a dataset this page owns; the lower grid is the editable stored
 * entitlement of the focused row. ShowDetail_Entitlement_List chooses the year, clips it to the
 * employee's start and end dates and builds the timeline. In hours mode it also fills the "hh:mm"
 * text fields, picks the days or hours views and fills the year selector. Focusing a row loads
 * cDS_Entitlement_Detail by its EMPYEAR_CODE. Add, delete and save act on that detail, and a save
 * reloads the page. The timeline is freed through Destroy_Dataset when it is replaced, unbound or
 * destroyed.
 */
#include "screens/TEmployeeEntitlementsPage.h"

#include "datamodule/JOV_DataModule_Unit.h"
#include "framework/settings/JOV_weekNum.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/TField.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Grid.h"
#include "platform/ui/HourGlass.h"
#include "screens/TDetailDelete.h"
#include "screens/THoursFields.h"
#include "screens/TYearSelector.h"
#include "screens/common/THoursText.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScopeGuard>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

namespace {

const QString kEmpHid = QStringLiteral("EMP_HID");
const QString kEmpYearCode = QStringLiteral("EMPYEAR_CODE");
// The year's text lives in DESCRIPT; the timeline is sorted on it and both grids align their
// widths on it.
const QString kYear = QStringLiteral("DESCRIPT");

// The hour quantities: minutes, their "hh:mm" text and the caption both share.
struct HourPair {
    const char* minutes;
    const char* text;
    const char* caption;
};
// In hours mode each pair becomes two grid columns, the minutes and their hidden text, under the
// same caption.
constexpr HourPair kHourPairs[] = {{"ANNUALHRS", "ANNUALHRS_VIEW", "Annual Leave"},
                                   {"CFHRS", "CFHRS_VIEW", "Max. Carry Forward"},
                                   {"SERV_HOURS", "SERV_HOURS_VIEW", "Service"},
                                   {"UNSICKHRS", "UNSICKHRS_VIEW", "Max Uncert Sick"}};

} // namespace

TEmployeeEntitlementsPage::TEmployeeEntitlementsPage(TDM& DataModule,
                                                     std::function<bool()> IsNewEmployee,
                                                     QWidget* parent)
    : TEmployeeDetailPage(DataModule, parent), m_isNewEmployee(std::move(IsNewEmployee)),
      m_listModel(new DataSetModel(nullptr, this)), m_detailModel(new DataSetModel(nullptr, this)) {
    setObjectName(QStringLiteral("tsEntitlements"));
    auto* page = new QVBoxLayout(this);
    QToolBar* bar = AddToolBar();
    bar->setObjectName(QStringLiteral("tbEntitlements"));
    SB_Refresh = AddAction(bar, "SB_Refresh", QStringLiteral("Refresh"), QString(),
                           [this] { SB_RefreshClick(); });
    act_HRS_MIN =
        AddAction(bar, "act_HRS_MIN", QStringLiteral("Hours/Minutes"),
                  QStringLiteral("Change Hours/Minutes"), [this] { act_HRS_MINExecute(); });
    ADD_ENT = AddAction(bar, "ADD_ENT", QStringLiteral("Add"),
                        QStringLiteral("Add Employee Individual Entitlement"),
                        [this] { ADD_ENTExecute(); });
    DEL_ENT =
        AddAction(bar, "DEL_ENT", QStringLiteral("Delete"),
                  QStringLiteral("Delete Employee Entitlement"), [this] { DEL_ENTExecute(); });
    SAVE_ENT = AddAction(bar, "SAVE_ENT", QStringLiteral("SAVE"),
                         QStringLiteral("Save Entitlement Details"), [this] { SAVE_ENTExecute(); });
    // Beside the bar, not in it: the selector's width follows the year shown.
    auto* tools = new QHBoxLayout;
    tools->addWidget(bar);
    // CreatePanel sets cxActive_Year, which the connection below needs.
    panYear = TYearSelector::CreatePanel(QStringLiteral("Year :"), cxActive_Year, this);
    tools->addWidget(panYear, 1);
    // QComboBox::activated fires only on a user's choice, so the Fill in
    // ShowDetail_Entitlement_List does not re-enter this handler.
    connect(cxActive_Year, &QComboBox::activated, this, [this](int index) {
        Guarded([this, index] { cxActive_YearPropertiesCloseUp(index); });
    });
    page->addLayout(tools);
    // BuildGrids creates cxSplitter, so it must run before the splitter is added.
    BuildGrids();
    page->addWidget(cxSplitter, 1);
}

TEmployeeEntitlementsPage::~TEmployeeEntitlementsPage() {
    // The page owns the timeline dataset, so it is released here as well.
    FreeList();
}

bool TEmployeeEntitlementsPage::DaysMode() const {
    // Only the value "F" selects hours; any other value selects days.
    return m_dm.cDS_Emp_Details.FieldByName(QStringLiteral("DAYS_SYSTEM"))->AsString() !=
           QLatin1String("F");
}

void TEmployeeEntitlementsPage::BuildGrids() {
    cxSplitter = new QSplitter(Qt::Vertical, this);
    cxEntitlement_LIST = new Grid(cxSplitter);
    cxEntitlement_LIST->setObjectName(QStringLiteral("cxEntitlement_LIST"));
    cxEntitlement_Detail = new Grid(cxSplitter);
    cxEntitlement_Detail->setObjectName(QStringLiteral("cxEntitlement_Detail"));
    // All four views start with the same three year columns, so the year column sits at the same
    // index in the list and the detail.
    const auto dates = [] {
        return QList<GridColumn>{GridColumn(kYear, QStringLiteral("Year")),
                                 DateColumn("START_DATE", QStringLiteral("Year Start Date")),
                                 DateColumn("END_DATE", QStringLiteral("Year End Date"))};
    };
    const auto days = [&dates](const QString& name) {
        GridView view(name);
        view.columns = dates();
        for (const auto& [field, caption] : {std::pair{"ANNUAL", "Annual Leave"},
                                             {"CARRYFWD", "Max. Carry Forward"},
                                             {"SERV_DAYS", "Service"},
                                             {"UNSICK", "Max Uncert Sick"}})
            view.columns << GridColumn(QString::fromLatin1(field), QString::fromLatin1(caption));
        return view;
    };
    // The text column is hidden at first, matching m_showingMinutes starting true; only the
    // detail's text is editable, through the masked pattern from THoursText.
    const auto hours = [&dates](const QString& name, bool editable) {
        GridView view(name);
        view.columns = dates();
        for (const HourPair& pair : kHourPairs) {
            const QString caption = QString::fromLatin1(pair.caption);
            view.columns << GridColumn(QString::fromLatin1(pair.minutes), caption);
            GridColumn text(QString::fromLatin1(pair.text), caption,
                            editable ? GridColumnKind::Masked : GridColumnKind::Text);
            text.editRegex = THoursText::EditPattern();
            text.visible = false;
            view.columns << text;
        }
        return view;
    };
    GridView list = days(QStringLiteral("cxEnt_List"));
    GridView listHours = hours(QStringLiteral("cxEnt_List_HRS"), false);
    // Both list views get a hidden EMPYEAR_CODE column (the row-style hook and the detail load
    // read it), are read-only and have a 40-pixel header.
    for (GridView* view : {&list, &listHours}) {
        GridColumn code(kEmpYearCode);
        code.visible = false;
        view->columns << code;
        view->readOnly = true;
        view->headerHeight = 40;
    }
    cxEntitlement_LIST->addView(std::move(list));
    cxEntitlement_LIST->addView(std::move(listHours));
    cxEntitlement_LIST->setModel(m_listModel);
    // Rows derived from the grade are no stored entitlements.
    cxEntitlement_LIST->setRowStyleHook([this](int row) {
        GridElementStyle style;
        // If the timeline lacks EMPYEAR_CODE, or there is no timeline, the row keeps the default
        // style; a code of "-1" turns its text red.
        const TField* code = m_list ? m_list->FindField(kEmpYearCode) : nullptr;
        if (code && m_list->valueAt(row, *code).toString() == QLatin1String("-1"))
            style.textColor = QColor(Qt::red);
        return style;
    });
    connect(m_listModel, &DataSetModel::currentRowChanged, this,
            [this] { Guarded([this] { cxEnt_ListFocusedRecordChanged(); }); });

    cxEntitlement_Detail->addView(days(QStringLiteral("cxEnt_Detail")));
    cxEntitlement_Detail->addView(hours(QStringLiteral("cxEnt_Detail_HRS"), true));
    cxEntitlement_Detail->setModel(m_detailModel);
    cxSplitter->addWidget(cxEntitlement_LIST);
    cxSplitter->addWidget(cxEntitlement_Detail);
    // A 3:1 stretch gives the timeline three quarters of any extra height.
    cxSplitter->setStretchFactor(0, 3);
    cxSplitter->setStretchFactor(1, 1);
}

void TEmployeeEntitlementsPage::Load() {
    ShowDetail_Entitlement_List();
}

void TEmployeeEntitlementsPage::ShowDetail_Entitlement_List() {
    HourGlass hourglass;
    TDM& dm = m_dm;
    const TClientDataSet& employee = dm.cDS_Emp_Details;
    const auto field = [&employee](const char* name) {
        return employee.FieldByName(QString::fromLatin1(name));
    };
    // With YEARS_SYSTEM "F" the year is found from the employee and their start and end dates;
    // otherwise the general active year is used.
    const bool anniversary = field("YEARS_SYSTEM")->AsString() == QLatin1String("F");
    const bool days = DaysMode();
    DEL_ENT->setEnabled(dm.cDS_Emp_List_GR_DEP.Active() && !dm.cDS_Emp_List_GR_DEP.IsEmpty());
    // Add is refused only for an employee still being added whose details are not open.
    ADD_ENT->setEnabled(!(m_isNewEmployee() && !employee.Active()));
    // The model is detached before FreeList destroys the old timeline, so the grid never points at
    // a freed dataset.
    m_listModel->setDataSet(nullptr);
    FreeList();
    const TDateTime start = field("START_DATE")->AsDateTime();
    const TDateTime end = field("END_DATE")->AsDateTime();
    QString description;
    if (anniversary)
        dm.Get_Year_Active(Employee(), GoToDefaultYear, description, start, end);
    else
        dm.Get_Year_Active(true, GoToDefaultYear, description);
    // The year shown in the selector is the one listed.
    const TDateTime periodStart = std::max(dm.Year_Active_Start, start);
    const TDateTime periodEnd =
        end.days() > 0 && end < dm.Year_Active_End ? end : dm.Year_Active_End;
    // A period shorter than one whole day builds no timeline, and m_list stays null after
    // FreeList.
    if (std::trunc(periodEnd - periodStart) > 0)
        m_list = dm.Get_Entitlement_Detail_List(Employee(), field("GRADE_CODE")->AsInteger(), start,
                                                periodStart, periodEnd);
    if (m_list && !days) {
        // Each row is edited and posted in turn to write the "hh:mm" text of its four minute
        // values; the cursor then returns to the first row.
        for (m_list->First(); !m_list->Eof(); m_list->Next()) {
            m_list->Edit();
            for (const HourPair& pair : kHourPairs)
                m_list->FieldByName(QString::fromLatin1(pair.text))
                    ->setAsString(MinutesToHRSInt(
                        m_list->FieldByName(QString::fromLatin1(pair.minutes))->AsInteger()));
            m_list->Post();
        }
        m_list->First();
    }
    // The minutes/text toggle means nothing in days mode, so it is hidden there.
    act_HRS_MIN->setVisible(!days);
    const QString view = days ? QStringLiteral("cxEnt_List") : QStringLiteral("cxEnt_List_HRS");
    cxEntitlement_LIST->setActiveView(view);
    cxEntitlement_Detail->setActiveView(days ? QStringLiteral("cxEnt_Detail")
                                             : QStringLiteral("cxEnt_Detail_HRS"));
    // Passing the description lets Fill show the year that was just chosen.
    TYearSelector::Fill(*cxActive_Year, dm.cDS_Years, description);
    // The selector's new width and the bar's buttons, laid out before anything is drawn.
    layout()->activate();
    // A user's choice holds for this load only; the next load goes back to the default year.
    GoToDefaultYear = true;
    // Resetting the last row shown makes the focus handler below load the first row instead of
    // skipping it as already shown.
    LastEntitlementRecNo = -1;
    if (m_list)
        m_list->setIndexFieldNames(kYear);
    m_listModel->setDataSet(m_list);
    cxEntitlement_LIST->fitColumnsToContent();
    // Without a timeline the detail is emptied too.
    if (m_list && !m_list->IsEmpty())
        cxEnt_ListFocusedRecordChanged();
    else
        ShowDetail_Entitlement_Detail();
}

void TEmployeeEntitlementsPage::cxEnt_ListFocusedRecordChanged() {
    // Skips reloading when there is no timeline, while the timeline is being edited (as in the
    // text loop above), and when the same row is reported again.
    if (!m_list || m_list->State() != dsBrowse || m_list->RecNo() == LastEntitlementRecNo)
        return;
    LastEntitlementRecNo = m_list->RecNo();
    ShowDetail_Entitlement_Detail();
}

void TEmployeeEntitlementsPage::ShowDetail_Entitlement_Detail() {
    HourGlass hourglass;
    TClientDataSet& detail = m_dm.cDS_Entitlement_Detail;
    // -1 stands for no focused row, the same value ADD_ENTExecute passes before inserting.
    const int code =
        m_list && !m_list->IsEmpty() ? m_list->FieldByName(kEmpYearCode)->AsInteger() : -1;
    m_dm.Get_Entitlement_Detail(code);
    // The links are made after each fetch and before binding; a pair missing either field is
    // skipped.
    LinkHourFields();
    m_detailModel->setDataSet(&detail);
    cxEntitlement_Detail->fitColumnsToContent();
    MatchYearWidths();
    DEL_ENT->setEnabled(!detail.IsEmpty());
}

void TEmployeeEntitlementsPage::LinkHourFields() {
    TClientDataSet& detail = m_dm.cDS_Entitlement_Detail;
    for (const HourPair& pair : kHourPairs) {
        TField* minutes = detail.FindField(QString::fromLatin1(pair.minutes));
        TField* text = detail.FindField(QString::fromLatin1(pair.text));
        if (minutes && text)
            THoursFields::Link(*minutes, *text);
    }
}

void TEmployeeEntitlementsPage::ADD_ENTExecute() {
    TClientDataSet& detail = m_dm.cDS_Entitlement_Detail;
    m_dm.Get_Entitlement_Detail(-1);
    LinkHourFields();
    m_detailModel->setDataSet(&detail);
    m_dm.NewRecord(&detail, kEmpYearCode, QStringLiteral("JOV_EMPYEAR_G_NEW_REC"));
    detail.FieldByName(kEmpHid)->setAsInteger(Employee());
    // The new row is posted at once, so it stays a pending change until SAVE_ENTExecute applies
    // it.
    detail.Post();
    cxEntitlement_Detail->fitColumnsToContent();
    MatchYearWidths();
    DEL_ENT->setEnabled(true);
}

void TEmployeeEntitlementsPage::DEL_ENTExecute() {
    // A confirmed delete is applied at once through SAVE_ENTExecute.
    TDetailDelete::Run(m_dm.cDS_Entitlement_Detail, Globals->RecordDeleted,
                       [this] { SAVE_ENTExecute(); });
}

void TEmployeeEntitlementsPage::SAVE_ENTExecute() {
    TClientDataSet& detail = m_dm.cDS_Entitlement_Detail;
    // An open edit is posted first so that it counts as a pending change; with nothing pending no
    // request is made.
    PostEdit(detail);
    if (!HasPendingChanges(detail))
        return;
    // Cached balances of the employee would hide the changed entitlement.
    if (!m_isNewEmployee() && Employee() > 0)
        m_dm.Delete_Closed_Year(Employee());
    m_dm.Audit_ApplyUpdates(&detail, 0, QStringLiteral("Entitlement"));
    // Reloading rebuilds the timeline, so it shows the applied entitlement.
    Reload();
}

void TEmployeeEntitlementsPage::act_HRS_MINExecute() {
    // Each click swaps minutes and text for all four pairs in both grids; the state starts as
    // minutes shown.
    m_showingMinutes = !m_showingMinutes;
    for (const HourPair& pair : kHourPairs) {
        for (Grid* grid : {cxEntitlement_LIST, cxEntitlement_Detail}) {
            grid->setColumnVisible(QString::fromLatin1(pair.minutes), m_showingMinutes);
            grid->setColumnVisible(QString::fromLatin1(pair.text), !m_showingMinutes);
        }
    }
    cxEntitlement_LIST->fitColumnsToContent();
    cxEntitlement_Detail->fitColumnsToContent();
    MatchYearWidths();
}

void TEmployeeEntitlementsPage::MatchYearWidths() {
    const int listYear = m_listModel->columnOf(kYear);
    const int detailYear = m_detailModel->columnOf(kYear);
    // columnOf gives -1 when a model has no year column, so both must be found. The detail takes
    // the wider of the two widths: list 90 and detail 70 set the detail to 90.
    if (listYear >= 0 && detailYear >= 0)
        cxEntitlement_Detail->view()->setColumnWidth(
            detailYear, std::max(cxEntitlement_LIST->view()->columnWidth(listYear),
                                 cxEntitlement_Detail->view()->columnWidth(detailYear)));
}

void TEmployeeEntitlementsPage::SB_RefreshClick() {
    Refresh();
}

void TEmployeeEntitlementsPage::cxActive_YearPropertiesCloseUp(int index) {
    // The combo index counts from 0 and RecNo from 1, so item 2 selects record 3.
    m_dm.cDS_Years.setRecNo(index + 1);
    MarkNotLoaded();
    // Cleared so that Get_Year_Active keeps the chosen year rather than the default one.
    GoToDefaultYear = false;
    ShowDetail();
}

void TEmployeeEntitlementsPage::FreeList() {
    if (m_list)
        m_dm.Destroy_Dataset(m_list);
    // The pointer is nulled, so a second call, as from the destructor after Unbind, does nothing.
    m_list = nullptr;
}

void TEmployeeEntitlementsPage::Unbind() {
    // The models are detached before the timeline is freed.
    m_listModel->setDataSet(nullptr);
    m_detailModel->setDataSet(nullptr);
    FreeList();
    MarkNotLoaded();
}
