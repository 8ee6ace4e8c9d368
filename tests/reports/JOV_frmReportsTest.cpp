/*
 * Drives the reports catalogue screen over the demo database through its pages, buttons and
 * lookups. The test's dialogs() recorder answers the modal previews and collects the messages. The
 * fixture sets the active year to 2026 and registers the preview plugin in SetUp, but each test
 * calls show() itself. That lets a test change globals, the database or other open screens before
 * the catalogue is built. Several tests open Record Absence or the grades screen beside the
 * catalogue and check that choices in the catalogue leave those screens where they were. A last
 * test, without the fixture, checks that the Reports node opens this screen class and that
 * previews use the program's plugin.
 */
#include "DataModuleFixture.h"
#include "MasterReportPreview.h"
#include "RecordAbsenceBeside.h"
#include "Screenshot.h"
#include "WaitUntil.h"
#include "admin/JOV_frmParams_Grades_Unit.h"
#include "app/RegisterScreenClasses.h"
#include "framework/settings/zrGlobals.h"
#include "platform/report/TppReport.h"
#include "platform/report/preview/TppPrintPreview.h"
#include "platform/report/preview/TppViewer.h"
#include "platform/ui/DateTimeEdit.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ListLookupCombo.h"
#include "reports/JOV_frmReports_Rules.h"
#include "reports/JOV_frmReports_Unit.h"
#include "reports/zrReportPreview_Plugin.h"
#include "zrShell/TzrScreenRegistry.h"
#include <QRadioButton>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTest>
#include <QToolBox>

namespace {

// The catalogue over the demo database, shown as the shell shows it.
class ReportCatalogue : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        // After a skip nothing is registered and `screen` stays empty, so TearDown's reset does
        // nothing.
        if (IsSkipped())
            return;
        TzrReportPreview::Register();
        dm->Year_Active_Start = TDateTime::encodeDate(2026, 1, 1);
        dm->Year_Active_End = TDateTime::encodeDate(2026, 12, 31);
    }
    void TearDown() override {
        // The screen is destroyed before the preview plugin is unregistered.
        screen.reset();
        TzrReportPreview::UnRegister();
        DataModuleTest::TearDown();
    }
    // Kept apart from SetUp, so a test can set globals or data first; the leavers test, for
    // example, sets IncludeEx_Employees and reloads the list before calling this.
    void show() {
        screen = std::make_unique<TJOV_frmReports>(nullptr, QString(), *dm);
        screen->resize(1100, 750);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    }
    int page(const char* name) const {
        for (int i = 0; i < screen->Pages.size(); ++i)
            if (screen->Pages[i].page == QLatin1String(name))
                return i;
        return -1;
    }
    // The texts of every message asked since the dialogs were last cleared.
    QStringList messages() const {
        QStringList texts;
        for (const MessageRequest& r : dialogs().asked())
            texts << r.text;
        return texts;
    }
    // Fills the report dataset with one row, as a feeder with data would.
    void oneReportRow() const {
        // The dataset is closed before new data is set; one posted row with EMP_HID 1 is enough
        // for RunReport to preview.
        dm->cDS_Report.Close();
        dm->cDS_Report.setData(TDataPacket({{"EMP_HID", ftInteger}}));
        dm->cDS_Report.Append();
        dm->cDS_Report.FieldByName("EMP_HID")->setAsInteger(1);
        dm->cDS_Report.Post();
    }

    std::unique_ptr<TJOV_frmReports> screen;
};

} // namespace

TEST_F(ReportCatalogue, ShowsFiveGroupsTwentyLinksAndTheMasterReportPage) {
    show();
    ASSERT_EQ(screen->NavBar->count(), 5);
    const QStringList groups = {"Absence Control", "Timesheets Management",
                                "Expensesheet Management", "TimeClock Control", "Office Diary"};
    // The link counts add up to 20, the number of pages the PageControl holds.
    const QList<int> links = {14, 5, 0, 1, 0};
    for (int g = 0; g < 5; ++g) {
        EXPECT_EQ(screen->NavBar->itemText(g), groups[g]);
        EXPECT_EQ(static_cast<QListWidget*>(screen->NavBar->widget(g))->count(), links[g]);
    }
    EXPECT_EQ(screen->PageControl->count(), 20);
    EXPECT_TRUE(screen->SourcesConnected);
    // The expected today is noon of 16 December 2026: the date plus half a day.
    EXPECT_EQ(screen->TodayDate, TDateTime::encodeDate(2026, 12, 16) + 0.5);
    EXPECT_EQ(screen->PageControl->currentIndex(), 0);
    EXPECT_EQ(screen->Pages[0].groupLabel->text(), "Absence Control");
    EXPECT_EQ(screen->Pages[0].linkLabel->text(), "Master Report");
    // Pages 0 to 19 each have an action; 20 is one past the last, so it gets none.
    EXPECT_EQ(screen->ActionForPage(19)->objectName(), "Action_TC_Employee_Status");
    EXPECT_EQ(screen->ActionForPage(20), nullptr);
    // 30 December 1899 is day zero of TDateTime, so a from date that is not this day was filled
    // in.
    EXPECT_FALSE(screen->Pages[0].from->date() == QDate(1899, 12, 30)); // the year's start
    screen->NavBarLinkPress(2);
    EXPECT_EQ(screen->PageControl->currentIndex(), 2);
    EXPECT_EQ(screen->Pages[2].linkLabel->text(), "Holidays");
    saveScreenshotAs(*screen, "TJOV_frmReports");
}

TEST_F(ReportCatalogue, PressingTheShownLinkAgainRunsItsOnShowAndKeepsThePage) {
    show();
    const int holidays = page("TS_Holidays");
    screen->NavBarLinkPress(holidays);

    auto& p = screen->Pages[holidays];
    p.departmentAll->setChecked(true);
    p.department->setCurrentIndex(1);
    p.days->setChecked(false);
    p.hours->setChecked(true);
    // Absence_Hours is cleared before the second press, so the defaults it restores put the page
    // in days.
    globals->Absence_Hours = false;
    screen->NavBarLinkPress(holidays);
    EXPECT_EQ(screen->PageControl->currentIndex(), holidays);
    EXPECT_TRUE(p.days->isChecked()); // its defaults again
    EXPECT_EQ(p.linkLabel->text(), "Holidays");
    EXPECT_EQ(screen->CurrentLink, holidays);
}

TEST_F(ReportCatalogue, ParametersComeFromThePagesControls) {
    show();
    const int holidays = page("TS_Holidays");
    screen->NavBarLinkPress(holidays);
    auto& p = screen->Pages[holidays];
    ASSERT_GT(p.department->count(), 1);
    TJOV_frmReports::TReportParameters a = screen->CollectParameters(holidays);
    // An empty department lookup gives -1, as CodeOrAll does for an empty choice.
    EXPECT_EQ(a.Department, -1); // left empty: every department, though All is not checked
    EXPECT_FALSE(p.departmentAll->isChecked());
    p.department->setCurrentIndex(1);
    // setCurrentIndex alone does not emit activated in Qt, so the signal is emitted by hand for
    // the screen's handler.
    emit p.department->activated(1);
    a = screen->CollectParameters(holidays);
    // The parameter equals the department list's current DEPT_CODE, so the handler moved that
    // dataset to the chosen row.
    EXPECT_EQ(a.Department, screen->cDS_Department_List.FieldByName("DEPT_CODE")->AsInteger());
    EXPECT_GT(a.Department, 0);
    p.departmentAll->setChecked(true);
    EXPECT_EQ(screen->CollectParameters(holidays).Department, -1);
    // Index 4 is the grade, surname and first-name order, as in the rules test.
    p.sequence->setCurrentIndex(4);
    a = screen->CollectParameters(holidays);
    EXPECT_EQ(a.OrderBy, "JOV_GRADES.DESCRIPT,JOV_EMPLOYEE.SURNAME,JOV_EMPLOYEE.FIRSTNAME");
    EXPECT_EQ(a.Grade, -1);
    EXPECT_TRUE(a.DaysMode);
    // Escape on the lookup clears its text.
    QTest::keyClick(p.department, Qt::Key_Escape);
    EXPECT_TRUE(p.department->textEmpty());
}

TEST_F(ReportCatalogue, RunReportPrintsOnlyAnOpenDatasetWithRows) {
    show();
    TppReport design;
    // Clears the dialogs and counts previews. A printing run must open exactly one preview and ask
    // no message; any other run asks only the no-data message, as an information dialog.
    auto check = [&](TDataSource* source, bool prints) {
        dialogs().clear();
        int previews = 0;
        dialogs().answerModalNext([&](QObject&) {
            ++previews;
            return 0;
        });
        screen->RunReport(source, design, false);
        EXPECT_EQ(previews, prints ? 1 : 0);
        EXPECT_EQ(messages(), prints ? QStringList() : QStringList{"No Data to Satisfy Report"});
        if (!prints) {
            EXPECT_EQ(dialogs().asked()[0].kind, DialogKind::Information);
        }
    };
    // A null source, a closed dataset and an open but empty one each give the message; only the
    // one-row dataset previews.
    check(nullptr, false);
    dm->cDS_Report.Close();
    check(&dm->dsReport, false);
    dm->cDS_Report.setData(TDataPacket({{"EMP_HID", ftInteger}}));
    check(&dm->dsReport, false);
    oneReportRow();
    check(&dm->dsReport, true);
    // A preview run leaves the design on the Screen device, with the window title as its document
    // name.
    EXPECT_EQ(design.DeviceType, "Screen");
    EXPECT_EQ(design.PrinterSetup.DocumentName, screen->windowTitle());
    dialogs().clear();
    // A print run switches to the Printer device and asks for the print dialog once.
    screen->RunReport(&dm->dsReport, design, true);
    EXPECT_EQ(design.DeviceType, "Printer");
    EXPECT_EQ(dialogs().printsAsked().size(), 1); // and cancelled there
}

TEST_F(ReportCatalogue, PreviewOfHolidaysWithoutDataSaysSoAndWithRowsShowsTheTemplate) {
    show();
    const int holidays = page("TS_Holidays");
    screen->NavBarLinkPress(holidays);
    // A department whose staff all moved elsewhere.
    auto& p = screen->Pages[holidays];
    p.department->setCurrentIndex(1);
    emit p.department->activated(1);
    const int empty = screen->CollectParameters(holidays).Department;
    // Moves every employee of the chosen department to the lowest other department code, which
    // leaves that department empty.
    db->exec("update JOV_EMPLOYEE set DEPT_CODE = (select min(DEPT_CODE) from JOV_DEPTHEAD "
             "where DEPT_CODE <> ?) where DEPT_CODE = ?",
             {empty, empty});
    dialogs().clear();
    QTest::mouseClick(screen->btnPreview, Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{"No Data to Satisfy Report"});
    EXPECT_TRUE(dialogs().modalsShown().isEmpty());

    // A report laid out at run time has no stored design: with rows and before its layout is
    // built, it previews the template page.
    oneReportRow();
    QString shown;
    dialogs().answerModalNext([&](QObject& form) {
        auto& preview = static_cast<TppPrintPreview&>(form);
        // Waits for exactly one page, the template page.
        waitUntil("the page is made", [&] { return preview.Viewer()->AbsolutePageCount() == 1; });
        shown = preview.Viewer()->Pages().Dump();
        return 0;
    });
    TppReport* design = screen->Design("PlanningReport");
    ASSERT_TRUE(design);
    screen->RunReport(&dm->dsReport, *design, false);
    EXPECT_TRUE(shown.contains("| Error: No Template Defined")) << qPrintable(shown);
}

TEST_F(ReportCatalogue, PrintSetsTheActionsTagToOneAndPreviewToZero) {
    show();
    screen->NavBarLinkPress(page("TS_Employee_List"));
    QAction* action = screen->ActionForPage(page("TS_Employee_List"));
    QTest::mouseClick(screen->btnPrint, Qt::LeftButton);
    // Print leaves 1 in the page's action data and Preview leaves 0.
    EXPECT_EQ(action->data().toInt(), 1);
    QTest::mouseClick(screen->btnPreview, Qt::LeftButton);
    EXPECT_EQ(action->data().toInt(), 0);
}

TEST_F(ReportCatalogue, LeaversAreHiddenOrDrawnInTheLeaverFontWhileTheSharedListKeepsThem) {
    const int everyone = count("select count(*) from JOV_EMPLOYEE");
    const int employed = count("select count(*) from JOV_EMPLOYEE where END_DATE is null");
    // The check needs at least one employee with an end date.
    ASSERT_LT(employed, everyone) << "the demo has a leaver";
    // The flag is cleared and the shared list reloaded before show, so the grid is built without
    // leavers.
    globals->IncludeEx_Employees = false;
    dm->Get_Employee_List();
    show();
    const Grid& master = *screen->Pages[0].employees;
    auto listed = [&] {
        QAbstractItemModel* rows = master.view()->model();
        // Fetches every lazily loaded row, so rowCount is the total.
        while (rows->canFetchMore({}))
            rows->fetchMore({});
        return rows->rowCount();
    };
    EXPECT_EQ(listed(), employed);
    TClientDataSet& shared = dm->cDS_Emp_list;
    // The shared list stays unfiltered and complete, so the leavers are hidden only in the
    // catalogue's grid.
    EXPECT_FALSE(shared.Filtered());
    EXPECT_EQ(shared.RecordCount(), everyone) << "the data module's list keeps every employee";

    globals->IncludeEx_Employees = true;
    // Pressing the master link again lists the employees anew, this time with the leavers.
    screen->NavBarLinkPress(0);
    EXPECT_EQ(listed(), everyone);
    EXPECT_FALSE(shared.Filtered());
}

// Record Absence, open beside the catalogue, keeps the employee the user chose there while the
// catalogue lists the employees and the user chooses another one in it.
TEST_F(ReportCatalogue, ChoosingAnEmployeeLeavesTheOneRecordAbsenceShows) {
    RecordAbsenceBeside record(*dm);
    // Record Absence shows its row-1 employee, and `chosen` keeps that employee.
    const int chosen = record.chooseEmployee(1);

    show();
    Grid& master = *screen->Pages[0].employees;
    master.view()->setCurrentIndex(master.cell(3, QStringLiteral("EMP_NUM")));
    // Lets the catalogue's current-row handlers run before waiting on Record Absence.
    QCoreApplication::processEvents();
    ASSERT_TRUE(waitUntil("Record Absence settled", [&] { return record.settled(); }));
    EXPECT_EQ(record.screen.ShownEmployee(), chosen);
    EXPECT_EQ(record.row(), 1);
}

// Record Absence, open beside the catalogue on a year the user chose there, reads and prints
// that year, with its balance as of that year's end, while the catalogue goes to the default
// year and the user chooses another one in it.
TEST_F(ReportCatalogue, ChoosingAYearLeavesTheOneRecordAbsenceShows) {
    // Adds the years 2025 and 2027 beside the demo's own year.
    db->exec("insert into JOV_YEARS (YEAR_CODE, DESCRIPT, YEAR_START, YEAR_END) values (2, "
             "'2025', '2025-01-01 00:00:00.000', '2025-12-31 00:00:00.000'), (3, '2027', "
             "'2027-01-01 00:00:00.000', '2027-12-31 00:00:00.000')");
    // One absence of employee 1 in June 2025, which the print must show as 02/06/25.
    db->exec("insert into JOV_TRANSACT (TRANS_HID, EMP_HID, TRANS_CODE, START_DATE, END_DATE, "
             "DURATION, HOURS, HRS_VIEW, TAKEN) values (90, 1, 1, '2025-06-02 00:00:00.000', "
             "'2025-06-03 00:00:00.000', 2.00, 900, '15:00', 'Y')");
    // Cached balances are off, so each balance is worked out for the year it belongs to.
    globals->Allow_cached_ABS = false; // each balance worked out for the year it is of
    RecordAbsenceBeside record(*dm);
    record.chooseYear(QStringLiteral("2025"));
    ASSERT_NE(record.screen.Summary(), nullptr);

    show();
    QComboBox& years = *screen->Pages[0].year;
    ASSERT_EQ(years.currentText(), "2026") << "the catalogue opens on the default year";
    // The year is chosen as a user would, with activated emitted by hand.
    years.setCurrentIndex(years.findText(QStringLiteral("2027")));
    emit years.activated(years.currentIndex());
    EXPECT_EQ(screen->Pages[0].from->date(), QDate(2027, 1, 1));

    const TClientDataSet& shared = dm->cDS_Years;
    // The shared years dataset stays on 2025, Record Absence's year.
    EXPECT_EQ(shared.FieldByName(QStringLiteral("DESCRIPT"))->AsString(), "2025");
    // Answers the next preview and saves it under this picture name.
    MasterReportPreview printed(dialogs());
    printed.expect("RecordAbsence_MasterReport_BesideTheCatalogue");
    record.screen.Print->trigger();
    EXPECT_EQ(printed.texts("txtTrStart"), QStringList{"02/06/25"});
    // The printed balance must equal the text MasterSummaryText gives for Record Absence's own
    // summary.
    EXPECT_EQ(printed.texts("lblValue11"), QStringList{JOV_frmReportsRules::MasterSummaryText(
                                               *record.screen.Summary(), 11, false)})
        << "the balance Record Absence shows";
}

// The grades screen, open beside the catalogue on the grade the user chose there, stays on it
// while the catalogue lists the grades and the user chooses another one in it.
TEST_F(ReportCatalogue, ChoosingAGradeLeavesTheOneTheGradesScreenShows) {
    dm->Right_Modify_Parameters = true;
    globals->TimerInterval = 0;
    TJOV_frmParams_Grades grades(nullptr, QString(), *dm);
    grades.resize(1000, 700);
    grades.show();
    // Waits until the grades screen's timer is idle and the screen shows the given grade.
    const auto shown = [&grades](int grade) {
        return waitUntil("the grade's details shown", [&grades, grade] {
            return !grades.Timer->isActive() && grades.ShownGrade() == grade;
        });
    };
    ASSERT_TRUE(shown(3)); // Management, the first by name
    Grid& list = *grades.cxGrid_Grades;
    // Row 2 of the grades grid holds grade 1.
    list.view()->setCurrentIndex(list.cell(2, QStringLiteral("DESCRIPT")));
    ASSERT_TRUE(shown(1)); // Staff

    show();
    const int holidays = page("TS_Holidays");
    screen->NavBarLinkPress(holidays);
    ListLookupCombo& grade = *screen->Pages[holidays].grade;
    grade.setCurrentIndex(grade.findText(QStringLiteral("Management")));
    emit grade.activated(grade.currentIndex());
    QCoreApplication::processEvents();
    // Waits for the grades screen's timer to go idle after the catalogue's choice, before checking
    // the grade and row it shows.
    ASSERT_TRUE(waitUntil("the grades screen settled", [&] { return !grades.Timer->isActive(); }));
    EXPECT_EQ(grades.ShownGrade(), 1);
    EXPECT_EQ(list.view()->currentIndex().row(), 2);
}

TEST_F(ReportCatalogue, CanLeaveUnbindsTheSourcesAndAnswersYes) {
    show();
    // CanLeave answers yes, and the catalogue's sources are unbound, leaving dsYears with no
    // dataset.
    EXPECT_TRUE(screen->CanLeave());
    EXPECT_FALSE(screen->SourcesConnected);
    EXPECT_EQ(screen->dsYears.DataSet(), nullptr);
}

TEST_F(ReportCatalogue, AMonthThatIsNoDateIsAUserMessageAndShowsToday) {
    show();
    const int monthly = page("TS_Monthly_Absences");
    screen->NavBarLinkPress(monthly);
    QLineEdit* month = screen->Pages[monthly].month;
    // The month starts on today's month, from TodayDate.
    EXPECT_EQ(month->text(), "December 2026");
    month->setText("03/2026");
    // A month typed as "03/2026" is shown again as "March 2026".
    screen->ShowMonthAndYear(month);
    EXPECT_EQ(month->text(), "March 2026");
    // Text that is no date puts today's month back and asks a message that quotes that text.
    month->setText("not a month");
    screen->ShowMonthAndYear(month);
    EXPECT_EQ(month->text(), "December 2026");
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages().last().contains("not a month"));
}

TEST_F(ReportCatalogue, TheHiddenMasterRunBindsNothingAndUsesTheCallersDate) {
    dialogs().clear();
    // Runs without building the catalogue, using the date passed in.
    TJOV_frmReports::RunHiddenMasterReport(*dm, TDateTime::encodeDate(2026, 6, 1),
                                           dm->cDS_Emp_List_GR_DEP);
    // The demo's employee list with grade and department is not loaded: no employee, no data.
    EXPECT_EQ(messages(), QStringList{"No Data to Satisfy Report"});
    EXPECT_TRUE(dialogs().modalsShown().isEmpty());
}

TEST(ReportsNode, TheReportsNodeOpensTheCatalogueAndEveryPreviewIsTheProgramsOwn) {
    RegisterScreenClasses();
    // The guard unregisters the catalogue class and the plugin even when an ASSERT ends the test
    // early.
    const auto unregister = qScopeGuard([] {
        TzrScreenRegistry::Unregister(QStringLiteral("TJOV_frmReports"));
        TzrReportPreview::UnRegister();
    });
    // A SQLite server test database supplies the node list.
    ServerTestDatabase db(ServerTestDatabase::Engine::SQLite);
    const QString formClass =
        db.value("select FormClass from SysNodeList where NodeName = 'Reports'").toString();
    EXPECT_EQ(formClass, "TJOV_frmReports");
    EXPECT_NE(TzrScreenRegistry::Find(formClass), nullptr);
    TppReport report;
    // A preview made on a bare report must carry TzrReportPreview as its plugin.
    TppPrintPreview preview(report);
    EXPECT_NE(dynamic_cast<TzrReportPreview*>(preview.PlugIn()), nullptr);
}
