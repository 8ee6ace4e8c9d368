/*
 * Exercises the data module's security operations against the demo data. These cover listing
 * groups and approvers, checking a group's edited approver list for repeats, finding user codes,
 * and listing or preparing user access rows. Rights profiles and this application's users are
 * removed in an administrator session opened by logOnAsAdministrator. The last test makes the
 * store refuse deletes with a trigger, to check that each failure is shown and answered with
 * false. The helpers read a column as text, with "~" for null, or edit and append approver rows in
 * a dataset.
 */
#include "DataModuleFixture.h"

#include "db/AppServerEngineFactory.h"
#include "platform/appserver/AppServerEngine.h"
#include "platform/data/TField.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

const QString kAdminPassword = QStringLiteral("Adm1n-Secret");

// Walks the dataset from its first row and leaves it at Eof.
QStringList column(TClientDataSet& ds, const char* name) {
    QStringList values;
    for (ds.First(); !ds.Eof(); ds.Next())
        values << (ds.FieldByName(QLatin1String(name))->IsNull()
                       ? QStringLiteral("~")
                       : ds.FieldByName(QLatin1String(name))->AsString());
    return values;
}

// An ASSERT inside a void helper returns from the helper only; the caller carries on, and the
// failure is still recorded.
void setApprover(TClientDataSet& ds, int employee, const char* field, const Variant& value) {
    ASSERT_TRUE(ds.Locate(QStringLiteral("EMP_HID"), employee));
    ds.Edit();
    ds.FieldByName(QLatin1String(field))->setValue(value);
    ds.Post();
}

// Posts a new approver row for group 2, the group the uniqueness test loads.
void addApprover(TClientDataSet& ds, int employee) {
    ds.Append();
    ds.FieldByName(QStringLiteral("EMP_HID"))->setAsInteger(employee);
    ds.FieldByName(QStringLiteral("GROUP_ID"))->setAsInteger(2);
    ds.Post();
}

} // namespace

// The security operations of the data module on the demo: Finance (group 2) has Siobhan Walsh
// (5) as its approver.
class SecurityOperations : public DataModuleTest {
protected:
    // Only an administrator's session changes the security store.
    void logOnAsAdministrator() {
        // Creates an administrator account in the store at the test database's location, then logs
        // on with it for the JOV application.
        AppServerEngineFactory::create(db->location())
            ->createAdministrator(QStringLiteral("admin"), kAdminPassword);
        ASSERT_TRUE(module->AuthenticateUser(QStringLiteral("JOV"), QStringLiteral("admin"),
                                             kAdminPassword, false));
    }
};

TEST_F(SecurityOperations, GroupsAndTheirApproversAreListed) {
    EXPECT_TRUE(dm->Get_Sec_Group_List());
    EXPECT_EQ(column(dm->cDS_SecGroup, "GROUP_ID"), QStringList({"1", "2", "3", "4", "5", "6"}));

    EXPECT_TRUE(dm->Get_SecUsers_List(2));
    EXPECT_EQ(column(dm->cDS_SecUsers_List, "EMP_HID"), QStringList({"5"}));
    EXPECT_EQ(column(dm->cDS_SecUsers_List, "EMAIL"), QStringList({"T"}));
    EXPECT_FALSE(dm->Get_SecUsers_List(4)) << "Sales has no approver";

    // With true, the list goes into a separate dataset that the caller must release with
    // Destroy_Dataset.
    TClientDataSet* copy = dm->Get_SecUsers_List(3, true);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &dm->cDS_SecUsers_List);
    EXPECT_EQ(column(*copy, "EMP_HID"), QStringList({"9"}));
    // The module's own list is still as the earlier call for group 4 left it: empty.
    EXPECT_TRUE(dm->cDS_SecUsers_List.IsEmpty()) << "the module's list keeps its rows";
    EXPECT_TRUE(dm->Destroy_Dataset(copy));

    // With false, nothing is returned and the module's own list is filled instead.
    EXPECT_EQ(dm->Get_SecUsers_List(6, false), nullptr);
    EXPECT_EQ(column(dm->cDS_SecUsers_List, "EMP_HID"), QStringList({"14"}));
}

TEST_F(SecurityOperations, NewApproversOfAGroupMustNotRepeatOne) {
    // Group 2 now has two stored approvers: 5 from the demo and 7.
    db->exec("insert into JOV_SECEMP (EMP_HID, GROUP_ID, EMAIL) values (7, 2, 'F')");
    struct Case {
        const char* name;
        std::function<void(TClientDataSet&)> changes;
        bool unique;
    };
    // unique is the expected answer. It is false whenever a new row or an edit makes an employee
    // appear twice, counting the approvers stored before the save even if their rows were changed
    // or deleted.
    const QList<Case> cases = {
        {"no change", [](TClientDataSet&) {}, true},
        {"one new approver", [](TClientDataSet& ds) { addApprover(ds, 8); }, true},
        {"two new rows for one employee",
         [](TClientDataSet& ds) {
             addApprover(ds, 8);
             addApprover(ds, 8);
         },
         false},
        {"a new row for a stored approver", [](TClientDataSet& ds) { addApprover(ds, 5); }, false},
        {"only the mail flags of both stored approvers edited",
         [](TClientDataSet& ds) {
             setApprover(ds, 5, "EMAIL", "F");
             setApprover(ds, 7, "EMAIL", "T");
         },
         true},
        {"a stored approver changed to another employee",
         [](TClientDataSet& ds) { setApprover(ds, 5, "EMP_HID", 8); }, true},
        {"a stored approver changed to the other stored one",
         [](TClientDataSet& ds) { setApprover(ds, 5, "EMP_HID", 7); }, false},
        // The stored approvers are those read before the save, whatever it does to their rows.
        {"a stored approver changed away, then added again",
         [](TClientDataSet& ds) {
             setApprover(ds, 5, "EMP_HID", 8);
             addApprover(ds, 5);
         },
         false},
        {"a stored approver deleted, then added again",
         [](TClientDataSet& ds) {
             ASSERT_TRUE(ds.Locate(QStringLiteral("EMP_HID"), 5));
             ds.Delete();
             addApprover(ds, 5);
         },
         false},
        {"a stored approver deleted, another added",
         [](TClientDataSet& ds) {
             ASSERT_TRUE(ds.Locate(QStringLiteral("EMP_HID"), 5));
             ds.Delete();
             addApprover(ds, 8);
         },
         true},
        {"two stored approvers swapped",
         [](TClientDataSet& ds) {
             // 7 becomes 5 while 5, as read before the save, is still a stored approver.
             setApprover(ds, 5, "EMP_HID", 8);
             setApprover(ds, 7, "EMP_HID", 5);
         },
         false},
        {"a new approver changed to another before the save",
         [](TClientDataSet& ds) {
             // 8 is renamed to 9 before a second 8 is added, so the new rows hold 8 and 9 once
             // each.
             addApprover(ds, 8);
             setApprover(ds, 8, "EMP_HID", 9);
             addApprover(ds, 8);
         },
         true},
        {"a new approver, then the same employee as a stored one's replacement",
         [](TClientDataSet& ds) {
             // The new 8 plus 7 replaced by 8 repeats employee 8.
             addApprover(ds, 8);
             setApprover(ds, 7, "EMP_HID", 8);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reloaded every round so that one case's edits never carry into the next.
        ASSERT_TRUE(dm->Get_SecUsers_List(2));
        c.changes(dm->cDS_SecUsers_List);
        // Check_Group_Members only checks; the final count shows that no edit was ever saved.
        EXPECT_EQ(dm->Check_Group_Members(&dm->cDS_SecUsers_List, 2), c.unique);
    }
    EXPECT_EQ(count("select count(*) from JOV_SECEMP where GROUP_ID = 2"), 2) << "nothing saved";
}

TEST_F(SecurityOperations, UserCodesAreFoundByNameWhateverItsCase) {
    // Names match regardless of case; an unknown or empty name gives -1.
    const QList<QPair<QString, int>> cases = {
        {"MMURPHY", 1}, {"swalsh", 3}, {"BMcCarthy", 4}, {"NOBODY", -1}, {"", -1}};
    // RelationInfo's count is compared after the lookups, to show that each lookup released what
    // it opened.
    const int entries = module->RelationInfo().Count();
    for (const auto& [name, code] : cases)
        EXPECT_EQ(dm->Get_User_Code(name), code) << name.toStdString();
    EXPECT_EQ(module->RelationInfo().Count(), entries) << "the temporary dataset was released";
}

TEST_F(SecurityOperations, TheAccessListShowsUsersWithoutAnEmployeeToo) {
    // User 5 has no employee, so employee fields such as SURNAME come back null and show as "~".
    db->exec("insert into JOV_USERS (USER_CODE, USER_NAME, PROFILE_ID) values (5, 'ADMIN', 1)");
    EXPECT_TRUE(dm->GetUsers_Access_List());
    EXPECT_EQ(column(dm->cDS_uSERS_ACCESS_List, "USER_NAME"),
              QStringList({"MMURPHY", "SKELLY", "SWALSH", "BMCCARTHY", "ADMIN"}));
    EXPECT_EQ(column(dm->cDS_uSERS_ACCESS_List, "SURNAME"),
              QStringList({"Murphy", "Kelly", "Walsh", "McCarthy", "~"}));
    // These columns must be present even though their values are not checked.
    for (const char* field : {"USER_CODE", "FIRSTNAME", "EMP_NUM"})
        EXPECT_NE(dm->cDS_uSERS_ACCESS_List.FindField(field), nullptr) << field;
}

TEST_F(SecurityOperations, TheAccessDetailIsOneUserOrANewOne) {
    EXPECT_TRUE(dm->GetUsers_Access_Detail(3));
    EXPECT_EQ(column(dm->cDS_USERS_ACCESS_Detail, "USER_NAME"), QStringList({"SWALSH"}));

    // An unknown code answers false but leaves the dataset open.
    EXPECT_FALSE(dm->GetUsers_Access_Detail(99));
    EXPECT_TRUE(dm->cDS_USERS_ACCESS_Detail.Active());

    // -1 opens an insert whose USER_CODE is the next key from the generator. The generator then
    // holds that same value, 5.
    EXPECT_TRUE(dm->GetUsers_Access_Detail(-1));
    EXPECT_EQ(dm->cDS_USERS_ACCESS_Detail.State(), dsInsert);
    EXPECT_EQ(dm->cDS_USERS_ACCESS_Detail.FieldByName("USER_CODE")->AsInteger(), 5)
        << "the next key of the accounts";
    EXPECT_EQ(count("select GeneratorValue from SysGenerators where GeneratorName = "
                    "'JOV_USERS_G_NEW_REC'"),
              5);
}

TEST_F(SecurityOperations, RightsProfilesOfTheApplicationAreListed) {
    // Profile 9 belongs to another application and must not be listed.
    db->exec("insert into SysApplication (Application) values ('Scheduler')");
    db->exec("insert into SysSecGroups (GroupCode, GroupName, Application) values (9, "
             "'Planner', 'Scheduler')");
    EXPECT_TRUE(dm->Get_zrGroups_List());
    QStringList names = column(dm->cDS_zrGroups, "GroupName");
    names.sort();
    EXPECT_EQ(names, QStringList({"Administrator", "Employee", "Manager"}));
}

TEST_F(SecurityOperations, ADeletedUserLosesOnlyThisApplication) {
    db->exec("insert into SysApplication (Application) values ('Scheduler')");
    logOnAsAdministrator();
    struct Case {
        const char* user;
        QStringList applications;
        bool userKept;
        QStringList applicationsLeft;
    };
    // "only" is registered with JOV alone, so its account goes. "both" and "elsewhere" keep their
    // accounts. "nowhere" has no JOV registration to remove, yet the call still answers true.
    const QList<Case> cases = {
        {"both", {"JOV", "Scheduler"}, true, {"Scheduler"}},
        {"only", {"JOV"}, false, {}},
        {"elsewhere", {"Scheduler"}, true, {"Scheduler"}},
        {"nowhere", {}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        module->CreateNewUser(c.user, QStringLiteral("Test"), QStringLiteral("User"),
                              QStringLiteral("Us3r-Secret"));
        for (const QString& application : c.applications)
            module->AddUserApplication(c.user, application);
        EXPECT_TRUE(dm->DeleteUserzrSecurity(c.user));
        EXPECT_EQ(count("select count(*) from SysSecUsers where UserID = ?", {c.user}) == 1,
                  c.userKept);
        QStringList left;
        for (const char* application : {"JOV", "Scheduler"})
            if (count("select count(*) from SysSecUserApplications where UserID = ? and "
                      "Application = ?",
                      {c.user, application}) > 0)
                left << application;
        EXPECT_EQ(left, c.applicationsLeft);
    }
    // No case raised a dialog.
    EXPECT_TRUE(dialogs().asked().isEmpty());
}

TEST_F(SecurityOperations, ARightsProfileGoesWithItsRightsAndMembers) {
    logOnAsAdministrator();
    module->CreateNewUser(QStringLiteral("member"), QStringLiteral("Test"), QStringLiteral("User"),
                          QStringLiteral("Us3r-Secret"));
    module->AddUserApplication(QStringLiteral("member"), QStringLiteral("JOV"));
    const int profile = module->CreateNewGroup(QStringLiteral("JOV"), QStringLiteral("Temporary"),
                                               QStringLiteral("for a while"));
    module->AddGroupPermission(profile, QStringLiteral("JOV_Home"));
    module->AddUserGroup(QStringLiteral("member"), profile);

    // Deleting a profile clears its rows in all three tables but leaves the member's account.
    EXPECT_TRUE(dm->DeleteGroupSecurity(profile));
    for (const char* table : {"SysSecGroups", "SysSecGroupAccess", "SysSecUserGroups"})
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where GroupCode = ?").arg(table),
                        {profile}),
                  0)
            << table;
    EXPECT_EQ(count("select count(*) from SysSecUsers where UserID = 'member'"), 1);
}

TEST_F(SecurityOperations, RefusedStoreChangesAreShownAndAnswerFalse) {
    db->exec("insert into SysApplication (Application) values ('Scheduler')");
    logOnAsAdministrator();
    module->CreateNewUser("only", QStringLiteral("Test"), QStringLiteral("User"),
                          QStringLiteral("Us3r-Secret"));
    module->AddUserApplication("only", QStringLiteral("JOV"));
    module->CreateNewUser("both", QStringLiteral("Test"), QStringLiteral("User"),
                          QStringLiteral("Us3r-Secret"));
    module->AddUserApplication("both", QStringLiteral("JOV"));
    module->AddUserApplication("both", QStringLiteral("Scheduler"));
    struct Case {
        const char* name;
        const char* table;
        std::function<bool(TDM&)> remove;
        QString kept;
    };
    const QList<Case> cases = {
        {"a rights profile", "SysSecGroups", [](TDM& dm) { return dm.DeleteGroupSecurity(2); },
         "select count(*) from SysSecGroups where GroupCode = 2"},
        {"a user of this application only", "SysSecUsers",
         [](TDM& dm) { return dm.DeleteUserzrSecurity("only"); },
         "select count(*) from SysSecUsers where UserID = 'only'"},
        {"this application's registration of a user", "SysSecUserApplications",
         [](TDM& dm) { return dm.DeleteUserzrSecurity("both"); },
         "select count(*) from SysSecUserApplications where UserID = 'both' and Application = "
         "'JOV'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared so that each case counts only its own dialogs.
        dialogs().clear();
        // An SQLite trigger aborts every delete on the case's table with a message. It is dropped
        // at the end of each round so the next case can create one under the same name.
        db->exec(QStringLiteral("create trigger KEEP before delete on %1 begin select "
                                "raise(abort, 'rows are kept'); end")
                     .arg(c.table));
        // The delete fails, the row stays, and exactly one dialog shows the store's message.
        EXPECT_FALSE(c.remove(*dm));
        EXPECT_EQ(count(c.kept), 1);
        ASSERT_EQ(dialogs().asked().size(), 1) << "the failure was shown";
        EXPECT_TRUE(dialogs().asked().first().text.contains("rows are kept"));
        db->exec("drop trigger KEEP");
    }
}
