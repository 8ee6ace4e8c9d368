/*
 * Builds the setup screen: a NavBar of nine links beside a stack of nine pages, General through
 * Plug-In, each built by its own Build method in kLinks order, so link index i shows page i. Every
 * page registers a pair of load and save QActions. Refresh_ALLExecute reloads the lookup datasets,
 * rebinds the combos and fires each enabled loader, and OK fires each enabled saver. Most values
 * live in Globals, some in m_store (rounding, last employee number, default year), and the plug-in
 * list comes from m_modules. The security group pop-up edits a one-row in-memory dataset rather
 * than a setting.
 */
#include "admin/JOV_frmGeneral_Setup_Unit.h"

#include "admin/TGeneralSetupRules.h"
#include "datamodule/JOV_DataModule_Unit.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/TDataSource.h"
#include "platform/data/TField.h"
#include "platform/ui/ColorList.h"
#include "platform/ui/DBPopupTreeEdit.h"
#include "platform/ui/FontNameEdit.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/NavBar.h"
#include "screens/common/TSecGroupTree.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Serves as the NavBar group title and as the first word of every page header.
const QString kGroupCaption = QStringLiteral("System Setup");
// The order of these links is the page order. Pages, loaders and savers are appended in this
// order, and kLinks, Savers and the stack are all indexed by the same Page value.
const QStringList kLinks = {
    QStringLiteral("General"),     QStringLiteral("Employee"),  QStringLiteral("TimeSheet"),
    QStringLiteral("Absenteeism"), QStringLiteral("TimeClock"), QStringLiteral("Colors"),
    QStringLiteral("E-mail"),      QStringLiteral("Database"),  QStringLiteral("Plug-In")};

// Column order of grdPlugins. ColIndex is hidden and holds the module index that SavePlugIn reads
// back.
enum PluginColumn { ColActive, ColName, ColVersion, ColDescription, ColIndex };

QCheckBox* checkBox(const QString& caption, QWidget* parent) {
    return new QCheckBox(caption, parent);
}

// Button ids are positions in items, so checkedId 0 or 1 names the first or second choice. The
// group box goes into the given layout, and the group belongs to the box.
QButtonGroup* radioGroup(const QString& caption, const QStringList& items, QWidget* parent,
                         QLayout* into) {
    auto* box = new QGroupBox(caption, parent);
    auto* layout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (int index = 0; index < items.size(); ++index) {
        auto* radio = new QRadioButton(items[index], box);
        group->addButton(radio, index);
        layout->addWidget(radio);
    }
    into->addWidget(box);
    return group;
}

// The range always starts at 0.
QSpinBox* spin(int maximum, QWidget* parent) {
    auto* edit = new QSpinBox(parent);
    edit->setRange(0, maximum);
    return edit;
}

} // namespace

// m_store and m_modules both point into the owned m_dmStore until SetStore replaces them.
TJOV_frmGeneral_Setup::TJOV_frmGeneral_Setup(QWidget* Owner, const QString& Arguments,
                                             TDM& DataModule)
    : TSetupScreen(Owner, Arguments, DataModule),
      m_dmStore(std::make_unique<TDMGeneralSetupStore>(m_dm)), m_store(m_dmStore.get()),
      m_modules(m_dmStore.get()) {
    // The pop-up edits a field: this one-row dataset holds the group chosen.
    m_securityChoice =
        std::make_unique<TClientDataSet>(nullptr, QStringLiteral("cdsSecurityChoice"));
    // One GROUP_ID field and one empty row, appended and posted at once, so ShowSecurityGroup
    // always has a row to edit.
    m_securityChoice->FieldDefs() = {{QStringLiteral("GROUP_ID"), ftInteger}};
    m_securityChoice->CreateDataSet();
    m_securityChoice->Append();
    m_securityChoice->Post();
    dsSecurityChoice =
        new TDataSource(this, QStringLiteral("dsSecurityChoice"), m_securityChoice.get());
    setObjectName(QStringLiteral("JOV_frmGeneral_Setup"));
    setWindowTitle(QStringLiteral("Setup"));
    BuildPages();
    // F5 triggers the same refresh.
    Refresh_ALL = BarButton(
        "Refresh_ALL", QStringLiteral("&Refresh"), [this] { Refresh_ALLExecute(); },
        QKeySequence(Qt::Key_F5));
    // The screen opens on the General page.
    PageControl->setCurrentIndex(General);
}

TJOV_frmGeneral_Setup::~TJOV_frmGeneral_Setup() {
    // The lent tree goes home before the widgets around it go.
    peSecurityGroup->setPopupControl(nullptr);
    // Detaches every combo, the pop-up and the tree from their data sources.
    UnbindLookups();
}

// Both replacements are only pointed to and must outlive the screen; m_dmStore stays owned.
void TJOV_frmGeneral_Setup::SetStore(TGeneralSetupStore* Store, TAbsenceModuleSwitch* Modules) {
    m_store = Store;
    m_modules = Modules;
}

void TJOV_frmGeneral_Setup::BuildPages() {
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    auto* middle = new QHBoxLayout;
    body->addLayout(middle, 1);
    nbSetup = new NavBar(kGroupCaption, this);
    nbSetup->setObjectName(QStringLiteral("nbSetup"));
    middle->addWidget(nbSetup);
    PageControl = new QStackedWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    middle->addWidget(PageControl, 1);
    // Links are added in kLinks order and the pages are built in the same order, so PressLink can
    // use the link index as the stack index.
    for (const QString& link : kLinks)
        nbSetup->addLink(link);
    BuildGeneral();
    BuildEmployee();
    BuildTimeSheet();
    BuildAbsenteeism();
    BuildTimeClock();
    BuildColors();
    BuildEmail();
    BuildDatabase();
    BuildPlugIn();
    connect(nbSetup, &NavBar::linkPressed, this,
            [this](int index) { Guarded([this, index] { PressLink(index); }); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setToolTip(QStringLiteral("OK - Save Changes"));
    btnDefault = new QPushButton(QStringLiteral("Default"), this);
    btnDefault->setToolTip(QStringLiteral("Restore Defaults"));
    // Restoring defaults was never given an action.
    btnDefault->setEnabled(false);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnDefault);
    body->addLayout(buttons);
    // OK only saves the pages whose savers are enabled; it does not close the screen.
    connect(btnOK, &QPushButton::clicked, this, [this] { Guarded([this] { OKExecute(); }); });
}

QWidget* TJOV_frmGeneral_Setup::AddPage(const QString& caption) {
    auto* page = new QWidget(PageControl);
    // The object name is "ts" plus the caption without hyphens: "E-mail" gives "tsEmail" and
    // "Plug-In" gives "tsPlugIn".
    page->setObjectName(QStringLiteral("ts") + QString(caption).remove(QLatin1Char('-')));
    auto* layout = new QVBoxLayout(page);
    auto* header = new QHBoxLayout;
    header->setSpacing(5);
    // The header is three bold labels: group caption, a dash and the page caption.
    for (const QString& text : {kGroupCaption, QStringLiteral("-"), caption}) {
        auto* label = new QLabel(text, page);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        header->addWidget(label);
    }
    header->addStretch();
    layout->addLayout(header);
    PageControl->addWidget(page);
    return page;
}

// With savesBeforeLoad false, the saver stays disabled until the loader has run once, so OK cannot
// write controls that were never filled. For General, an OK before the first refresh skips
// SaveGeneral. While load runs, m_loading is true and is restored afterwards even when load
// throws, which lets CacheToggled ignore toggles made by loading.
void TJOV_frmGeneral_Setup::AddPageActions(Page page, bool savesBeforeLoad,
                                           std::function<void()> load, std::function<void()> save) {
    auto* loader = new QAction(QStringLiteral("Load ") + kLinks[page], this);
    auto* saver = new QAction(QStringLiteral("Save ") + kLinks[page], this);
    saver->setEnabled(savesBeforeLoad);
    connect(loader, &QAction::triggered, this, [this, saver, load = std::move(load)] {
        const QScopedValueRollback loading(m_loading, true);
        load();
        saver->setEnabled(true);
    });
    connect(saver, &QAction::triggered, this, std::move(save));
    Loaders.append(loader);
    Savers.append(saver);
}

QWidget* TJOV_frmGeneral_Setup::BuildGeneral() {
    QWidget* page = AddPage(kLinks[General]);
    // The cast relies on AddPage always giving the page a QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    rgAbsenceBasedOn = radioGroup(QStringLiteral(" Absence Based On "),
                                  {QStringLiteral("Days"), QStringLiteral("Hours")}, page, layout);
    rgSystemYearType =
        radioGroup(QStringLiteral(" System Year Type "),
                   {QStringLiteral("System Years"), QStringLiteral("Employee's Aniversary Years")},
                   page, layout);
    cbAllowCache =
        checkBox(QStringLiteral("Allow to cache an employee absence to increase perfomance"), page);
    cbAddClosedYear = checkBox(
        QStringLiteral("Blank entitlement if a new employee start date is previous year "), page);
    cbRememberLastNode =
        checkBox(QStringLiteral("Remember Last Active Node And Start Application With It."), page);
    for (QCheckBox* box : {cbAllowCache, cbAddClosedYear, cbRememberLastNode})
        layout->addWidget(box);
    layout->addStretch();
    connect(cbAllowCache, &QCheckBox::toggled, this,
            [this](bool ticked) { Guarded([this, ticked] { CacheToggled(ticked); }); });
    AddPageActions(
        General, false, [this] { LoadGeneral(); }, [this] { SaveGeneral(); });
    return page;
}

QWidget* TJOV_frmGeneral_Setup::BuildEmployee() {
    QWidget* page = AddPage(kLinks[Employee]);
    auto* form = new QFormLayout;
    static_cast<QVBoxLayout*>(page->layout())->addLayout(form);
    static_cast<QVBoxLayout*>(page->layout())->addStretch();
    seEmployeeNumberLength = spin(99, page);
    // The last employee number may go up to the largest int.
    seLastEmployeeNumber = spin(std::numeric_limits<int>::max(), page);
    form->addRow(QStringLiteral("Width Of Employee Number"), seEmployeeNumberLength);
    form->addRow(QStringLiteral("Last Employee Number"), seLastEmployeeNumber);
    const auto lookup = [page, form](const QString& caption) {
        auto* combo = new LookupCombo(QString(), page);
        form->addRow(caption, combo);
        return combo;
    };
    lcGrade = lookup(QStringLiteral("Grade"));
    lcDepartment = lookup(QStringLiteral("Department"));
    peSecurityGroup = new DBPopupTreeEdit(QStringLiteral("GROUP_ID"), page);
    form->addRow(QStringLiteral("Security Group"), peSecurityGroup);
    tlSecurityGroup = new TSecGroupTree(page);
    tlSecurityGroup->hide();
    // The hidden tree is lent to the pop-up as its drop-down; the destructor takes it back.
    peSecurityGroup->setPopupControl(tlSecurityGroup);
    connect(peSecurityGroup, &DBPopupTreeEdit::closeUp, this,
            [this] { Guarded([this] { SecurityGroupChosen(); }); });
    lcLocation = lookup(QStringLiteral("Location"));
    lcStatus = lookup(QStringLiteral("Job Status"));
    lcJob = lookup(QStringLiteral("Job Title"));
    lcAddressType = lookup(QStringLiteral("Address Type"));
    cbIncludeExEmployees = checkBox(QStringLiteral("Include Ex-Employees In Roster List"), page);
    form->addRow(cbIncludeExEmployees);
    feExEmployeeFont = new FontNameEdit(page);
    form->addRow(QStringLiteral("Ex-Employee Font Type"), feExEmployeeFont);
    lcScheme = lookup(QStringLiteral("Default Work Scheme"));
    lcFirstDay = lookup(QStringLiteral("First Day Of Working Week"));
    lcDefaultYear = lookup(QStringLiteral("Default Year"));
    AddPageActions(
        Employee, true, [this] { LoadEmployee(); }, [this] { SaveEmployee(); });
    return page;
}

QWidget* TJOV_frmGeneral_Setup::BuildTimeSheet() {
    QWidget* page = AddPage(kLinks[TimeSheet]);
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    cbAllowTmsToAbs =
        checkBox(QStringLiteral("Allow to record an absence to the employee absence list"), page);
    layout->addWidget(cbAllowTmsToAbs);
    layout->addStretch();
    AddPageActions(
        TimeSheet, true, [this] { cbAllowTmsToAbs->setChecked(Globals->Allow_TMS_TO_ABS); },
        [this] { Globals->Allow_TMS_TO_ABS = cbAllowTmsToAbs->isChecked(); });
    return page;
}

QWidget* TJOV_frmGeneral_Setup::BuildAbsenteeism() {
    QWidget* page = AddPage(kLinks[Absenteeism]);
    auto* form = new QFormLayout;
    static_cast<QVBoxLayout*>(page->layout())->addLayout(form);
    static_cast<QVBoxLayout*>(page->layout())->addStretch();
    cbDaysDueRoundUp = new QComboBox(page);
    // The item index is the number of decimal places. Load selects the index that Get_Round_ABS
    // returns, while save hands over the item text, such as "1 decimal place".
    cbDaysDueRoundUp->addItems({QStringLiteral("0 decimal place"),
                                QStringLiteral("1 decimal place"),
                                QStringLiteral("2 decimal place")});
    form->addRow(QStringLiteral("Days due round up"), cbDaysDueRoundUp);
    AddPageActions(
        Absenteeism, true, [this] { cbDaysDueRoundUp->setCurrentIndex(m_store->Get_Round_ABS()); },
        [this] { TGeneralSetupRules::SaveRoundABS(*m_store, cbDaysDueRoundUp->currentText()); });
    return page;
}

QWidget* TJOV_frmGeneral_Setup::BuildTimeClock() {
    QWidget* page = AddPage(kLinks[TimeClock]);
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    cbAllowTcToTms =
        checkBox(QStringLiteral("Allow to record an attendance to the employee timesheet"), page);
    cbAllowTcToAbs = checkBox(
        QStringLiteral("Allow to record an attendance to the employee absence list"), page);
    layout->addWidget(cbAllowTcToTms);
    layout->addWidget(cbAllowTcToAbs);
    auto* rounding = new QHBoxLayout;
    // Rounding runs from 0 to 1440 minutes.
    seRoundTC = spin(1440, page);
    rounding->addWidget(new QLabel(QStringLiteral("Round attendance to "), page));
    rounding->addWidget(seRoundTC);
    rounding->addWidget(new QLabel(QStringLiteral("minutes."), page));
    rounding->addStretch();
    layout->addLayout(rounding);
    layout->addStretch();
    AddPageActions(
        TimeClock, true,
        [this] {
            cbAllowTcToTms->setChecked(Globals->Allow_TC_TO_TMS);
            cbAllowTcToAbs->setChecked(Globals->Allow_TC_TO_ABS);
            seRoundTC->setValue(m_store->Get_Round_TC());
        },
        [this] {
            Globals->Allow_TC_TO_TMS = cbAllowTcToTms->isChecked();
            Globals->Allow_TC_TO_ABS = cbAllowTcToAbs->isChecked();
            m_store->Set_Round_TC(seRoundTC->value());
        });
    return page;
}

QWidget* TJOV_frmGeneral_Setup::BuildColors() {
    QWidget* page = AddPage(kLinks[Colors]);
    auto* form = new QFormLayout;
    static_cast<QVBoxLayout*>(page->layout())->addLayout(form);
    static_cast<QVBoxLayout*>(page->layout())->addStretch();
    const auto colour = [page, form](const QString& caption) {
        auto* list = new ColorList(page);
        form->addRow(caption, list);
        return list;
    };
    clApproved = colour(QStringLiteral("Approved Absences"));
    clFutureApproved = colour(QStringLiteral("Future Approved Absences"));
    clRejected = colour(QStringLiteral("Rejected Absences"));
    clPlanned = colour(QStringLiteral("Taken Absences as Planned"));
    clAwaiting = colour(QStringLiteral("Absences Awaiting Approval"));
    clNotTaken = colour(QStringLiteral("Not Taken Absences"));
    AddPageActions(
        Colors, false, [this] { LoadColors(); }, [this] { SaveColors(); });
    return page;
}

QWidget* TJOV_frmGeneral_Setup::BuildEmail() {
    QWidget* page = AddPage(kLinks[Email]);
    auto* form = new QFormLayout;
    static_cast<QVBoxLayout*>(page->layout())->addLayout(form);
    static_cast<QVBoxLayout*>(page->layout())->addStretch();
    edSMTPHost = new QLineEdit(page);
    // The port runs from 0 to 65535.
    seSMTPPort = spin(65535, page);
    edHeloName = new QLineEdit(page);
    edSMTPUser = new QLineEdit(page);
    edSMTPPassword = new QLineEdit(page);
    // Password echo already refuses copy and cut; no menu offers them either.
    edSMTPPassword->setEchoMode(QLineEdit::Password);
    edSMTPPassword->setContextMenuPolicy(Qt::NoContextMenu);
    form->addRow(QStringLiteral("Outgoing host (SMTP)"), edSMTPHost);
    form->addRow(QStringLiteral("Outgoing Port (SMTP)"), seSMTPPort);
    form->addRow(QStringLiteral("Hello Name"), edHeloName);
    form->addRow(QStringLiteral("SMTP User"), edSMTPUser);
    form->addRow(QStringLiteral("SMTP Password"), edSMTPPassword);
    cbSMTPEnabled = checkBox(QStringLiteral("Send e-mail confirmations"), page);
    cbConfirmBeforeSending = checkBox(QStringLiteral("Confirm before sending  e-mails"), page);
    cbHTMLEmail = checkBox(QStringLiteral("Use HTML email"), page);
    cbAuthLogin = checkBox(QStringLiteral("Authentificate Login Type"), page);
    for (QCheckBox* box : {cbSMTPEnabled, cbConfirmBeforeSending, cbHTMLEmail, cbAuthLogin})
        form->addRow(box);
    AddPageActions(
        Email, false, [this] { LoadEmail(); }, [this] { SaveEmail(); });
    return page;
}

QWidget* TJOV_frmGeneral_Setup::BuildDatabase() {
    QWidget* page = AddPage(kLinks[Database]);
    auto* form = new QFormLayout;
    static_cast<QVBoxLayout*>(page->layout())->addLayout(form);
    static_cast<QVBoxLayout*>(page->layout())->addStretch();
    // The timer interval runs from 0 to 1000 ms.
    seTimerInterval = spin(1000, page);
    form->addRow(QStringLiteral("Fetch Detail (timer Interval [ms] )"), seTimerInterval);
    cbRecordDeleted = checkBox(QStringLiteral("Confirmation On Record Deleted"), page);
    cbLeaveNode = checkBox(QStringLiteral("Confirmation On Data Changed and Leave Node"), page);
    cbLeaveDetail = checkBox(QStringLiteral("Confirmation On Data Changed and Leave Detail"), page);
    for (QCheckBox* box : {cbRecordDeleted, cbLeaveNode, cbLeaveDetail})
        form->addRow(box);
    AddPageActions(
        Database, false, [this] { LoadDatabase(); }, [this] { SaveDatabase(); });
    return page;
}

QWidget* TJOV_frmGeneral_Setup::BuildPlugIn() {
    QWidget* page = AddPage(kLinks[PlugIn]);
    // The five columns follow PluginColumn. Cells cannot be edited, but the Active cell stays
    // checkable through its item flags.
    grdPlugins = new QTableWidget(0, 5, page);
    grdPlugins->setObjectName(QStringLiteral("grdPlugins"));
    grdPlugins->setHorizontalHeaderLabels({QStringLiteral("Active"), QStringLiteral("Name"),
                                           QStringLiteral("Version"), QStringLiteral("Description"),
                                           QStringLiteral("Index")});
    grdPlugins->setColumnHidden(ColIndex, true);
    grdPlugins->verticalHeader()->hide();
    grdPlugins->horizontalHeader()->setStretchLastSection(true);
    grdPlugins->setEditTriggers(QAbstractItemView::NoEditTriggers);
    page->layout()->addWidget(grdPlugins);
    AddPageActions(
        PlugIn, true, [this] { LoadPlugIn(); }, [this] { SavePlugIn(); });
    return page;
}

void TJOV_frmGeneral_Setup::FormShow() {
    // Refresh runs every loader, and so enables every saver. When index 0 is General, PressLink(0)
    // then saves its freshly loaded values straight back.
    Refresh_ALLExecute();
    PressLink(0);
}

void TJOV_frmGeneral_Setup::PressLink(int Index) {
    // An index outside the stack is ignored.
    if (Index < 0 || Index >= PageControl->count())
        return;
    PageControl->setCurrentIndex(Index);
    PageShown(Index);
}

void TJOV_frmGeneral_Setup::PageShown(int Index) {
    // General values apply as soon as their page is shown again.
    if (Index == General && Savers[General]->isEnabled())
        Savers[General]->trigger();
}

// Each entry holds a combo, its list dataset, the key field and the Globals setting it feeds. The
// security group entry has no combo, which tells LoadEmployee to show it through
// ShowSecurityGroup. The default year is not here and is saved separately.
QList<TJOV_frmGeneral_Setup::ListLookup> TJOV_frmGeneral_Setup::EmployeeLookups() {
    return {
        {lcGrade, &cDS_Grades_List, QStringLiteral("GRADE_CODE"), &Globals->Grade_Code},
        {lcDepartment, &cDS_Department_List, QStringLiteral("DEPT_CODE"),
         &Globals->Department_Code},
        {nullptr, &cDS_SecGroup, QStringLiteral("GROUP_ID"), &Globals->Security_Id},
        {lcLocation, &cDS_Location_List, QStringLiteral("LOC_CODE"), &Globals->Location_Code},
        {lcStatus, &cDS_STATUS_List, QStringLiteral("STAT_CODE"), &Globals->Stat_Code},
        {lcJob, &cDS_Job_List, QStringLiteral("JOB_CODE"), &Globals->Job_Code},
        {lcAddressType, &cDS_ADDR_TYPE_List, QStringLiteral("ADDR_TYPE"), &Globals->Address_Type},
        {lcScheme, &cDS_SCHEMES_list, QStringLiteral("SCHEME_CODE"), &Globals->Scheme_Code},
        {lcFirstDay, &cDS_DAY_List, QStringLiteral("DAY_ID"), &Globals->First_Day},
    };
}

void TJOV_frmGeneral_Setup::RefreshLists() {
    const std::pair<TClientDataSet*, std::function<bool()>> lists[] = {
        {&cDS_Grades_List, [this] { return m_dm.Get_Grades_Lsit(cDS_Grades_List); }},
        {&cDS_SecGroup, [this] { return m_dm.Get_Sec_Group_List(cDS_SecGroup); }},
        {&cDS_Department_List, [this] { return m_dm.Get_Department_List(cDS_Department_List); }},
        {&cDS_Location_List, [this] { return m_dm.Get_Location_List(cDS_Location_List); }},
        {&cDS_STATUS_List, [this] { return m_dm.Get_Status_List(cDS_STATUS_List); }},
        {&cDS_Job_List, [this] { return m_dm.Get_Job_List(cDS_Job_List); }},
        {&cDS_ADDR_TYPE_List, [this] { return m_dm.Get_ADDRESS_TYPE_List(cDS_ADDR_TYPE_List); }},
        {&cDS_DAY_List, [this] { return m_dm.Get_Days(cDS_DAY_List); }},
        {&cDS_SCHEMES_list, [this] { return m_dm.Get_Schemes(cDS_SCHEMES_list); }},
    };
    const QList<ListLookup> lookups = EmployeeLookups();
    // Each list's key field comes from EmployeeLookups, where every list below appears. An open
    // list is refreshed through Refresh_List with that key, and a closed one is loaded by its Get_
    // call. The results of those calls are not checked.
    for (const auto& [list, load] : lists) {
        QString key;
        for (const ListLookup& lookup : lookups)
            if (lookup.list == list)
                key = lookup.keyField;
        if (list->Active())
            m_dm.Refresh_List(list, key, false);
        else
            load();
    }
}

void TJOV_frmGeneral_Setup::BindLookups() {
    // Seeded from Globals only while empty; UnbindLookups empties it, so every refresh seeds it
    // again.
    if (!m_exEmployeeFont)
        m_exEmployeeFont = Globals->ExEmployeeFont;
    const std::pair<LookupCombo*, std::tuple<TDataSource*, QString, QString>> sources[] = {
        {lcGrade, {&dsGrades_List, QStringLiteral("GRADE_CODE"), QStringLiteral("DESCRIPT")}},
        {lcDepartment,
         {&dsDepartment_List, QStringLiteral("DEPT_CODE"), QStringLiteral("DEPT_DESC")}},
        {lcLocation, {&dsLocation_List, QStringLiteral("LOC_CODE"), QStringLiteral("LOC_DESC")}},
        {lcStatus, {&dsStatus_List, QStringLiteral("STAT_CODE"), QStringLiteral("STAT_DESC")}},
        {lcJob, {&dsJob_List, QStringLiteral("JOB_CODE"), QStringLiteral("JOB_DESC")}},
        {lcAddressType,
         {&dsADDR_TYPE_List, QStringLiteral("ADDR_TYPE"), QStringLiteral("ADDR_DESC")}},
        {lcScheme, {&dsSCHEMES_list, QStringLiteral("SCHEME_CODE"), QStringLiteral("DESCRIPT")}},
        {lcFirstDay, {&dsDAY_List, QStringLiteral("DAY_ID"), QStringLiteral("DAY_DESC")}},
        {lcDefaultYear, {&m_dm.dsYears, QStringLiteral("YEAR_CODE"), QStringLiteral("DESCRIPT")}},
    };
    // Each data source is enabled before its combo gets it, with the key field and the description
    // field shown.
    for (const auto& [combo, source] : sources) {
        const auto& [dataSource, key, description] = source;
        dataSource->setEnabled(true);
        combo->setListSource(dataSource, key, description);
    }
    dsSecGroup.setEnabled(true);
    // The pop-up edits the one-row choice while listing dsSecGroup, the same list the tree shows.
    peSecurityGroup->setDataSource(dsSecurityChoice);
    peSecurityGroup->setListSource(&dsSecGroup, QStringLiteral("GROUP_ID"),
                                   QStringLiteral("DESCRIPT"));
    tlSecurityGroup->setDataSource(&dsSecGroup);
    // m_connected gates LoadGeneral.
    m_connected = true;
}

void TJOV_frmGeneral_Setup::UnbindLookups() {
    peSecurityGroup->setListSource(nullptr, QString(), QString());
    tlSecurityGroup->setDataSource(nullptr);
    for (LookupCombo* combo : {lcGrade, lcDepartment, lcLocation, lcStatus, lcJob, lcAddressType,
                               lcScheme, lcFirstDay, lcDefaultYear})
        combo->setListSource(nullptr, QString(), QString());
    // The font copy is dropped and m_connected cleared, so LoadGeneral does nothing until
    // BindLookups runs again.
    m_exEmployeeFont.reset();
    m_connected = false;
}

bool TJOV_frmGeneral_Setup::CanLeave() {
    // Leaving the screen detaches the lookups and is always allowed.
    UnbindLookups();
    return true;
}

void TJOV_frmGeneral_Setup::Refresh_ALLExecute() {
    // The order matters: the lists reload while nothing is bound, are rebound, and only then do
    // the loaders fill the controls from them.
    HourGlass hourglass;
    UnbindLookups();
    RefreshLists();
    BindLookups();
    for (QAction* loader : Loaders)
        if (loader->isEnabled())
            loader->trigger();
}

void TJOV_frmGeneral_Setup::OKExecute() {
    HourGlass hourglass;
    // Savers still disabled because their page was never loaded are skipped.
    for (QAction* saver : Savers)
        if (saver->isEnabled())
            saver->trigger();
}

void TJOV_frmGeneral_Setup::LoadGeneral() {
    if (!m_connected)
        return;
    // Radio id 1 means Hours and Anniversary years; otherwise Days and System years.
    rgAbsenceBasedOn->button(Globals->Absence_Hours ? 1 : 0)->setChecked(true);
    rgSystemYearType->button(Globals->Year_System_Aniversary ? 1 : 0)->setChecked(true);
    cbAllowCache->setChecked(Globals->Allow_cached_ABS);
    cbAddClosedYear->setChecked(Globals->Add_Closed_Year);
    cbRememberLastNode->setChecked(Globals->RemeberLastNode);
}

void TJOV_frmGeneral_Setup::SaveGeneral() {
    // With no button checked, checkedId is -1 and both settings become false.
    Globals->Absence_Hours = rgAbsenceBasedOn->checkedId() == 1;
    Globals->Year_System_Aniversary = rgSystemYearType->checkedId() == 1;
    Globals->Allow_cached_ABS = cbAllowCache->isChecked();
    Globals->Add_Closed_Year = cbAddClosedYear->isChecked();
    Globals->RemeberLastNode = cbRememberLastNode->isChecked();
}

void TJOV_frmGeneral_Setup::CacheToggled(bool ticked) {
    // Toggles made during a load, and ticking the box, are ignored. Only a user unticking it calls
    // CacheUnticked, with the global value as it stands before any save.
    if (m_loading || ticked)
        return;
    TGeneralSetupRules::CacheUnticked(*m_store, Globals->Allow_cached_ABS);
}

void TJOV_frmGeneral_Setup::LoadEmployee() {
    if (m_exEmployeeFont)
        *m_exEmployeeFont = Globals->ExEmployeeFont;
    feExEmployeeFont->setFontDescription(Globals->ExEmployeeFont);
    cbIncludeExEmployees->setChecked(Globals->IncludeEx_Employees);
    seEmployeeNumberLength->setValue(Globals->EmployeeNumberLength);
    seLastEmployeeNumber->setValue(m_store->Get_Last_Employee_Num());
    for (const ListLookup& lookup : EmployeeLookups()) {
        // A code missing from its list shows no description.
        const bool found =
            lookup.list->Active() && lookup.list->Locate(lookup.keyField, *lookup.setting);
        if (!lookup.combo)
            ShowSecurityGroup(found);
        else if (!found)
            lookup.combo->setCurrentIndex(-1);
    }
    // The years source is switched off while the active year is loaded, then back on through a
    // scope guard even when loading throws; the description it returns is not used.
    m_dm.dsYears.setEnabled(false);
    QString description;
    {
        const auto enable = qScopeGuard([this] { m_dm.dsYears.setEnabled(true); });
        m_dm.Get_Year_Active(true, true, description);
    }
}

// Copies the GROUP_ID of the group list's current row into the one-row choice, or clears it when
// the group was not found or the list is empty. The tree's focus moves only for a group that was
// found.
void TJOV_frmGeneral_Setup::ShowSecurityGroup(bool found) {
    TClientDataSet& groups = cDS_SecGroup;
    m_securityChoice->Edit();
    TField* choice = m_securityChoice->FieldByName(QStringLiteral("GROUP_ID"));
    if (found && !groups.IsEmpty())
        choice->setAsInteger(groups.FieldByName(QStringLiteral("GROUP_ID"))->AsInteger());
    else
        choice->Clear();
    m_securityChoice->Post();
    if (found)
        tlSecurityGroup->setFocusedGroupID(choice->AsInteger());
}

void TJOV_frmGeneral_Setup::SecurityGroupChosen() {
    const QVariant group = tlSecurityGroup->FocusedGroupID();
    // The choice moves the group list, whose current row the saver stores.
    if (group.isValid() && cDS_SecGroup.Locate(QStringLiteral("GROUP_ID"), group.toInt()))
        ShowSecurityGroup(true);
}

// Empty when the years are closed or empty, or when YEAR_CODE is missing or null; otherwise the
// YEAR_CODE of the current row.
std::optional<int> TJOV_frmGeneral_Setup::CurrentYearCode() const {
    TClientDataSet& years = m_dm.cDS_Years;
    if (!years.Active() || years.IsEmpty())
        return std::nullopt;
    const TField* code = years.FieldByName(QStringLiteral("YEAR_CODE"));
    if (!code || code->IsNull())
        return std::nullopt;
    return code->AsInteger();
}

void TJOV_frmGeneral_Setup::SaveEmployee() {
    // The chosen font goes to the screen's copy, when one is held, and to Globals.
    const TFontDescription chosen = feExEmployeeFont->font();
    if (m_exEmployeeFont)
        *m_exEmployeeFont = chosen;
    Globals->ExEmployeeFont = chosen;
    Globals->IncludeEx_Employees = cbIncludeExEmployees->isChecked();
    Globals->EmployeeNumberLength = seEmployeeNumberLength->value();
    TGeneralSetupRules::SaveLastEmployeeNumber(*m_store, seLastEmployeeNumber->value());
    // Each setting takes the key of its list's current row. A closed or empty list, or a null
    // code, leaves the setting unchanged.
    for (const ListLookup& lookup : EmployeeLookups()) {
        if (!lookup.list->Active() || lookup.list->IsEmpty())
            continue;
        if (const TField* code = lookup.list->FieldByName(lookup.keyField); code && !code->IsNull())
            *lookup.setting = code->AsInteger();
    }
    // An empty year code is passed on as it is; the rules decide what it means.
    TGeneralSetupRules::SaveDefaultYear(*m_store, CurrentYearCode());
}

// Pairs each colour control with a pointer to its TGlobals member, so load and save walk the same
// table.
QList<std::pair<ColorList*, TColor TGlobals::*>> TJOV_frmGeneral_Setup::Colours() const {
    return {{clApproved, &TGlobals::ColourApproved},
            {clFutureApproved, &TGlobals::ColourFutureApproved},
            {clRejected, &TGlobals::ColourRejected},
            {clPlanned, &TGlobals::ColourPlanned},
            {clAwaiting, &TGlobals::ColourAwaiting},
            {clNotTaken, &TGlobals::ColourNotTaken}};
}

QList<std::pair<QCheckBox*, bool TGlobals::*>> TJOV_frmGeneral_Setup::Switches(Page page) const {
    // Email gets its four switches; any other page gets the three Database switches.
    if (page == Email)
        return {{cbSMTPEnabled, &TGlobals::SMTPEnabled},
                {cbConfirmBeforeSending, &TGlobals::SMTPConfirmBeforeSending},
                {cbHTMLEmail, &TGlobals::HTMLEmail},
                {cbAuthLogin, &TGlobals::Email_Auth_Type_Login}};
    return {{cbRecordDeleted, &TGlobals::RecordDeleted},
            {cbLeaveNode, &TGlobals::DataChanged_LeaveNode},
            {cbLeaveDetail, &TGlobals::DataChanged_LeaveDetail}};
}

void TJOV_frmGeneral_Setup::LoadSwitches(Page page) {
    for (const auto& [box, setting] : Switches(page))
        box->setChecked((*Globals).*setting);
}

void TJOV_frmGeneral_Setup::SaveSwitches(Page page) {
    for (const auto& [box, setting] : Switches(page))
        (*Globals).*setting = box->isChecked();
}

void TJOV_frmGeneral_Setup::LoadColors() {
    for (const auto& [list, setting] : Colours())
        list->setValue((*Globals).*setting);
}

void TJOV_frmGeneral_Setup::SaveColors() {
    for (const auto& [list, setting] : Colours())
        (*Globals).*setting = list->value();
}

void TJOV_frmGeneral_Setup::LoadEmail() {
    edSMTPHost->setText(Globals->SMTPHost);
    seSMTPPort->setValue(Globals->SMTPPort);
    edHeloName->setText(Globals->HeloName);
    edSMTPUser->setText(Globals->SMTPUserName);
    // The exact text loaded is kept so SaveEmail can tell whether the user edited the password.
    m_loadedPassword = Globals->SMTPPassword;
    edSMTPPassword->setText(m_loadedPassword);
    LoadSwitches(Email);
}

void TJOV_frmGeneral_Setup::SaveEmail() {
    Globals->SMTPHost = edSMTPHost->text();
    Globals->SMTPPort = seSMTPPort->value();
    Globals->HeloName = edHeloName->text();
    Globals->SMTPUserName = edSMTPUser->text();
    // An untouched password keeps its stored, protected form.
    if (edSMTPPassword->text() != m_loadedPassword)
        Globals->SMTPPassword = edSMTPPassword->text();
    SaveSwitches(Email);
}

void TJOV_frmGeneral_Setup::LoadDatabase() {
    seTimerInterval->setValue(Globals->TimerInterval);
    LoadSwitches(Database);
}

void TJOV_frmGeneral_Setup::SaveDatabase() {
    Globals->TimerInterval = seTimerInterval->value();
    SaveSwitches(Database);
}

void TJOV_frmGeneral_Setup::LoadPlugIn() {
    const QList<TPluginModuleInfo> modules = m_modules->Modules();
    // There is one row per module, and every reload creates fresh items.
    grdPlugins->setRowCount(int(modules.size()));
    for (int row = 0; row < modules.size(); ++row) {
        const TPluginModuleInfo& module = modules[row];
        auto* active = new QTableWidgetItem;
        active->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        // Only the module whose Index equals PluginActiveModule is ticked.
        active->setCheckState(module.Index == Globals->PluginActiveModule ? Qt::Checked
                                                                          : Qt::Unchecked);
        grdPlugins->setItem(row, ColActive, active);
        grdPlugins->setItem(row, ColName, new QTableWidgetItem(module.Name));
        grdPlugins->setItem(row, ColVersion, new QTableWidgetItem(QString::number(module.Version)));
        grdPlugins->setItem(row, ColDescription, new QTableWidgetItem(module.Description));
        grdPlugins->setItem(row, ColIndex, new QTableWidgetItem(QString::number(module.Index)));
    }
    grdPlugins->resizeColumnsToContents();
}

void TJOV_frmGeneral_Setup::SavePlugIn() {
    // Pairs each row's hidden module index with its tick. SwitchPlugin gets these rows, the module
    // now active and the modules, and what it returns becomes the active module.
    QList<TGeneralSetupRules::PluginRow> rows;
    for (int row = 0; row < grdPlugins->rowCount(); ++row)
        rows.append({grdPlugins->item(row, ColIndex)->text().toInt(),
                     grdPlugins->item(row, ColActive)->checkState() == Qt::Checked});
    Globals->PluginActiveModule =
        TGeneralSetupRules::SwitchPlugin(rows, Globals->PluginActiveModule, *m_modules);
}
