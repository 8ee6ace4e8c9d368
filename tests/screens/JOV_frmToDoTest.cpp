/*
 * Tests the to-do screen: the weeks its top list offers for submission, and what its bottom list
 * shows to an employee and to an approver. The tests also check that a double-click or Enter asks
 * the shell for the node where the work is done, and that the mode actions and year box switch the
 * lists. Each test sets the acting user and rights with actAs and grant before show(), which
 * builds the screen. grant can still be called afterwards to see how the next double-click is
 * judged. Navigation is read back from RecordingShell, and questions and messages from dialogs().
 * A separate test checks that the two nodes are registered with their form classes and
 * permissions.
 */
#include "screens/JOV_frmToDo_Unit.h"

#include "Screenshot.h"
#include "TimeSheetScreens.h"
#include "app/RegisterScreenClasses.h"
#include "platform/data/TField.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Grid.h"
#include "screens/TimeClock_frmInput_Unit.h"
#include "zrShell/TzrScreenRegistry.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QScopeGuard>
#include <QTest>

namespace {

// The to-do list of Kelly Sean, who approves nobody, and of Walsh Siobhan, who approves Finance.
class ToDo : public TimeSheetScreens {
protected:
    void SetUp() override {
        TimeSheetScreens::SetUp();
        // The third argument lists the departments this user approves. With ( -1 ) Approver() is
        // false, against ( 2 ) for the approver in a later test.
        actAs(kKelly, "Kelly Sean", "( -1 )");
        grant({.enterTimeSheets = true});
    }
    void closeScreens() override { screen.reset(); }

    // All four flags are written every time. A right left out of the initializer takes the Rights
    // default, and grant({}) shows that default to be off.
    void grant(const TToDoRules::Rights& rights) {
        dm->Right_Enter_Timesheets = rights.enterTimeSheets;
        dm->Right_Enter_Expenses = rights.enterExpenses;
        dm->Right_Approve_Timesheets = rights.approveTimeSheets;
        dm->Right_Approve_Expenses = rights.approveExpenses;
    }
    void show() {
        screen = std::make_unique<TJOV_frmToDo>(nullptr, QString(), *dm);
        screen->resize(1000, 700);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    }
    static QString cell(const Grid& grid, int row, const char* field) {
        return grid.delegate()->textOf(grid.cell(row, QString::fromLatin1(field)));
    }
    static int rows(const Grid& grid) { return grid.view()->model()->rowCount(); }
    // The row of a grid whose week number is that.
    static int rowOfWeek(const Grid& grid, int week) {
        for (int row = 0; row < rows(grid); ++row)
            if (cell(grid, row, "WEEK_NUM") == QString::number(week))
                return row;
        return -1;
    }
    void openWeek(Grid& grid, int week) {
        const int row = rowOfWeek(grid, week);
        ASSERT_GE(row, 0) << "week " << week;
        const QModelIndex at = grid.cell(row, "WEEK_NUM");
        // Scrolls first so the cell is on screen before the double-click lands on it.
        grid.view()->scrollTo(at);
        doubleClick(*grid.view(), at);
    }
    // Each entry is a node the shell was asked to open, with the number passed alongside it.
    QList<std::pair<QString, int>>& wentTo() { return RecordingShell::instance().wentTo; }

    std::unique_ptr<TJOV_frmToDo> screen;
};

} // namespace

TEST_F(ToDo, AnEmployeeSeesTheWeeksToSubmitAndHisOwnSheetsWaitingForApproval) {
    show();
    EXPECT_EQ(screen->Mode(), TToDoRules::TimeSheets);
    EXPECT_FALSE(screen->Approver());
    EXPECT_TRUE(screen->act_timesheets->isEnabled());
    EXPECT_TRUE(screen->act_timesheets->isChecked());
    EXPECT_FALSE(screen->act_expenses->isEnabled());
    EXPECT_FALSE(screen->act_All->isEnabled());
    EXPECT_EQ(screen->cxActive_Year->currentText(), "2026");
    // The year box must be sized to its contents, neither squeezed nor stretched across the
    // toolbar.
    EXPECT_GE(screen->cxActive_Year->width(), 150);
    EXPECT_LE(screen->cxActive_Year->width(), 400);

    const Grid& top = *screen->cxGrid_Submit;
    EXPECT_EQ(top.activeView()->name, "cxDB_UnSub_TMS");
    // Weeks 48 to 50 hold sheets that are submitted or approved; week 51 is this week.
    for (const int week : {48, 49, 50})
        EXPECT_EQ(rowOfWeek(top, week), -1) << week;
    const int thisWeek = rowOfWeek(top, 51);
    ASSERT_GE(thisWeek, 0);
    EXPECT_EQ(cell(top, thisWeek, "STATUS"), "Waiting");
    EXPECT_EQ(cell(top, thisWeek, "START_DATE"), "14/12/2026");
    // Overdue counts from the end of this week, as the list has it.
    EXPECT_EQ(cell(top, rowOfWeek(top, 47), "DUETO"), "28");

    const Grid& bottom = *screen->cxGrid_Approve;
    EXPECT_EQ(screen->cxGB_Bottom->title(), " Staff approval Pending : ");
    EXPECT_EQ(bottom.activeView()->name, "cxApprovalPending_TMS");
    // For an employee who approves nobody, the bottom list holds only his own submitted sheet,
    // week 50.
    ASSERT_EQ(rows(bottom), 1);
    EXPECT_EQ(cell(bottom, 0, "WEEK_NUM"), "50");
    EXPECT_EQ(cell(bottom, 0, "STATUS"), "Submitted");
    saveScreenshot(*screen);
}

TEST_F(ToDo, ARowOpensItsWeekWhereTheWorkIsDone) {
    show();
    openWeek(*screen->cxGrid_Approve, 50);
    // The double-click leaves the week's bounds and sheet id in the data module before going to
    // the entry node, so that screen opens on that week.
    EXPECT_EQ(dm->Week_Start, monday(50));
    EXPECT_EQ(dm->Week_End, monday(50) + 6);
    EXPECT_EQ(dm->Selected_TIMESHEETID, 3);
    ASSERT_EQ(wentTo().size(), 1);
    EXPECT_EQ(wentTo()[0], (std::pair<QString, int>("Timesheet Entry", 1)));

    // Enter in the top list does what a double-click does.
    Grid& top = *screen->cxGrid_Submit;
    const int week47 = rowOfWeek(top, 47);
    top.view()->setFocus();
    top.view()->setCurrentIndex(top.cell(week47, "WEEK_NUM"));
    QTest::keyClick(top.view(), Qt::Key_Return);
    EXPECT_EQ(dm->Week_Start, monday(47));
    ASSERT_EQ(wentTo().size(), 2);
    EXPECT_EQ(wentTo()[1].first, "Timesheet Entry");
    // Opening a week asks nothing, since the user holds the entry right.
    EXPECT_TRUE(dialogs().asked().isEmpty());

    // Left, the screen lets go of its lists.
    EXPECT_TRUE(screen->CanLeave());
    // After CanLeave both lists are gone and the grid's model holds no data set.
    EXPECT_EQ(screen->SubmitList(), nullptr);
    EXPECT_EQ(screen->BottomList(), nullptr);
    EXPECT_EQ(top.model()->dataSet(), nullptr);
}

TEST_F(ToDo, AnApproverSeesTheStaffsSubmittedWeeksAndOpensThemForApproval) {
    actAs(kWalsh, "Walsh Siobhan", "( 2 )");
    grant({.enterTimeSheets = true, .approveTimeSheets = true});
    show();
    EXPECT_TRUE(screen->Approver());
    EXPECT_EQ(screen->cxGB_Bottom->title(), " Unapproved weeks : ");
    Grid& bottom = *screen->cxGrid_Approve;
    EXPECT_EQ(bottom.activeView()->name, "cxUnApproved_TMS");
    ASSERT_EQ(rows(bottom), 2);
    QStringList who;
    for (int row = 0; row < rows(bottom); ++row)
        who << cell(bottom, row, "SUBMITTED_BY") + "/" + cell(bottom, row, "DEPT_DESC");
    // Sorted because the order of the two staff rows is not fixed.
    who.sort();
    EXPECT_EQ(who, QStringList({"Kelly Sean/Finance", "O'Brien Aoife/Finance"}));
    saveScreenshot(*screen, "Approver");

    doubleClick(*bottom.view(), bottom.cell(0, "WEEK_NUM"));
    ASSERT_EQ(wentTo().size(), 1);
    EXPECT_EQ(wentTo()[0].first, "View Timesheets");
    EXPECT_EQ(dm->Week_Start, monday(50));
    const int chosen = dm->Selected_TIMESHEETID;
    // Row 0 is either of the two Finance sheets of week 50, depending on the list's order.
    EXPECT_TRUE(chosen == 3 || chosen == 6) << chosen;

    // Without the right to approve, the same row is refused and nothing changes.
    grant({.enterTimeSheets = true});
    // Clearing Week_Start first lets the check below prove that the refused click set nothing.
    dm->Week_Start = TDateTime();
    doubleClick(*bottom.view(), bottom.cell(0, "WEEK_NUM"));
    EXPECT_EQ(wentTo().size(), 1);
    EXPECT_EQ(dm->Week_Start, TDateTime());
    ASSERT_EQ(dialogs().asked().size(), 1);
    EXPECT_EQ(dialogs().asked()[0].text,
              "You don't have permission to access 'View Timesheets' node");
    EXPECT_EQ(dialogs().asked()[0].kind, DialogKind::Information);
}

TEST_F(ToDo, ModeAllShowsBothStatusesAndTheModeButtonsSwitchTheViews) {
    // With both entry rights the screen starts in All, where the top list shows timesheet and
    // expense statuses side by side.
    grant({.enterTimeSheets = true, .enterExpenses = true});
    show();
    EXPECT_EQ(screen->Mode(), TToDoRules::All);
    EXPECT_TRUE(screen->act_All->isChecked());
    const Grid& top = *screen->cxGrid_Submit;
    EXPECT_EQ(top.activeView()->name, "cxDB_UnSub");
    EXPECT_EQ(screen->cxGrid_Approve->activeView()->name, "cxApprovalPending");
    const int week50 = rowOfWeek(top, 50);
    ASSERT_GE(week50, 0) << "the time sheet is submitted, the expenses are not";
    EXPECT_EQ(cell(top, week50, "STATUS"), "Submitted");
    EXPECT_EQ(cell(top, week50, "STATUS_EXP"), "Waiting");
    saveScreenshot(*screen, "All");

    // The expenses of that week are the work left: the expense entry opens, its sheet untouched.
    dm->Selected_EXPENSE_SHEETS_CODE = 77;
    openWeek(*screen->cxGrid_Submit, 50);
    ASSERT_EQ(wentTo().size(), 1);
    EXPECT_EQ(wentTo()[0].first, "Expense Entry");
    EXPECT_EQ(dm->Selected_EXPENSE_SHEETS_CODE, 77);

    // Switching to Expenses swaps the active view of both grids and moves the check from All to
    // the expenses action.
    screen->act_expenses->trigger();
    EXPECT_EQ(screen->Mode(), TToDoRules::Expenses);
    EXPECT_EQ(top.activeView()->name, "cxDB_UnSub_EXP");
    EXPECT_EQ(screen->cxGrid_Approve->activeView()->name, "cxApprovalPending_EXP");
    EXPECT_TRUE(screen->act_expenses->isChecked());
    EXPECT_FALSE(screen->act_All->isChecked());
}

TEST_F(ToDo, WithoutASheetRightNothingIsLoaded) {
    // No rights at all: NoMode, every mode action off, and no list loaded.
    grant({});
    show();
    EXPECT_EQ(screen->Mode(), TToDoRules::NoMode);
    for (QAction* mode : {screen->act_timesheets, screen->act_expenses, screen->act_All}) {
        EXPECT_FALSE(mode->isEnabled());
        EXPECT_FALSE(mode->isChecked());
    }
    EXPECT_EQ(screen->SubmitList(), nullptr);
    EXPECT_EQ(screen->BottomList(), nullptr);
    EXPECT_EQ(rows(*screen->cxGrid_Submit), 0);
    saveScreenshot(*screen, "NoRights");
}

TEST(ToDoAndTimeClockNodes, EachNodeOpensItsScreenAndTimeClockNeedsItsRight) {
    // Registration fills a shared registry. The guard removes the two names when the test ends,
    // however it ends, so other tests start without them.
    RegisterScreenClasses();
    const auto unregister = qScopeGuard([] {
        for (const char* name : {"TJOV_frmToDo", "TCLOCKIN_frmINPUT"})
            TzrScreenRegistry::Unregister(QString::fromLatin1(name));
    });
    // A fresh SQLite database, whose SysNodeList is read to map each node name to its form class
    // and permission.
    ServerTestDatabase db(ServerTestDatabase::Engine::SQLite);
    const struct {
        const char* node;
        const char* formClass;
        // An empty permission stands for a node that every user sees.
        const char* permission; // none: every user sees it
    } nodes[] = {{"To Do List", "TJOV_frmToDo", ""},
                 {"Time Clock", "TCLOCKIN_frmINPUT", "JOV_ENTER_TIMECLOCK"}};
    for (const auto& n : nodes) {
        SCOPED_TRACE(n.node);
        EXPECT_EQ(db.value("select FormClass from SysNodeList where NodeName = ?",
                           {QString::fromLatin1(n.node)})
                      .toString(),
                  n.formClass);
        EXPECT_EQ(db.value("select PermissionCode from SysNodeList where NodeName = ?",
                           {QString::fromLatin1(n.node)})
                      .toString(),
                  n.permission);
        // The form class named in the table must also be found in the registry, or the node could
        // not open its screen.
        EXPECT_NE(TzrScreenRegistry::Find(QString::fromLatin1(n.formClass)), nullptr);
    }
}

TEST_F(ToDo, AnotherYearListsItsWeeksAndItsOwnPendingSheetsUpToItsEnd) {
    // Adds a year after the default one, and a submitted sheet of EMP_HID 2 in its second week,
    // for the bottom list to find.
    db->exec("insert into JOV_YEARS (YEAR_CODE, DESCRIPT, YEAR_START, YEAR_END) values (2, '2027', "
             "'2027-01-01 00:00:00.000', '2027-12-31 00:00:00.000')");
    db->exec("insert into JOV_TIMESHEETS (TIMESHEETID, EMP_HID, WEEK_NUM, START_DATE, END_DATE, "
             "STATUS, SUBMIT_UPDATE) values (40, 2, 2, '2027-01-11 00:00:00.000', '2027-01-17 "
             "00:00:00.000', 'S', 'disabled')");
    show();
    const int next = screen->cxActive_Year->findText("2027");
    ASSERT_GE(next, 0);
    screen->cxActive_Year->setCurrentIndex(next);
    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice, so
    // the signal is raised by hand to make the screen reload.
    emit screen->cxActive_Year->activated(next);
    EXPECT_EQ(screen->cxActive_Year->currentText(), "2027");
    // A year still to come: its own sheets count up to its last day, not up to today.
    const Grid& bottom = *screen->cxGrid_Approve;
    ASSERT_EQ(rows(bottom), 1);
    EXPECT_EQ(cell(bottom, 0, "START_DATE"), "11/01/2027");
    // Changing the year reloads the lists but leaves the mode as it was.
    EXPECT_EQ(screen->Mode(), TToDoRules::TimeSheets) << "the mode stays";

    // Shown again, the screen goes back to the default year.
    screen->hide();
    // Showing the screen again resets the year box and reloads the default year, where week 50 is
    // back in the bottom list.
    screen->show();
    EXPECT_EQ(screen->cxActive_Year->currentText(), "2026");
    EXPECT_EQ(cell(bottom, 0, "WEEK_NUM"), "50");
}
