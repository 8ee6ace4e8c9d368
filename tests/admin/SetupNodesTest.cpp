/*
 * Checks, for a fixed list of set-up node names, that the demo database's SysNodeList row for each
 * names the expected form class, and that the screen registry finds that class once the program's
 * screen classes are registered.
 */
#include "ServerTestDatabase.h"
#include "app/RegisterScreenClasses.h"
#include "zrShell/TzrScreenRegistry.h"

#include <gtest/gtest.h>

// Each set-up node of the demo data names a screen class the program registers.
TEST(SetupNodes, EachNodeOpensItsScreen) {
    // Fills the registry before the Find checks below; the class names themselves come from the
    // database, not from the registry.
    RegisterScreenClasses();
    ServerTestDatabase db(ServerTestDatabase::Engine::SQLite);
    const std::pair<const char*, const char*> nodes[] = {
        {"Work Schemes", "TJOV_frmParams_Work_Shemes"},
        {"Grades", "TJOV_frmParams_Grades"},
        {"Leave Years", "TJOV_frmParams_Years"},
        {"Overtime Bands", "TJOV_frmOverTime_params"},
        {"Setup", "TJOV_frmGeneral_Setup"},
        {"E-mail Formats", "TJOV_frmParams_Email_Format"},
        {"Approvers", "TJOV_frmSec_Groups"},
        {"Rights Profiles", "TJOV_frmSec_User_Profiles"},
        {"User Accounts", "TJOV_frmSec_User_Access"},
    };
    for (const auto& [node, formClass] : nodes) {
        // The trace names the node in any failure, and EXPECT rather than ASSERT lets the loop go
        // on, so one bad row does not hide the others.
        SCOPED_TRACE(node);
        const QString registered = db.value("select FormClass from SysNodeList where NodeName = ?",
                                            {QString::fromLatin1(node)})
                                       .toString();
        EXPECT_EQ(registered, QString::fromLatin1(formClass));
        EXPECT_NE(TzrScreenRegistry::Find(registered), nullptr);
    }
}
