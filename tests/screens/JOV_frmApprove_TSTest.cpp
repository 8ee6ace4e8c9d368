/*
 * Checks the timesheet-approval screen on the TimeSheetScreens fixture: which sheets its list
 * shows, what single and all-at-once decisions store, which sheet it opens on, and its move to
 * expense approval. TimeSheetApproval opens the screen with optional INI-style arguments, reads
 * the keys of the data module's approval list, and reads the stored decision columns and the
 * week's submit lock back through SQL and the common-query module. The filter on the shared list
 * is set by the screen and cleared by CanLeave, so other users of the list see every row again. A
 * last plain test checks that the menu nodes name form classes that are registered.
 */
#include "screens/JOV_frmApprove_TS_Unit.h"

#include "Screenshot.h"
#include "TimeSheetScreens.h"
#include "app/RegisterScreenClasses.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridGroupByPanel.h"
#include "zrShell/TzrScreenRegistry.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

namespace {

// The approval screen as Walsh Siobhan opens it on week 50.
class TimeSheetApproval : public TimeSheetScreens {
protected:
    void closeScreens() override { screen.reset(); }

    // The arguments reach the constructor as a [Params] block, as in the opening test below.
    void show(const QString& arguments = QString()) {
        screen = std::make_unique<TJOV_frmApprove_TS>(nullptr, arguments, *dm);
        screen->resize(1200, 800);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    }
    TClientDataSet& list() const { return dm->cDS_Approve_list; }
    // The sheets the list shows, in its order.
    QList<int> listed() const {
        QList<int> ids;
        const TField* key = list().FieldByName("TIMESHEETID");
        for (int row = 0; row < list().rowCount(); ++row)
            ids << list().valueAt(row, *key).toInt();
        return ids;
    }
    int focused() const { return list().FieldByName("TIMESHEETID")->AsInteger(); }
    // Moves only the cursor of the shared list.
    void focus(int id) const { ASSERT_TRUE(list().Locate("TIMESHEETID", id)); }
    // Asks whether the employee's week, Monday to Monday + 6, is locked; here true after an
    // approval and false after a rejection.
    bool locked(int employee, int week) const {
        return com->Get_SubmitWeek_Details_TMS(employee, monday(week), monday(week) + 6);
    }
    // The decision columns of a stored sheet.
    QString decision(int id) const {
        QStringList columns;
        for (const char* column : {"STATUS", "SUBMIT_UPDATE", "APPROVE_UPDATE", "APPROVED_BY",
                                   "APPROVED_BY_ID", "NOTES"})
            columns << sheet(id, column);
        return columns.join(u'|') + u'|' + sheet(id, "APPROVED_DATE").left(10);
    }
    // Counts audit rows whose ADESC is "Modify - " and the caption, such as "Modify - TimeSheet
    // Approve".
    int audits(const char* caption) const {
        return count("select count(*) from JOV_AUDIT where ADESC = ?",
                     {QStringLiteral("Modify - ") + QLatin1String(caption)});
    }
    // Adds a submitted sheet stored with week 51 and submitted by its own employee; the caller
    // gives its dates, so a sheet can start outside that week.
    void addSheet(int id, int employee, const char* start, const char* end, const char* notes) {
        db->exec("insert into JOV_TIMESHEETS (TIMESHEETID, EMP_HID, WEEK_NUM, START_DATE, "
                 "END_DATE, STATUS, SUBMIT_UPDATE, SUBMITTED_BY_ID, NOTES) values (?, ?, 51, ?, ?, "
                 "'S', 'disabled', ?, ?)",
                 {id, employee, QString::fromLatin1(start), QString::fromLatin1(end), employee,
                  QString::fromLatin1(notes)});
    }

    std::unique_ptr<TJOV_frmApprove_TS> screen;
};

} // namespace

// Week 50 lists sheets 3 and 6, and the brief panels are moved into the screen's own panels.
TEST_F(TimeSheetApproval, ListsTheSubmittedSheetsOfTheApproversGroupsForTheNavigatorsWeek) {
    show();
    EXPECT_EQ(listed(), QList<int>({3, 6})); // Lynch Conor is not in Finance
    EXPECT_TRUE(screen->Show_Submitted_TMS->isChecked());
    EXPECT_EQ(screen->Action, screen->Refresh_All);
    EXPECT_EQ(brief->panEmpBriefDetails->parentWidget(), screen->panEmpBriefDetails);
    EXPECT_EQ(brief->panWeekChange->parentWidget(), screen->panWeek);
    EXPECT_EQ(brief->panEmpBriefDetails->SURNAME->text(), "Walsh");
    EXPECT_TRUE(screen->dbGridApproveList->groupByPanel()->isVisible());
    Grid& grid = *screen->dbGridApproveList;
    EXPECT_EQ(grid.delegate()->textOf(grid.cell(0, "STATUS")), "Submitted");
    EXPECT_EQ(grid.delegate()->textOf(grid.cell(0, "TOTAL_OT")), "1:15");
    EXPECT_EQ(grid.delegate()->textOf(grid.cell(0, "TOTAL_AL")), "0:30");
    EXPECT_EQ(screen->lbWEEK_NUM->text(), "50");
    EXPECT_EQ(screen->lbSTART_DATE->text(), "07/12/2026");
    // Released, the button lets the decided sheets show; the week before has only those.
    brief->spPrev->click();
    EXPECT_EQ(dm->Week_Start, monday(49));
    EXPECT_TRUE(listed().isEmpty());
    screen->Show_Submitted_TMS->trigger();
    EXPECT_EQ(listed(), QList<int>({2, 5}));
    EXPECT_EQ(grid.delegate()->textOf(grid.cell(0, "STATUS")), "Approved");
    EXPECT_EQ(grid.delegate()->textOf(grid.cell(1, "STATUS")), "Rejected");
    EXPECT_EQ(screen->appNotes->toPlainText(), ""); // Kelly Sean's week 49 has no note
    focus(5);
    EXPECT_EQ(screen->appNotes->toPlainText(), "Please add the site visit on Tuesday.");
    saveScreenshot(*screen);
    // Leaving lets every other user of the list see all of it.
    screen->Show_Submitted_TMS->trigger();
    EXPECT_TRUE(list().Filtered());
    EXPECT_TRUE(screen->CanLeave());
    EXPECT_FALSE(list().Filtered());
    EXPECT_TRUE(dialogs().asked().isEmpty());
}

// Approving locks the employee's week and rejecting releases it; sheet 9, outside the approver's
// groups, stays submitted.
TEST_F(TimeSheetApproval, ApprovingASubmittedSheetLocksItsWeekAndRejectingOneOpensIt) {
    show();
    focus(3);
    screen->appNotes->setPlainText("Fine");
    screen->btnApprove->click();
    EXPECT_EQ(decision(3), "A|disabled|disabled|Walsh Siobhan|5|Fine|2026-12-16");
    EXPECT_TRUE(locked(kKelly, 50));
    EXPECT_GT(audits("TimeSheet Approve"), 0);
    EXPECT_EQ(listed(), QList<int>({6})); // decided, it leaves the list of submitted sheets

    focus(6);
    screen->appNotes->setPlainText("Add the site visit");
    screen->btnReject->click();
    // A single rejection clears both SUBMIT_UPDATE and APPROVE_UPDATE.
    EXPECT_EQ(decision(6), "R|~|~|Walsh Siobhan|5|Add the site visit|2026-12-16");
    EXPECT_FALSE(locked(kOBrien, 50));
    EXPECT_GT(audits("TimeSheet Reject"), 0);
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(sheet(9, "STATUS"), "S");
    EXPECT_TRUE(dialogs().asked().isEmpty());
}

// Each of four attempts on decided sheets brings the same Ok-only message and changes nothing.
TEST_F(TimeSheetApproval, ASheetAlreadyDecidedIsNeitherApprovedNorRejectedAgain) {
    selectWeek(49);
    show();
    screen->Show_Submitted_TMS->trigger(); // the decided sheets too
    const QString approved = decision(2);
    const QString rejected = decision(5);
    for (const auto& [id, button] : {std::pair{2, screen->btnApprove},
                                     {2, screen->btnReject},
                                     {5, screen->btnApprove},
                                     {5, screen->btnReject}}) {
        focus(id);
        button->click();
    }
    ASSERT_EQ(dialogs().asked().size(), 4);
    for (const MessageRequest& asked : dialogs().asked()) {
        EXPECT_EQ(asked.text, "Timesheet was already Approved / Rejected.");
        EXPECT_EQ(asked.buttons, DialogButtons(DialogButton::Ok));
    }
    EXPECT_EQ(decision(2), approved);
    EXPECT_EQ(decision(5), rejected);

    // Decided by another approver after the list was read.
    selectWeek(50);
    screen->Show_Submitted_TMS->trigger(); // pressed again
    screen->Refresh_All->trigger();
    db->exec("update JOV_TIMESHEETS set STATUS = 'R', SUBMIT_UPDATE = null, APPROVED_BY = "
             "'Murphy Mary' where TIMESHEETID = 3");
    focus(3);
    screen->btnApprove->click();
    EXPECT_EQ(dialogs().asked().size(), 5);
    EXPECT_EQ(sheet(3, "STATUS"), "R");
    EXPECT_EQ(sheet(3, "APPROVED_BY"), "Murphy Mary");
    EXPECT_EQ(listed(), QList<int>({6}));
}

// Approve-all decides only sheets 3 and 6: sheets 20 and 21, stored with week 51, and sheet 9 of
// another group stay submitted.
TEST_F(TimeSheetApproval, DecidingAllTakesOnlyTheSubmittedSheetsOfTheWeekAndTheGroups) {
    addSheet(20, kKelly, "2026-12-14 00:00:00.000", "2026-12-20 00:00:00.000", "week 51");
    addSheet(21, kOBrien, "2026-12-06 00:00:00.000", "2026-12-12 00:00:00.000", "from Sunday");
    db->exec("update JOV_TIMESHEETS set NOTES = 'Friday in Cork' where TIMESHEETID = 6");
    show();
    // The approver writes a note for Kelly's sheet only: O'Brien's keeps her own.
    focus(3);
    screen->appNotes->setFocus();
    QTest::keyClicks(screen->appNotes, "Week closed");
    screen->btnApproveAll->click();
    EXPECT_TRUE(dialogs().asked().isEmpty()); // no question
    EXPECT_EQ(decision(3), "A|disabled|disabled|Walsh Siobhan|5|Week closed|2026-12-16");
    EXPECT_EQ(decision(6), "A|disabled|disabled|Walsh Siobhan|5|Friday in Cork|2026-12-16");
    EXPECT_EQ(sheet(9, "STATUS"), "S"); // the Cork office
    EXPECT_EQ(decision(20), "S|disabled|~|~|~|week 51|~");
    EXPECT_EQ(decision(21), "S|disabled|~|~|~|from Sunday|~");
    EXPECT_TRUE(listed().isEmpty());

    brief->spNext->click(); // week 51
    EXPECT_EQ(listed(), QList<int>({20}));
    screen->btnRejectAll->click();
    // Unlike the single rejection above, reject-all leaves APPROVE_UPDATE as disabled.
    EXPECT_EQ(decision(20), "R|~|disabled|Walsh Siobhan|5|week 51|2026-12-16")
        << "no note written for it: the employee's stays";
    // Sheet 20 is submitted again for a second reject-all, this time with a typed addition to its
    // note.
    db->exec("update JOV_TIMESHEETS set STATUS = 'S', SUBMIT_UPDATE = 'disabled' where "
             "TIMESHEETID = 20");
    screen->Refresh_All->trigger();
    focus(20);
    screen->appNotes->setFocus();
    // Ctrl+End puts the cursor after the existing note, so the typed text is appended to it.
    QTest::keyClick(screen->appNotes, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(screen->appNotes, ": too early");
    screen->btnRejectAll->click();
    EXPECT_EQ(decision(20), "R|~|disabled|Walsh Siobhan|5|week 51: too early|2026-12-16");
    EXPECT_FALSE(locked(kKelly, 51));
    EXPECT_EQ(sheet(3, "STATUS"), "A");
    EXPECT_EQ(decision(21), "S|disabled|~|~|~|from Sunday|~");
}

// A TIMESHEETID argument picks the sheet; an empty argument falls back to Selected_TIMESHEETID; -1
// or a sheet outside the list falls back to the first row, sheet 3.
TEST_F(TimeSheetApproval, TheListOpensOnTheSheetOfItsArgumentOrTheOneLastSelected) {
    const struct {
        const char* arguments;
        int selected;
        int expected;
    } cases[] = {
        {"[Params]\nTIMESHEETID=6", 0, 6},
        {"", 6, 6},
        {"[Params]\nTIMESHEETID=-1", 6, 3},
        {"[Params]\nTIMESHEETID=9", 6, 3}, // not the approver's
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        dm->Selected_TIMESHEETID = c.selected;
        show(QString::fromLatin1(c.arguments));
        EXPECT_EQ(focused(), c.expected);
        // The screen is destroyed between cases so each one opens fresh.
        screen.reset();
    }
}

// Without the right the button shows but stays disabled; Refresh_All reads the right again, and
// the click asks the shell to go to View Expenses once, inside balanced tree updates.
TEST_F(TimeSheetApproval, ExpensesAreOfferedToWhoMayApproveThemAndOpenTheirNode) {
    dm->Right_Approve_Expenses = false;
    show();
    EXPECT_TRUE(screen->btnExpenses->isVisible());
    EXPECT_FALSE(screen->btnExpenses->isEnabled());
    dm->Right_Approve_Expenses = true;
    screen->Refresh_All->trigger();
    ASSERT_TRUE(screen->btnExpenses->isEnabled());
    screen->btnExpenses->click();
    const auto& wentTo = RecordingShell::instance().wentTo;
    ASSERT_EQ(wentTo.size(), 1);
    EXPECT_EQ(wentTo[0].first, "View Expenses");
    EXPECT_EQ(wentTo[0].second, 1); // inside one tree update
    EXPECT_EQ(RecordingShell::instance().endUpdates, RecordingShell::instance().beginUpdates);
}

// Registers the screen classes, unregisters three of them on leaving even when a check fails, and
// checks on an SQLite database that each node names a class the registry finds.
TEST(TimeSheetNodes, TheTimeSheetNodesOpenTheirScreens) {
    RegisterScreenClasses();
    const auto unregister = qScopeGuard([] {
        for (const char* name :
             {"TJOV_frmRecord_Absence", "TJOV_frmReview_TMS", "TJOV_frmApprove_TS"})
            TzrScreenRegistry::Unregister(QString::fromLatin1(name));
    });
    ServerTestDatabase db(ServerTestDatabase::Engine::SQLite);
    for (const auto& [node, formClass] : {std::pair{"Review Timesheets", "TJOV_frmReview_TMS"},
                                          {"View Timesheets", "TJOV_frmApprove_TS"}}) {
        EXPECT_EQ(db.value("select FormClass from SysNodeList where NodeName = ?",
                           {QString::fromLatin1(node)})
                      .toString(),
                  formClass);
        EXPECT_NE(TzrScreenRegistry::Find(QString::fromLatin1(formClass)), nullptr) << formClass;
    }
}
