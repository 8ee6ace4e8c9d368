/*
 * Checks how GetSecurityGroups builds an approver's scope string from JOV_SECEMP and the
 * JOV_SECGRP parent links. It also checks that TSecurityScope::Parse reads that string back as the
 * list of group ids. SetUp replaces both tables with a small tree, so each expected scope can be
 * traced by hand.
 */
#include "DataModuleFixture.h"

#include <gtest/gtest.h>

// The approver's scope read from the server: the tree 2 -> {5, 6}, 5 -> 7 beside 1 -> 3.
class TDMScopeTest : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        if (IsSkipped())
            return;
        db->exec(QStringLiteral("delete from JOV_SECEMP"));
        db->exec(QStringLiteral("delete from JOV_SECGRP"));
        db->exec(QStringLiteral("insert into JOV_SECGRP (GROUP_ID, PARENT_ID, DESCRIPT) values "
                                "(1, NULL, 'One'), (2, NULL, 'Two'), (3, 1, 'Three'), "
                                "(5, 2, 'Five'), (6, 2, 'Six'), (7, 5, 'Seven')"));
        db->exec(QStringLiteral("insert into JOV_SECEMP (EMP_HID, GROUP_ID, EMAIL) values "
                                "(2, 2, 'T'), (3, 5, 'F')"));
    }
    QString scopeOf(int empHid) {
        // Preset so that a call which leaves the string untouched cannot pass as an empty scope.
        QString scope = QStringLiteral("unset");
        dm->GetSecurityGroups(empHid, scope);
        return scope;
    }
};

TEST_F(TDMScopeTest, TheScopeHoldsTheApprovedGroupsAndAllBelowThem) {
    struct Case {
        const char* name;
        int empHid;
        QString scope;
        QList<int> groups;
    };
    // Employee 2 approves group 2, giving 2, then its children 5 and 6, then grandchild 7.
    // Employee 3 approves group 5, giving 5 and 7. Without any approval the scope holds -1 alone.
    const QList<Case> cases = {
        {"an approver of a group with children", 2, "( 2 ,5 ,6 ,7 )", {2, 5, 6, 7}},
        {"an approver of a group lower down", 3, "( 5 ,7 )", {5, 7}},
        {"an employee who approves nothing", 4, "( -1 )", {-1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString scope = scopeOf(c.empHid);
        EXPECT_EQ(scope, c.scope);
        EXPECT_EQ(TSecurityScope::Parse(scope), c.groups);
    }
}

TEST_F(TDMScopeTest, AParentLoopEndsWithEachGroupOnce) {
    // Group 2's parent becomes 7, closing the loop 2 -> 5 -> 7 -> 2. The walk from group 5 still
    // lists each group once, in the order reached.
    db->exec(QStringLiteral("update JOV_SECGRP set PARENT_ID = 7 where GROUP_ID = 2"));
    EXPECT_EQ(scopeOf(3), QStringLiteral("( 5 ,7 ,2 ,6 )"));
    EXPECT_EQ(scopeOf(2), QStringLiteral("( 2 ,5 ,6 ,7 )"));
}
