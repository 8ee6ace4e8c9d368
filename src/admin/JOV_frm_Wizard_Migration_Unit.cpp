/*
 * Walks the user through the move to a new database, over a welcome page, a page of defaults, a
 * page of year-closing options and a run page. Showing the defaults page binds the combos to the
 * data module's lookup lists and fills the spin boxes from the last employee number. Finish stores
 * the chosen defaults in Globals and in the steps object, optionally recalculates absence for the
 * employees of the chosen year through m_run, and clears the MIGRATION mark in setup only after
 * that. The steps object is the one passed in, or a TDMEmployeeRunSteps over the data module when
 * none is given.
 */
#include "admin/JOV_frm_Wizard_Migration_Unit.h"

#include "admin/TDMEmployeeRunSteps.h"
#include "datamodule/JOV_DataModule_Unit.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/Exception.h"
#include "platform/data/TField.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/WizardFrame.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QTime>
#include <QVBoxLayout>

namespace {

// Page indexes follow the order in which the constructor adds the pages, and ShowPage compares
// against them.
enum Page { Welcome, Default, CloseYear, Execute };

// The list's current value of the field; 0 without a row.
int codeOf(const TClientDataSet& list, const char* field) {
    // 0 doubles as "no choice": StoreDefaults keeps the global default whenever it gets 0.
    return list.Active() && !list.IsEmpty() ? list.FieldByName(QLatin1String(field))->AsInteger()
                                            : 0;
}

} // namespace

const QString TJOV_frm_Wizard_Migration::ReportText =
    QStringLiteral("Please see log file and report to Hovak-Software.");

TJOV_frm_Wizard_Migration::TJOV_frm_Wizard_Migration(QWidget* Owner, TDM& DataModule, bool Detected,
                                                     std::unique_ptr<TEmployeeRunSteps> Steps)
    : TYearWizardForm(Owner, QStringLiteral("JOV DB Migration Wizard")), m_dm(DataModule),
      dsYears(this, QStringLiteral("dsYears")), dsJob_List(this, QStringLiteral("dsJob_List")),
      dsADDR_TYPE_List(this, QStringLiteral("dsADDR_TYPE_List")),
      dsSCHEMES_list(this, QStringLiteral("dsSCHEMES_list")),
      m_steps(Steps ? std::move(Steps) : std::make_unique<TDMEmployeeRunSteps>(DataModule)),
      m_run(*m_steps) {
    setObjectName(QStringLiteral("JOV_frm_Wizard_Migration"));
    setWindowTitle(QStringLiteral("Wizard (migration from DBF to SQL Server)"));
    // The sources stay disabled until the defaults page is shown and its lists are loaded.
    for (TDataSource* source : {&dsYears, &dsJob_List, &dsADDR_TYPE_List, &dsSCHEMES_list})
        source->setEnabled(false);
    // Read once here and passed to the recalculation at Finish.
    WizardDate = m_dm.Get_DatabaseDateTime();
    BuildWelcome(QStringLiteral(" Welcome to JOV Migration Wizard"),
                 QStringLiteral(" This wizard guides you through all options."),
                 QStringLiteral("JOV has detected that you may need help carrying the system to a "
                                "new database."));
    BuildDefault();
    BuildCloseYear();
    BuildExecute(QStringLiteral("The wizard is preforming all of the necessary steps to update "
                                "JOV.  It may take a couple of minutes."));
    FinishBuilding(Detected, CloseYear, Globals->Wizard_DB_Migration);
    // Page changes trigger the loading of each page's data.
    connect(cxpanBase, &WizardFrame::pageShown, this, &TJOV_frm_Wizard_Migration::ShowPage);
    connect(cxpanBase, &WizardFrame::finishClicked, this,
            &TJOV_frm_Wizard_Migration::btnFinishClick);
}

TJOV_frm_Wizard_Migration::~TJOV_frm_Wizard_Migration() {
    Unbind();
}

void TJOV_frm_Wizard_Migration::BuildDefault() {
    tb_Default = new QWidget(this);
    tb_Default->setObjectName(QStringLiteral("tb_Default"));
    cxLastEmployeeNumber = new QSpinBox(tb_Default);
    cxLastEmployeeNumber->setObjectName(QStringLiteral("cxLastEmployeeNumber"));
    // At most nine digits, in line with the 1 to 9 width range below.
    cxLastEmployeeNumber->setRange(0, 999'999'999);
    cxEmployeeNumberLength = new QSpinBox(tb_Default);
    cxEmployeeNumberLength->setObjectName(QStringLiteral("cxEmployeeNumberLength"));
    cxEmployeeNumberLength->setRange(1, 9);
    const auto combo = [this](const char* name) {
        auto* box = new LookupCombo(QString(), tb_Default);
        box->setObjectName(QLatin1String(name));
        return box;
    };
    cxAddress_Type = combo("cxAddress_Type");
    cxWorkScheme = combo("cxWorkScheme");
    cxLookup_JOB = combo("cxLookup_JOB");
    cxActive_Year = combo("cxActive_Year");
    auto* group = new QGroupBox(QStringLiteral("Set up default parameters"), tb_Default);
    auto* form = new QFormLayout(group);
    form->addRow(QStringLiteral("Last Employee Number"), cxLastEmployeeNumber);
    form->addRow(QStringLiteral("Width Of Employee Number"), cxEmployeeNumberLength);
    form->addRow(QStringLiteral("Default Address Type"), cxAddress_Type);
    form->addRow(QStringLiteral("Default Work Scheme"), cxWorkScheme);
    form->addRow(QStringLiteral("Default Job Code "), cxLookup_JOB);
    form->addRow(QStringLiteral("Default Year"), cxActive_Year);
    auto* layout = new QVBoxLayout(tb_Default);
    layout->addWidget(Heading(QStringLiteral(" Default parameters"), tb_Default));
    layout->addWidget(
        new QLabel(QStringLiteral(" Please specify a new default year."), tb_Default));
    layout->addWidget(group);
    layout->addStretch(1);
    cxpanBase->addPage(tb_Default);
}

void TJOV_frm_Wizard_Migration::BuildCloseYear() {
    tb_Close_Year = new QWidget(this);
    tb_Close_Year->setObjectName(QStringLiteral("tb_Close_Year"));
    cxRecalc = new QCheckBox(QStringLiteral("Recalculate absence for employees"), tb_Close_Year);
    cxRecalc->setObjectName(QStringLiteral("cxRecalc"));
    cxExEmloyees = new QCheckBox(QStringLiteral("Exlude Ex-Employees"), tb_Close_Year);
    cxExEmloyees->setObjectName(QStringLiteral("cxExEmloyees"));
    // Both boxes start checked; showing the page then sets cxRecalc from Globals.
    cxRecalc->setChecked(true);
    cxExEmloyees->setChecked(true);
    auto* layout = new QVBoxLayout(tb_Close_Year);
    layout->addWidget(Heading(QStringLiteral(" Default year"), tb_Close_Year));
    layout->addWidget(Wrapped(
        QStringLiteral("Recalculates absences - the system will automaticaly calculate absence for "
                       "all employee and help cross smoothly to a new database system."),
        tb_Close_Year));
    layout->addWidget(Wrapped(QStringLiteral("Exlude Ex-Employees - the system will perfom "
                                             "calculation only for current employees."),
                              tb_Close_Year));
    layout->addWidget(cxRecalc);
    layout->addWidget(cxExEmloyees);
    layout->addStretch(1);
    cxpanBase->addPage(tb_Close_Year);
}

void TJOV_frm_Wizard_Migration::ShowPage(int Page) {
    try {
        if (Page == Default)
            tb_DefaultShow();
        else if (Page == CloseYear)
            tb_Close_YearShow();
    } catch (const std::exception& e) {
        // Errors while loading a page go to the global handler instead of escaping the slot.
        Globals->HandleException(LogSender(this), e);
    }
}

void TJOV_frm_Wizard_Migration::Unbind() {
    for (LookupCombo* box : {cxAddress_Type, cxWorkScheme, cxLookup_JOB, cxActive_Year})
        box->setListSource(nullptr, {}, {});
    for (TDataSource* source : {&dsYears, &dsJob_List, &dsADDR_TYPE_List, &dsSCHEMES_list})
        source->setDataSet(nullptr);
}

void TJOV_frm_Wizard_Migration::tb_DefaultShow() {
    HourGlass hourglass;
    // Earlier bindings are detached first, so each visit starts from unbound combos.
    Unbind();
    dsADDR_TYPE_List.setDataSet(&m_dm.cDS_ADDR_TYPE_List);
    dsSCHEMES_list.setDataSet(&m_dm.cDS_SCHEMES_list);
    dsJob_List.setDataSet(&m_dm.cDS_Job_List);
    dsYears.setDataSet(&m_dm.cDS_Years);

    int digits = 0;
    // Returns the last number and writes its digit count into digits; a negative result means no
    // employees, e.g. -1 shows 0 with the width from Globals.
    const int last = m_dm.Get_Last_Employee_Num(digits);
    m_hasEmployees = last >= 0;
    cxLastEmployeeNumber->setValue(m_hasEmployees ? last : 0);
    cxEmployeeNumberLength->setValue(m_hasEmployees ? digits : Globals->EmployeeNumberLength);

    for (TDataSource* source : {&dsJob_List, &dsADDR_TYPE_List, &dsSCHEMES_list})
        source->setEnabled(true);
    // Each list is fetched and its cursor placed on the current global default, so the current row
    // that StoreDefaults later reads starts on that default.
    m_dm.Get_ADDRESS_TYPE_List();
    m_dm.cDS_ADDR_TYPE_List.Locate(QStringLiteral("ADDR_TYPE"), Globals->Address_Type);
    cxAddress_Type->setListSource(&dsADDR_TYPE_List, QStringLiteral("ADDR_TYPE"),
                                  QStringLiteral("ADDR_DESC"));
    m_dm.Get_Schemes();
    m_dm.cDS_SCHEMES_list.Locate(QStringLiteral("SCHEME_CODE"), Globals->Scheme_Code);
    cxWorkScheme->setListSource(&dsSCHEMES_list, QStringLiteral("SCHEME_CODE"),
                                QStringLiteral("DESCRIPT"));
    m_dm.Get_Job_List();
    m_dm.cDS_Job_List.Locate(QStringLiteral("JOB_CODE"), Globals->Job_Code);
    cxLookup_JOB->setListSource(&dsJob_List, QStringLiteral("JOB_CODE"),
                                QStringLiteral("JOB_DESC"));
    QString description;
    m_dm.Get_Year_Active(true, true, description);
    // The years source is enabled only after Get_Year_Active has loaded the years.
    dsYears.setEnabled(true);
    cxActive_Year->setListSource(&dsYears, QStringLiteral("YEAR_CODE"), QStringLiteral("DESCRIPT"));
}

void TJOV_frm_Wizard_Migration::tb_Close_YearShow() {
    // Recalculation is offered and preset only when cached absence is allowed; Finish becomes
    // available on this page.
    cxRecalc->setEnabled(Globals->Allow_cached_ABS);
    cxRecalc->setChecked(Globals->Allow_cached_ABS);
    cxpanBase->btnFinish->setEnabled(true);
}

void TJOV_frm_Wizard_Migration::StoreDefaults() {
    TClientDataSet& years = m_dm.cDS_Years;
    // Each code below comes from the current row of its list.
    m_steps->SetDefaultYear(codeOf(years, "YEAR_CODE"));
    // An empty employee table has no number to go on from; -1 would break the number mask.
    if (m_hasEmployees) {
        Globals->EmployeeNumberLength = cxEmployeeNumberLength->value();
        m_dm.Get_Setup();
        const int stored = codeOf(m_dm.cDS_SETUP, "LAST_EMP_NUMBER");
        // The stored last number is rewritten only when the spin box differs from it.
        if (stored != cxLastEmployeeNumber->value())
            m_dm.Set_Last_Employee_Num(cxLastEmployeeNumber->value());
    }
    // A list with no row gives 0 and leaves the global default unchanged.
    if (const int code = codeOf(m_dm.cDS_ADDR_TYPE_List, "ADDR_TYPE"))
        Globals->Address_Type = code;
    if (const int code = codeOf(m_dm.cDS_SCHEMES_list, "SCHEME_CODE"))
        Globals->Scheme_Code = code;
    if (const int code = codeOf(m_dm.cDS_Job_List, "JOB_CODE"))
        Globals->Job_Code = code;
}

void TJOV_frm_Wizard_Migration::ClearMigrationMark() {
    TClientDataSet& setup = m_dm.cDS_SETUP;
    m_dm.Get_Setup();
    setup.Edit();
    // "F" clears the mark; the change is posted locally and then applied through the audited
    // update.
    setup.FieldByName(QStringLiteral("MIGRATION"))->setAsString(QStringLiteral("F"));
    setup.Post();
    m_dm.Audit_ApplyUpdates(&setup, 0, QStringLiteral("Wizard Migration"));
}

void TJOV_frm_Wizard_Migration::btnFinishClick() {
    // The options are read before the run begins.
    const bool recalculate = cxRecalc->isChecked();
    const bool exclude = cxExEmloyees->isChecked();
    BeginRun();
    QElapsedTimer started;
    started.start();
    try {
        StoreDefaults();
        if (recalculate) {
            TClientDataSet& years = m_dm.cDS_Years;
            // The selected year's code and bounds, with the wizard date and the exclude choice,
            // drive the recalculation, which reports through the wizard's progress display.
            m_run.Run(codeOf(years, "YEAR_CODE"),
                      years.FieldByName(QStringLiteral("YEAR_START"))->AsDateTime(),
                      years.FieldByName(QStringLiteral("YEAR_END"))->AsDateTime(), WizardDate,
                      exclude, Progress());
            ShowOutcome(m_run.Employees());
            // Cancelled: the mark stays until a run has done every employee.
            if (m_run.Employees().Cancelled()) {
                EndRun(false);
                return;
            }
        }
        // Reached only when no recalculation was asked for or it did every employee, so only then
        // is the mark cleared.
        EndRun(true);
        ClearMigrationMark();
        // Elapsed milliseconds turned into a time of day, e.g. 3,725,000 ms reads as hours 01,
        // minutes 02, seconds 05.
        const QTime taken = QTime(0, 0).addMSecs(int(started.elapsed()));
        Dialogs::showMessage(
            QStringLiteral("Comlete! \r\n  total time") +
            taken.toString(QStringLiteral("' hours: 'hh' minutes: 'mm' seconds: 'ss")));
    } catch (const std::exception& e) {
        // A run halted by the error still shows how far it got before the failure is reported.
        if (recalculate && m_run.Employees().Stopped())
            ShowOutcome(m_run.Employees());
        EndRun(false);
        Globals->HandleException(LogSender(this), e);
        // The message joins the exception text with ReportText and asks the user to run the wizard
        // again.
        Dialogs::showMessage(ShownText(messageOf(e)) + QStringLiteral("\r\n") + ReportText +
                             QStringLiteral("\r\nRun the wizard again."));
    }
}
