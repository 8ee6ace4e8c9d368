/*
 * A report catalogue screen. The kPages table decides, per report, its navigation group, its
 * parameter widgets, the defaults those widgets take, its action and its stored design. The
 * constructor builds designs, actions, navigation lists and pages in Pages order, so one index
 * names a page, its action and its stack entry. OnShow reloads a page's lists and defaults
 * whenever it is shown. Print and Preview set the action's data to the output and trigger it;
 * ExecuteReport then collects parameters, asks the data module for the report data, prepares the
 * design and prints. The report text handlers read shared members (DaysMode, ReportFrom, ReportTo,
 * TimeTotals) while the report prints, so those members must be set first.
 */
#include "reports/JOV_frmReports_Unit.h"

#include "datamodule/JOV_AbsenceSummary_Unit.h"
#include "datamodule/JOV_DM_COM_Unit.h"
#include "datamodule/JOV_DataModule_Unit.h"
#include "datamodule/TPlanningWeeks.h"
#include "framework/settings/JOV_weekNum.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/DelphiFormat.h"
#include "platform/data/Exception.h"
#include "platform/data/FieldText.h"
#include "platform/data/TClientDataSet.h"
#include "platform/os/ProgressToken.h"
#include "platform/report/TppBand.h"
#include "platform/report/TppDesignLoader.h"
#include "platform/report/TppGroup.h"
#include "platform/report/TppReport.h"
#include "platform/report/TppText.h"
#include "platform/ui/BarManager.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/DateTimeEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EditorCommit.h"
#include "platform/ui/FontNameEdit.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridDelegate.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/ListLookupCombo.h"
#include "platform/ui/ProgressDialog.h"
#include "platform/ui/WindowsColor.h"
#include "reports/JOV_frmReports_Rules.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBox>

using namespace JOV_frmReportsRules;

namespace {

using P = TJOV_frmReports::Parameter;
// Defaults a page takes when shown, beside the parameters it has.
constexpr int dYears = 1 << 16;        // From/To := the years list's current year
// These default bits share the page's parameters int with the Parameter bits, and OnShow tests
// both with &. dYears fills From/To from the current row of the years dataset.
constexpr int dPeriodWeek = 1 << 17;   // From/To := the selected period's Monday and Sunday
constexpr int dYearToToday = 1 << 18;  // From := 1 January, To := today
constexpr int dWeekFromYear = 1 << 19; // the week start := the year's start
constexpr int dToMonday = 1 << 20;     // the date := the selected period's Monday

// One row of the catalogue. `page` doubles as the widget name and the key ExecuteReport dispatches
// on. `design` names the stored design loaded by BuildDesigns. `group` indexes the five navigation
// groups.
struct PageRow {
    const char* item;
    const char* caption;
    const char* page;
    const char* action;
    const char* design;
    int group;
    int parameters;
    const char* description;
    // What the page says of its data below the description; none for most.
    const char* note = nullptr;
};

const char* const kOvertimeNote =
    "Built from submitted and approved time sheets only: a rejected sheet is left out until it is "
    "submitted again.";

// The index of a row is its page, action and stack index. Row 0 must stay the master report,
// because FormShow, cxYear_MRPropertiesCloseUp, Action_ABS_MasterReportExecute and
// RunHiddenMasterReport all use Pages[0]. Groups 2 and 4 have no rows, so their navigation lists
// stay empty.
const PageRow kPages[] = {
    {"JOV_Master_Report", "Master Report", "TS_Master_Report", "Action_ABS_MasterReport",
     "ppReport_Master_Report_Days", 0,
     P::pEmployees | P::pYear | P::pFromTo | P::pDaysHours | dYears,
     " Display a breakdown of all the transactions for the selected employee together with their "
     "entitlements and remaining days."},
    {"JOV_Employee_List", "Employee List", "TS_Employee_List", "Action_ABS_Employee_List",
     "ppReport_Employee_List", 0, P::pDepartment | P::pGrade | P::pSequence,
     " Employees with their start date and length of service."},
    {"JOV_Holidays", "Holidays", "TS_Holidays", "Action_ABS_Holidays", "ppReport_Holidays", 0,
     P::pDepartment | P::pGrade | P::pSequence | P::pYear | P::pDaysHours,
     " Leave, amount taken and remaining for the year."},
    {"JOV_Non_Attendance", "Non Attendance", "TS_Non_Attendance", "Action_ABS_Non_Attendance",
     "ppReport_Non_Attendance", 0,
     P::pDepartment | P::pGrade | P::pSequence | P::pFromTo | P::pDaysHours | dYears,
     " Absences of each employee in the period."},
    {"JOV_Departmental_Analysis", "Departmental Analysis", "TS_Departmental_Analysis",
     "Action_ABS_Departmental_Analysis", "ppReport_Departmental_Analysis", 0,
     P::pDepartment | P::pFromTo | P::pDaysHours | dYears,
     " Absence by type and its share of the department's total."},
    {"JOV_Departmental_Activity", "Departmental Activity", "TS_Departmental_Activity",
     "Action_ABS_Departmental_Activity", "ppReport_Departmental_Activity", 0,
     P::pDepartment | P::pFromTo | dYears, " Number of absence entries per employee."},
    {"JOV_User_Activity", "User Activity", "TS_User_Activity", "Action_ABS_User_Activity",
     "ppReport_User_Activity", 0, P::pFromTo | dYears, " Data entries per user in the period."},
    {"JOV_Planning_Report", "Planning Report", "TS_Planning_Report", "Action_ABS_Planning_Report",
     "PlanningReport", 0, P::pDepartment | P::pGrade | P::pSequence | P::pYear,
     " Planned absences week by week over the leave year."},
    {"JOV_Time_Taken", "Time Taken", "TS_Time_Taken", "Action_ABS_Time_Taken", "TimeTakenReport", 0,
     P::pDepartment | P::pGrade | P::pSequence | P::pFromTo | P::pDaysHours | dYears,
     " Time taken per absence type."},
    {"JOV_F_T_E_Detail", "F.T.E. Detail", "TS_FTE_Detail", "Action_ABS_FTE_Detail", "ppReport_FTE",
     0, P::pDepartment | P::pGrade | P::pSequence | P::pFromTo | P::pDaysHours | dYears,
     " Full-time-equivalent absences of the year."},
    {"JOV_Attendance_Report", "Attendance Report", "TS_Attendance_Report",
     "Action_ABS_Attendance_Report", "ppReport_Attendance_Report", 0,
     P::pTypes | P::pFromTo | P::pDepartment | P::pGrade | P::pSequence | P::pDaysHours |
         P::pEmployees | dYears,
     " Absences by type, for departments and grades or for chosen employees."},
    {"JOV_Attendance_Sheets", "Attendance Sheets", "TS_Attendance_Sheets",
     "Action_ABS_Attendance_Sheets", "ppReport_Attendance_Sheets", 0,
     P::pDepartment | P::pGrade | P::pSequence | P::pWeekStart | dWeekFromYear,
     " The week's absences day by day."},
    {"JOV_Monthly_Absences", "Monthly Absences", "TS_Monthly_Absences",
     "Action_ABS_Monthly_Absences", "MonthlyReport", 0,
     P::pDepartment | P::pGrade | P::pMonth | P::pTypes, " A calendar of the month's absences."},
    {"JOV_Holiday_summary", "Holiday Summary", "TS_Holiday_Summary", "Action_ABS_Holiday_Summary",
     "ppReport_Holiday_Summary_Days", 0,
     P::pDepartment | P::pGrade | P::pSequence | P::pYear | P::pDaysHours,
     " Each employee's leave balance for the year."},
    {"TMS_Working_Time_Act", "Working Time Act ", "TS_Working_Time_Act",
     "Action_TMS_Working_Time_Act", "ppReport_Working_Time_Act", 1, P::pEmployees | P::pMonth,
     " Organisation Of Working Time Act, 1997"},
    {"TMS_OT_by_Dept", "OverTime by Department", "TS_OT_By_Dept", "Action_TMS_Time_By_Dept",
     "ppReport_Time_by_DEPT", 1, P::pDepartment | P::pFromTo | dPeriodWeek,
     " Report OverTime by Department", kOvertimeNote},
    {"TMS_OT_by_NCHD", "OverTime by NCHD", "TS_OT_by_NCHD", "Action_TMS_Time_By_NCHD",
     "ppReport_Time_by_NCHD", 1, P::pFromTo | dPeriodWeek, " Report OverTime by NCHD",
     kOvertimeNote},
    {"TMS_OT_by_Consultant", "OverTime by Consultant", "TS_OT_by_Consultant",
     "Action_TMS_Time_By_Consultant", "ppReport_Time_by_Consultant", 1, P::pFromTo | dYearToToday,
     " Report OverTime by Consultant", kOvertimeNote},
    {"TMS_Unsigned_T_R", "Unsigned Time Report", "TS_Unsigned_TMS", "Action_TMS_Unsigned",
     "ppUnsigned_TR", 1, P::pWeekStart | dToMonday, " Unsigned TimeSheet Report"},
    {"TC_Employee_Status", "Employee Status", "TS_TC_Employee_Status", "Action_TC_Employee_Status",
     "ppReport_TC_Employee_Status", 3, 0, " Employee Status"},
};

DateTimeEdit* dateEdit(QWidget* parent, const QString& name) {
    // Creates a date-only editor with the object name the page uses for that field.
    auto* edit = new DateTimeEdit(DateTimeEdit::Kind::Date, parent);
    edit->setObjectName(name);
    return edit;
}

// An empty editor is the empty date, day 0.
TDateTime dateOf(const DateTimeEdit* edit) {
    // The time of day is dropped, so a From or To date always starts at midnight.
    return edit && edit->dateTime() ? edit->dateTime()->datePart() : TDateTime();
}

// An empty value clears the editor. Any other value is stored without its time part.
void setDate(DateTimeEdit* edit, TDateTime value) {
    if (edit)
        edit->setDateTime(value.isEmpty() ? std::nullopt : std::optional(value.datePart()));
}

// The C locale keeps month names in English, matching the C-locale "MMMM yyyy" parsing in
// ShowMonthAndYear and ExecuteReport, so the text always round-trips.
QString monthText(TDateTime day) {
    return QLocale::c().toString(day.toDate(), QStringLiteral("MMMM yyyy"));
}

} // namespace

// Pages is filled first because BuildDesigns, BuildActions, BuildNavBar and BuildPages all walk
// it. PageControl must exist before BuildPages adds the page widgets. SourcesConnected starts
// false, so OnShow does nothing until ConnectDataSources has run.
TJOV_frmReports::TJOV_frmReports(QWidget* Owner, const QString& Arguments, TDM& DataModule)
    : TfrmzrShell_BaseNode(Owner, Arguments, DataModule) {
    setObjectName(QStringLiteral("JOV_frmReports"));
    setWindowTitle(QStringLiteral("Reports"));
    HourGlass wait;
    // Every design reads through this pipeline, so whatever dataset dsReport holds when Print runs
    // is the report's data.
    ppPipeLine.setDataSource(&m_dm.dsReport);
    Refresh_All = dxBarManager1
                      ->addButton(dxBarManager1Bar1->root, QStringLiteral("Refresh_All"),
                                  QStringLiteral("Refresh"), QStringLiteral("Options"))
                      .action;
    Refresh_All->setShortcut(QKeySequence(Qt::Key_F5));
    // F5 reconnects every list source.
    OnExecute(Refresh_All, [this] { Refresh_AllExecute(); });

    for (const PageRow& row : kPages) {
        TReportPage p;
        p.item = QLatin1String(row.item);
        p.caption = QString::fromUtf8(row.caption);
        p.page = QLatin1String(row.page);
        p.action = QLatin1String(row.action);
        p.design = QLatin1String(row.design);
        p.group = row.group;
        p.parameters = row.parameters;
        p.description = QString::fromUtf8(row.description);
        if (row.note)
            p.note = QString::fromUtf8(row.note);
        Pages.append(p);
    }
    BuildDesigns();
    BuildActions();

    auto* layout = new QHBoxLayout(this);
    auto* split = new QSplitter(this);
    layout->addWidget(split);
    NavBar = new QToolBox(split);
    NavBar->setObjectName(QStringLiteral("NavBar"));
    auto* right = new QWidget(split);
    auto* rightLayout = new QVBoxLayout(right);
    PageControl = new QStackedWidget(right);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    rightLayout->addWidget(PageControl, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnPrint = new QPushButton(QStringLiteral("&Print"), right);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnPreview = new QPushButton(QStringLiteral("P&review"), right);
    btnPreview->setObjectName(QStringLiteral("btnPreview"));
    buttons->addWidget(btnPrint);
    buttons->addWidget(btnPreview);
    rightLayout->addLayout(buttons);
    split->setStretchFactor(1, 3);
    BuildNavBar();
    BuildPages();
    // Both buttons only set the page action's output flag and trigger it, through Guarded.
    connect(btnPrint, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnPrintClick(); }); });
    connect(btnPreview, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnPreviewClick(); }); });
    SourcesConnected = false;
}

TJOV_frmReports::~TJOV_frmReports() {
    ReleaseMasterChildren();
}

QString TJOV_frmReports::GroupCaption(int group) {
    static const char* captions[] = {"Absence Control", "Timesheets Management",
                                     "Expensesheet Management", "TimeClock Control",
                                     "Office Diary"};
    // An index outside 0..4 gives an empty caption.
    return group >= 0 && group < 5 ? QLatin1String(captions[group]) : QString();
}

void TJOV_frmReports::BuildNavBar() {
    static const char* names[] = {"ABS", "TMS", "EXP", "TC", "SCH"};
    // One list per group, including groups that have no pages. Each item stores its page index in
    // Qt::UserRole, which equals the stack index because BuildPages adds pages in the same order.
    for (int g = 0; g < 5; ++g) {
        auto* links = new QListWidget(NavBar);
        links->setObjectName(QLatin1String(names[g]));
        for (int i = 0; i < Pages.size(); ++i) {
            if (Pages[i].group != g)
                continue;
            auto* item = new QListWidgetItem(Pages[i].caption, links);
            item->setData(Qt::UserRole, i);
        }
        connect(links, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
            Guarded([this, item] { NavBarLinkPress(item->data(Qt::UserRole).toInt()); });
        });
        NavBar->addItem(links, GroupCaption(g));
        m_groupLinks.append(links);
    }
}

// Maps the handler and pipeline names used inside the stored designs to this screen's members. The
// closures capture `this` and read member state only while a report prints, so one set of bindings
// serves every design and every run.
TppDesignBindings TJOV_frmReports::DesignBindings() {
    TppDesignBindings b;
    b.Pipelines = {{ppPipeLine.UserName, &ppPipeLine},
                   {ppChildData.UserName, &ppChildData},
                   {ppDBsummary.UserName, &ppDBsummary}};
    auto text = [this](void (TJOV_frmReports::*handler)(TppComponent&, QString&)) {
        return [this, handler](TppComponent& sender, QString& text) {
            (this->*handler)(sender, text);
        };
    };
    b.GetText = {
        {QStringLiteral("OnHoursGetText_BLANK_ZERO"),
         text(&TJOV_frmReports::OnHoursGetText_BLANK_ZERO)},
        {QStringLiteral("OnHoursGetText_BLANK_NULL"),
         text(&TJOV_frmReports::OnHoursGetText_BLANK_NULL)},
        {QStringLiteral("MR_TR_HOURSGetText"), text(&TJOV_frmReports::MR_TR_HOURSGetText)},
        {QStringLiteral("MR_SUM_HOURSGetText"), text(&TJOV_frmReports::MR_SUM_HOURSGetText)},
        {QStringLiteral("MasterReportNameGetText"),
         [this](TppComponent&, QString& name) {
             // The employee's name is built from the current record of the main pipeline.
             name = ppPipeLine.FieldText(QStringLiteral("FIRSTNAME")) + QLatin1Char(' ') +
                    ppPipeLine.FieldText(QStringLiteral("SURNAME"));
         }},
    };
    // Reads the named field of the pipeline's current record as text.
    auto field = [this](const char* name) { return ppPipeLine.FieldText(QLatin1String(name)); };
    // Valid only after ApplyGrouping has set that design's VARSORTCRITERIA caption, which
    // ExecuteReport does for pages with a sequence.
    auto grouped = [](TppComponent& sender) { return GroupedByGrade(*sender.Report()); };
    auto date = [](const char* format, TDateTime day) {
        return DelphiFormat::FormatDateTime(QLatin1String(format), day);
    };
    const QList<std::pair<const char*, std::function<void(TppComponent&, QString&)>>> texts = {
        {"FullName",
         [field](TppComponent&, QString& t) {
             t = field("FIRSTNAME") + QLatin1Char(' ') + field("SURNAME");
         }},
        {"SurnameFirstName",
         [field](TppComponent&, QString& t) {
             t = field("SURNAME") + QLatin1Char(' ') + field("FIRSTNAME");
         }},
        {"NumberAndName",
         [field](TppComponent&, QString& t) {
             t = field("EMP_NUM") + QLatin1Char(' ') + field("FIRSTNAME") + QLatin1Char(' ') +
                 field("SURNAME");
         }},
        {"varDeptGrade",
         [field, grouped](TppComponent& sender, QString& t) {
             // Grade grouping heads each group with the grade description; department grouping
             // heads it with the department description.
             t = grouped(sender) ? QStringLiteral("Grade : ") + field("DESCRIPT")
                                 : QStringLiteral("Department : ") + field("DEPT_DESC");
         }},
        {"DepartmentHeading",
         [](TppComponent&, QString& t) { t = QStringLiteral("Department : ") + t; }},
        {"varGradeHeader",
         [grouped](TppComponent& sender, QString& t) {
             // Shows the other attribute's column heading: a report grouped by grade lists the
             // department per line, and a report grouped by department lists the grade.
             t = grouped(sender) ? QStringLiteral("Department") : QStringLiteral("Grade");
         }},
        {"varOtherAttribute",
         [field, grouped](TppComponent& sender, QString& t) {
             t = grouped(sender) ? field("DEPT_DESC") : field("DESCRIPT");
         }},
        {"varTitle",
         [this](TppComponent&, QString& t) {
             // Uses the year of TodayDate, not the selected leave year.
             t = QStringLiteral("Holiday Report for Year %1").arg(TodayDate.toDate().year());
         }},
        {"HoursText",
         [this](TppComponent&, QString& t) {
             // Only hours mode converts the text; days text prints as it is.
             if (!DaysMode)
                 t = MinutesToHRS(t);
         }},
        {"ConsultantName", [this](TppComponent&, QString& t) { t = ConsultantName; }},
        {"UnsignedHeading",
         [this](TppComponent&, QString& t) { t = QStringLiteral("Individual : ") + UnsignedName; }},
        {"DateRange",
         [this](TppComponent&, QString& t) { t = DateRangeText(ReportFrom, ReportTo); }},
        {"PeriodFrom",
         [this](TppComponent&, QString& t) { t = FieldText::DateTimeToStr(ReportFrom, ftDate); }},
        {"PeriodTo",
         [this](TppComponent&, QString& t) { t = FieldText::DateTimeToStr(ReportTo, ftDate); }},
        {"NoDataWhenZero",
         [](TppComponent&, QString& t) {
             // Text that does not parse as a number also converts to 0, so it prints "no data".
             // "3.0" prints as "3".
             const double count = t.toDouble();
             t = count == 0 ? QStringLiteral("no data")
                            : DelphiFormat::FormatFloat(QStringLiteral("#0"), count);
         }},
        {"WEEKCOMMENCING",
         [this, date](TppComponent&, QString& t) {
             t = QStringLiteral("Week Commencing ") + date("dddd dd mmmm yyyy", ReportFrom);
         }},
        {"DayHeading",
         [this, date](TppComponent& sender, QString& t) {
             // The component's Tag picks the day: Tag 1 is ReportFrom, and Tag 7 is ReportFrom +
             // 6, the last day of the seven that ExecuteReport asks for on attendance sheets.
             t = date("ddd dd", ReportFrom + (sender.Tag - 1));
         }},
    };
    for (const auto& [name, handler] : texts)
        b.GetText.insert(QLatin1String(name), handler);
    // The pointer is taken once, when the bindings are built. If Globals is null then, the
    // employer texts print blank for the screen's lifetime. Otherwise they read the details as
    // they stand at print time.
    const TOrganisationDetails* organisation = Globals ? &Globals->OrganisationDetails : nullptr;
    auto employer = [organisation](QString (*part)(const TOrganisationDetails&)) {
        return [organisation, part](TppComponent&, QString& t) {
            t = organisation ? part(*organisation) : QString();
        };
    };
    b.GetText.insert(QStringLiteral("EmployerName"),
                     employer([](const TOrganisationDetails& o) { return o.Name; }));
    b.GetText.insert(QStringLiteral("EmployerAddress1"),
                     employer([](const TOrganisationDetails& o) { return o.Address1; }));
    b.GetText.insert(QStringLiteral("EmployerAddress2"),
                     employer([](const TOrganisationDetails& o) {
                         return QStringList({o.Address2a, o.Address2b}).join(QStringLiteral(", "));
                     }));
    b.GetText.insert(QStringLiteral("EmployerNumber"),
                     employer([](const TOrganisationDetails& o) { return o.EmployerNumber; }));
    // The component's Tag is the box number, 1 to 8.
    b.GetText.insert(QStringLiteral("EmployerNumberCharacter"), [organisation](TppComponent& sender,
                                                                               QString& t) {
        t = organisation ? EmployerNumberCharacter(organisation->EmployerNumber, sender.Tag)
                         : QString();
    });
    // Prints a running total that ppCalc_SUMCalc has built up, as hours and minutes.
    auto total = [this](double TTimeTotals::*sum) {
        return [this, sum](TppComponent&, QString& t) { t = DayFractionText(TimeTotals.*sum); };
    };
    b.GetText.insert(QStringLiteral("ppCalc_Schedule_TimeGetText"),
                     total(&TTimeTotals::ScheduleTime));
    b.GetText.insert(QStringLiteral("ppCALC_Total_OTGetText"), total(&TTimeTotals::TotalOT));
    b.GetText.insert(QStringLiteral("ppCALC_Total_ALGetText"), total(&TTimeTotals::TotalAL));
    b.GetText.insert(QStringLiteral("ppCalc_Total_TimeGetText"), total(&TTimeTotals::TotalTime));
    // The detail lines' times, each from its own field.
    const auto lineTime = [](TppComponent& sender, QString& t) {
        auto* text = dynamic_cast<TppDBText*>(&sender);
        const Variant v = text && text->DataPipeline
                              ? text->DataPipeline->FieldValue(text->DataField)
                              : Variant::null();
        t = v.hasValue() ? DayFractionText(v.toDouble()) : QString();
    };
    for (const char* name :
         {"ppSchedule_TimeFormat", "ppTOTAL_OTFormat", "ppTOTAL_ALFormat", "ppTotal_TimeFormat",
          "ppTOTAL_SCH_NCHDFormat", "ppTOTAL_OT_NCHDFormat", "ppTOTAL_AL_NCHDFormat",
          "ppTOTAL_TOTAL_NCHDFormat"})
        b.GetText.insert(QLatin1String(name), lineTime);
    // Accumulate into and reset TimeTotals; see ppCalc_SUMCalc and ppCalc_SUMGroupBreak.
    b.Calc = {{QStringLiteral("ppCalc_SUMCalc"),
               [this](TppVariable& v, Variant& value) { ppCalc_SUMCalc(v, value); }},
              {QStringLiteral("ppCalc_SUMGroupBreak"),
               [this](TppVariable& v, Variant& value) { ppCalc_SUMGroupBreak(v, value); }}};
    // The employee list's groups break on the code behind the heading that varDeptGrade prints, so
    // a group changes exactly when its heading would.
    b.BreakValues = {{QStringLiteral("EmpListBreakValue"), [this](TppGroup& group, QString& v) {
                          v = ppPipeLine.FieldText(GroupedByGrade(*group.Report())
                                                       ? QStringLiteral("GRADE_CODE")
                                                       : QStringLiteral("DEPT_CODE"));
                      }}};
    b.BandEvents = {{QStringLiteral("MasterReportDetailBeforePrint"),
                     [this](TppBand& band) { MasterReportDetailBeforePrint(band); }}};
    return b;
}

// One report object per page design, plus the hours variants of the master report and holiday
// summary and the by-consultant unsigned report, which ExecuteReport and the action handlers
// choose at run time. The bindings are built once and shared by every design.
void TJOV_frmReports::BuildDesigns() {
    QStringList names;
    for (const TReportPage& p : std::as_const(Pages))
        names.append(p.design);
    names << QStringLiteral("ppReport_Master_Report_Hours")
          << QStringLiteral("ppReport_Holiday_Summary_Hours")
          << QStringLiteral("ppUnsigned_TR_byCon");
    const TppDesignBindings bindings = DesignBindings();
    for (const QString& name : std::as_const(names)) {
        auto report = std::make_unique<TppReport>();
        report->UserName = name;
        report->DataPipeline = &ppPipeLine;
        // Two passes run the band and calc events twice, which is why ppCalc_SUMGroupBreak and
        // MasterSummaries guard against counting a record twice.
        report->PassSetting = TppPassSetting::psTwoPass;
        // A report without a stored design previews the template page.
        const QString file = QStringLiteral(":/designs/%1.json").arg(name);
        // A name without a resource file keeps an empty report object, so Design() still finds it.
        if (QFile::exists(file))
            TppDesignLoader::LoadFile(file, *report, bindings);
        m_designs[name] = std::move(report);
    }
}

TppReport* TJOV_frmReports::Design(const QString& name) const {
    const auto it = m_designs.find(name);
    // Null for a name BuildDesigns never created.
    return it == m_designs.end() ? nullptr : it->second.get();
}

void TJOV_frmReports::BuildActions() {
    // The action at index i runs page i. Its data is the output: btnPrintClick sets 1 and
    // btnPreviewClick sets 0 just before triggering it.
    for (int i = 0; i < Pages.size(); ++i) {
        auto* action = new QAction(Pages[i].caption, this);
        action->setObjectName(Pages[i].action);
        action->setData(0); // the output: 1 printer, 0 screen
        // A parameter still being typed goes in before the report runs.
        connect(action, &QAction::triggered, this, [this, i, action] {
            // When the focused editor's value cannot be committed, the report is not run.
            if (EditorCommit::commitFocused())
                ExecuteReport(i, action->data().toInt());
        });
        ReportActions.append(action);
    }
}

QAction* TJOV_frmReports::ActionForPage(int pageIndex) const {
    // Null for an index outside the action list, including -1 from indexOf on a page that is not
    // in the stack.
    return pageIndex >= 0 && pageIndex < ReportActions.size() ? ReportActions[pageIndex] : nullptr;
}

void TJOV_frmReports::BuildPages() {
    // Adding in Pages order keeps the stack index equal to the page index, which NavBarLinkPress
    // and ActionForPage rely on.
    for (TReportPage& p : Pages) {
        BuildPage(p);
        PageControl->addWidget(p.widget);
    }
}

// Only the widgets named by the page's parameter bits, or needed by a specific page, are created.
// The others stay null, and the rest of the screen tests those pointers; for example, a page
// without days and hours reports in days. `s` is the page name without its first three characters
// and suffixes each widget's object name.
void TJOV_frmReports::BuildPage(TReportPage& p) {
    p.widget = new QWidget(PageControl);
    p.widget->setObjectName(p.page);
    auto* v = new QVBoxLayout(p.widget);
    auto* title = new QFrame(p.widget);
    title->setObjectName(p.page + QStringLiteral("_Title"));
    title->setProperty("Tag", 1);
    title->setFrameShape(QFrame::StyledPanel);
    auto* titleRow = new QHBoxLayout(title);
    titleRow->setSpacing(5);
    QFont big = font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    p.groupLabel = new QLabel(title);
    p.dashLabel = new QLabel(QStringLiteral("-"), title);
    p.linkLabel = new QLabel(title);
    for (QLabel* l : {p.groupLabel, p.dashLabel, p.linkLabel}) {
        l->setFont(big);
        titleRow->addWidget(l);
    }
    titleRow->addStretch();
    v->addWidget(title);

    auto* box = new QGroupBox(QStringLiteral("Parameters"), p.widget);
    auto* form = new QFormLayout(box);
    const QString s = p.page.mid(3);
    const int has = p.parameters;
    // The attendance report extracts either by department and grade or by employee, by its tab.
    QFormLayout* byDeptGrade = form;
    QFormLayout* byEmployee = form;
    // On the attendance report, department, grade, sequence and the days/hours choice go on the
    // first tab and the employee grid on the second. ExecuteReport reads the open tab to decide
    // how to extract. Every other page puts all rows on one form.
    if (p.page == QLatin1String("TS_Attendance_Report")) {
        p.extract = new QTabWidget(box);
        p.extract->setObjectName(QStringLiteral("pcExtract_") + s);
        auto* deptGrade = new QWidget(p.extract);
        auto* employee = new QWidget(p.extract);
        byDeptGrade = new QFormLayout(deptGrade);
        byEmployee = new QFormLayout(employee);
        p.extract->addTab(deptGrade, QStringLiteral("Extract By Dept/Grade"));
        p.extract->addTab(employee, QStringLiteral("Extract By Employee"));
    }
    if (has & pDepartment) {
        p.department = new ListLookupCombo(box);
        p.department->setObjectName(QStringLiteral("cxLookup_Department_") + s);
        p.departmentAll = new QCheckBox(QStringLiteral("All Departments"), box);
        p.departmentAll->setObjectName(QStringLiteral("cxCHbox_Department_All_") + s);
        auto* row = new QHBoxLayout;
        row->addWidget(p.department, 1);
        row->addWidget(p.departmentAll);
        byDeptGrade->addRow(QStringLiteral("Department :"), row);
    }
    if (has & pGrade) {
        p.grade = new ListLookupCombo(box);
        p.grade->setObjectName(QStringLiteral("cxLookup_Grade_") + s);
        p.gradeAll = new QCheckBox(QStringLiteral("All Grades"), box);
        p.gradeAll->setObjectName(QStringLiteral("cxChB_grade_ALL_") + s);
        auto* row = new QHBoxLayout;
        row->addWidget(p.grade, 1);
        row->addWidget(p.gradeAll);
        byDeptGrade->addRow(QStringLiteral("Grade :"), row);
    }
    if (has & pSequence) {
        p.sequence = new QComboBox(box);
        p.sequence->setObjectName(QStringLiteral("cbSequence_") + s);
        p.sequence->addItems(OrderByEntries());
        p.sequence->setCurrentIndex(0);
        byDeptGrade->addRow(QStringLiteral("Sequence :"), p.sequence);
    }
    if (has & pYear) {
        p.year = new QComboBox(box);
        p.year->setObjectName(QStringLiteral("cxYear_") + s);
        connect(p.year, &QComboBox::activated, this,
                [this, &p] { Guarded([this, &p] { cxYear_MRPropertiesCloseUp(p.year); }); });
        form->addRow(QStringLiteral("Year :"), p.year);
    }
    if (has & (pFromTo | pWeekStart)) {
        p.from = dateEdit(box, QStringLiteral("cxFrom_") + s);
        // The Unsigned page's single date is the date its sheets are due by, the Attendance Sheets
        // date starts its week, and every other first date is a range start.
        form->addRow(has & pWeekStart ? (has & dToMonday ? QStringLiteral("To a Date :")
                                                         : QStringLiteral("Week Commencing :"))
                                      : QStringLiteral("From :"),
                     p.from);
    }
    if (has & pFromTo) {
        p.to = dateEdit(box, QStringLiteral("cxTo_") + s);
        form->addRow(QStringLiteral("To :"), p.to);
    }
    if (has & pMonth) {
        p.month = new QLineEdit(box);
        p.month->setObjectName(QStringLiteral("cxMonth_") + s);
        connect(p.month, &QLineEdit::editingFinished, this,
                [this, &p] { Guarded([this, &p] { ShowMonthAndYear(p.month); }); });
        form->addRow(QStringLiteral("Month :"), p.month);
    }
    auto dropDown = [box](const char* name) {
        auto* combo = new ListLookupCombo(box);
        combo->setObjectName(QLatin1String(name));
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        return combo;
    };
    if (p.page == QLatin1String("TS_OT_by_NCHD")) {
        p.individual = dropDown("cxDBNCHD");
        p.allIndividuals = new QCheckBox(QStringLiteral("All NCHD"), box);
        p.allIndividuals->setObjectName(QStringLiteral("cxALLNCHD"));
        auto* row = new QHBoxLayout;
        row->addWidget(p.individual, 1);
        row->addWidget(p.allIndividuals);
        form->addRow(QStringLiteral("NCHD :"), row);
    }
    if (p.page == QLatin1String("TS_OT_by_Consultant")) {
        p.consultant = dropDown("cxDBConsult");
        form->addRow(QStringLiteral("Consultant :"), p.consultant);
    }
    // Both radio buttons share the group box as parent, so they exclude each other. By Consultant
    // starts checked.
    if (p.page == QLatin1String("TS_Unsigned_TMS")) {
        p.byConsultant = new QRadioButton(QStringLiteral("By Consultant"), box);
        p.byConsultant->setObjectName(QStringLiteral("radByConsultant"));
        p.byConsultant->setChecked(true);
        p.byIndividual = new QRadioButton(QStringLiteral("By Individual"), box);
        p.byIndividual->setObjectName(QStringLiteral("radByNCHD"));
        p.allConsultants = new QCheckBox(QStringLiteral("For All Consultants"), box);
        p.allConsultants->setObjectName(QStringLiteral("dxAllConsultants"));
        p.consultant = dropDown("cxDBConsultant");
        p.individual = dropDown("cxDBInd");
        form->addRow(p.byConsultant, p.consultant);
        form->addRow(QString(), p.allConsultants);
        form->addRow(p.byIndividual, p.individual);
        // Each choice enables its own drop-down only.
        const auto enable = [&p] {
            p.consultant->setEnabled(p.byConsultant->isChecked());
            p.individual->setEnabled(p.byIndividual->isChecked());
        };
        connect(p.byConsultant, &QRadioButton::toggled, this, enable);
        enable();
    }
    // All three calendar options start checked. ExecuteReport passes each one to the calendar
    // builder.
    if (p.page == QLatin1String("TS_Monthly_Absences")) {
        auto option = [&](const char* name, const char* caption) {
            auto* check = new QCheckBox(QLatin1String(caption), box);
            check->setObjectName(QLatin1String(name));
            check->setChecked(true);
            form->addRow(QString(), check);
            return check;
        };
        p.includeWeekends = option("cxCHbox_Weekends_M_ABS", "Include Weekends and Bank Holidays");
        p.showPrintDate = option("cxCHbox_PrintDate_M_ABS", "Show Printout Date and Time");
        p.showAbbreviations =
            option("cxCHbox_Abbreviations_M_ABS", "Show Absence and Period Abbreviation");
    }

    // Days is only the starting choice; DaysHoursDefault moves it to the user's default each time
    // the page is shown.
    if (has & pDaysHours) {
        auto* mode = new QGroupBox(QStringLiteral("Print Employee Mode"), box);
        mode->setObjectName(QStringLiteral("cxABS_Based_") + s);
        auto* h = new QHBoxLayout(mode);
        p.days = new QRadioButton(QStringLiteral("Days"), mode);
        p.hours = new QRadioButton(QStringLiteral("Hours"), mode);
        p.days->setChecked(true);
        h->addWidget(p.days);
        h->addWidget(p.hours);
        h->addStretch();
        byDeptGrade->addRow(mode);
    }
    // The hidden TRANS_CODE column is the value SelectedTypes reads for each selected row.
    if (has & pTypes) {
        p.types = new Grid(box);
        p.types->setObjectName(QStringLiteral("cxTRANS_CODE_TV_") + s);
        GridView view(QStringLiteral("cxTRANS_CODE_TV"));
        view.readOnly = true;
        view.columns = {GridColumn(QStringLiteral("DESCRIPT"), QStringLiteral("Absence Type")),
                        GridColumn(QStringLiteral("TRANS_CODE"))};
        view.columns[1].visible = false;
        p.types->addView(std::move(view));
        // The model starts with no dataset. ConnectDataSources attaches the transaction codes, and
        // DisconnectDataSources detaches them again.
        auto* model = new DataSetModel(nullptr, this);
        m_models.append(model);
        p.types->setModel(model);
        p.types->setFitsColumnsToContent(true);
        p.types->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
        form->addRow(QStringLiteral("Absence Types :"), p.types);
    }
    // EMP_HID stays hidden but is the id SelectedEmployees reads.
    if (has & pEmployees) {
        p.employees = new Grid(box);
        p.employees->setObjectName(QStringLiteral("cxBandedTV_") + s);
        GridView view(QStringLiteral("cxBandedTV"));
        view.readOnly = true;
        view.columns = {GridColumn(QStringLiteral("EMP_NUM"), QStringLiteral("Employee Number")),
                        GridColumn(QStringLiteral("SURNAME"), QStringLiteral("Surname")),
                        GridColumn(QStringLiteral("FIRSTNAME"), QStringLiteral("Firstname")),
                        GridColumn(QStringLiteral("EMP_HID")),
                        GridColumn(QStringLiteral("END_DATE"), QStringLiteral("End Date"))};
        view.columns[3].visible = false;
        // The working-time page shows the end date; the others keep it out of sight.
        view.columns[4].visible = p.page == QLatin1String("TS_Working_Time_Act");
        p.employees->addView(std::move(view));
        auto* model = new DataSetModel(nullptr, this);
        m_models.append(model);
        p.employees->setModel(model);
        p.employees->setFitsColumnsToContent(true);
        p.employees->setIncrementalSearch(true);
        // The working-time form is for one employee, so only that page limits the selection to one
        // row.
        p.employees->view()->setSelectionMode(p.page == QLatin1String("TS_Working_Time_Act")
                                                  ? QAbstractItemView::SingleSelection
                                                  : QAbstractItemView::ExtendedSelection);
        byEmployee->addRow(p.employees);
    }
    if (p.extract)
        form->addRow(p.extract);
    v->addWidget(box, 1);

    // Every text is HTML-escaped because the label renders rich text; the note line appears only
    // when the page has one.
    auto* info = new QLabel(
        QStringLiteral("<b>%1</b><br>%2%3")
            .arg(p.caption.toHtmlEscaped(), p.description.trimmed().toHtmlEscaped(),
                 p.note.isEmpty() ? QString() : QStringLiteral("<br>") + p.note.toHtmlEscaped()),
        p.widget);
    info->setObjectName(p.page + QStringLiteral("_Info"));
    info->setWordWrap(true);
    info->setAutoFillBackground(true);
    QPalette pal = info->palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 225)); // the information colour
    info->setPalette(pal);
    info->setMargin(6);
    v->addWidget(info);
}

// TodayDate is read first because OnShow's defaults use it. The links are reset to -1 so that
// PageControlPageChanging writes the title labels. Refresh_AllExecute must connect the sources
// before OnShow, which returns at once while SourcesConnected is false.
void TJOV_frmReports::FormShow() {
    HourGlass wait;
    TodayDate = m_dm.Get_DatabaseDateTime();
    PreviousLink = CurrentLink = -1;
    GoToDefaultYear = true;
    Refresh_AllExecute();
    CurrentLink = 0;
    OnShow(0);
    ActivatePage(0);
    CurrentReportPage = Pages[0].widget;
}

// A full disconnect before reconnecting also detaches the grid models and the master report's
// child sources.
void TJOV_frmReports::Refresh_AllExecute() {
    HourGlass wait;
    DisconnectDataSources();
    ConnectDataSources();
}

// Only binds sources and grid models to their datasets. The data itself is loaded per page in
// OnShow through the data module.
void TJOV_frmReports::ConnectDataSources() {
    const std::pair<TDataSource*, TClientDataSet*> bindings[] = {
        {&dsDepartments_List, &cDS_Department_List},
        {&dsGrades_List, &cDS_Grades_List},
        {&dsEmp_List, &cDS_Emp_list},
        {&dsTRANSCOD, &m_dm.cDS_TRANSCOD},
        {&dsConsultant_Users_List, &m_dm.cDS_Consultant_Users_List},
        {&dsYears, &cDS_Years}};
    for (const auto& [source, dataSet] : bindings) {
        source->setDataSet(dataSet);
        source->setEnabled(true);
    }
    // Each employee and type grid reads the screen's own employee list and the module's
    // transaction codes directly.
    for (const TReportPage& p : std::as_const(Pages)) {
        if (p.employees)
            static_cast<DataSetModel*>(p.employees->model())->setDataSet(&cDS_Emp_list);
        if (p.types)
            static_cast<DataSetModel*>(p.types->model())->setDataSet(&m_dm.cDS_TRANSCOD);
    }
    SourcesConnected = true;
}

void TJOV_frmReports::DisconnectDataSources() {
    // The master report's child sources are detached here too, but not dsReport, which the data
    // module holds.
    for (TDataSource* source :
         {&dsDepartments_List, &dsGrades_List, &dsEmp_List, &dsTRANSCOD, &dsConsultant_Users_List,
          &dsYears, &dsMR_Summary, &dsMR_Child_Transaction}) {
        source->setDataSet(nullptr);
        source->setEnabled(false);
    }
    for (DataSetModel* model : std::as_const(m_models))
        model->setDataSet(nullptr);
    SourcesConnected = false;
}

// The page index comes from the item's UserRole. Clicking the link of the page already shown only
// reruns OnShow, which reloads its lists and resets its defaults.
void TJOV_frmReports::NavBarLinkPress(int itemIndex) {
    if (itemIndex < 0 || itemIndex >= PageControl->count())
        return;
    CurrentReportPage = Pages[itemIndex].widget;
    PreviousLink = CurrentLink;
    CurrentLink = itemIndex;
    if (PageControl->currentIndex() == itemIndex && PageControl->currentWidget()->isVisible() &&
        PreviousLink == itemIndex) {
        OnShow(itemIndex);
        return;
    }
    ActivatePage(itemIndex);
}

void TJOV_frmReports::ActivatePage(int index) {
    // A page whose title is already set and is already current only needs its lists and defaults
    // refreshed.
    if (PageControl->currentIndex() == index && !Pages[index].linkLabel->text().isEmpty()) {
        OnShow(index);
        return;
    }
    if (!PageControlPageChanging(index))
        return;
    PageControl->setCurrentIndex(index);
    OnShow(index);
}

bool TJOV_frmReports::PageControlPageChanging(int newIndex) {
    // A repeated press of the same link on a page whose title is already written refuses the
    // change. Otherwise the title shows the group and caption of the pressed link (CurrentLink),
    // or of the target page itself before any link has been pressed.
    if (CurrentLink == PreviousLink && CurrentLink >= 0 &&
        !Pages[newIndex].linkLabel->text().isEmpty())
        return false;
    PreviousLink = CurrentLink;
    CurrentReportPage = Pages[newIndex].widget;
    const int link = CurrentLink >= 0 ? CurrentLink : newIndex;
    TReportPage& p = Pages[newIndex];
    p.groupLabel->setText(GroupCaption(Pages[link].group));
    p.linkLabel->setText(Pages[link].caption);
    return true;
}

void TJOV_frmReports::btnPrintClick() {
    HourGlass wait;
    // CurrentReportPage decides which page's action runs. It is updated by link presses and page
    // changes, not by the stack's current index.
    if (QAction* a = ActionForPage(PageControl->indexOf(CurrentReportPage))) {
        a->setData(1);
        a->trigger();
    }
}

void TJOV_frmReports::btnPreviewClick() {
    HourGlass wait;
    if (QAction* a = ActionForPage(PageControl->indexOf(CurrentReportPage))) {
        a->setData(0);
        a->trigger();
    }
}

// Reports with no data show a message instead of printing. A preview prints to the screen at once.
// A print job shows a progress dialog bound to a local token.
void TJOV_frmReports::RunReport(TDataSource* DataSource, TppReport& Report, bool ToPrinter) {
    HourGlass wait;
    // The calendar is named after its month.
    if (&Report != MonthlyReport.get())
        Report.PrinterSetup.DocumentName = windowTitle();
    if (HasRows(DataSource)) {
        Report.DeviceType = ToPrinter ? QStringLiteral("Printer") : QStringLiteral("Screen");
        if (!ToPrinter) { // the preview shows its own progress
            Report.Print();
            return;
        }
        ProgressToken progress;
        const ProgressDialog shown(this, Report.PrinterSetup.DocumentName, progress);
        Report.Progress = &progress;
        // The report's Progress points at the local token, so the guard detaches it however Print
        // returns, including by an exception.
        const auto detach = qScopeGuard([&Report] { Report.Progress = nullptr; });
        Report.Print();
        return;
    }
    Dialogs::messageDlg(QStringLiteral("No Data to Satisfy Report"), DialogKind::Information,
                        DialogButton::Ok);
}

bool TJOV_frmReports::CanLeave() {
    // Cached summaries are keyed by pipeline row, so they are dropped together with the data. A
    // failing disconnect is reported, but leaving is still allowed.
    MasterSummaries.clear();
    try {
        DisconnectDataSources();
    } catch (const std::exception& e) {
        Globals->HandleException(this, e);
    }
    return true;
}

void TJOV_frmReports::FillYears(QComboBox* box) {
    // Signals are blocked while the box is rebuilt, so clearing and adding items starts no
    // handlers. The box's index mirrors the dataset's current row, which
    // cxYear_MRPropertiesCloseUp maps back as RecNo = index + 1.
    const QSignalBlocker quiet(box);
    box->clear();
    TClientDataSet& years = cDS_Years;
    if (!years.Active())
        return;
    const TField* text = years.FindField(QStringLiteral("DESCRIPT"));
    for (int row = 0; text && row < years.rowCount(); ++row)
        box->addItem(years.valueAt(row, *text).toString());
    box->setCurrentIndex(years.currentRow());
}

void TJOV_frmReports::Refresh_YearsExecute(QComboBox* sender) {
    if (!sender)
        return;
    QString description;
    // GoToDefaultYear tells the data module whether to move to the default year. The returned
    // description then selects the matching item by text. The flag is restored to true afterwards,
    // so only one refresh can skip the default.
    m_dm.Get_Year_Active(cDS_Years, true, GoToDefaultYear, description);
    dsYears.setEnabled(true);
    FillYears(sender);
    sender->setCurrentText(description);
    GoToDefaultYear = true;
}

void TJOV_frmReports::cxYear_MRPropertiesCloseUp(QComboBox* sender) {
    GoToDefaultYear = false;
    TClientDataSet& years = cDS_Years;
    const int chosen = sender->currentIndex();
    // RecNo counts from 1, so the box's index is shifted by one. A box with no current item leaves
    // the year where it was.
    if (years.Active() && chosen >= 0)
        years.setRecNo(chosen + 1);
    // Refresh_YearsExecute reloads the years and would move back to the active one.
    dsYears.setEnabled(true);
    GoToDefaultYear = true;
    // Only the master page has both a year and From/To editors, so the year's dates go to
    // Pages[0]. Other year pages read the years dataset's current row when the report runs.
    YearsInto(Pages[0]);
}

void TJOV_frmReports::YearsInto(TReportPage& page) {
    TClientDataSet& years = cDS_Years;
    // Without a years row, the editors keep their dates.
    if (!years.Active() || years.IsEmpty())
        return;
    setDate(page.from, years.FieldByName(QStringLiteral("YEAR_START"))->AsDateTime());
    setDate(page.to, years.FieldByName(QStringLiteral("YEAR_END"))->AsDateTime());
}

void TJOV_frmReports::ShowMonthAndYear(QLineEdit* field) {
    const QString text = field->text().trimmed();
    QDate day;
    // The formats are tried in order and the first valid parse wins. A numeric month and year, a
    // day-month-year date or an abbreviated month name all come back as the full English month
    // name and year that ExecuteReport parses.
    for (const char* format : {"MMMM yyyy", "MMM yyyy", "MM/yyyy", "M/yyyy", "dd/MM/yyyy"}) {
        day = QLocale::c().toDate(text, QLatin1String(format));
        if (day.isValid())
            break;
    }
    // Unparseable text is replaced with today's month before the error is reported, so the field
    // always holds a month the report can use.
    if (!day.isValid()) {
        field->setText(monthText(TodayDate));
        Globals->HandleException(
            this, EConvertError(QStringLiteral("100560|'%1' is not a valid date").arg(text)));
        return;
    }
    field->setText(monthText(TDateTime::fromDate(day)));
}

void TJOV_frmReports::FilterLeavers() {
    const bool all = Globals->IncludeEx_Employees;
    for (TReportPage& p : Pages) {
        if (!p.employees)
            continue;
        // The grids list the employees without an end date; the list keeps every employee.
        p.employees->setRowCondition(all ? std::function<bool(int)>() : [this](int row) {
            TClientDataSet& list = cDS_Emp_list;
            const TField* end = list.FindField(QStringLiteral("END_DATE"));
            return !end || row >= list.rowCount() || list.valueAt(row, *end).isNull();
        });
        if (!all) {
            p.employees->setRowStyleHook({});
            continue;
        }
        const QFont leaver = FontNameEdit::toQFont(Globals->ExEmployeeFont);
        const QColor colour = windowsColor(Globals->ExEmployeeFont.Color);
        // Leavers are drawn in the ex-employee font and colour. Whether a row is a leaver is
        // judged against TodayDate each time it is drawn.
        p.employees->setRowStyleHook([this, leaver, colour](int row) {
            GridElementStyle style;
            TClientDataSet& list = cDS_Emp_list;
            const TField* end = list.FindField(QStringLiteral("END_DATE"));
            if (end && row < list.rowCount() && IsLeaver(list.valueAt(row, *end), TodayDate)) {
                style.font = leaver;
                style.textColor = colour;
            }
            return style;
        });
    }
}

void TJOV_frmReports::DaysHoursDefault(TReportPage& page) {
    // Only pages with the days/hours choice are touched. The global Absence_Hours setting picks
    // Hours; otherwise Days is picked.
    if (page.days)
        (Globals->Absence_Hours ? page.hours : page.days)->setChecked(true);
}

// Lists are reloaded from the data module on every show. The individual drop-down and the employee
// grids share cDS_Emp_list, so loading one reloads the other.
void TJOV_frmReports::LoadLookups(TReportPage& p) {
    if (p.department) {
        m_dm.Get_Department_List(cDS_Department_List);
        p.department->setList(&cDS_Department_List, QStringLiteral("DEPT_CODE"),
                              QStringLiteral("DEPT_DESC"));
    }
    if (p.grade) {
        m_dm.Get_Grades_Lsit(cDS_Grades_List);
        p.grade->setList(&cDS_Grades_List, QStringLiteral("GRADE_CODE"),
                         QStringLiteral("DESCRIPT"));
    }
    const QList<ListLookupColumn> people = {
        {QStringLiteral("SURNAME"), QStringLiteral("Surname")},
        {QStringLiteral("FIRSTNAME"), QStringLiteral("Firstname")},
        {QStringLiteral("EMP_NUM"), QStringLiteral("Number")}};
    if (p.individual) {
        m_dm.Get_Employee_List(cDS_Emp_list);
        p.individual->setList(&cDS_Emp_list, QStringLiteral("EMP_HID"), people);
    }
    if (p.consultant) {
        m_dm.Consultant_List();
        p.consultant->setList(&m_dm.cDS_Consultant_Users_List, QStringLiteral("EMP_HID"), people);
    }
}

void TJOV_frmReports::OnShow(int pageIndex) {
    // Returns at once before the sources are connected or for an index that is not a page.
    if (!SourcesConnected || pageIndex < 0 || pageIndex >= Pages.size())
        return;
    TReportPage& p = Pages[pageIndex];
    const int has = p.parameters;
    LoadLookups(p);
    if (has & pEmployees) {
        m_dm.Get_Employee_List(cDS_Emp_list);
        FilterLeavers();
        // The first employee the grid lists (not the list's first) takes the focus, chosen by
        // no one.
        QAbstractItemView* view = p.employees->view();
        const QAbstractItemModel* shown = view->model();
        if (view->currentIndex().row() < 0 && shown->rowCount() > 0)
            view->selectionModel()->setCurrentIndex(shown->index(0, 0),
                                                    QItemSelectionModel::NoUpdate);
    }
    if (has & pTypes)
        m_dm.Get_Transaction_Codes();
    // The years refresh must come before the dYears and dWeekFromYear defaults, which read the
    // years dataset's current row.
    if (has & pYear)
        Refresh_YearsExecute(p.year);
    if (has & pDaysHours)
        DaysHoursDefault(p);
    if (has & dYears)
        YearsInto(p);
    if (has & dWeekFromYear && cDS_Years.Active() && !cDS_Years.IsEmpty())
        setDate(p.from, cDS_Years.FieldByName(QStringLiteral("YEAR_START"))->AsDateTime());
    if (has & pMonth)
        p.month->setText(monthText(TodayDate));
    // The period defaults come after the year defaults, so on a page carrying both kinds of bit
    // the later one would win.
    if (has & dPeriodWeek) {
        setDate(p.from, m_dm.Week_Start);
        setDate(p.to, m_dm.Week_End);
    }
    if (has & dYearToToday) {
        // Example: the range runs from 1 January of TodayDate's year to TodayDate's date, with the
        // time dropped.
        setDate(p.from, TDateTime::fromDate(QDate(TodayDate.toDate().year(), 1, 1)));
        setDate(p.to, TodayDate.datePart());
    }
    if (has & dToMonday)
        setDate(p.from, m_dm.Week_Start);
}

QStringList TJOV_frmReports::SelectedEmployees(const TReportPage& page) const {
    QStringList ids;
    if (!page.employees || !page.employees->view()->selectionModel())
        return ids;
    const TClientDataSet& list = cDS_Emp_list;
    const TField* id = list.Active() ? list.FindField(QStringLiteral("EMP_HID")) : nullptr;
    // Grid rows are mapped to dataset rows through GridDelegate::sourceRow, because hidden leavers
    // make view rows differ from list rows. Unmapped rows and rows past the list's end are
    // skipped.
    for (const QModelIndex& index : page.employees->view()->selectionModel()->selectedRows())
        if (const int row = GridDelegate::sourceRow(index); id && row >= 0 && row < list.rowCount())
            ids.append(list.valueAt(row, *id).toString());
    return ids;
}

QStringList TJOV_frmReports::SelectedTypes(const TReportPage& page) const {
    QStringList codes;
    if (!page.types || !page.types->view()->selectionModel())
        return codes;
    TClientDataSet& types = m_dm.cDS_TRANSCOD;
    const TField* code = types.Active() ? types.FindField(QStringLiteral("TRANS_CODE")) : nullptr;
    // Rows are taken straight from the view's row numbers, so this grid's rows must match the
    // transaction-code dataset row for row.
    for (const QModelIndex& index : page.types->view()->selectionModel()->selectedRows())
        if (code && index.row() < types.rowCount())
            codes.append(types.valueAt(index.row(), *code).toString());
    return codes;
}

TJOV_frmReports::TReportParameters TJOV_frmReports::CollectParameters(int pageIndex) {
    const TReportPage& p = Pages[pageIndex];
    TReportParameters a;
    // The code comes from the lookup list's current record. A page without the lookup gets -1, and
    // an empty or inactive list gives a null Variant, which CodeOrAll turns into -1 as well.
    auto codeOf = [](const ListLookupCombo* box, const QCheckBox* all, const char* field) {
        if (!box)
            return -1;
        TClientDataSet* list = box->list();
        const Variant code = list && list->Active() && !list->IsEmpty()
                                 ? list->FieldByName(QLatin1String(field))->Value()
                                 : Variant::null();
        return CodeOrAll(box->textEmpty(), all->isChecked(), code);
    };
    a.Department = codeOf(p.department, p.departmentAll, "DEPT_CODE");
    a.Grade = codeOf(p.grade, p.gradeAll, "GRADE_CODE");
    a.SequenceText = p.sequence ? p.sequence->currentText() : QString();
    a.OrderBy = OrderByText(p.sequence ? p.sequence->currentIndex() : 0);
    // A page without the days/hours choice always runs in days.
    a.DaysMode = !p.days || p.days->isChecked();
    TClientDataSet& years = cDS_Years;
    // The year range is the years dataset's current row. Without a row, YearStart and YearEnd stay
    // empty dates.
    if (years.Active() && !years.IsEmpty()) {
        a.YearStart = years.FieldByName(QStringLiteral("YEAR_START"))->AsDateTime();
        a.YearEnd = years.FieldByName(QStringLiteral("YEAR_END"))->AsDateTime();
    }
    a.From = dateOf(p.from);
    a.To = dateOf(p.to);
    a.Employees = SelectedEmployees(p);
    // When no employee is selected, the employee list's current record is used, so a non-empty
    // list always yields at least one id.
    if (a.Employees.isEmpty() && cDS_Emp_list.Active() && !cDS_Emp_list.IsEmpty())
        a.Employees.append(cDS_Emp_list.FieldByName(QStringLiteral("EMP_HID"))->AsString());
    a.Types = SelectedTypes(p);
    return a;
}

void TJOV_frmReports::OnHoursGetText_BLANK_ZERO(TppComponent&, QString& Text) {
    Text = HoursTextBlankZero(Text, DaysMode);
}

void TJOV_frmReports::OnHoursGetText_BLANK_NULL(TppComponent&, QString& Text) {
    Text = HoursTextBlankNull(Text, DaysMode);
}

// `i` is the page index and `tag` the output (1 printer, 0 screen). DaysMode, ReportFrom and
// ReportTo are set before any printing because the design handlers read them mid-print. Pages that
// build or choose their own report return from their branch; the others fall through to their
// stored design.
void TJOV_frmReports::ExecuteReport(int i, int tag) {
    TReportParameters a = CollectParameters(i);
    DaysMode = a.DaysMode;
    ReportFrom = a.From;
    ReportTo = a.To;
    const TDateTime today = TodayDate;
    QString design = Pages[i].design;
    const QString page = Pages[i].page;
    TDM& dm = m_dm;
    if (page == QLatin1String("TS_Master_Report")) {
        Action_ABS_MasterReportExecute(a, tag == 1);
        return;
    } else if (page == QLatin1String("TS_Employee_List")) {
        dm.Report_Length_Of_Service(a.Department, a.Grade, today, a.OrderBy);
    } else if (page == QLatin1String("TS_Holidays")) {
        dm.Report_Holidays(a.Department, a.Grade, today, a.YearStart, a.YearEnd, a.OrderBy,
                           DaysMode);
    } else if (page == QLatin1String("TS_Non_Attendance")) {
        dm.Report_Non_Attendance(
            a.Department, a.Grade, a.From, a.To,
            a.OrderBy + QStringLiteral(",JOV_TRANSACT.TRANS_CODE,JOV_TRANSACT.START_DATE"),
            DaysMode);
    } else if (page == QLatin1String("TS_Departmental_Analysis")) {
        dm.Report_Dep_A(a.Department, DaysMode, today, a.From, a.To);
    } else if (page == QLatin1String("TS_Departmental_Activity")) {
        dm.Report_Dep_Activity(a.Department, today, a.From, a.To);
    } else if (page == QLatin1String("TS_User_Activity")) {
        dm.Report_User_Activity(a.From, a.To);
    } else if (page == QLatin1String("TS_Planning_Report")) {
        dm.Report_Weekly_Absences(a.Department, a.Grade, a.YearStart, a.YearEnd, today, a.OrderBy);
        // The built planning report and its variable pointers are released when the branch ends,
        // even if printing throws.
        const auto release = qScopeGuard([this] {
            PlanningReport.reset();
            PlanningNameVariable = nullptr;
            PlanningGroupVariable = nullptr;
        });
        PlanningSequenceText = a.SequenceText;
        // The report gets as many week columns as TPlanningWeeks counts in the leave year.
        const int weeks = TPlanningWeeks(a.YearStart, a.YearEnd).Count();
        RunReport(&dm.dsReport,
                  *BuildPlanningReport(&ppPipeLine, weeks, a.YearStart, a.YearEnd, a.OrderBy),
                  tag == 1);
        return;
    } else if (page == QLatin1String("TS_Time_Taken")) {
        dm.Report_Time_Taken(a.Department, a.Grade, a.From, a.To, today, a.OrderBy, DaysMode);
        RunReport(&dm.dsReport, *BuildTimeTakenReport(&ppPipeLine, dm.cDS_Report, !DaysMode),
                  tag == 1);
        return;
    } else if (page == QLatin1String("TS_FTE_Detail")) {
        dm.Report_FTE(a.Department, a.Grade, a.YearStart, a.YearEnd, today, a.OrderBy, DaysMode);
    } else if (page == QLatin1String("TS_Attendance_Report")) {
        // Tab 1 is "Extract By Employee". Otherwise the department and grade codes select the
        // employees.
        const bool byEmployee = Pages[i].extract->currentIndex() == 1;
        dm.Report_Absence_Details(a.Department, a.Grade, today, a.From, a.To, a.Employees, a.Types,
                                  byEmployee, a.OrderBy, DaysMode);
    } else if (page == QLatin1String("TS_Attendance_Sheets")) {
        // Seven days: From through From + 6, the days the DayHeading texts label with Tags 1 to 7.
        dm.Report_Attendance_Sheets(a.Department, a.Grade, a.From, a.From + 6, today, a.OrderBy);
    } else if (page == QLatin1String("TS_Monthly_Absences")) {
        const QDate month =
            QLocale::c().toDate(Pages[i].month->text(), QStringLiteral("MMMM yyyy"));
        // An unparseable month text falls back to today's month. Example: a 30-day month asks for
        // day 1 through start.addMonths(1).addDays(-1), which is day 30.
        const QDate first = month.isValid() ? month : TodayDate.toDate();
        const QDate start(first.year(), first.month(), 1);
        dm.Report_Monthly_Absences(a.Department, a.Grade, a.Types, today,
                                   TDateTime::fromDate(start),
                                   TDateTime::fromDate(start.addMonths(1).addDays(-1)));
        const TReportPage& p = Pages[i];
        // A department or grade sent as "all" (-1) is left out of the filter heading.
        const QString filter =
            MonthlyFilterText(a.Department < 0 ? QString() : p.department->currentText(),
                              a.Grade < 0 ? QString() : p.grade->currentText());
        TppReport* calendar = BuildMonthlyAbsenceReport(
            dm.cDS_Report, start.month(), start.year(), p.includeWeekends->isChecked(),
            p.showPrintDate->isChecked(), p.showAbbreviations->isChecked(), filter);
        RunReport(&dm.dsReport, *calendar, tag == 1);
        return;
    } else if (page == QLatin1String("TS_Holiday_Summary")) {
        dm.Report_Holiday_Summary(a.Department, a.Grade, a.YearStart, a.YearEnd, today, a.OrderBy,
                                  DaysMode);
        // In hours mode the summary swaps to its hours design before the shared steps below.
        if (!DaysMode)
            design = QStringLiteral("ppReport_Holiday_Summary_Hours");
    } else if (page == QLatin1String("TS_Working_Time_Act")) {
        const QDate month =
            QLocale::c().toDate(Pages[i].month->text(), QStringLiteral("MMMM yyyy"));
        const QDate m = month.isValid() ? month : TodayDate.toDate();
        dm.Report_Work_Act(a.Employees, m.month(), m.year());
    } else if (page == QLatin1String("TS_OT_By_Dept")) {
        dm.Report_Time_by_Dept(a.Department, a.From, a.To);
    } else if (page == QLatin1String("TS_OT_by_NCHD")) {
        const TReportPage& p = Pages[i];
        // A ticked "All NCHD" box, or no individual chosen, sends 0.
        dm.Report_Time_by_NCHD(IdOrAll(p.allIndividuals->isChecked(), p.individual->key()), a.From,
                               a.To);
    } else if (page == QLatin1String("TS_OT_by_Consultant")) {
        dm.cDS_Report.Close();
        // No consultant chosen gives id 0, which leaves the name empty and queries group 0.
        const int consultant = IdOrAll(false, Pages[i].consultant->key());
        ConsultantName.clear();
        int group = 0;
        if (consultant > 0) {
            dm.Get_EmpFullName(consultant, ConsultantName);
            group = dm.get_GROUP_ID(consultant);
        }
        dm.Report_Time_by_Consultant(group, a.From, a.To);
    } else if (page == QLatin1String("TS_Unsigned_TMS")) {
        Action_TMS_UnsignedExecute(Pages[i], a.From, tag == 1);
        return;
    } else if (page == QLatin1String("TS_TC_Employee_Status")) {
        dm.Report_Employee_List();
    }
    TppReport* report = Design(design);
    if (!report)
        return;
    // Grouping applies only to pages with a sequence, and it must happen before printing because
    // the group and heading handlers read it.
    if (Pages[i].sequence)
        ApplyGrouping(*report, a.OrderBy, a.SequenceText);
    if (Pages[i].parameters & pDaysHours)
        SwitchDaysHours(*report, DaysMode);
    // Totals start at zero for every run, before the first calc event.
    TimeTotals = {};
    // Designs with an lblNumberOf label head their count column in the unit of this run.
    if (auto* heading = report->FindComponent<TppLabel>(QStringLiteral("lblNumberOf")))
        heading->Caption =
            DaysMode ? QStringLiteral("Number Of Days") : QStringLiteral("Number Of Hours");
    RunReport(&dm.dsReport, *report, tag == 1);
}

void TJOV_frmReports::Action_ABS_MasterReportExecute(TReportParameters& a, bool ToPrinter) {
    TDM& dm = m_dm;
    // Cached summaries are keyed by pipeline row and would be wrong for new data, so they are
    // dropped first. MasterFrom and MasterTo bound the child queries of every detail band.
    MasterSummaries.clear();
    MasterFrom = a.From;
    MasterTo = a.To;
    // With no grid selection, the employee comes from the caller's list (RunHiddenMasterReport) or
    // the module's current employee. That employee's DAYS_SYSTEM then overrides the page's choice:
    // "F" means hours. With no employee at all, the report dataset is closed and RunReport shows
    // its no-data message.
    if (SelectedEmployees(Pages[0]).isEmpty()) {
        a.Employees.clear();
        TClientDataSet& current = MasterEmployees ? *MasterEmployees : dm.cDS_Emp_List_GR_DEP;
        if (current.Active() && !current.IsEmpty()) {
            a.Employees.append(current.FieldByName(QStringLiteral("EMP_HID"))->AsString());
            DaysMode = current.FieldByName(QStringLiteral("DAYS_SYSTEM"))->AsString() !=
                       QLatin1String("F");
        }
    }
    if (a.Employees.isEmpty())
        dm.cDS_Report.Close();
    else
        dm.Report_Master_Report(a.Employees, DaysMode);
    // The children bound below are released after printing, whichever way RunReport returns.
    const auto release = qScopeGuard([this] { ReleaseMasterChildren(); });
    if (HasRows(&dm.dsReport))
        BindMasterChildren();
    // The design follows DaysMode, which the employee's own system may have just changed.
    TppReport* report = Design(DaysMode ? QStringLiteral("ppReport_Master_Report_Days")
                                        : QStringLiteral("ppReport_Master_Report_Hours"));
    RunReport(&dm.dsReport, *report, ToPrinter);
}

void TJOV_frmReports::BindMasterChildren() {
    // Any earlier pair is destroyed first. The id is read at the pipeline's current record, so
    // each call binds the employee being printed.
    ReleaseMasterChildren();
    const int id = ppPipeLine.FieldValue(QStringLiteral("EMP_HID")).toInt();
    const TDM::TMasterChildren children =
        m_dm.Report_Master_Report_Children(id, MasterFrom, MasterTo, DaysMode);
    // This screen owns both datasets until ReleaseMasterChildren hands them to Destroy_Dataset.
    m_masterTransactions = children.Transactions;
    dsMR_Child_Transaction.setDataSet(m_masterTransactions);
    dsMR_Child_Transaction.setEnabled(true);
    m_masterSummary = children.Summary;
    dsMR_Summary.setDataSet(m_masterSummary);
    dsMR_Summary.setEnabled(true);
}

void TJOV_frmReports::ReleaseMasterChildren() {
    // The sources are unhooked before the datasets are destroyed, so nothing reads a destroyed
    // dataset. The pointers are then cleared, making a second call do nothing.
    dsMR_Child_Transaction.setDataSet(nullptr);
    dsMR_Summary.setDataSet(nullptr);
    if (m_masterTransactions)
        m_dm.Destroy_Dataset(m_masterTransactions);
    if (m_masterSummary)
        m_dm.Destroy_Dataset(m_masterSummary);
    m_masterTransactions = nullptr;
    m_masterSummary = nullptr;
}

void TJOV_frmReports::MasterReportDetailBeforePrint(TppBand& Sender) {
    // The summary is computed once per pipeline row and cached. The second pass of a two-pass run
    // reuses it instead of recalculating.
    const int row = ppPipeLine.RecNo();
    auto found = MasterSummaries.find(row);
    if (found == MasterSummaries.end()) {
        TClientDataSet& years = cDS_Years;
        const TDateTime yearEnd = years.Active() && !years.IsEmpty()
                                      ? years.FieldByName(QStringLiteral("YEAR_END"))->AsDateTime()
                                      : TDateTime();
        // The balance is as of the selected year's end, or today once that end is past. With no
        // years row, it is as of today.
        const TDateTime asOf = MasterAsOfDate(yearEnd, TodayDate);
        auto field = [this](const char* name) {
            return ppPipeLine.FieldValue(QLatin1String(name));
        };
        // A current employee has no end date.
        auto date = [&field](const char* name) {
            const Variant v = field(name);
            return v.hasValue() ? v.toDateTime() : TDateTime();
        };
        const TDateTime start = date("START_DATE");
        const TDateTime end = date("END_DATE");
        // YEARS_SYSTEM "F" asks for an anniversary-based leave year.
        const bool anniversary = field("YEARS_SYSTEM").toString() == QLatin1String("F");
        // CalculateMasterSummary replaces the data module's calculation whenever it is set.
        std::unique_ptr<TAbsenceSummary> summary =
            CalculateMasterSummary
                ? CalculateMasterSummary(field("EMP_HID").toInt(), field("GRADE_CODE").toInt(),
                                         start, end, MasterFrom, MasterTo, asOf, anniversary)
                : m_dm.Calculate_Absence_Full(field("EMP_HID").toInt(), field("GRADE_CODE").toInt(),
                                              start, end, MasterFrom, MasterTo, asOf, anniversary,
                                              false);
        // A null result still prints: an empty summary carrying the employee's dates and the as-of
        // date is calculated instead.
        if (!summary)
            summary = std::make_unique<TAbsenceSummary>(start, end, asOf);
        summary->Calculate();
        found = MasterSummaries.emplace(row, std::move(summary)).first;
    }
    FillMasterSummaryLabels(Sender, *found->second);
    // The children are rebound for the record now printing, so the band's subreports show this
    // employee's transactions and summary.
    BindMasterChildren();
}

void TJOV_frmReports::FillMasterSummaryLabels(const TppBand& Detail,
                                              const TAbsenceSummary& Summary) {
    // Each label's Tag picks its balance. Labels whose tag is not a balance get a null text and
    // keep their design caption.
    for (TppComponent* c : Detail.Components()) {
        auto* label = dynamic_cast<TppLabel*>(c);
        if (!label)
            continue;
        const QString text = MasterSummaryText(Summary, label->Tag, !DaysMode);
        if (!text.isNull())
            label->Caption = text;
    }
}

void TJOV_frmReports::MR_TR_HOURSGetText(TppComponent&, QString& Text) {
    // In days mode the text prints unchanged; in hours mode its minutes become hours and minutes.
    if (!DaysMode)
        Text = MinutesToHRS(Text);
}

void TJOV_frmReports::MR_SUM_HOURSGetText(TppComponent& Sender, QString& Text) {
    // Summary hours print exactly like the transaction hours.
    MR_TR_HOURSGetText(Sender, Text);
}

void TJOV_frmReports::ppCalc_SUMCalc(TppVariable&, Variant&) {
    // A null field adds 0, so a line without overtime or leave leaves the totals unchanged.
    auto value = [this](const char* name) {
        const Variant v = ppPipeLine.FieldValue(QLatin1String(name));
        return v.hasValue() ? v.toDouble() : 0.0;
    };
    TimeTotals.TotalOT += value("TOTAL_OT");
    TimeTotals.TotalAL += value("TOTAL_AL");
    TimeTotals.ScheduleTime += value("SCHEDULE_TIME");
    TimeTotals.TotalTime += value("TOTAL_TIME");
}

void TJOV_frmReports::ppCalc_SUMGroupBreak(TppVariable&, Variant&) {
    // Also at the start of every pass, so a two-pass run never counts a line twice.
    TimeTotals = {};
}

// Builds the unsigned time-sheet report either for the individual at the employee list's current
// record, or per consultant with every consultant's staff gathered into the report dataset.
// cDS_Report is closed first, so an empty individual list ends in the no-data message.
void TJOV_frmReports::Action_TMS_UnsignedExecute(const TReportPage& Page, TDateTime ToDate,
                                                 bool ToPrinter) {
    TDM& dm = m_dm;
    dm.cDS_Report.Close();
    TClientDataSet& years = cDS_Years;
    // The to-do lists are for the years dataset's current year. Year 0 is sent when there is none.
    const int year = years.Active() && !years.IsEmpty()
                         ? years.FieldByName(QStringLiteral("YEAR_CODE"))->AsInteger()
                         : 0;
    // Time sheets are to-do kind 0, as the report's title and headings say.
    constexpr int kTimeSheets = 0;
    auto name = [](TClientDataSet& ds, const char* surname, const char* firstname) {
        return ds.FieldByName(QLatin1String(surname))->AsString() + QLatin1Char(' ') +
               ds.FieldByName(QLatin1String(firstname))->AsString();
    };
    if (Page.byIndividual->isChecked()) {
        TClientDataSet& employees = cDS_Emp_list;
        if (!employees.Active() || employees.IsEmpty()) {
            RunReport(&dm.dsReport, *Design(QStringLiteral("ppUnsigned_TR")), ToPrinter);
            return;
        }
        UnsignedName = name(employees, "SURNAME", "FIRSTNAME");
        TClientDataSet* todo = nullptr;
        // The report source goes back to the report dataset whatever happens.
        const auto restore = qScopeGuard([&] {
            dm.dsReport.setDataSet(&dm.cDS_Report);
            if (todo)
                DM_COM->Destroy_Dataset(todo);
        });
        todo = DM_COM->Get_ToDo_Submit_List(
            employees.FieldByName(QStringLiteral("EMP_HID"))->AsInteger(), kTimeSheets, year,
            ToDate);
        dm.dsReport.setDataSet(todo);
        RunReport(&dm.dsReport, *Design(QStringLiteral("ppUnsigned_TR")), ToPrinter);
        return;
    }
    TClientDataSet& consultants = dm.cDS_Consultant_Users_List;
    if (!consultants.Active())
        dm.Consultant_List();
    // No consultant chosen means every one, as on the overtime-by-consultant page.
    const bool all = IdOrAll(Page.allConsultants->isChecked(), Page.consultant->key()) == 0;
    if (all)
        consultants.First();
    while (consultants.Active() && !consultants.Eof()) {
        const QString consultant = name(consultants, "surname", "firstname");
        dm.GetSubGroup_Emp_List(consultants.FieldByName(QStringLiteral("GROUP_ID"))->AsInteger());
        TClientDataSet& staff = dm.cDS_employees_by_Con;
        for (staff.First(); staff.Active() && !staff.Eof(); staff.Next()) {
            TClientDataSet* todo = DM_COM->Get_ToDo_Submit_List(
                staff.FieldByName(QStringLiteral("EMP_HID"))->AsInteger(), kTimeSheets, year,
                ToDate);
            const auto release = qScopeGuard([&] { DM_COM->Destroy_Dataset(todo); });
            // The report dataset takes the first to-do dataset's structure plus two name columns.
            // Later staff rows are appended to it.
            if (!dm.cDS_Report.Active()) {
                dm.CopyDatasetStructure(todo, &dm.cDS_Report, false);
                dm.cDS_Report.FieldDefs().append({QStringLiteral("fullname"), ftString, 50});
                dm.cDS_Report.FieldDefs().append({QStringLiteral("Consultant_Name"), ftString, 50});
                dm.cDS_Report.CreateDataSet();
            }
            // Only the rows just appended are edited. RecNo counts from 1, hence row + 1.
            const int before = dm.cDS_Report.rowCount();
            dm.AddRecordToDataset(todo, &dm.cDS_Report, true);
            const QString employee = name(staff, "SURNAME", "FIRSTNAME");
            for (int row = before; row < dm.cDS_Report.rowCount(); ++row) {
                dm.cDS_Report.setRecNo(row + 1);
                dm.cDS_Report.Edit();
                dm.cDS_Report.FieldByName(QStringLiteral("fullname"))->setAsString(employee);
                dm.cDS_Report.FieldByName(QStringLiteral("Consultant_Name"))
                    ->setAsString(consultant);
                dm.cDS_Report.Post();
            }
        }
        if (!all)
            break;
        consultants.Next();
    }
    // The dataset is rewound to its first row before printing.
    if (dm.cDS_Report.Active())
        dm.cDS_Report.First();
    RunReport(&dm.dsReport, *Design(QStringLiteral("ppUnsigned_TR_byCon")), ToPrinter);
}

// Runs the master report from another screen without showing this one. The temporary screen is
// never shown, so its sources stay unconnected and OnShow never runs; the period and years are
// copied in by hand instead. Triggering page 0's action with data 0 previews the report through
// ExecuteReport. The screen is destroyed on return, and its destructor releases the master
// children.
void TJOV_frmReports::RunHiddenMasterReport(TDM& DataModule, TDateTime CallerDate,
                                            TClientDataSet& Employees) {
    HourGlass wait;
    TJOV_frmReports screen(nullptr, QString(), DataModule);
    // FormShow never runs here, so TodayDate comes from the caller.
    screen.TodayDate = CallerDate;
    screen.MasterEmployees = &Employees;
    // The page was never shown: the period is the active year, not an empty one, and the
    // balance is as of the year the calling screen shows, from a copy of the module's years.
    setDate(screen.Pages[0].from, DataModule.Year_Active_Start);
    setDate(screen.Pages[0].to, DataModule.Year_Active_End);
    if (const TClientDataSet& years = DataModule.cDS_Years; years.Active() && !years.IsEmpty()) {
        // The copy keeps the caller's current year row, which MasterReportDetailBeforePrint reads
        // for the balance date.
        screen.cDS_Years.setData(years.Data());
        screen.cDS_Years.setRecNo(years.RecNo());
    }
    QAction* master = screen.ActionForPage(0);
    master->setData(0);
    master->trigger();
}
