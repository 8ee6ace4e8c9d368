/*
 * Audit log screen: the module's cDS_Audit rows for the chosen year are shown read-only in a grid
 * through a DataSetModel. Two exclusive bar buttons switch between a brief and a full view, which
 * differ only in the five columns listed in FullAuditFields, and a year combo on the bar reloads
 * the list. Refresh_All unbinds, reloads the brief employee details, binds again and then loads
 * the list. Unbinding, whether on refresh, on leaving or in the destructor, also closes the audit
 * dataset and releases it from the connection.
 */
#include "screens/JOV_frmAudit_Unit.h"

#include "datamodule/JOV_AllImages_Unit.h"
#include "datamodule/JOV_DataModule_Unit.h"
#include "framework/server/zrmb_Interface.h"
#include "framework/settings/zrGlobals.h"
#include "platform/ui/BarItem.h"
#include "platform/ui/BarManager.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridTreeView.h"
#include "platform/ui/HourGlass.h"
#include "screens/JOV_frmEmpBriefDetail_Unit.h"
#include "screens/TYearSelector.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Builds a horizontally centred column; dateTime adds the date-time kind and a display format to
// it.
GridColumn centred(const char* field, const char* caption) {
    GridColumn column{QString::fromLatin1(field), QString::fromLatin1(caption)};
    column.alignment = Qt::AlignHCenter;
    return column;
}

GridColumn dateTime(const char* field, const char* caption, const QString& format) {
    GridColumn column = centred(field, caption);
    column.kind = GridColumnKind::DateTime;
    column.displayFormat = format;
    return column;
}

} // namespace

// The columns shown only in the full view; the grid starts with them hidden and ShowFullColumns
// switches them together.
const QStringList TJOV_frmAudit::FullAuditFields = {
    QStringLiteral("ASOURCE"), QStringLiteral("ACOL_NAME"), QStringLiteral("ANEW_VALUE"),
    QStringLiteral("AOLD_VALUE"), QStringLiteral("ARECONCILE")};

TJOV_frmAudit::TJOV_frmAudit(QWidget* Owner, const QString& Arguments, TDM& DataModule)
    : TfrmzrShell_BaseNode(Owner, Arguments, DataModule), m_model(new DataSetModel(nullptr, this)) {
    setObjectName(QStringLiteral("JOV_frmAudit"));
    setWindowTitle(QStringLiteral("Audit"));
    setMinimumSize(600, 477);
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    panEmpBriefDetails = new QWidget(this);
    panEmpBriefDetails->setObjectName(QStringLiteral("panEmpBriefDetails"));
    body->addWidget(panEmpBriefDetails);
    BuildGrid();
    body->addWidget(cxAudit, 1);
    BuildBars();
}

TJOV_frmAudit::~TJOV_frmAudit() {
    UnbindSources();
}

void TJOV_frmAudit::BuildGrid() {
    cxAudit = new Grid(this);
    cxAudit->setObjectName(QStringLiteral("cxAudit"));
    GridView view(QStringLiteral("cxAuditDBTV"));
    view.readOnly = true;
    GridColumn type(QStringLiteral("AType"), QStringLiteral("Type "), GridColumnKind::Image);
    // Without the images module the column has no image list.
    type.images = dmAllImages ? &dmAllImages->Audit_Image_List : nullptr;
    // The audit type letters map to image indices 0 to 2 with their descriptions, and are shown as
    // images only.
    type.imageItems = {{QStringLiteral("I"), 0, QStringLiteral("Information")},
                       {QStringLiteral("S"), 1, QStringLiteral("Security")},
                       {QStringLiteral("E"), 2, QStringLiteral("Error")}};
    type.showDescriptions = false;
    type.alignment = Qt::AlignHCenter;
    GridColumn reconcile(QStringLiteral("ARECONCILE"), QStringLiteral("Reconcile"),
                         GridColumnKind::CheckBox);
    reconcile.invertedCheck = true;
    GridColumn incident(QStringLiteral("AINCIDENT"), QStringLiteral("Incident No."));
    incident.visible = false;
    view.columns = {type,
                    dateTime("ADATE", "Date", Globals->FormatDateString),
                    dateTime("ATime", "Time", QStringLiteral("hh:nn")),
                    GridColumn(QStringLiteral("AUser"), QStringLiteral("User")),
                    centred("AACTION", "Action"),
                    GridColumn(QStringLiteral("ASOURCE"), QStringLiteral("Source")),
                    GridColumn(QStringLiteral("ACOL_NAME"), QStringLiteral("Column Name")),
                    GridColumn(QStringLiteral("ANEW_VALUE"), QStringLiteral("New Value")),
                    GridColumn(QStringLiteral("AOLD_VALUE"), QStringLiteral("Old Value")),
                    reconcile,
                    GridColumn(QStringLiteral("ADESC"), QStringLiteral("Description")),
                    incident};
    // The full-view fields are hidden here, matched regardless of case; this is the brief view
    // that is checked below.
    for (GridColumn& column : view.columns)
        if (FullAuditFields.contains(column.fieldName, Qt::CaseInsensitive))
            column.visible = false;
    cxAudit->addView(std::move(view));
    cxAudit->setModel(m_model);
    cxAudit->setFitsColumnsToContent(true);
    GridTreeView* rows = cxAudit->view();
    rows->setSelectionBehavior(QAbstractItemView::SelectRows);
    rows->setTextElideMode(Qt::ElideRight);
    rows->header()->setStretchLastSection(true);
    // The Blue_Style styles are applied only if the images module provides them.
    if (dmAllImages)
        if (const GridStyleSheet* blue = dmAllImages->zrSR.styleSheet(QStringLiteral("Blue_Style")))
            cxAudit->applyStyles(*blue);
}

void TJOV_frmAudit::BuildBars() {
    BarItem& bar = dxBarManager1Bar2->root;
    const auto button = [&](const char* name, const QString& caption) {
        return dxBarManager1
            ->addButton(bar, QString::fromLatin1(name), caption, QStringLiteral("Options"))
            .action;
    };
    // The group is exclusive, so checking one mode unchecks the other.
    m_modes = new QActionGroup(this);
    m_modes->setExclusive(true);
    Brief_AUDIT = button("Brief_AUDIT", QStringLiteral("Brief Audit"));
    FULL_AUDIT = button("FULL_AUDIT", QStringLiteral("Full Audit"));
    for (QAction* mode : {Brief_AUDIT, FULL_AUDIT}) {
        mode->setCheckable(true);
        m_modes->addAction(mode);
    }
    // Brief is the starting mode, matching the columns hidden in BuildGrid.
    Brief_AUDIT->setChecked(true);
    // triggered fires on the user's click only, not on setChecked calls made in code.
    connect(Brief_AUDIT, &QAction::triggered, this, [this] { Brief_AUDITClick(); });
    connect(FULL_AUDIT, &QAction::triggered, this, [this] { FULL_AUDITClick(); });
    Refresh = button("Refresh", QStringLiteral("Refresh"));
    Refresh->setShortcut(QKeySequence(Qt::Key_F5));
    OnExecute(Refresh, [this] { Refresh_All(); });

    // The year panel stands at the bar's right end.
    pan_DET_TOP_RIGHT_Year = new QWidget;
    pan_DET_TOP_RIGHT_Year->setObjectName(QStringLiteral("pan_DET_TOP_RIGHT_Year"));
    pan_DET_TOP_RIGHT_Year->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* right = new QHBoxLayout(pan_DET_TOP_RIGHT_Year);
    right->setContentsMargins(0, 0, 0, 0);
    right->addStretch(1);
    right->addWidget(new QLabel(QStringLiteral("Year :"), pan_DET_TOP_RIGHT_Year));
    cxActive_Year = new QComboBox(pan_DET_TOP_RIGHT_Year);
    cxActive_Year->setObjectName(QStringLiteral("cxActive_Year"));
    right->addWidget(cxActive_Year);
    dxBarManager1->addControl(bar, QStringLiteral("pan_DET_TOP_RIGHT_Year"), pan_DET_TOP_RIGHT_Year,
                              QStringLiteral("Options"));
    connect(cxActive_Year, &QComboBox::activated, this,
            &TJOV_frmAudit::cxActive_YearPropertiesCloseUp);
}

void TJOV_frmAudit::FormShow() {
    HourGlass hourglass;
    if (JOV_frmEmpBriefDetail)
        JOV_frmEmpBriefDetail->ShowPanel(panEmpBriefDetails);
    // Showing the screen always starts from the default year.
    GoToDefaultYear = true;
    Refresh_All();
}

void TJOV_frmAudit::Refresh_All() {
    HourGlass hourglass;
    UnbindSources();
    m_dm.Get_Brief_Emp_Details(m_dm.Current_EMP_HID);
    // Here the model is bound before the list is loaded, so the grid follows the load itself.
    BindSources();
    Refresh_List();
}

void TJOV_frmAudit::BindSources() {
    if (dmAllImages)
        dmAllImages->cxGeneralPopUp.setGrid(cxAudit->view());
    m_model->setDataSet(&m_dm.cDS_Audit);
}

void TJOV_frmAudit::UnbindSources() {
    if (dmAllImages && dmAllImages->cxGeneralPopUp.grid() == cxAudit->view())
        dmAllImages->cxGeneralPopUp.setGrid(nullptr);
    m_model->setDataSet(nullptr);
    // The rows of the period shown are not kept once the screen is left, nor what the server has
    // not sent of them yet: its provider goes, or the next statement would read the rest aside.
    m_dm.cDS_Audit.Close();
    m_dm.ConnectionModule().ReleaseDataSet(&m_dm.cDS_Audit);
}

void TJOV_frmAudit::Refresh_List() {
    HourGlass hourglass;
    QString description;
    m_dm.Get_Year_Active(true, GoToDefaultYear, description);
    TYearSelector::Fill(*cxActive_Year, m_dm.cDS_Years, description);
    // A year picked in the combo applies to one load only; the next refresh goes back to the
    // default year.
    GoToDefaultYear = true;
    // Newest first as the server sends them, so rows fetched as the grid scrolls come in order.
    m_dm.GetAudit_List(m_dm.Year_Active_Start, m_dm.Year_Active_End);
}

void TJOV_frmAudit::cxActive_YearPropertiesCloseUp(int index) {
    Guarded([this, index] {
        // Combo items count from 0 and dataset records from 1, so index 2 selects record 3.
        m_dm.cDS_Years.setRecNo(index + 1);
        GoToDefaultYear = false;
        Refresh_List();
    });
}

void TJOV_frmAudit::ShowFullColumns(bool Visible) {
    // setColumnVisible is given the names exactly as listed, whereas BuildGrid matched them
    // regardless of case.
    for (const QString& field : FullAuditFields)
        cxAudit->setColumnVisible(field, Visible);
}

void TJOV_frmAudit::FULL_AUDITClick() {
    // Checks the action itself as well, so a call from code keeps the group in step with the
    // columns.
    FULL_AUDIT->setChecked(true);
    ShowFullColumns(true);
}

void TJOV_frmAudit::Brief_AUDITClick() {
    Brief_AUDIT->setChecked(true);
    ShowFullColumns(false);
}

bool TJOV_frmAudit::CanLeave() {
    // Leaving always succeeds, after the grid is detached and the audit dataset is closed and
    // released.
    UnbindSources();
    return true;
}
