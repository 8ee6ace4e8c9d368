/*
 * The new-year wizard's pages and the handlers behind them. The constructor adds the welcome,
 * add-year, default-year, close-year and execute pages to the shared wizard frame. It routes the
 * frame's page changes through ShowPage and its finish button to btnFinishClick. Every page that
 * shows years rebinds the data module's cDS_Years to either the grid or the lookup combo; Unbind
 * detaches them all first. NewYearCode, set when a year is added, and DefaultYearSet, set once a
 * default is chosen or the run returns, decide which record the default page lands on. Finishing
 * runs TNewYearRun over whatever year record cDS_Years is on at that moment.
 */
#include "admin/JOV_frm_Wizard_New_Year_Unit.h"

#include "admin/TDMEmployeeRunSteps.h"
#include "datamodule/JOV_DataModule_Unit.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/Exception.h"
#include "platform/data/TField.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/DateTimeEdit.h"
#include "platform/ui/Grid.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/WizardFrame.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// ShowPage compares the frame's page index with these values, which matches only while the
// constructor adds the pages in this same order.
enum Page { Welcome, AddYear, Default, CloseYear, Execute };

// Thrown both for a range whose end is not after its start and for an overlap; for an overlap the
// overlapping years are appended after a line break.
const QString kOverlap = QStringLiteral("10010|Year is overlapping.");

// A date-only editor, used for the start and end of the year being added.
DateTimeEdit* dateEdit(QWidget* parent) {
    auto* edit = new DateTimeEdit(DateTimeEdit::Kind::Date, parent);
    return edit;
}

// Reads the named field of whichever record cDS_Years is positioned on when called, so the result
// follows every First, Locate or NewRecord made before it.
TField& yearField(TDM& dm, const char* name) {
    return *dm.cDS_Years.FieldByName(QLatin1String(name));
}

} // namespace

// Without injected steps, the wizard uses TDMEmployeeRunSteps over the data module. m_run holds a
// reference to *m_steps, which works only because m_steps is declared, and so initialised, before
// m_run.
TJOV_frm_Wizard_New_Year::TJOV_frm_Wizard_New_Year(QWidget* Owner, TDM& DataModule, bool Detected,
                                                   std::unique_ptr<TEmployeeRunSteps> Steps)
    : TYearWizardForm(Owner, QStringLiteral("JOV New Year Wizard")), m_dm(DataModule),
      dsYears(this, QStringLiteral("dsYears")),
      dsYears_LookUP(this, QStringLiteral("dsYears_LookUP")),
      m_years(new DataSetModel(nullptr, this)),
      m_steps(Steps ? std::move(Steps) : std::make_unique<TDMEmployeeRunSteps>(DataModule)),
      m_run(*m_steps) {
    setObjectName(QStringLiteral("JOV_frm_Wizard_New_Year"));
    setWindowTitle(QStringLiteral("Wizard (new year)"));
    // Both sources stay disabled until a page-show handler has bound them to cDS_Years.
    dsYears.setEnabled(false);
    dsYears_LookUP.setEnabled(false);
    BuildWelcome(QStringLiteral(" This wizard guides you through the new year."),
                 QStringLiteral("Ready for the Next Year?"),
                 QStringLiteral(
                     "JOV has detected that you may need help carrying the system to a new year."));
    BuildAddYear();
    BuildDefault();
    BuildCloseYear();
    BuildExecute(QStringLiteral("The wizard is preforming all of the necessary steps to update JOV "
                                "to the new year.  It may take a couple of minutes."));
    FinishBuilding(Detected, CloseYear, Globals->Wizard_New_Year);

    // The per-page loading happens only when the frame reports a page as shown, not while the
    // pages are being built.
    connect(cxpanBase, &WizardFrame::pageShown, this, &TJOV_frm_Wizard_New_Year::ShowPage);
    connect(cxpanBase, &WizardFrame::finishClicked, this,
            &TJOV_frm_Wizard_New_Year::btnFinishClick);
}

TJOV_frm_Wizard_New_Year::~TJOV_frm_Wizard_New_Year() {
    Unbind();
}

// The add-year page: a read-only grid of the existing years beside editors for the new year's
// start, end and description, with O.K. adding it.
void TJOV_frm_Wizard_New_Year::BuildAddYear() {
    tb_Add_Year = new QWidget(this);
    tb_Add_Year->setObjectName(QStringLiteral("tb_Add_Year"));
    cxYearsTV = new Grid(tb_Add_Year);
    cxYearsTV->setObjectName(QStringLiteral("cxYearsTV"));
    GridView view(QStringLiteral("cxYearsTV"));
    view.readOnly = true;
    view.columns << GridColumn(QStringLiteral("DESCRIPT"), QStringLiteral("Year Description"));
    for (const auto& [field, caption] :
         {std::pair{QStringLiteral("YEAR_START"), QStringLiteral("Year Start")},
          std::pair{QStringLiteral("YEAR_END"), QStringLiteral("Year End")}}) {
        GridColumn date(field, caption, GridColumnKind::DateTime);
        date.displayFormat = QStringLiteral("dd/mm/yyyy");
        view.columns << date;
    }
    cxYearsTV->addView(std::move(view));
    // The grid reads m_years, which has no dataset until tb_Add_YearShow binds one, so it stays
    // empty before the page is first shown.
    cxYearsTV->setModel(m_years);
    cxYearsTV->setFitsColumnsToContent(true);

    cxFrom = dateEdit(tb_Add_Year);
    cxFrom->setObjectName(QStringLiteral("cxFrom"));
    cxTo = dateEdit(tb_Add_Year);
    cxTo->setObjectName(QStringLiteral("cxTo"));
    cxDesc = new QLineEdit(tb_Add_Year);
    cxDesc->setObjectName(QStringLiteral("cxDesc"));
    cxBtn_Add_New_Year = new QPushButton(QStringLiteral("O.K."), tb_Add_Year);
    cxBtn_Add_New_Year->setObjectName(QStringLiteral("cxBtn_Add_New_Year"));

    auto* years = new QGroupBox(QStringLiteral(" System Years Settings "), tb_Add_Year);
    (new QVBoxLayout(years))->addWidget(cxYearsTV);
    auto* add = new QGroupBox(QStringLiteral(" Add New Year "), tb_Add_Year);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Start date"), cxFrom);
    form->addRow(QStringLiteral("End date"), cxTo);
    form->addRow(QStringLiteral("Year Description "), cxDesc);
    auto* addLayout = new QVBoxLayout(add);
    addLayout->addLayout(form);
    addLayout->addWidget(cxBtn_Add_New_Year, 0, Qt::AlignRight);
    addLayout->addStretch(1);

    auto* groups = new QHBoxLayout;
    groups->addWidget(years, 3);
    groups->addWidget(add, 2);
    auto* layout = new QVBoxLayout(tb_Add_Year);
    layout->addWidget(Heading(QStringLiteral(" Years Set up"), tb_Add_Year));
    layout->addWidget(Wrapped(
        QStringLiteral(" Please specify a new system year. The Wizard  will automatically suggest "
                       "the period.   Click on O.K to add the new year.  When you are finished, "
                       "press Next."),
        tb_Add_Year));
    layout->addLayout(groups, 1);
    cxpanBase->addPage(tb_Add_Year);
    // Overlap and other errors from adding a year are reported through the global handler rather
    // than leaving the Qt slot.
    connect(cxBtn_Add_New_Year, &QPushButton::clicked, this, [this] {
        try {
            cxBtn_Add_New_YearClick();
        } catch (const std::exception& e) {
            Globals->HandleException(LogSender(this), e);
        }
    });
}

// The default-year page: the combo starts with no list and is filled by tb_DefaultShow; O.K.
// stores the chosen year as the default.
void TJOV_frm_Wizard_New_Year::BuildDefault() {
    tb_Default = new QWidget(this);
    tb_Default->setObjectName(QStringLiteral("tb_Default"));
    cxActive_Year = new LookupCombo(QString(), tb_Default);
    cxActive_Year->setObjectName(QStringLiteral("cxActive_Year"));
    cxActive_Year->setMaxVisibleItems(10);
    cxDefault_Year = new QPushButton(QStringLiteral("O.K."), tb_Default);
    cxDefault_Year->setObjectName(QStringLiteral("cxDefault_Year"));
    auto* group = new QGroupBox(QStringLiteral("Set up default Year"), tb_Default);
    auto* row = new QHBoxLayout(group);
    row->addWidget(new QLabel(QStringLiteral("Default Year"), group));
    row->addWidget(cxActive_Year, 1);
    row->addWidget(cxDefault_Year);
    auto* layout = new QVBoxLayout(tb_Default);
    layout->addWidget(Heading(QStringLiteral(" Default year"), tb_Default));
    layout->addWidget(
        new QLabel(QStringLiteral(" Please specify a new default year."), tb_Default));
    layout->addWidget(group);
    layout->addStretch(1);
    cxpanBase->addPage(tb_Default);
    connect(cxDefault_Year, &QPushButton::clicked, this,
            &TJOV_frm_Wizard_New_Year::cxDefault_YearClick);
}

// The close-year page's two options are checked here, but tb_Close_YearShow sets both anew from
// Globals->Allow_cached_ABS each time the page is shown.
void TJOV_frm_Wizard_New_Year::BuildCloseYear() {
    tb_Close_Year = new QWidget(this);
    tb_Close_Year->setObjectName(QStringLiteral("tb_Close_Year"));
    cxRecalc =
        new QCheckBox(QStringLiteral("Recalculate absence for ALL employees"), tb_Close_Year);
    cxRecalc->setObjectName(QStringLiteral("cxRecalc"));
    cxClose_Year =
        new QCheckBox(QStringLiteral("Close Previous Years of ALL employees"), tb_Close_Year);
    cxClose_Year->setObjectName(QStringLiteral("cxClose_Year"));
    cxRecalc->setChecked(true);
    cxClose_Year->setChecked(true);
    auto* layout = new QVBoxLayout(tb_Close_Year);
    layout->addWidget(Heading(QStringLiteral(" Default year"), tb_Close_Year));
    layout->addWidget(Wrapped(
        QStringLiteral("Recalculates absences - the system will automaticaly calculate absence for "
                       "all employee and help cross smoothly to a new year."),
        tb_Close_Year));
    layout->addWidget(Wrapped(
        QStringLiteral("Close previous year - the system will close employees years.  It prevents "
                       "the balances of previous years from changing."),
        tb_Close_Year));
    layout->addWidget(cxRecalc);
    layout->addWidget(cxClose_Year);
    layout->addStretch(1);
    cxpanBase->addPage(tb_Close_Year);
}

// Only the add-year, default and close-year pages load anything; the welcome and execute pages
// fall to default. Errors are reported, not propagated to the frame.
void TJOV_frm_Wizard_New_Year::ShowPage(int Page) {
    try {
        switch (Page) {
        case AddYear:
            tb_Add_YearShow();
            break;
        case Default:
            tb_DefaultShow();
            break;
        case CloseYear:
            tb_Close_YearShow();
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        Globals->HandleException(LogSender(this), e);
    }
}

// Detaches the combo, the grid model and both sources from cDS_Years. It runs before the add-year
// page reloads the years, and in the destructor so no view is left pointing at the data module's
// dataset.
void TJOV_frm_Wizard_New_Year::Unbind() {
    cxActive_Year->setListSource(nullptr, {}, {});
    m_years->setDataSet(nullptr);
    dsYears.setDataSet(nullptr);
    dsYears_LookUP.setDataSet(nullptr);
}

// QDate::addMonths clamps to the month's last day, so a year that starts on the 29th of February
// is followed by one that starts on the 28th. For a year starting in April of year Y, the
// suggestion runs from April of Y+1 to the last day of March of Y+2 and is named Y+1, zero-padded
// to four digits.
void TJOV_frm_Wizard_New_Year::SuggestNextYear(TDateTime LatestStart, TDateTime& Start,
                                               TDateTime& End, QString& Description) {
    const QDate start = LatestStart.toDate().addMonths(12);
    Start = TDateTime::fromDate(start);
    End = TDateTime::fromDate(start.addMonths(12).addDays(-1));
    Description = QString::number(start.year()).rightJustified(4, QLatin1Char('0'));
}

// A default year ending exactly at ServerNow is not yet due; both rights and the opt-out flag must
// allow it.
bool TJOV_frm_Wizard_New_Year::IsDue(bool MayModifyParameters, bool DontShowAgain,
                                     TDateTime DefaultYearEnd, TDateTime ServerNow) {
    return MayModifyParameters && !DontShowAgain && DefaultYearEnd < ServerNow;
}

// Unbinds before Get_Year_Active reloads cDS_Years. The suggestion is built from the first
// record's YEAR_START; on an empty dataset the editors keep whatever they held.
void TJOV_frm_Wizard_New_Year::tb_Add_YearShow() {
    HourGlass hourglass;
    Unbind();
    QString description;
    m_dm.Get_Year_Active(true, false, description);
    TClientDataSet& years = m_dm.cDS_Years;
    years.First();
    if (!years.IsEmpty()) {
        TDateTime start;
        TDateTime end;
        QString name;
        SuggestNextYear(yearField(m_dm, "YEAR_START").AsDateTime(), start, end, name);
        cxFrom->setDate(start.toDate());
        cxTo->setDate(end.toDate());
        cxDesc->setText(name);
    }
    dsYears.setDataSet(&years);
    dsYears_LookUP.setDataSet(&years);
    dsYears.setEnabled(true);
    // On this page only dsYears and the grid model are live; the lookup source stays off until the
    // default page.
    dsYears_LookUP.setEnabled(false);
    m_years->setDataSet(&years);
}

// The end must fall strictly after the start: a one-day range with equal dates fails with the
// overlap message. Ranges overlapping a stored year fail with those years listed. The code
// returned by NewRecord is kept in NewYearCode for the default page, and changes are applied only
// when the post left some pending.
void TJOV_frm_Wizard_New_Year::cxBtn_Add_New_YearClick() {
    const TDateTime start = TDateTime::fromDate(cxFrom->date());
    const TDateTime end = TDateTime::fromDate(cxTo->date());
    if (!(end > start))
        throw Exception(kOverlap);
    QString overlapping;
    if (m_dm.Get_OverLappingYears(0, overlapping, start, end))
        throw Exception(kOverlap + QStringLiteral("\r\n") + overlapping);
    TClientDataSet& years = m_dm.cDS_Years;
    NewYearCode =
        m_dm.NewRecord(&years, QStringLiteral("YEAR_CODE"), QStringLiteral("JOV_YEARS_G_NEW_REC"));
    yearField(m_dm, "YEAR_START").setAsDateTime(start);
    yearField(m_dm, "YEAR_END").setAsDateTime(end);
    yearField(m_dm, "DESCRIPT").setAsString(cxDesc->text());
    years.Post();
    if (years.ChangeCount() > 0)
        m_dm.Audit_ApplyUpdates(&years, 0, QStringLiteral(" Years"));
}

// The combo is detached while cDS_Years is reloaded. Once a default has been set, the other
// Get_Year_Active mode is used. Otherwise NewYearCode chooses the position: -1 moves to the first
// record, 0 (no year added) keeps where the reload left it, and any other value locates the added
// year.
void TJOV_frm_Wizard_New_Year::tb_DefaultShow() {
    HourGlass hourglass;
    dsYears_LookUP.setEnabled(false);
    cxActive_Year->setListSource(nullptr, {}, {});
    TClientDataSet& years = m_dm.cDS_Years;
    QString description;
    if (DefaultYearSet) {
        m_dm.Get_Year_Active(true, true, description);
    } else {
        m_dm.Get_Year_Active(true, false, description);
        if (NewYearCode == -1)
            years.First();
        else if (NewYearCode != 0)
            years.Locate(QStringLiteral("YEAR_CODE"), NewYearCode);
    }
    dsYears_LookUP.setDataSet(&years);
    dsYears_LookUP.setEnabled(true);
    cxActive_Year->setListSource(&dsYears_LookUP, QStringLiteral("YEAR_CODE"),
                                 QStringLiteral("DESCRIPT"));
}

// Takes the code from cDS_Years' current record, the one the combo's list source is positioned on.
// DefaultYearSet then makes later visits to the default page reload in the other mode.
void TJOV_frm_Wizard_New_Year::cxDefault_YearClick() {
    const int code = yearField(m_dm, "YEAR_CODE").AsInteger();
    m_steps->SetDefaultYear(code);
    DefaultYearSet = true;
}

// Without cached absences both options are disabled and unchecked, so the run does neither.
// Reaching this page is what enables Finish.
void TJOV_frm_Wizard_New_Year::tb_Close_YearShow() {
    const bool cached = Globals->Allow_cached_ABS;
    for (QCheckBox* box : {cxRecalc, cxClose_Year}) {
        box->setEnabled(cached);
        box->setChecked(cached);
    }
    cxpanBase->btnFinish->setEnabled(true);
}

// The checkbox states are read before BeginRun. The run is given the code and dates of cDS_Years'
// current record, plus the database's own time.
void TJOV_frm_Wizard_New_Year::btnFinishClick() {
    const bool recalculate = cxRecalc->isChecked();
    const bool closeYears = cxClose_Year->isChecked();
    BeginRun();
    bool completed = false;
    try {
        m_run.Run(yearField(m_dm, "YEAR_CODE").AsInteger(),
                  yearField(m_dm, "YEAR_START").AsDateTime(),
                  yearField(m_dm, "YEAR_END").AsDateTime(), m_dm.Get_DatabaseDateTime(),
                  recalculate, closeYears, Progress());
        // Set as soon as Run returns, even when the employees part was cancelled.
        DefaultYearSet = true;
        completed = !m_run.Employees().Cancelled();
    } catch (const std::exception& e) {
        ShowOutcome(m_run.Employees());
        Globals->HandleException(LogSender(this), e);
    }
    // A run that returned, or was cancelled, shows its outcome here; after an exception the
    // handler above has already shown it.
    if (completed || m_run.Employees().Cancelled())
        ShowOutcome(m_run.Employees());
    EndRun(completed);
}
