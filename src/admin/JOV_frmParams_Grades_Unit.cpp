/*
 * Maintains grades: a read-only list of cDS_Grades_List above, and tabs below for one grade's
 * detail row, its service years and its work scheme. A focus change passes through FollowRow to
 * the detail timer, which runs Refresh_detailExecute to fetch the focused GRADE_CODE's detail and
 * service years and rebind every editor. The recording mode in DAYS_SYSTEM ("F" hours, "T" days)
 * decides whether the hours panel shows and whether ANNUAL or ANNUALHRS is mandatory.
 * save_GradeExecute checks the mandatory fields, saves grade history for a changed existing grade,
 * applies service years and then the grade, reloads the list, and drops the grade's cached closed
 * years when the balances no longer hold. View All lists history versions and shows their
 * effective dates.
 */
#include "admin/JOV_frmParams_Grades_Unit.h"

#include "admin/JOV_frmGradeInUse_Unit.h"
#include "datamodule/JOV_AllImages_Unit.h"
#include "datamodule/JOV_DataModule_Unit.h"
#include "framework/settings/JOV_weekNum.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/Exception.h"
#include "platform/data/TField.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DBSpinEdit.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridDelegate.h"
#include "platform/ui/GridPostsAtOnce.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/MandatoryStyle.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/WindowsColor.h"
#include "screens/common/THoursText.h"
#include "zrShell/TAskToSave.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kGradeCode = QStringLiteral("GRADE_CODE");
// %1 takes the number of employees holding the grade and %2 the grade's name, filled in by
// delete_GradeExecute.
const QString kInUseQuestion =
    QStringLiteral("There are %1 employee(s) with this grade.\r\nPlease reassign all "
                   "employee(s) and try to delete the grade again.\r\nWould you like to see "
                   "employee(s) with grade %2?");
const QString kViewAllNotice = QStringLiteral("This function is for advanced users only.\r\nSystem "
                                              "will show you all grades and their effective days.");
// History versions of a grade are drawn in grey.
constexpr qint32 kHistoryColour = 8421504;

// A plain QLabel used for form captions.
QLabel* caption(const QString& text, QWidget* parent) {
    return new QLabel(text, parent);
}

} // namespace

// The data sources are members named as the editors expect, and the models start empty. The detail
// timer runs Refresh_detailExecute; FormShow sets its interval from Globals.
TJOV_frmParams_Grades::TJOV_frmParams_Grades(QWidget* Owner, const QString& Arguments,
                                             TDM& DataModule)
    : TSetupScreen(Owner, Arguments, DataModule),
      dsGrades_Detail(this, QStringLiteral("dsGrades_Detail")),
      dsServiceYears(this, QStringLiteral("dsServiceYears")),
      dsSchemes(this, QStringLiteral("dsSchemes")),
      dsGradeParents(this, QStringLiteral("dsGradeParents")),
      m_listModel(new DataSetModel(nullptr, this)), m_serviceModel(new DataSetModel(nullptr, this)),
      m_mandatory(NewMandatoryStyle(QStringLiteral("Parameters_cxStyle"))) {
    setObjectName(QStringLiteral("JOV_frmParams_Grades"));
    setWindowTitle(QStringLiteral("Grades"));
    Timer = DetailTimer(0, [this] { Refresh_detailExecute(); });
    BuildLayout();
    BuildBars();
}

TJOV_frmParams_Grades::~TJOV_frmParams_Grades() {
    UnbindSources();
}

// ---- the form ----------------------------------------------------------------------------------

void TJOV_frmParams_Grades::BuildLayout() {
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    cxSplitter1 = new QSplitter(Qt::Vertical, this);
    cxSplitter1->setObjectName(QStringLiteral("cxSplitter1"));
    body->addWidget(cxSplitter1);

    cxGrid_Grades = new Grid(cxSplitter1);
    cxGrid_Grades->setObjectName(QStringLiteral("cxGrid_Grades"));
    GridView grades(QStringLiteral("cxGrid_GradesDBTableView1"));
    grades.readOnly = true;
    GridColumn mode(QStringLiteral("DAYS_SYSTEM"), QStringLiteral("Recording Mode System"));
    // Only "F" reads as Hours; any other value, null included, reads as Days, matching the radio
    // group's T/F values.
    mode.cellText = [](const QVariant& value) {
        return value.toString() == QLatin1String("F") ? QStringLiteral("Hours")
                                                      : QStringLiteral("Days");
    };
    grades.columns << GridColumn(QStringLiteral("DESCRIPT"), QStringLiteral("Grade Name"))
                   << GridColumn(QStringLiteral("ABBREVIATE"), QStringLiteral("Abbreviate"))
                   << mode;
    // Hidden columns keep their fields in the model, and the row style hook below reads
    // PARENT_GRADE_CODE from them.
    for (const auto& [field, title] :
         {std::pair{"GRADE_CODE", "GRADE_CODE"}, std::pair{"ANNUAL", "Annual Leave"},
          std::pair{"CARRYFWD", "Max. Carry Forward"},
          std::pair{"UNSICK", "Uncertified Sick Leave"},
          std::pair{"PARENT_GRADE_CODE", "PARENT_GRADE_CODE"}}) {
        GridColumn hidden(QString::fromLatin1(field), QString::fromLatin1(title));
        hidden.visible = false;
        grades.columns << hidden;
    }
    cxGrid_Grades->addView(std::move(grades));
    cxGrid_Grades->setModel(m_listModel);
    cxGrid_Grades->setFitsColumnsToContent(true);
    // A row counts as a history version when its PARENT_GRADE_CODE is not null. The column is
    // found by field name, ignoring case, so its position in the model does not matter. For
    // example, a row whose parent code is 12 gets the history colour, while a row with a null
    // parent keeps the default style.
    cxGrid_Grades->setRowStyleHook([this](int row) {
        GridElementStyle style;
        for (int column = 0; column < m_listModel->columnCount(); ++column)
            if (m_listModel->fieldAt(column)->FieldName().compare(
                    QLatin1String("PARENT_GRADE_CODE"), Qt::CaseInsensitive) == 0 &&
                !m_listModel->index(row, column).data(Qt::EditRole).isNull())
                style.textColor = windowsColor(kHistoryColour);
        return style;
    });
    connect(m_listModel, &DataSetModel::currentRowChanged, this,
            &TJOV_frmParams_Grades::cxGrid_GradesFocusedRecordChanged);
    cxSplitter1->addWidget(cxGrid_Grades);

    cxPageControl1 = new QTabWidget(cxSplitter1);
    cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));
    tsGeneral = BuildGeneralPage();
    tsService = BuildServicePage();
    tsWorkScheme = BuildSchemePage();
    cxPageControl1->addTab(tsGeneral, QStringLiteral("&General"));
    cxPageControl1->addTab(tsService, QStringLiteral("Ser&vice"));
    cxPageControl1->addTab(tsWorkScheme, QStringLiteral("Work Scheme"));
    // At most 350 pixels, unless our font needs more for the pages.
    cxPageControl1->setMaximumHeight(std::max(350, cxPageControl1->sizeHint().height()));
    cxSplitter1->addWidget(cxPageControl1);
    // Extra height goes to the grades list; the tabs keep their size.
    cxSplitter1->setStretchFactor(0, 1);
    cxSplitter1->setStretchFactor(1, 0);
}

QWidget* TJOV_frmParams_Grades::BuildGeneralPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsGeneral"));
    auto* columns = new QHBoxLayout(page);

    auto* grade = new QFormLayout;
    cxDESCRIPT = new DBEdit(QStringLiteral("DESCRIPT"), page);
    cxDESCRIPT->setObjectName(QStringLiteral("cxDESCRIPT"));
    cxDESCRIPT->setToolTip(QStringLiteral("Grade Description"));
    cxABBREVIATE = new DBEdit(QStringLiteral("ABBREVIATE"), page);
    cxABBREVIATE->setObjectName(QStringLiteral("cxABBREVIATE"));
    grade->addRow(caption(QStringLiteral("Description"), page), cxDESCRIPT);
    grade->addRow(caption(QStringLiteral("Abbreviation"), page), cxABBREVIATE);
    cxDAYS_SYSTEM =
        new DBRadioGroup(QStringLiteral("Recording Mode"), QStringLiteral("DAYS_SYSTEM"),
                         {{QStringLiteral("Days"), QStringLiteral("T")},
                          {QStringLiteral("Hours"), QStringLiteral("F")}},
                         page);
    cxDAYS_SYSTEM->setObjectName(QStringLiteral("cxDAYS_SYSTEM"));
    grade->addRow(cxDAYS_SYSTEM);
    // Each spin edit ranges from 0 to the given maximum and is named "cx" plus its field, so
    // "ANNUAL" becomes cxANNUAL.
    const auto spin = [page](const char* field, double maximum, const char* hint) {
        auto* editor = new DBSpinEdit(QString::fromLatin1(field), 0, maximum, page);
        editor->setObjectName(QStringLiteral("cx") + QString::fromLatin1(field));
        editor->setToolTip(QString::fromLatin1(hint));
        return editor;
    };
    cxANNUAL = spin("ANNUAL", 99, "Annual Leave");
    cxCARRYFWD = spin("CARRYFWD", 99, "Max Carry Forward");
    cxUNSICK = spin("UNSICK", 99, "Max Uncertified Sick");
    // Up to 168 hours, with two decimals for parts of an hour.
    cxWORK_HRS = spin("WORK_HRS", 168, "Work Hours Per Grade");
    cxWORK_HRS->setDecimals(2);
    grade->addRow(caption(QStringLiteral("Annual Leave"), page), cxANNUAL);
    grade->addRow(caption(QStringLiteral("Max Carry Forward"), page), cxCARRYFWD);
    grade->addRow(caption(QStringLiteral("Max Uncertified Sick"), page), cxUNSICK);
    grade->addRow(caption(QStringLiteral("Work Hours Per Grade"), page), cxWORK_HRS);
    columns->addLayout(grade);

    panHours = new QGroupBox(page);
    panHours->setObjectName(QStringLiteral("panHours"));
    auto* hours = new QFormLayout(panHours);
    // ANNUALHRS holds minutes, up to 600000; cxHoursText shows the same value as hours text, and
    // each is updated from the other.
    cxANNUALHRS = spin("ANNUALHRS", 600000, "Annual Leave");
    cxHoursText = new MaskEdit(panHours);
    cxHoursText->setObjectName(QStringLiteral("cxHoursText"));
    cxHoursText->setToolTip(QStringLiteral("Annual Leave"));
    cxHoursText->setPattern(THoursText::EditPattern());
    // Each check sets m_mayReload to true, normalises the text in place and returns the refusal
    // message, or nothing when the text is accepted. A refusal reaches cxHoursTextRefused, which
    // sets m_mayReload back to false.
    cxHoursText->setValidation([this](QString& text) -> std::optional<QString> {
        m_mayReload = true;
        text = THoursText::Normalise(text);
        return THoursText::Refusal(text);
    });
    auto* annual = new QHBoxLayout;
    annual->addWidget(cxANNUALHRS);
    annual->addWidget(caption(QStringLiteral("(minutes)"), panHours));
    annual->addWidget(cxHoursText);
    annual->addWidget(caption(QStringLiteral("(hours)"), panHours));
    hours->addRow(caption(QStringLiteral("Annual Leave"), panHours), annual);
    cxCFHRS = spin("CFHRS", 600000, "Max Carry Forward");
    cxUNSICKHRS = spin("UNSICKHRS", 600000, "Max Uncertified Sick");
    hours->addRow(caption(QStringLiteral("Max Carry Forward"), panHours), cxCFHRS);
    hours->addRow(caption(QStringLiteral("Max Uncertified Sick"), panHours), cxUNSICKHRS);
    columns->addWidget(panHours);

    gbAdvanced = new QGroupBox(QStringLiteral(" Advanced "), page);
    gbAdvanced->setObjectName(QStringLiteral("gbAdvanced"));
    auto* advanced = new QFormLayout(gbAdvanced);
    cxSTART_DATE = new DBDateEdit(QStringLiteral("START_DATE"), gbAdvanced);
    cxSTART_DATE->setObjectName(QStringLiteral("cxSTART_DATE"));
    cxEND_DATE = new DBDateEdit(QStringLiteral("END_DATE"), gbAdvanced);
    cxEND_DATE->setObjectName(QStringLiteral("cxEND_DATE"));
    cxPARENT_GRADE_CODE = new LookupCombo(QStringLiteral("PARENT_GRADE_CODE"), gbAdvanced);
    cxPARENT_GRADE_CODE->setObjectName(QStringLiteral("cxPARENT_GRADE_CODE"));
    cxPARENT_GRADE_CODE->setClearKey(QKeySequence(Qt::ALT | Qt::Key_C));
    cxPARENT_GRADE_CODE->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    advanced->addRow(caption(QStringLiteral("Effective Day (Start Date)"), gbAdvanced),
                     cxSTART_DATE);
    advanced->addRow(caption(QStringLiteral("Effective Day (End Date)"), gbAdvanced), cxEND_DATE);
    advanced->addRow(caption(QStringLiteral("Referenced grade to"), gbAdvanced),
                     cxPARENT_GRADE_CODE);
    columns->addWidget(gbAdvanced);
    columns->addStretch();
    // The advanced dates and the parent grade are shown only under View All; Refresh_detailExecute
    // and View_AllExecute set this.
    gbAdvanced->setVisible(false);

    // These editors post the detail row as soon as they change, so later code reads the new value
    // from the data set.
    const auto postDetail = [this] { Guarded([this] { PostIfEditing(m_dm.cDS_Grades_Detail); }); };
    for (DBSpinEdit* postsAtOnce : {cxANNUAL, cxANNUALHRS})
        connect(postsAtOnce, &DBSpinEdit::changed, this, postDetail);
    for (DBDateEdit* date : {cxSTART_DATE, cxEND_DATE})
        connect(date, &DBDateEdit::changed, this, postDetail);
    connect(cxDAYS_SYSTEM, &DBRadioGroup::changed, this,
            [this] { Guarded([this] { cxDAYS_SYSTEMChanged(); }); });
    // This is connected after the post above, so the hours text is rebuilt from the minutes value
    // that was just posted.
    connect(cxANNUALHRS, &DBSpinEdit::changed, this, [this] { cxANNUALHRSChanged(); });
    connect(cxHoursText, &MaskEdit::accepted, this, &TJOV_frmParams_Grades::cxHoursTextAccepted);
    connect(cxHoursText, &MaskEdit::refused, this, &TJOV_frmParams_Grades::cxHoursTextRefused);
    return page;
}

QWidget* TJOV_frmParams_Grades::BuildServicePage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsService"));
    auto* layout = new QVBoxLayout(page);
    auto* buttons = new QHBoxLayout;
    btnAddService = new QPushButton(QStringLiteral("Add"), page);
    btnAddService->setToolTip(QStringLiteral("Add a new service year"));
    btnDeleteService = new QPushButton(QStringLiteral("Delete"), page);
    btnDeleteService->setToolTip(QStringLiteral("Delete a service year"));
    btnSaveService = new QPushButton(QStringLiteral("SAVE"), page);
    for (QPushButton* button : {btnAddService, btnDeleteService, btnSaveService})
        buttons->addWidget(button);
    buttons->addStretch();
    layout->addLayout(buttons);
    cxGrid_ServiceYears = new Grid(page);
    cxGrid_ServiceYears->setObjectName(QStringLiteral("cxGrid_ServiceYears"));
    GridView years(QStringLiteral("cxGrid_ServiceYearsDBTableView1"));
    // For an hours grade the service leave holds minutes, for a days grade days, as the caption
    // says.
    years.columns << GridColumn(QStringLiteral("YEARS"), QStringLiteral("Years Service"))
                  << GridColumn(QStringLiteral("SERV_LEAVE"),
                                QStringLiteral("Service Days/Minutes"));
    cxGrid_ServiceYears->addView(std::move(years));
    cxGrid_ServiceYears->setModel(m_serviceModel);
    cxGrid_ServiceYears->setFitsColumnsToContent(true);
    layout->addWidget(cxGrid_ServiceYears, 1);
    return page;
}

QWidget* TJOV_frmParams_Grades::BuildSchemePage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsWorkScheme"));
    auto* layout = new QFormLayout(page);
    cxSCHEME_CODE = new LookupCombo(QStringLiteral("SCHEME_CODE"), page);
    cxSCHEME_CODE->setObjectName(QStringLiteral("cxSCHEME_CODE"));
    cxSCHEME_CODE->setToolTip(QStringLiteral("Work Scheme"));
    cxSCHEME_CODE->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    layout->addRow(caption(QStringLiteral("Work Scheme :"), page), cxSCHEME_CODE);
    // A new scheme is posted at once, like the posting editors on the General page.
    connect(cxSCHEME_CODE, &LookupCombo::changed, this,
            [this] { Guarded([this] { PostIfEditing(m_dm.cDS_Grades_Detail); }); });
    return page;
}

void TJOV_frmParams_Grades::BuildBars() {
    Refresh_ALL = BarButton(
        "Refresh_ALL", QStringLiteral("&Refresh"), [this] { Refresh_ALLExecute(); },
        QKeySequence(Qt::Key_F5));
    add_Grade =
        BarButton("add_Grade", QStringLiteral("&New Grade"), [this] { add_GradeExecute(); });
    delete_Grade = BarButton("delete_Grade", QStringLiteral("&Delete Grade"),
                             [this] { delete_GradeExecute(); });
    save_Grade = BarButton(
        "save_Grade", QStringLiteral("&Save Grade"), [this] { save_GradeExecute(); },
        QKeySequence(Qt::Key_F2));
    View_All = BarButton("View_All", QStringLiteral("View All"), [this] { View_AllExecute(); });
    // The checked state is what ViewAll() reads, and Qt toggles it before the handler runs.
    View_All->setCheckable(true);

    // The service-year actions are not on the bar. Their buttons trigger them, and each button's
    // enabled state follows its action's through the changed signal.
    add_ServiceDay = new QAction(QStringLiteral("Add"), this);
    delete_ServiceDay = new QAction(QStringLiteral("Delete"), this);
    save_ServiceDay = new QAction(QStringLiteral("SAVE"), this);
    for (auto [action, button] :
         {std::pair{add_ServiceDay, btnAddService}, std::pair{delete_ServiceDay, btnDeleteService},
          std::pair{save_ServiceDay, btnSaveService}}) {
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::changed, button,
                [action, button] { button->setEnabled(action->isEnabled()); });
    }
    const std::pair<QAction*, std::function<void()>> handlers[] = {
        {add_ServiceDay, [this] { add_ServiceDayExecute(); }},
        {delete_ServiceDay, [this] { delete_ServiceDayExecute(); }},
        {save_ServiceDay, [this] { save_ServiceDayExecute(); }},
    };
    for (const auto& [action, handler] : handlers)
        OnExecute(action, handler);
}

// ---- binding -----------------------------------------------------------------------------------

void TJOV_frmParams_Grades::BindSources() {
    // Every data source, model and editor is attached here; m_connected is set last and passed to
    // FollowRow. The shared pop-up is pointed at this screen's grades view.
    TDM& dm = m_dm;
    dsGrades_Detail.setDataSet(&dm.cDS_Grades_Detail);
    dsServiceYears.setDataSet(&dm.cDS_ServiceYears);
    dsSchemes.setDataSet(&cDS_SCHEMES_list);
    dsGradeParents.setDataSet(&dm.cDS_Grades_List);
    m_listModel->setDataSet(&dm.cDS_Grades_List);
    m_serviceModel->setDataSet(&dm.cDS_ServiceYears);
    for (DBEdit* edit : {cxDESCRIPT, cxABBREVIATE})
        edit->setDataSource(&dsGrades_Detail);
    for (DBSpinEdit* spin :
         {cxANNUAL, cxCARRYFWD, cxUNSICK, cxWORK_HRS, cxANNUALHRS, cxCFHRS, cxUNSICKHRS})
        spin->setDataSource(&dsGrades_Detail);
    for (DBDateEdit* date : {cxSTART_DATE, cxEND_DATE})
        date->setDataSource(&dsGrades_Detail);
    cxDAYS_SYSTEM->setDataSource(&dsGrades_Detail);
    cxSCHEME_CODE->setListSource(&dsSchemes, QStringLiteral("SCHEME_CODE"),
                                 QStringLiteral("DESCRIPT"));
    cxSCHEME_CODE->setDataSource(&dsGrades_Detail);
    cxPARENT_GRADE_CODE->setListSource(&dsGradeParents, kGradeCode, QStringLiteral("DESCRIPT"));
    cxPARENT_GRADE_CODE->setDataSource(&dsGrades_Detail);
    if (dmAllImages)
        dmAllImages->cxGeneralPopUp.setGrid(cxGrid_Grades->view());
    m_connected = true;
}

void TJOV_frmParams_Grades::UnbindSources() {
    // m_connected goes false first. The shared pop-up is released only if it still points at this
    // grid, so another screen's binding is left alone.
    m_connected = false;
    if (dmAllImages && dmAllImages->cxGeneralPopUp.grid() == cxGrid_Grades->view())
        dmAllImages->cxGeneralPopUp.setGrid(nullptr);
    for (LookupCombo* lookup : {cxSCHEME_CODE, cxPARENT_GRADE_CODE}) {
        lookup->setDataSource(nullptr);
        lookup->setListSource(nullptr, QString(), QString());
    }
    m_listModel->setDataSet(nullptr);
    m_serviceModel->setDataSet(nullptr);
    for (TDataSource* source : {&dsGrades_Detail, &dsServiceYears, &dsSchemes, &dsGradeParents})
        source->setDataSet(nullptr);
}

// ---- showing and refreshing --------------------------------------------------------------------

bool TJOV_frmParams_Grades::ViewAll() const {
    return View_All->isChecked();
}

// Returns 0 when no detail row is shown, and add_ServiceDayExecute treats 0 as "no grade".
int TJOV_frmParams_Grades::ShownGrade() const {
    const TClientDataSet& grade = m_dm.cDS_Grades_Detail;
    if (!grade.Active() || grade.IsEmpty())
        return 0;
    return grade.FieldByName(kGradeCode)->AsInteger();
}

void TJOV_frmParams_Grades::FormShow() {
    // Resetting LastRecNo to -1 makes the first focus report count as new. The mandatory set
    // restarts with the description and the scheme; ShowRecordingMode adds the annual field later.
    LastRecNo = -1;
    cxPageControl1->setCurrentWidget(tsGeneral);
    m_mandatory->clear();
    m_mandatory->add(cxDESCRIPT);
    m_mandatory->add(cxSCHEME_CODE);
    Timer->setInterval(Globals->TimerInterval);
    m_mayReload = true;
    Refresh_ALLExecute();
}

QList<TAskToSave::TPending> TJOV_frmParams_Grades::PendingChanges() const {
    // The const_cast is needed because the override is const but the service save it hands out is
    // not. Service years carry their own save action, while the grade detail is saved through
    // SaveChanges.
    auto* self = const_cast<TJOV_frmParams_Grades*>(this);
    return {{&m_dm.cDS_Grades_Detail, {}},
            {&m_dm.cDS_ServiceYears, [self] { self->save_ServiceDayExecute(); }}};
}

bool TJOV_frmParams_Grades::SaveChanges() {
    return save_GradeExecute();
}

void TJOV_frmParams_Grades::Refresh_ALLExecute() {
    TDM& dm = m_dm;
    // The accrual units and schemes are refreshed if already open and fetched otherwise. The
    // result of the grade list fetch, filtered by ViewAll, decides whether Delete Grade is
    // enabled.
    RefreshList(*m_listModel, dm.cDS_Grades_List, LastRecNo, *Timer, [this, &dm] {
        if (dm.cDS_ACCRUE_Unit.Active())
            dm.Refresh_List(&dm.cDS_ACCRUE_Unit, QStringLiteral("ACCRUE_CODE"), false);
        else
            dm.Get_ACCRUE_Unit_List();
        if (cDS_SCHEMES_list.Active())
            dm.Refresh_List(&cDS_SCHEMES_list, QStringLiteral("SCHEME_CODE"), false);
        else
            dm.Get_Schemes(cDS_SCHEMES_list);
        delete_Grade->setEnabled(dm.Get_Grades_Lsit(ViewAll()));
    });
}

void TJOV_frmParams_Grades::cxGrid_GradesFocusedRecordChanged() {
    // The grade that could not be saved stays in front of the user.
    FollowRow(m_dm.cDS_Grades_List, LastRecNo, m_connected, *Timer,
              [this] { PostIfEditing(m_dm.cDS_Grades_Detail); });
}

void TJOV_frmParams_Grades::Refresh_detailExecute() {
    HourGlass hourglass;
    // Sources are unbound before both fetches and bound again after them, so no editor reads a set
    // while it reloads.
    gbAdvanced->setVisible(ViewAll());
    UnbindSources();
    m_mayReload = true;
    TDM& dm = m_dm;
    const TClientDataSet& list = dm.cDS_Grades_List;
    // The code is -1 when the list has no row.
    const int code =
        list.Active() && !list.IsEmpty() ? list.FieldByName(kGradeCode)->AsInteger() : -1;
    dm.Get_Grades_Detail(code);
    const bool service = dm.Get_ServiceYears(code);
    // DAYS_SYSTEM is read before binding; a missing field means days mode.
    const TField* mode = dm.cDS_Grades_Detail.FindField(QStringLiteral("DAYS_SYSTEM"));
    BindSources();
    ShowRecordingMode(mode && mode->AsString() == QLatin1String("F"));
    // Delete Service is enabled from what the service-year fetch returns.
    delete_ServiceDay->setEnabled(service);
    m_mandatory->refresh();
}

void TJOV_frmParams_Grades::ShowRecordingMode(bool Hours) {
    // In hours mode the hours panel is shown and ANNUALHRS replaces ANNUAL as the mandatory field;
    // days mode does the reverse. The hours text is then rebuilt from the minutes.
    panHours->setVisible(Hours);
    m_mandatory->remove(Hours ? static_cast<QWidget*>(cxANNUAL) : cxANNUALHRS);
    m_mandatory->add(Hours ? static_cast<QWidget*>(cxANNUALHRS) : cxANNUAL);
    if (Hours)
        cxANNUALHRSChanged();
}

// ---- days and hours ----------------------------------------------------------------------------

void TJOV_frmParams_Grades::cxDAYS_SYSTEMChanged() {
    // The row is posted first; the mode shown is then taken from the radio group's own value.
    PostIfEditing(m_dm.cDS_Grades_Detail);
    ShowRecordingMode(cxDAYS_SYSTEM->value() == QLatin1String("F"));
    m_mandatory->refresh();
}

void TJOV_frmParams_Grades::cxANNUALHRSChanged() {
    const TClientDataSet& grade = m_dm.cDS_Grades_Detail;
    const TField* minutes = grade.Active() ? grade.FindField(QStringLiteral("ANNUALHRS")) : nullptr;
    // The text is empty when the set is inactive or empty or the field is missing or null;
    // otherwise it is the minutes converted by MinutesToHRSInt.
    cxHoursText->setText(minutes && !minutes->IsNull() && !grade.IsEmpty()
                             ? MinutesToHRSInt(minutes->AsInteger())
                             : QString());
}

void TJOV_frmParams_Grades::cxHoursTextAccepted(const QString& text) {
    // Does nothing on an inactive set. Otherwise it puts the row into edit mode if needed, stores
    // the text as minutes from HRSToMinutes and posts at once, so ANNUALHRS and its spin edit
    // agree.
    Guarded([this, &text] {
        TClientDataSet& grade = m_dm.cDS_Grades_Detail;
        if (!grade.Active())
            return;
        if (!IsEditing(grade))
            grade.Edit();
        grade.FieldByName(QStringLiteral("ANNUALHRS"))->setAsInteger(HRSToMinutes(text));
        grade.Post();
    });
}

void TJOV_frmParams_Grades::cxHoursTextRefused(const QString& message) {
    // m_mayReload goes false, the message is reported and the focus returns to the text for
    // correction.
    m_mayReload = false;
    Globals->HandleException(LogSender(this), Exception(message));
    cxHoursText->setFocus();
}

// ---- grades ------------------------------------------------------------------------------------

void TJOV_frmParams_Grades::add_GradeExecute() {
    TDM& dm = m_dm;
    // The General tab is shown and the sources are unbound while the empty detail set for code -1
    // is fetched and the new row is created.
    cxPageControl1->setCurrentWidget(tsGeneral);
    UnbindSources();
    TClientDataSet& grade = dm.cDS_Grades_Detail;
    dm.Get_Grades_Detail(-1);
    const int code = dm.NewRecord(&grade, kGradeCode, QStringLiteral("JOV_GRADES_G_NEW_REC"));
    // The start date gets TDateTime's default value.
    grade.FieldByName(QStringLiteral("START_DATE"))->setAsDateTime(TDateTime());
    BindSources();
    const bool hours = Globals->Absence_Hours;
    // The recording mode comes from the global Absence_Hours setting, "F" for hours and "T" for
    // days.
    grade.FieldByName(QStringLiteral("DAYS_SYSTEM"))
        ->setAsString(hours ? QStringLiteral("F") : QStringLiteral("T"));
    // The global default scheme is set only if Locate finds it in the schemes list; otherwise the
    // mandatory check asks the user for one.
    if (cDS_SCHEMES_list.Active() &&
        cDS_SCHEMES_list.Locate(QStringLiteral("SCHEME_CODE"), Globals->Scheme_Code))
        grade.FieldByName(QStringLiteral("SCHEME_CODE"))->setAsInteger(Globals->Scheme_Code);
    grade.Post();
    ShowRecordingMode(hours);
    // The service years are fetched for the new grade's code, so the Service tab follows it.
    dm.Get_ServiceYears(code);
    m_mandatory->refresh();
    cxDESCRIPT->selectAll();
    cxDESCRIPT->setFocus();
}

bool TJOV_frmParams_Grades::save_GradeExecute() {
    // The first empty mandatory editor stops the save. If it is the scheme, the Work Scheme tab is
    // shown first because that editor lives there; the message uses the editor's tooltip, and a
    // line edit's text is selected.
    if (QWidget* empty = m_mandatory->firstEmpty()) {
        m_mayReload = false;
        if (empty == cxSCHEME_CODE)
            cxPageControl1->setCurrentWidget(tsWorkScheme);
        Globals->HandleException(LogSender(this), Exception(MandatoryMessage(empty->toolTip())));
        if (auto* line = qobject_cast<QLineEdit*>(empty))
            line->selectAll();
        empty->setFocus();
        return false;
    }
    TDM& dm = m_dm;
    TClientDataSet& grade = dm.cDS_Grades_Detail;
    TClientDataSet& service = dm.cDS_ServiceYears;
    // Service years are posted first so that their changes count in staleBalances.
    PostIfEditing(service);
    // A new grade has no earlier version to keep.
    const bool inserted = grade.State() == dsInsert || (grade.Active() && !grade.IsEmpty() &&
                                                        grade.UpdateStatus() == usInserted);
    // inserted is worked out before this post, because posting ends the dsInsert state.
    PostIfEditing(grade);
    // What the grade's employees have cached was worked out with the entitlements it had.
    const int code = ShownGrade();
    // Worked out before any apply, since after a successful apply HasChanges would be false. For
    // example, an existing grade whose ANNUAL changes from 20 to 25 is stale when
    // Grade_Entitlement_Changed returns true.
    const bool staleBalances =
        !inserted && (HasChanges(service) || (HasChanges(grade) && dm.Grade_Entitlement_Changed()));
    // Only a changed existing grade has history saved. If that save fails, nothing is applied and
    // the save returns false.
    if (!inserted && HasChanges(grade) &&
        !dm.Save_Grade_History(ViewAll(), dm.Get_DatabaseDateTime())) {
        m_mayReload = false;
        return false;
    }
    m_mayReload = true;
    // Service years are applied before the grade. A non-zero result from either apply sets
    // m_mayReload false, but the other is still attempted.
    if (HasChanges(service) &&
        dm.Audit_ApplyUpdates(&service, 0, QStringLiteral("Service Years")) != 0)
        m_mayReload = false;
    if (HasChanges(grade)) {
        if (dm.Audit_ApplyUpdates(&grade, 0, QStringLiteral("Grade")) != 0)
            m_mayReload = false;
        // After the grade is applied the list is reloaded and the saved code located again.
        // LastRecNo takes that row's number, which FollowRow compares against once BindSources has
        // run.
        UnbindSources();
        dm.Refresh_List(&dm.cDS_Grades_List, kGradeCode, false);
        dm.cDS_Grades_List.Locate(kGradeCode, code);
        LastRecNo = dm.cDS_Grades_List.RecNo();
        delete_Grade->setEnabled(!dm.cDS_Grades_List.IsEmpty());
        BindSources();
    }
    // Cached closed years are dropped only when the balances are stale and every step succeeded.
    if (staleBalances && m_mayReload)
        dm.Delete_Closed_Year_Of_Grade(code);
    return m_mayReload;
}

void TJOV_frmParams_Grades::delete_GradeExecute() {
    TDM& dm = m_dm;
    TClientDataSet& list = dm.cDS_Grades_List;
    if (!list.Active() || list.IsEmpty())
        return;
    // The guard reloads the list on every way out: a cancelled confirm, an in-use grade, a delete,
    // or a caught failure. It then resets LastRecNo and calls the focus handler so the detail
    // follows the new current row.
    const auto reload = qScopeGuard([this, &dm, &list] {
        UnbindSources();
        dm.Refresh_List(&list, kGradeCode, false);
        delete_Grade->setEnabled(!list.IsEmpty());
        BindSources();
        LastRecNo = -1;
        cxGrid_GradesFocusedRecordChanged();
    });
    if (!ConfirmDelete())
        return;
    const int code = list.FieldByName(kGradeCode)->AsInteger();
    // Any holder blocks the delete. The user may open the list of holders in a modal dialog, and
    // either way nothing is deleted.
    if (const int holders = dm.Get_Grade_In_Use(code); holders > 0) {
        const QString name = list.FieldByName(QStringLiteral("DESCRIPT"))->AsString();
        if (Dialogs::messageDlg(kInUseQuestion.arg(holders).arg(name), DialogKind::Confirmation,
                                DialogButton::Yes | DialogButton::No) == DialogButton::Yes) {
            TJOV_frmGradeInUse inUse(this, m_dm, code);
            Dialogs::modal(inUse);
        }
        return;
    }
    try {
        dm.Delete_Grade(code);
        DiscardChanges(); // what was pending belonged to the grade that is gone
    } catch (const std::exception& e) {
        Globals->LogException(LogSender(this), e);
        Globals->HandleException(
            LogSender(this),
            Exception(QStringLiteral("System can't delete service years!"), 100050));
    }
}

void TJOV_frmParams_Grades::View_AllExecute() {
    // The notice appears only when View All is switched on, because the checked state has already
    // toggled when this runs.
    if (ViewAll())
        Dialogs::messageDlg(kViewAllNotice, DialogKind::Confirmation, DialogButton::Ok);
    gbAdvanced->setVisible(ViewAll());
    Refresh_ALLExecute();
}

// ---- service years -----------------------------------------------------------------------------

void TJOV_frmParams_Grades::add_ServiceDayExecute() {
    // Needs a shown grade; ShownGrade's 0 means there is none.
    const int code = ShownGrade();
    if (code == 0)
        return;
    TClientDataSet& service = m_dm.cDS_ServiceYears;
    // Controls stay frozen while the row is built, and the guard re-enables them even if a call
    // throws.
    service.DisableControls();
    const auto enable = qScopeGuard([&service] { service.EnableControls(); });
    m_dm.NewRecord(&service, QStringLiteral("GRDSERV_CODE"),
                   QStringLiteral("JOV_GRDSERV_G_NEW_REC"));
    service.FieldByName(kGradeCode)->setAsInteger(code);
    // The new row starts at one year and one unit of leave, tied to the shown grade, and is posted
    // but not applied until saved.
    service.FieldByName(QStringLiteral("YEARS"))->setAsInteger(1);
    service.FieldByName(QStringLiteral("SERV_LEAVE"))->setAsFloat(1);
    service.Post();
    delete_ServiceDay->setEnabled(true);
}

void TJOV_frmParams_Grades::save_ServiceDayExecute() {
    TClientDataSet& service = m_dm.cDS_ServiceYears;
    PostIfEditing(service);
    // Only a successful apply drops the grade's cached closed years; the Delete button then
    // follows whether any rows are left.
    if (HasChanges(service) &&
        m_dm.Audit_ApplyUpdates(&service, 0, QStringLiteral("Service Years")) == 0)
        m_dm.Delete_Closed_Year_Of_Grade(ShownGrade()); // the extra days change the balances
    delete_ServiceDay->setEnabled(service.Active() && !service.IsEmpty());
}

void TJOV_frmParams_Grades::delete_ServiceDayExecute() {
    TClientDataSet& service = m_dm.cDS_ServiceYears;
    if (!service.Active() || service.IsEmpty())
        return;
    // The edit in progress is posted before the question, and a confirmed delete is saved at once
    // through save_ServiceDayExecute.
    PostIfEditing(service);
    if (!MayDelete(service))
        return;
    service.Delete();
    save_ServiceDayExecute();
}

bool TJOV_frmParams_Grades::MayLeave() {
    // The mandatory set is cleared along with the sources; FormShow builds it again.
    UnbindSources();
    m_mandatory->clear();
    return true;
}
