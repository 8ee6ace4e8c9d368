/*
 * Checks expense approval, the modal expense view, the employee's review of her sheets, and the
 * path from a submitted entry to its approval, all on the TimeSheetScreens fixture.
 * ExpenseApproval opens the approval screen on week 49, reads the keys of the data module's
 * approval list, and reads stored sheet columns straight from JOV_EXPENSE_SHEETS. Modal forms are
 * answered by a dialogs() callback instead of blocking, and moves to other screens are recorded by
 * RecordingShell, so each test checks where the user was sent without opening that screen.
 */
#include "screens/JOV_frmApprove_EXP_Unit.h"
#include "screens/JOV_frmExpense_Entry_Unit.h"
#include "screens/JOV_frmExpense_VIEW_Unit.h"
#include "screens/JOV_frmReview_EXP_Unit.h"

#include "Screenshot.h"
#include "TimeSheetScreens.h"
#include "datamodule/JOV_DM_COM_Unit.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridTreeView.h"
#include "screens/TSheetSubmitDetails.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

// "View Expenses" as Walsh Siobhan opens it on week 49, where Aoife O'Brien's sheet 2 (87.50)
// waits; Sean Kelly's sheet 1 of week 48 is approved.
class ExpenseApproval : public TimeSheetScreens {
protected:
    // The week is chosen before any screen opens, so the list reads week 49 when shown.
    void SetUp() override {
        TimeSheetScreens::SetUp();
        selectWeek(49);
    }
    // Releases only this fixture's screen.
    void closeScreens() override { screen.reset(); }
    void show() {
        screen = std::make_unique<TJOV_frmApprove_EXP>(nullptr, QString(), *dm);
        screen->resize(1200, 760);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    }
    TClientDataSet& list() const { return dm->cDS_Approve_list; }
    QList<int> listed() const {
        QList<int> ids;
        const TField* key = list().FieldByName("EXPENSE_SHEETS_CODE");
        for (int row = 0; row < list().rowCount(); ++row)
            ids << list().valueAt(row, *key).toInt();
        return ids;
    }
    // One query per space-separated column, joined by |, with ~ for a null; so "STATUS
    // APPROVE_UPDATE APPROVED_BY" gives A, then disabled, then the approver's name.
    QString expenseSheet(int id, const char* columns) const {
        QStringList values;
        for (const QString& column : QString::fromLatin1(columns).split(u' ')) {
            const QVariant value = db->value(
                QStringLiteral("select %1 from JOV_EXPENSE_SHEETS where EXPENSE_SHEETS_CODE = ?")
                    .arg(column),
                {id});
            values << (value.isNull() ? QStringLiteral("~") : value.toString());
        }
        return values.join(u'|');
    }

    std::unique_ptr<TJOV_frmApprove_EXP> screen;
};

// Aoife O'Brien's week 49 in the modal expense view.
class ExpenseView : public ExpenseApproval {};

// Aoife O'Brien's review of her expense sheets: week 49 alone, and a rejected week 47 of ours.
class ExpenseReview : public TimeSheetScreens {
protected:
    void SetUp() override {
        TimeSheetScreens::SetUp();
        // The review belongs to kOBrien; the extra sheet is a rejected week 47 of 12.5.
        actAs(kOBrien, "O'Brien Aoife", "( -1 )");
        // With this sheet the review's total is 12.5 + 87.50 = 100.00, as the review test expects.
        db->exec("insert into JOV_EXPENSE_SHEETS (EXPENSE_SHEETS_CODE, EMP_HID, WEEK_NUM, "
                 "START_DATE, END_DATE, STATUS, TOTAL_EXPENSE) values (20, 3, 47, "
                 "'2026-11-16 00:00:00.000', '2026-11-22 00:00:00.000', 'R', 12.5)");
    }
    void closeScreens() override { screen.reset(); }
    std::unique_ptr<TJOV_frmReview_EXP> screen;
};

} // namespace

TEST_F(ExpenseApproval, ApprovesTheSubmittedExpenseSheetOfTheWeek) {
    show();
    EXPECT_EQ(screen->windowTitle(), "Approve EXP");
    EXPECT_EQ(screen->Show_Submitted_EXP->text(), "Show Only Submitted Expensesheets");
    ASSERT_EQ(listed(), QList<int>({2}));
    const Grid& grid = *screen->dbGridApproveList;
    EXPECT_EQ(grid.delegate()->textOf(grid.cell(0, "TOTAL_EXPENSE")), "87.50");
    EXPECT_EQ(screen->appNotes->toPlainText(), "Client visit in Cork");
    EXPECT_EQ(screen->btnTimesheets->text(), "&Timesheets");
    EXPECT_EQ(screen->BitBtn1->objectName(), "BitBtn1");
    saveScreenshot(*screen);

    // Approving stores A, disables APPROVE_UPDATE and names the approver; the sheet then leaves
    // the list, which shows submitted sheets only.
    screen->btnApprove->click();
    EXPECT_EQ(expenseSheet(2, "STATUS APPROVE_UPDATE APPROVED_BY"), "A|disabled|Walsh Siobhan");
    EXPECT_GT(count("select count(*) from JOV_AUDIT where ADESC = 'Modify - Expenses Approve'"), 0);
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_TRUE(dialogs().asked().isEmpty());
}

// Sheet 1 of week 48 is already approved, so the filter is released to show it; rejecting it only
// brings the message and keeps A.
TEST_F(ExpenseApproval, ASheetAlreadyDecidedIsNotDecidedAgain) {
    selectWeek(48);
    show();
    screen->Show_Submitted_EXP->trigger();
    ASSERT_EQ(listed(), QList<int>({1}));
    screen->btnReject->click();
    ASSERT_EQ(dialogs().asked().size(), 1);
    EXPECT_EQ(dialogs().asked()[0].text, "Expensesheet was already Approved / Rejected.");
    EXPECT_EQ(expenseSheet(1, "STATUS"), "A");
}

// BitBtn2 rejects every submitted sheet of the week with the typed note, clears SUBMIT_UPDATE and
// releases the week, so the employee can submit it again.
TEST_F(ExpenseApproval, RejectingAllOpensEverySubmittedSheetOfTheWeekAgain) {
    show();
    screen->appNotes->setPlainText("Receipts, please");
    screen->BitBtn2->click();
    EXPECT_EQ(expenseSheet(2, "STATUS SUBMIT_UPDATE NOTES"), "R|~|Receipts, please");
    EXPECT_FALSE(com->Get_SubmitWeek_Details_EXP(kOBrien, monday(49), monday(49) + 6));
}

TEST_F(ExpenseApproval, ADoubleClickShowsTheSheetsLinesInTheView) {
    show();
    QStringList shown;
    QString total;
    // The callback stands in for the modal run: it shows the view, reads its lines and footer, and
    // returns Accepted as the dialog result.
    dialogs().answerModalNext([&](QObject& form) {
        auto& view = dynamic_cast<TJOV_frmExpense_View&>(form);
        view.resize(900, 640);
        view.show();
        const Grid& grid = *view.DBSqlGrid;
        for (int row = 0; row < grid.view()->model()->rowCount(); ++row)
            shown << grid.delegate()->textOf(grid.cell(row, "TYPE_DESC"));
        total = grid.footerText("EXP_TOTAL");
        EXPECT_EQ(view.lbWeek_num->text(), "49");
        EXPECT_EQ(view.GB_Submit->lbA_R->text(), "Week Approved by :");
        saveScreenshot(view, "view");
        return int(QDialog::Accepted);
    });
    // A double-click on the first row opens that sheet's week in the view.
    doubleClick(*screen->dbGridApproveList->view(), screen->dbGridApproveList->cell(0, "WEEK_NUM"));
    EXPECT_EQ(dialogs().modalsShown(), QStringList{"JOV_frmExpense_View"});
    // The four lines of the sheet, whose sum the footer shows as 87.50.
    EXPECT_EQ(shown, (QStringList{"Travel Pass", "Mileage (km)", "Parking", "Subsistence"}));
    EXPECT_EQ(total, "87.50");
}

// The view points the common-query module's expense source at its lines; the entry takes it back.
TEST_F(ExpenseView, ShowsTheLinesAndGivesTheSharedExpenseSourceBackToTheEntry) {
    {
        TJOV_frmExpense_View view(nullptr, *dm, kOBrien, monday(49), monday(49) + 6);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        saveScreenshot(view);
        EXPECT_EQ(com->dsExpense_detail.DataSet(), &com->cDS_Expense_detail_view);
        EXPECT_TRUE(com->cDS_Expense_detail_view.ReadOnly());
        view.accept();
    }
    // The entry opens for another employee and must point the shared source back at the editable
    // cDS_Expense_detail.
    actAs(kKelly, "Kelly Sean", "( -1 )");
    TJOV_frmExpense_Entry entry(nullptr, QString(), *dm);
    entry.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&entry));
    EXPECT_EQ(com->dsExpense_detail.DataSet(), &com->cDS_Expense_detail);
}

// Opened as the approval list opens it, at its own size: every column and its sum are whole, also
// under a type's long name.
TEST_F(ExpenseView, OpensWideEnoughForItsColumns) {
    // A long type name tests that the view widens to fit rather than needing a horizontal scroll
    // bar.
    db->exec("update JOV_EXP_TYPE set TYPE_DESC = 'Subsistence, overnight outside the county' "
             "where TYPE_CODE = 2");
    TJOV_frmExpense_View view(nullptr, *dm, kOBrien, monday(49), monday(49) + 6);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QAbstractItemView& lines = *view.DBSqlGrid->view();
    EXPECT_LE(view.DBSqlGrid->view()->header()->length(), lines.viewport()->width());
    EXPECT_EQ(lines.horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(view.DBSqlGrid->footerText("EXP_TOTAL"), "87.50");
    saveScreenshot(view, "own size");
    view.accept();
}

// The review lists the year's two sheets, week 47 first; a double-click sets Week_Start to that
// sheet's Monday and asks the shell to open Expense Entry exactly once.
TEST_F(ExpenseReview, ListsTheYearsSheetsWithTheirTotalsAndOpensAWeekInTheEntry) {
    screen = std::make_unique<TJOV_frmReview_EXP>(nullptr, QString(), *dm);
    screen->resize(1100, 500);
    screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    const Grid& grid = *screen->dxReview;
    ASSERT_EQ(grid.view()->model()->rowCount(), 2);
    EXPECT_EQ(grid.delegate()->textOf(grid.cell(0, "STATUS")), "Rejected");
    EXPECT_EQ(grid.delegate()->textOf(grid.cell(1, "TOTAL_EXPENSE")), "87.50");
    EXPECT_EQ(grid.footerText("TOTAL_EXPENSE"), "100.00");
    saveScreenshot(*screen);
    doubleClick(*grid.view(), grid.cell(0, "WEEK_NUM"));
    EXPECT_EQ(dm->Week_Start, TDateTime::encodeDate(2026, 11, 16));
    const auto& wentTo = RecordingShell::instance().wentTo;
    ASSERT_EQ(wentTo.size(), 1);
    EXPECT_EQ(wentTo[0].first, "Expense Entry");
}

// Sean Kelly enters and submits his week 51; Siobhan Walsh approves it on "View Expenses".
TEST_F(ExpenseApproval, AWeekSubmittedOnTheEntryIsApprovedOnViewExpenses) {
    // The sheet is entered and submitted under the SKELLY logon for week 51.
    dm->SetGlobalUserSettingByUser(QStringLiteral("SKELLY"));
    selectWeek(51);
    {
        TJOV_frmExpense_Entry entry(nullptr, QString(), *dm);
        entry.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&entry));
        // Two lines are added, and the current one is given type 4.
        entry.Add_Expense->trigger();
        entry.Add_Expense->trigger();
        TClientDataSet& lines = com->cDS_Expense_detail;
        lines.Edit();
        lines.FieldByName("TYPE_CODE")->setAsInteger(4); // parking
        lines.Post();
        dialogs().answerNext(DialogButton::Yes); // the week is not over yet
        entry.BtnSubmitWeek->click();
        // Once the week is submitted, the entry no longer offers it for submission.
        ASSERT_FALSE(entry.MaySubmitWeek());
    }
    // Under the approver's logon the week is chosen again before the approval screen opens, and
    // its list must hold only the new sheet.
    dm->SetGlobalUserSettingByUser(QStringLiteral("SWALSH"));
    selectWeek(51);
    show();
    ASSERT_EQ(list().RecordCount(), 1);
    // The key is read from the list, since the sheet got it on submission.
    const int id = list().FieldByName("EXPENSE_SHEETS_CODE")->AsInteger();
    const Grid& grid = *screen->dbGridApproveList;
    EXPECT_EQ(grid.delegate()->textOf(grid.cell(0, "SUBMITTED_BY")), "Kelly Sean");
    EXPECT_EQ(grid.delegate()->textOf(grid.cell(0, "TOTAL_EXPENSE")), "12.45");
    screen->btnApprove->click();
    EXPECT_EQ(expenseSheet(id, "STATUS APPROVED_BY"), "A|Walsh Siobhan");
}
