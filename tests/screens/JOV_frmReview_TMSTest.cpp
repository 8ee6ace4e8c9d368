/*
 * Tests the time sheet review screen on one employee's sheets. The fixture adds a rejected week to
 * the three sheets already in the data and shows the screen at a fixed size. It reads cells
 * through the grid's delegate, so each assertion compares the text a user sees. The tests check
 * statuses, totals and footers and toggle the filter row, then switch the active year and the
 * employee's year system, then double-click a week and check where the shell went. Every test must
 * call show() before reading cells, because screen stays empty until then.
 */
#include "screens/JOV_frmReview_TMS_Unit.h"

#include "Screenshot.h"
#include "TimeSheetScreens.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridFilterRow.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

// Kelly Sean's review of his sheets: weeks 48 to 50 of the demo (38 hours each) and a rejected
// week 47 of 39:45, 153:45 in all.
class TimeSheetReview : public TimeSheetScreens {
protected:
    // The base SetUp comes first so that db and dm exist. The added sheet's total "1899-12-31
    // 15:45" lies one day and 15:45 past the zero date 1899-12-30, which makes 24:00 + 15:45 =
    // 39:45, the total that row 0 shows.
    void SetUp() override {
        TimeSheetScreens::SetUp();
        actAs(kKelly, "Kelly Sean", "( -1 )");
        addSheet(30, "2026-11-16", "2026-11-22", "R", "1899-12-31 15:45:00.000");
    }
    void closeScreens() override { screen.reset(); }

    // Inserts a sheet for EMP_HID 2 whose submitted date is its end date. Overtime and leave are
    // zero durations, stored as the zero date. The week number comes from the start date.
    void addSheet(int id, const char* start, const char* end, const char* status,
                  const char* total) {
        db->exec("insert into JOV_TIMESHEETS (TIMESHEETID, EMP_HID, WEEK_NUM, START_DATE, "
                 "END_DATE, STATUS, SUBMITTED_BY, SUBMITTED_DATE, TOTAL_TIME, TOTAL_OT, TOTAL_AL) "
                 "values (?, 2, ?, ?, ?, ?, 'Kelly Sean', ?, ?, '1899-12-30 00:00:00.000', "
                 "'1899-12-30 00:00:00.000')",
                 {id, getWeek(start), QStringLiteral("%1 00:00:00.000").arg(start),
                  QStringLiteral("%1 00:00:00.000").arg(end), QString::fromLatin1(status),
                  QStringLiteral("%1 00:00:00.000").arg(end), QString::fromLatin1(total)});
    }
    // ISO week of a yyyy-MM-dd day, e.g. 2026-11-16 gives 47.
    static int getWeek(const char* day) {
        return QDate::fromString(QString::fromLatin1(day), Qt::ISODate).weekNumber();
    }
    void show() {
        screen = std::make_unique<TJOV_frmReview_TMS>(nullptr, QString(), *dm);
        screen->resize(1250, 600);
        screen->show();
        // An ASSERT inside a void helper ends only this helper, so the calling test goes on to its
        // next line.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    }
    // Goes through the delegate so that durations come back formatted, e.g. "39:45", not as stored
    // date-times.
    QString cell(int row, const char* field) const {
        const Grid& grid = *screen->dxReviewTMS;
        return grid.delegate()->textOf(grid.cell(row, QString::fromLatin1(field)));
    }
    // Counts the view's model, so rows hidden by the filter row are not counted.
    int shownRows() const { return screen->dxReviewTMS->view()->model()->rowCount(); }

    std::unique_ptr<TJOV_frmReview_TMS> screen;
};

} // namespace

TEST_F(TimeSheetReview, ShowsTheEmployeesSheetsOfTheYearWithTheirStatusAndTotals) {
    show();
    EXPECT_EQ(brief->panEmpBriefDetails->parentWidget(), screen->panEmpBriefDetails);
    EXPECT_EQ(screen->cxActive_Year->currentText(), "2026");
    // Rows run in week order: the added week 47 is row 0 and week 50, starting 07/12/2026, is row
    // 3.
    ASSERT_EQ(shownRows(), 4);
    EXPECT_EQ(cell(0, "STATUS"), "Rejected");
    EXPECT_EQ(cell(0, "TOTAL_TIME"), "39:45");
    EXPECT_EQ(cell(1, "STATUS"), "Approved");
    EXPECT_EQ(cell(1, "TOTAL_TIME"), "38:00");
    EXPECT_EQ(cell(1, "TOTAL_OT"), "1:15");
    EXPECT_EQ(cell(3, "STATUS"), "Submitted");
    EXPECT_EQ(cell(3, "START_DATE"), "07/12/2026");
    const Grid& grid = *screen->dxReviewTMS;
    EXPECT_EQ(grid.footerText("WEEK_NUM"), "Count =4");
    // Three sheets of 38:00 plus 39:45 make 153:45.
    EXPECT_EQ(grid.footerText("TOTAL_TIME"), "153:45");
    EXPECT_EQ(grid.footerText("TOTAL_OT"), "3:45");
    EXPECT_EQ(grid.footerText("TOTAL_AL"), "1:30");
    saveScreenshot(*screen);

    // The filter keeps the rows whose status reads so; the footers keep the year's sums.
    screen->Enable_Filtering->trigger();
    ASSERT_TRUE(grid.filterEnabled());
    QLineEdit* status = grid.filterRow()->editor("STATUS");
    ASSERT_NE(status, nullptr);
    // "appro" matches the two Approved rows. The count footer follows the shown rows, while
    // TOTAL_TIME does not.
    QTest::keyClicks(status, "appro");
    EXPECT_EQ(shownRows(), 2);
    EXPECT_EQ(grid.footerText("WEEK_NUM"), "Count =2");
    EXPECT_EQ(grid.footerText("TOTAL_TIME"), "153:45");
    saveScreenshot(*screen, "Filtered");
    // A second trigger turns the filter off and brings all four rows back.
    screen->Enable_Filtering->trigger();
    EXPECT_FALSE(grid.filterEnabled());
    EXPECT_EQ(shownRows(), 4);
}

TEST_F(TimeSheetReview, ChoosingAYearShowsItsSheetsAndAnAnniversaryYearFollowsTheStartDate) {
    db->exec("insert into JOV_YEARS (YEAR_CODE, DESCRIPT, YEAR_START, YEAR_END) values (2, '2027', "
             "'2027-01-01 00:00:00.000', '2027-12-31 00:00:00.000')");
    // A July sheet of 24:00 + 14:00 = 38:00 makes five sheets in the 2026 calendar year.
    addSheet(31, "2026-07-06", "2026-07-12", "A", "1899-12-31 14:00:00.000");
    show();
    EXPECT_EQ(shownRows(), 5);
    const int next = screen->cxActive_Year->findText("2027");
    ASSERT_GE(next, 0);
    screen->cxActive_Year->setCurrentIndex(next);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand, as a user's
    // choice would emit it.
    emit screen->cxActive_Year->activated(next);
    EXPECT_EQ(screen->cxActive_Year->currentText(), "2027");
    EXPECT_EQ(dm->Year_Active_Start, TDateTime::encodeDate(2027, 1, 1));
    EXPECT_EQ(shownRows(), 0);
    EXPECT_EQ(screen->dxReviewTMS->footerText("WEEK_NUM"), "Count =0");
    EXPECT_EQ(screen->TotalTimeText(), "0:00");
    // Shown again, the screen goes back to the default year.
    screen->hide();
    screen->show();
    EXPECT_EQ(screen->cxActive_Year->currentText(), "2026");

    // Kelly Sean started on 3 September 2018: his year runs from 3 September.
    db->exec("update JOV_EMPLOYEE set YEARS_SYSTEM = 'F' where EMP_HID = 2");
    // Refresh re-reads the employee, so the year now starts on 3 September 2026: weeks 47 to 50
    // fall in it and July does not.
    screen->Refresh_ALL->trigger();
    EXPECT_EQ(dm->Year_Active_Start, TDateTime::encodeDate(2026, 9, 3));
    EXPECT_EQ(shownRows(), 4); // July lies in the year before
}

TEST_F(TimeSheetReview, ADoubleClickOpensThatWeekInTheTimeSheetEntry) {
    show();
    const QModelIndex week47 = screen->dxReviewTMS->cell(0, "WEEK_NUM");
    // Row 0 is week 47, so its bounds become dm's week and the shell records one move to the entry
    // node.
    doubleClick(*screen->dxReviewTMS->view(), week47);
    EXPECT_EQ(dm->Week_Start, TDateTime::encodeDate(2026, 11, 16));
    EXPECT_EQ(dm->Week_End, TDateTime::encodeDate(2026, 11, 22));
    const auto& wentTo = RecordingShell::instance().wentTo;
    ASSERT_EQ(wentTo.size(), 1);
    EXPECT_EQ(wentTo[0], (std::pair<QString, int>("Timesheet Entry", 1)));
    EXPECT_EQ(RecordingShell::instance().endUpdates, 1);
    // Left, the screen lets go of the list.
    EXPECT_TRUE(screen->CanLeave());
    EXPECT_EQ(screen->dxReviewTMS->model()->dataSet(), nullptr);
}
