/*
 * Checks what the data module sets up on creation against the demo database, and that
 * Audit_Message adds exactly one JOV_AUDIT row.
 */
#include "DataModuleFixture.h"

#include "platform/data/TField.h"

#include <gtest/gtest.h>

// Creation against the demo database: every step ran.
TEST_F(DataModuleTest, CreationRunsEveryStep) {
    EXPECT_EQ(Application::Tag(), 0);
    EXPECT_TRUE(dialogs().asked().isEmpty());
    EXPECT_EQ(dm->Default_Year, 1);
    EXPECT_EQ(globals->AbsenceNumberFormat, QStringLiteral("###,##0.##"));
    EXPECT_EQ(dm->Year_Active_Start, TDateTime::encodeDate(2026, 1, 1));
    EXPECT_EQ(dm->Year_Active_End, TDateTime::encodeDate(2026, 12, 31));
    // 16 December 2026 is a Wednesday.
    EXPECT_EQ(dm->Week_Start, TDateTime::encodeDate(2026, 12, 14));
    EXPECT_EQ(dm->Week_End, TDateTime::encodeDate(2026, 12, 20));
    ASSERT_TRUE(dm->SQL_Builder);
    ASSERT_TRUE(dm->Schedule_ConfData);
    EXPECT_FALSE(dm->cDS_Emp_Details.ProviderName().isEmpty());
    EXPECT_FALSE(dm->cDS_Emp_Details.Active());
}

TEST_F(DataModuleTest, AuditMessageWritesOneRow) {
    const int before = count(QStringLiteral("select count(*) from JOV_AUDIT"));
    // 0 is the success answer. The new row is the one with the highest AUDITID, and its ADESC
    // holds the third argument.
    EXPECT_EQ(dm->Audit_Message(QStringLiteral("S"), QStringLiteral("Kelly Sean"),
                                QStringLiteral("Login Successful"), QStringLiteral("Login(User)"),
                                QStringLiteral("Login")),
              0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOV_AUDIT")), before + 1);
    EXPECT_EQ(db->value(QStringLiteral("select ADESC from JOV_AUDIT where AUDITID = (select "
                                       "max(AUDITID) from JOV_AUDIT)"))
                  .toString(),
              QStringLiteral("Login Successful"));
}
