/*
 * Tests the read-only, day-by-day timesheet view, both as the modal opened from the approval list
 * and as a form built directly for one employee and week. The fixture lengthens that employee's
 * week-50 days and gives one entry a description and item type, so that the grid cells, footers
 * and day panel have known values to check. The modal is inspected from inside the handler
 * registered with dialogs().answerModalNext, while it is still open. After the view goes, each
 * test checks that the brief panels it borrowed have returned to their owners and that its data
 * sets are shut.
 */
#include "screens/JOV_frmTimeSheet_VIEW_Unit.h"

#include "Screenshot.h"
#include "TimeSheetScreens.h"
#include "platform/ui/Grid.h"
#include "screens/JOV_frmApprove_TS_Unit.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Kelly Sean's week 50 (Monday to Friday planned, 09:00 to 16:30) as the approver sees it: the
// five days are made 8:13 long each, 41 hours and 5 minutes in all.
class TimeSheetView : public TimeSheetScreens {
protected:
    void SetUp() override {
        TimeSheetScreens::SetUp();
        // Rows of EMP_HID 2 planned from the Monday of week 50 on end at 17:13 instead of 16:30,
        // so each day runs 8 h 13 min. That is 5 × 493 = 2465 minutes, which the footer shows as
        // 41:5.
        db->exec("update JOV_SCHEDULE_ACTUAL set STARTTIME = '1899-12-30 09:00:00.000', ENDTIME "
                 "= '1899-12-30 17:13:00.000' where EMP_HID = 2 and PLANDATE >= '2026-12-07'");
        // Entry 14 falls on Thursday, grid row 3. ITEM_TYPE 2 is what the day panel shows as
        // Training, with SPEC_CODE 2, once that row is current.
        db->exec("update JOV_SCHEDULE_ACTUAL set DESCRIPTION = 'Budget review', ITEM_TYPE = 2 "
                 "where ACTUAL_ID = 14");
    }
    // Only the approval screen is held by the fixture; the view is either the modal or a local.
    void closeScreens() override { approval.reset(); }

    static void show(TJOV_frmTimeSheet_View& view) {
        view.resize(1100, 720);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    // Reads through the grid's delegate, so the result is the text the user sees (such as 08:13)
    // rather than the raw field value.
    static QString cellText(const TJOV_frmTimeSheet_View& view, int row, const char* field) {
        const Grid& grid = *view.DBSqlGrid;
        return grid.delegate()->textOf(grid.cell(row, QString::fromLatin1(field)));
    }

    std::unique_ptr<TJOV_frmApprove_TS> approval;
};

} // namespace

TEST_F(TimeSheetView, ADoubleClickInTheApprovalListShowsThatWeekDayByDayReadOnly) {
    approval = std::make_unique<TJOV_frmApprove_TS>(nullptr, QString(), *dm);
    approval->resize(1200, 800);
    approval->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(approval.get()));
    // The approval list must stand on sheet 3 before the double-click on its first row opens the
    // view.
    ASSERT_TRUE(dm->cDS_Approve_list.Locate("TIMESHEETID", 3));

    bool looked = false;
    // These checks run while the modal view is open. `looked` proves afterwards that the handler
    // actually ran.
    dialogs().answerModalNext([&](QObject& form) -> int {
        auto& view = dynamic_cast<TJOV_frmTimeSheet_View&>(form);
        show(view);
        EXPECT_EQ(view.windowTitle(), "Timesheet View");
        EXPECT_EQ(view.parentWidget(), approval.get());
        EXPECT_EQ(view.EMP_HID(), kKelly);
        EXPECT_EQ(view.lbSTART_DATE->text(), "07/12/2026");
        EXPECT_EQ(view.lbEND_DATE->text(), "13/12/2026");
        EXPECT_EQ(view.lbWeek_num->text(), "50");
        // The second brief panel, on the sheet's employee; the first stays with the approver.
        EXPECT_EQ(brief->panEmpBriefDetails2->parentWidget(), view.panEmpBriefDetails);
        EXPECT_EQ(brief->panEmpBriefDetails2->SURNAME->text(), "Kelly");
        EXPECT_EQ(brief->panEmpBriefDetails->SURNAME->text(), "Walsh");

        // Stops here rather than dereferencing a missing week in the checks below.
        if (!view.WeekData()) {
            ADD_FAILURE() << "no week shown";
            return 0;
        }
        EXPECT_TRUE(view.WeekData()->ReadOnly());
        EXPECT_EQ(view.WeekData()->RecordCount(), 5);
        EXPECT_EQ(cellText(view, 0, "DayOfWeek_Name"), "Monday");
        EXPECT_EQ(cellText(view, 0, "StartTime"), "09:00");
        EXPECT_EQ(cellText(view, 0, "A_EndTime"), "17:13");
        EXPECT_EQ(cellText(view, 0, "TotalTime"), "08:13");
        // The week's footers: minutes without a leading zero.
        EXPECT_EQ(view.TotalTimeText(), "41:5");
        EXPECT_EQ(view.DBSqlGrid->footerText("TotalTime"), "41:5");
        EXPECT_EQ(view.DBSqlGrid->footerText("OverTime"), "1:15"); // kept by the locked week
        EXPECT_EQ(view.DBSqlGrid->footerText("Absence"), "0:30");

        EXPECT_EQ(view.DBPlanDate->text(), "Monday");
        EXPECT_EQ(view.DBDay->text(), "07/12/2026");
        EXPECT_EQ(view.cxSPEC_LOC->text(), "Normal");
        // Making Thursday current must carry the day panel along: its day name, description and
        // location code all follow the row.
        view.DBSqlGrid->view()->setCurrentIndex(view.DBSqlGrid->cell(3, "DayOfWeek_Name"));
        EXPECT_EQ(view.DBPlanDate->text(), "Thursday");
        EXPECT_EQ(view.cxDailyDesc->text(), "Budget review");
        EXPECT_EQ(view.cxSPEC_LOC->text(), "Training");
        EXPECT_EQ(dm->cDS_LOC_SPEC.FieldByName("SPEC_CODE")->AsInteger(), 2);

        EXPECT_EQ(view.submitted_by->text(), "Kelly Sean");
        EXPECT_EQ(view.submitted_date->text(), "14/12/2026");
        EXPECT_EQ(view.lbA_R->text(), "Week Approved by :");
        EXPECT_NE(view.lbA_R->palette().color(QPalette::WindowText), QColor(Qt::red));
        QCoreApplication::processEvents(); // the day panel's layout follows its texts
        saveScreenshot(view);
        looked = true;
        // Closes the view through its own button and passes its result back as the modal's answer.
        view.BtnSubmitWeek->click();
        return view.result();
    });
    const QModelIndex row = approval->dbGridApproveList->cell(0, "SUBMITTED_BY");
    doubleClick(*approval->dbGridApproveList->view(), row);
    EXPECT_TRUE(looked);
    // Exactly one modal was shown: the view, and no question or message on top of it.
    EXPECT_EQ(dialogs().modalsShown(), QStringList({"JOV_frmTimeSheet_View"}));
    // Everything borrowed goes back.
    EXPECT_EQ(brief->panEmpBriefDetails2->parentWidget(), brief.get());
    EXPECT_FALSE(dm->dsTimeSlots_VIEW_COM.Enabled());
    EXPECT_FALSE(dm->cDS_LOC_SPEC.Active());
    EXPECT_EQ(brief->panEmpBriefDetails->parentWidget(), approval->panEmpBriefDetails);
}

// The view is built without the approval list, for the employee kOBrien and week 49, Monday to
// Sunday. It sits in a block so that its destructor runs before the checks that follow it.
TEST_F(TimeSheetView, ARejectedWeekSaysWhoRejectedItInRed) {
    {
        TJOV_frmTimeSheet_View view(nullptr, *dm, kOBrien, monday(49), monday(49) + 6);
        show(view);
        EXPECT_EQ(view.lbA_R->text(), "Week Rejected by :");
        EXPECT_EQ(view.lbA_R->palette().color(QPalette::WindowText), QColor(Qt::red));
        EXPECT_EQ(view.approved_by->text(), "Walsh Siobhan");
        EXPECT_EQ(view.subNotes->text(), "Please add the site visit on Tuesday.");
        saveScreenshot(view);
    }
    // Freed without being closed, it still gives the panel back.
    EXPECT_EQ(brief->panEmpBriefDetails2->parentWidget(), brief.get());
    EXPECT_FALSE(dm->dsTimeSlots_VIEW_COM.Enabled());
}
