/*
 * Tests the security-groups screen. There, the focused node of the group tree selects which
 * approver rows (JOV_SECEMP) appear in screen->cDS_SecUsers_List. focusGroup moves the tree and
 * waits for the screen's timer, and addApprover appends and posts one approver row. The tests
 * cover the rule that an employee approves only one group, the independence of this screen's tree
 * from the one the employees screen lends, and the effect on the current user's Security_Groups
 * when a row is removed. They also cover the delete and save questions.
 */
#include "admin/JOV_frmSec_Groups_Unit.h"

#include "SetupScreens.h"
#include "platform/data/TField.h"
#include "platform/ui/DBPopupTreeEdit.h"
#include "screens/JOV_frmEmpBriefDetail_Unit.h"
#include "screens/JOV_frmPersons_Unit.h"
#include "screens/common/TSecGroupTree.h"

#include <QAction>
#include <QTimer>

namespace {

// The demo's group tree with its approvers: Mary Murphy (1) of Head Office (1), Siobhan Walsh (5)
// of Finance (2), Brian McCarthy (9) of Operations (3, with IT below it), Roisin Murray (14) of
// the Cork office (6). Sales (4) has none.
class SecGroups : public SetupScreen<TJOV_frmSec_Groups> {
protected:
    TClientDataSet& approvers() const { return screen->cDS_SecUsers_List; }
    int approverRows() const { return count(QStringLiteral("select count(*) from JOV_SECEMP")); }

    void focusGroup(int group) {
        screen->cxDBTreeList_Group_ID->setFocusedGroupID(group);
        // The wait's result is not asserted, so a timeout here surfaces only in the later checks.
        waitUntil("the group's approvers are shown", [this] { return !screen->Timer->isActive(); });
    }
    void addApprover(int employee) {
        screen->Add_Access->trigger();
        approvers().FieldByName(QStringLiteral("EMP_HID"))->setAsInteger(employee);
        approvers().Post();
    }
};

} // namespace

TEST_F(SecGroups, AnEmployeeApprovesOneGroupOnlyAndARefusedSaveAppliesNothing) {
    // Without the question, one save takes several new rows.
    globals->DataChanged_LeaveDetail = false;
    show({900, 500});
    struct Case {
        const char* what;
        int group;
        QList<int> added;
    };
    // Each case breaks the one-group rule. Employee 3 is added twice, 9 already approves
    // Operations, 5 approves Finance, and 14 approves the Cork office.
    const Case cases[] = {
        {"one new employee twice in a group", 4, {3, 3}},
        {"the group's own approver again", 3, {9}},
        {"the approver of another group", 4, {5}},
        {"a new approver beside another group's", 4, {3, 14}},
    };
    // The stored row count is taken once, and every refused save must leave it unchanged.
    const int stored = approverRows();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        focusGroup(c.group);
        for (int employee : c.added)
            addApprover(employee);
        // Clearing the recorded dialogs makes the save's message the only one counted.
        dialogs().clear();
        screen->Save->trigger();
        ASSERT_EQ(dialogs().asked().size(), 1);
        EXPECT_EQ(dialogs().asked()[0].text, "Employee already has got an cccess to a Group.\r\n"
                                             "Please change the employee and try again.");
        EXPECT_EQ(approverRows(), stored);
        EXPECT_EQ(approvers().ChangeCount(), c.added.size()) << "the rows stay pending";
        // Dropping the pending rows lets the next case start from the stored approvers.
        approvers().CancelUpdates();
    }

    focusGroup(4);
    addApprover(3);
    screen->Save->trigger();
    // The query selects GROUP_ID, so the expected value is the group itself, Sales (4).
    EXPECT_EQ(count(QStringLiteral("select GROUP_ID from JOV_SECEMP where EMP_HID = 3")), 4);
    saveScreenshot(*screen);
}

// The employees screen, open beside, shows its employee's security group in the tree it lends to
// its group editor: the group an approver is added to is the one this screen's tree shows, and
// neither screen's reading or choice of groups moves the other's.
TEST_F(SecGroups, TheEmployeesScreenAndThisOneKeepTheirOwnGroups) {
    show();
    focusGroup(4); // Sales
    // The brief-detail form owns the tree that is lent. The persons screen opens on employee 1,
    // Mary Murphy, whose group is Head Office (1).
    TJOV_frmEmpBriefDetail brief(*dm);
    TJOV_frmPersons persons(nullptr, QString(), *dm);
    persons.resize(1000, 760);
    persons.show();
    ASSERT_TRUE(waitUntil("Mary Murphy of Head Office shown", [&persons] {
        return persons.ShownEmployee() == 1 && !persons.Timer->isActive();
    }));
    const TSecGroupTree& lent = *brief.cxDBTreeList_Group_ID;
    ASSERT_EQ(lent.FocusedGroupID().toInt(), 1);
    EXPECT_EQ(screen->cxDBTreeList_Group_ID->FocusedGroupID().toInt(), 4);

    addApprover(3);
    screen->Save->trigger();
    EXPECT_EQ(count(QStringLiteral("select GROUP_ID from JOV_SECEMP where EMP_HID = 3")), 4)
        << "Sales, as the tree shows";

    screen->Refresh_ALL->trigger();
    focusGroup(6);
    EXPECT_EQ(lent.FocusedGroupID().toInt(), 1);
    // This screen's refresh and its move to the Cork office leave the persons screen's group on
    // Head Office.
    EXPECT_EQ(persons.cxGroup_ID->text(), "Head Office");
    saveScreenshot(persons);
}

TEST_F(SecGroups, RemovingTheUsersOwnApproverRowChangesHisScopeAtOnce) {
    // The current user is Brian McCarthy (9), the Operations approver. His scope is captured first
    // so the later checks can compare against it.
    dm->Current_EMP_HID = 9;
    dm->GetSecurityGroups(9, dm->Security_Groups);
    const QString operations = dm->Security_Groups;
    ASSERT_FALSE(operations.isEmpty());
    globals->RecordDeleted = false;
    show();

    focusGroup(2);
    // Removing Finance's approver, employee 5, must leave user 9's scope untouched.
    screen->Delete_Access->trigger();
    EXPECT_TRUE(dialogs().asked().isEmpty()) << "deleted without a question";
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOV_SECEMP where EMP_HID = 5")), 0);
    EXPECT_EQ(dm->Security_Groups, operations) << "another's row leaves the scope";
    EXPECT_FALSE(screen->Delete_Access->isEnabled()) << "Finance has no approver left";

    focusGroup(3);
    // Removing the user's own row must recompute his scope immediately, to match a fresh
    // GetSecurityGroups call.
    screen->Delete_Access->trigger();
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOV_SECEMP where EMP_HID = 9")), 0);
    QString now;
    dm->GetSecurityGroups(9, now);
    EXPECT_EQ(dm->Security_Groups, now);
    EXPECT_NE(dm->Security_Groups, operations);
}

TEST_F(SecGroups, TheDeleteQuestionAnsweredNoKeepsTheApprover) {
    show();
    focusGroup(6);
    dialogs().answerNext(DialogButton::No);
    screen->Delete_Access->trigger();
    ASSERT_EQ(dialogs().asked().size(), 1);
    EXPECT_EQ(dialogs().asked()[0].text, TSetupScreen::DeleteQuestion);
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOV_SECEMP where EMP_HID = 14")), 1);
}

TEST_F(SecGroups, MovingToAnotherGroupAsksToSaveAndNoDropsTheChanges) {
    show();
    focusGroup(4);
    // Sales has no approver, so there is nothing to delete.
    EXPECT_FALSE(screen->Delete_Access->isEnabled());
    addApprover(3);
    // No drops the new row. The Cork office then shows its one approver, so delete becomes
    // enabled.
    dialogs().answerNext(DialogButton::No);
    focusGroup(6);
    ASSERT_EQ(dialogs().asked().size(), 1);
    EXPECT_EQ(dialogs().asked()[0].text, "Would you like to save changes?");
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOV_SECEMP where EMP_HID = 3")), 0);
    EXPECT_EQ(rows(*screen->cxSecurityGrid), 1);
    EXPECT_TRUE(screen->Delete_Access->isEnabled());

    addApprover(3);
    // Yes to the question raised on leaving saves employee 3 into the Cork office (6).
    dialogs().answerNext(DialogButton::Yes);
    EXPECT_TRUE(screen->CanLeave());
    EXPECT_EQ(count(QStringLiteral("select GROUP_ID from JOV_SECEMP where EMP_HID = 3")), 6);
}
