/*
 * Tests the master absence report on the reports screen: the text each summary label shows, the
 * as-of date of the balance, and whole runs through preview and print. The MasterReport fixture
 * replaces the screen's CalculateMasterSummary hook. The new hook records each employee id and
 * argument set, then passes them on to the data module, so tests can count balance calculations
 * and recompute any of them with direct(). The employees a run covers come from the rows chosen
 * with selectRows, or from the list's located record when none are chosen. The print test cancels
 * from the progress window, then prints to a PDF file.
 */
#include "CatalogueFixture.h"
#include "ReportFixture.h"
#include "Screenshot.h"
#include "TempFolder.h"
#include "WaitUntil.h"
#include "WhileRunning.h"
#include "datamodule/JOV_AbsenceSummary_Unit.h"
#include "platform/report/TppGroup.h"
#include "platform/report/TppReport.h"
#include "platform/report/TppTextMetrics.h"
#include "platform/report/preview/TppPrintPreview.h"
#include "platform/report/preview/TppViewer.h"
#include "platform/ui/Grid.h"
#include "reports/JOV_frmReports_Rules.h"
#include "reports/JOV_frmReports_Unit.h"
#include "reports/zrReportPreview_Plugin.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

using namespace JOV_frmReportsRules;

namespace {

// The master report page, with the balance calculation watched.
class MasterReport : public CatalogueTest {
protected:
    // Runs after the catalogue fixture; a skipped test returns early, so the hook below is only
    // installed when the test really runs.
    void SetUp() override {
        CatalogueTest::SetUp();
        if (IsSkipped())
            return;
        // Presses the first navigation link before any test selects rows in the employee grid of
        // Pages[0].
        screen->NavBarLinkPress(0);
        // Each balance the report asks for is recorded twice: its id goes into calculated for
        // counting, and its full argument set into calls for direct(). It is then computed by the
        // data module with the same arguments and false as the last one, so the report still
        // prints real figures.
        screen->CalculateMasterSummary = [this](int id, int grade, TDateTime start, TDateTime end,
                                                TDateTime from, TDateTime to, TDateTime asOf,
                                                bool anniversary) {
            calculated.append(id);
            calls.append({id, grade, start, end, from, to, asOf, anniversary});
            return dm->Calculate_Absence_Full(id, grade, start, end, from, to, asOf, anniversary,
                                              false);
        };
    }
    // Selects the first count rows as whole rows after clearing any earlier selection; a count of
    // 0 leaves nothing selected.
    void selectRows(int count) const {
        QAbstractItemView* view = screen->Pages[0].employees->view();
        view->clearSelection();
        for (int r = 0; r < count; ++r)
            view->selectionModel()->select(view->model()->index(r, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // The employee's balance calculated again, straight from the data module, with the run's own
    // arguments.
    std::unique_ptr<TAbsenceSummary> direct(int i) const {
        // Index i follows the order in which the report asked for balances, which lines up with
        // the i-th printed employee when each has a page.
        const Call& c = calls[i];
        auto s = dm->Calculate_Absence_Full(c.id, c.grade, c.start, c.end, c.from, c.to, c.asOf,
                                            c.anniversary, false);
        // When the data module returns no summary, an empty one over the call's start, end and
        // as-of dates is made instead. Calculate() runs on either kind, so derived totals are
        // filled the same way.
        if (!s)
            s = std::make_unique<TAbsenceSummary>(c.start, c.end, c.asOf);
        s->Calculate();
        return s;
    }

    // One recorded request: the employee, grade, dates and anniversary flag exactly as the report
    // passed them to CalculateMasterSummary.
    struct Call {
        int id, grade;
        TDateTime start, end, from, to, asOf;
        bool anniversary;
    };
    // Ids in the order calculated; tests clear this, together with calls, before a second run so
    // counts cover that run alone.
    QList<int> calculated;
    QList<Call> calls;
};

} // namespace

TEST(MasterReportLabels, DaysAndHoursFormatsAndTheTotals) {
    TAbsenceSummary s(TDateTime::encodeDate(2026, 1, 1), TDateTime::encodeDate(2026, 12, 31),
                      TDateTime::encodeDate(2026, 12, 31));
    s.CARRYFWD = 2;
    s.ANNUAL = 20;
    s.OTHERPOS = 1.5;
    s.SERV_DAYS = 0.25;
    s.PLANNED = 3;
    s.OTHERNEG = -1;
    s.REMAINING = 1234.5;
    s.CFHRS = 90;
    s.ANNUALHRS = 600;
    s.OTHERPOS_HRS = 30;
    s.SERV_HOURS = 15;
    s.PLANNED_HRS = 45;
    s.OTHERNEG_HRS = 60;
    struct Case {
        int tag;
        bool hours;
        const char* text;
    };
    // Days texts have two decimals and hours texts are hh:mm; tag 11 reads 1234.50 in days yet
    // 00:00 in hours, so the two modes read different fields.
    const Case cases[] = {
        {1, false, "2.00"},  {11, false, "1234.50"}, {5, false, "-1.00"}, {9, false, "0.00"},
        {7, false, "23.75"}, {8, false, "2.00"},     {1, true, "01:30"},  {7, true, "12:15"},
        {8, true, "01:45"},  {11, true, "00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MasterSummaryText(s, c.tag, c.hours), c.text) << "tag " << c.tag;
    // Tags 6 and 0 give a null string, not merely an empty one.
    EXPECT_TRUE(MasterSummaryText(s, 6, false).isNull());
    EXPECT_TRUE(MasterSummaryText(s, 0, true).isNull());
}

// A year ending after today is cut back to today, an earlier year end is kept as it is, and a null
// end date falls back to today.
TEST(MasterReportLabels, TheBalanceIsAsOfTheYearsEndOrTodayWhenThatIsEarlier) {
    const TDateTime today = TDateTime::encodeDate(2026, 6, 1);
    EXPECT_EQ(MasterAsOfDate(TDateTime::encodeDate(2026, 12, 31), today), today);
    EXPECT_EQ(MasterAsOfDate(TDateTime::encodeDate(2025, 12, 31), today),
              TDateTime::encodeDate(2025, 12, 31));
    EXPECT_EQ(MasterAsOfDate(TDateTime(), today), today);
}

TEST_F(MasterReport, EachEmployeeIsCalculatedOnceAndEveryPassPrintsTheSameBalances) {
    selectRows(3);
    TppReport* design = screen->Design("ppReport_Master_Report_Days");
    ASSERT_TRUE(design);
    design->Groups()[0]->NewPage = true; // a page per employee
    const TppPageListDevice pages = preview("ppReport_Master_Report_Days");
    // Each of the three selected employees was calculated exactly once, however many passes the
    // preview made.
    ASSERT_EQ(calculated.size(), 3);
    EXPECT_GE(pages.Pages().size(), 3);
    // With a page per employee each label is printed once per employee, so the i-th text belongs
    // to the i-th recorded call.
    const QStringList numbers = textsOf(pages, "txtEmpNum");
    ASSERT_EQ(numbers.size(), 3);
    const QStringList remaining = textsOf(pages, "lblValue11");
    const QStringList available = textsOf(pages, "lblValue7");
    ASSERT_EQ(remaining.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const auto s = direct(i);
        EXPECT_EQ(remaining[i], MasterSummaryText(*s, 11, false)) << i;
        EXPECT_EQ(available[i], MasterSummaryText(*s, 7, false)) << i;
    }
    EXPECT_EQ(textsOf(pages, "lblTitle").first(), "Master Report");
    // Each employee's own absences, one summary block each.
    EXPECT_FALSE(textsOf(pages, "lblSumDuration").isEmpty());
    // Every per-employee transaction sum is printed with its matching total label.
    EXPECT_EQ(textsOf(pages, "sumTransDuration").size(), textsOf(pages, "lblTransTotal").size());

    // A second run starts its balances afresh.
    calculated.clear();
    calls.clear();
    preview("ppReport_Master_Report_Days_again");
    EXPECT_EQ(calculated.size(), 3);
    // MasterSummaries holds three entries after the rerun, not six, so the first run's summaries
    // do not carry over.
    EXPECT_EQ(screen->MasterSummaries.size(), 3u);
}

TEST_F(MasterReport, AHiddenRunOfAnHoursEmployeeUsesTheHoursDesignWhateverTheRadioShows) {
    // Employee 1 is switched to hours, then the list is reloaded and located on it, while the
    // radio still shows days and no row is selected. The run then covers only that employee.
    db->exec("update JOV_EMPLOYEE set DAYS_SYSTEM = 'F' where EMP_HID = 1");
    ASSERT_TRUE(dm->Get_Employee_List_GR_DEP());
    ASSERT_TRUE(dm->cDS_Emp_List_GR_DEP.Locate("EMP_HID", 1));
    screen->Pages[0].days->setChecked(true);
    selectRows(0);
    const TppPageListDevice pages = preview("ppReport_Master_Report_Hours");
    ASSERT_EQ(calculated, QList<int>{1});
    const QStringList due = textsOf(pages, "lblValue2");
    ASSERT_EQ(due.size(), 1);
    // An hours value such as 12:15 or -03:30: an optional minus, at least two hour digits, a colon
    // and two minute digits.
    EXPECT_TRUE(QRegularExpression("^-?\\d{2,}:\\d\\d$").match(due[0]).hasMatch())
        << due[0].toStdString();
    for (const QString& d : textsOf(pages, "txtTrDuration"))
        EXPECT_TRUE(d.contains(':')) << d.toStdString();
}

TEST_F(MasterReport, WithoutSelectionOrEmployeeListThereIsNoData) {
    selectRows(0);
    // With no row selected and the employee list closed, the report has no employee to cover.
    dm->cDS_Emp_List_GR_DEP.Close();
    dialogs().clear();
    screen->btnPreviewClick();
    // The empty report is announced through one asked message, with no preview or other modal
    // window.
    EXPECT_TRUE(dialogs().modalsShown().isEmpty())
        << dialogs().modalsShown().join(',').toStdString();
    ASSERT_EQ(dialogs().asked().size(), 1);
    EXPECT_EQ(dialogs().asked()[0].text, "No Data to Satisfy Report");
    EXPECT_TRUE(calculated.isEmpty());
    // The summary data source is left without a data set.
    EXPECT_EQ(screen->dsMR_Summary.DataSet(), nullptr);
}

TEST_F(MasterReport, ALongAbsenceNamePrintsWholeAndPushesTheNextAbsenceDown) {
    // Transaction code 1 gets a description long enough to wrap in its column.
    db->exec("update JOV_TRANSCOD set DESCRIPT = 'Uncertified Sick Leave of the Old Scheme' "
             "where TRANS_CODE = 1");
    selectRows(1);
    const TppPageListDevice pages = preview("ppReport_Master_Report_Days_LongName");
    const TppPage& page = pages.Pages().value(0);
    QList<const TppDrawCommand*> names, starts;
    for (const TppDrawCommand& c : page.Commands) {
        if (c.userName == QLatin1String("txtTrDescript") ||
            c.userName == QLatin1String("txtSumDescript")) {
            names.append(&c);
        } else if (c.userName == QLatin1String("txtTrStart")) {
            starts.append(&c);
        }
    }
    ASSERT_EQ(names.size(), 3); // two absences and their summary
    ASSERT_EQ(starts.size(), 2);
    for (int i = 0; i < names.size(); ++i) {
        const TppDrawCommand& name = *names[i];
        // The height the text needs when wrapped to its drawn width; each drawn box must be at
        // least that tall, allowing 0.01 for rounding.
        const double needed =
            TppTextMetrics::HeightOf(name.text, name.font, name.rect.width(), true);
        EXPECT_GE(name.rect.height() + 0.01, needed) << name.text.toStdString();
        EXPECT_GT(name.rect.height(), 4.5) << "wrapped onto a second line";
        if (i + 1 < starts.size()) {
            // The next absence's start date must begin at or below the bottom of the grown name,
            // so the two never overlap.
            EXPECT_GE(starts[i + 1]->rect.top() + 0.01, name.rect.bottom());
        }
    }
}

// The recursive query has only its seed row, so k is 1. Each current employee is copied once, with
// EMP_HID raised by 1000 and -1 appended to its number.
TEST_F(MasterReport, PrintedStraightAwayItShowsHowFarInAWindowOfItsOwnAndCancelPrintsNothing) {
    // The demo's staff twice over, so the balances take a while.
    db->exec("insert into JOV_EMPLOYEE (EMP_HID, EMP_NUM, SURNAME, FIRSTNAME, START_DATE, "
             "END_DATE, GRADE_CODE, DEPT_CODE, LOC_CODE, DAYS_SYSTEM, YEARS_SYSTEM) with "
             "recursive k(k) as (select 1) select "
             "EMP_HID + 1000 * k, EMP_NUM || '-' || k, SURNAME, FIRSTNAME, START_DATE, END_DATE, "
             "GRADE_CODE, DEPT_CODE, LOC_CODE, DAYS_SYSTEM, YEARS_SYSTEM from JOV_EMPLOYEE, k "
             "where END_DATE is null");
    // Pressed again so the grid reloads with the copies before every row is selected.
    screen->NavBarLinkPress(0);
    QAbstractItemView* view = screen->Pages[0].employees->view();
    view->selectAll();
    screen->Design("ppReport_Master_Report_Days")->Groups()[0]->NewPage = true;
    // Looked up by object name each time, as the progress window may not exist at a given moment.
    const auto progressWindow = [this] {
        return screen->findChild<QProgressDialog*>(QStringLiteral("ProgressDialog"));
    };
    const auto bar = [&] { return progressWindow()->findChild<QProgressBar*>(); };

    QString title, shown, counted;
    bool modal = false;
    // The watcher acts once the window is visible and its bar has moved past zero. It records the
    // title, modality, label and bar text, saves a screenshot, then clicks the window's push
    // button to cancel.
    WhileRunning user(
        [&] { return progressWindow() && progressWindow()->isVisible() && bar()->value() > 0; },
        [&] {
            title = progressWindow()->windowTitle();
            modal = progressWindow()->windowModality() == Qt::WindowModal;
            shown = progressWindow()->labelText();
            counted = bar()->text();
            saveScreenshot(*progressWindow(), "counting");
            QTest::mouseClick(progressWindow()->findChild<QPushButton*>(), Qt::LeftButton);
        });
    dialogs().clear();
    QTest::mouseClick(screen->btnPrint, Qt::LeftButton);
    // Acted() stays false if printing processed no events while the condition held.
    ASSERT_TRUE(user.Acted()) << "printing let no event through";
    const int employees = dm->cDS_Report.RecordCount();
    EXPECT_GT(employees, 30);
    EXPECT_EQ(title, screen->windowTitle());
    EXPECT_TRUE(modal) << "nothing else is started from the window meanwhile";
    EXPECT_TRUE(shown.startsWith("Counting pages")) << qPrintable(shown);
    EXPECT_TRUE(counted.endsWith(QStringLiteral(" of %1 records").arg(employees)))
        << qPrintable(counted);
    EXPECT_LT(calculated.size(), employees) << "the balances stop with the layout";
    EXPECT_TRUE(dialogs().printsAsked().isEmpty()) << "cancelled before the pages were counted";
    EXPECT_FALSE(progressWindow() && progressWindow()->isVisible());

    // Printed to a file to its end.
    TempFolder dir;
    // The next print dialog is answered as accepted and sent to a file in the temporary folder.
    PrintAnswer toFile;
    toFile.accepted = true;
    toFile.toFile = true;
    toFile.fileName = dir.file("master.pdf");
    dialogs().answerPrintNext(toFile);
    QString last;
    // Captures the window's label and bar text once the bar reports every record.
    WhileRunning end(
        [&] {
            return progressWindow() &&
                   bar()->text().startsWith(QString::number(employees) + " of ");
        },
        [&] { last = progressWindow()->labelText() + " | " + bar()->text(); });
    QTest::mouseClick(screen->btnPrint, Qt::LeftButton);
    ASSERT_EQ(dialogs().printsAsked().size(), 1);
    const QByteArray pdf = dir.read("master.pdf");
    // Counting '/Type /Page' followed by a line end leaves out the '/Type /Pages' tree node; with
    // a page per employee there are at least as many pages as employees.
    EXPECT_GE(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r"), employees);
    EXPECT_TRUE(last.endsWith(QStringLiteral("%1 of %1 records").arg(employees)))
        << qPrintable(last);
}
