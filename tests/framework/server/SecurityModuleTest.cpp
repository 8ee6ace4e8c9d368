/*
 * Exercises the security side of the connection module against the real application server, once
 * in process and once through a separately started zrmbsrv, as the Transport parameter chooses.
 * SetUp builds a fresh SQLite database, creates the administrator through the engine factory, logs
 * the fixture's module on as that administrator and creates alice through its security module.
 * TearDown drops the module before the server and the server before the database. Tests drive
 * log-on, permission checks, the user and group store and password handling through the module.
 * They check each outcome through the module's own calls and by reading or writing the SysSec
 * tables directly with db->value and db->exec.
 */
#include "ServerTestDatabase.h"
#include "ServerTransport.h"
#include "ZrmbsrvProcess.h"
#include "db/AppServerEngineFactory.h"
#include "framework/server/EInvalidParameter.h"
#include "framework/server/InProcessConnection.h"
#include "framework/server/TerminateRequest.h"
#include "framework/server/zrmb_Interface.h"
#include "framework/server/zrmb_security.h"
#include "platform/appserver/AppServerEngine.h"
#include "platform/data/EInvalidOperation.h"
#include "platform/data/EUpdateError.h"
#include "platform/data/TClientDataSet.h"
#include "platform/ui/ScriptedDialogs.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

// Both passwords mix upper and lower case, so upper-casing kAlicePassword in the case-sensitivity
// test yields a string that really differs from the stored password.
const QString kAdminPassword = QStringLiteral("Adm1n-Secret");
const QString kAlicePassword = QStringLiteral("Al1ce-Secret");

// Walks the data set from First to Eof and collects each PermissionCode as text, in data set
// order. The cursor is left at Eof, and an empty data set gives an empty list.
QStringList codesOf(TClientDataSet& dataSet) {
    QStringList codes;
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
        codes << dataSet.FieldByName("PermissionCode")->AsString();
    return codes;
}

} // namespace

// The security module of a connection module against the real application server over a fresh
// demo database: "admin" is registered for "Administrators" only, "alice" for "JOV".
class SecurityModule : public ::testing::TestWithParam<Transport> {
protected:
    // The scripted dialogs are installed first, so the dialogs the module raises can be read back
    // through asked(). Dialogs owns the object while dialogs keeps only a raw pointer, which stays
    // valid until TearDown installs nullptr.
    void SetUp() override {
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        Dialogs::install(std::move(scripted));
        db = std::make_unique<ServerTestDatabase>(ServerTestDatabase::Engine::SQLite);
        // The administrator is created directly in the engine over the database file, before any
        // zrmbsrv is started, so both transports find it.
        AppServerEngineFactory::create(db->location())
            ->createAdministrator("admin", kAdminPassword);
        // Only the Tcp parameter starts a zrmbsrv over the database file. For InProcess, server
        // stays null, which makes connectionTo build an in-process connection instead.
        if (GetParam() == Transport::Tcp)
            server = std::make_unique<ZrmbsrvProcess>(db->location().fileName());
        // The module gets a connection and no owner. If the log-on below fails, ASSERT_TRUE ends
        // SetUp, so no test body runs without an administrator session.
        module = std::make_unique<TdmZRMB>(nullptr, connectionTo(*db, server.get()), QString());
        // Only an administrator's session changes the store of zrmbsrv.
        ASSERT_TRUE(module->AuthenticateUser("JOV", "admin", kAdminPassword, false));
        // alice is created and registered for JOV through the administrator's session, so every
        // test starts with this one non-administrator user.
        security().CreateNewUser("alice", "Smith", "Alice", kAlicePassword);
        security().AddUserApplication("alice", "JOV");
    }
    // Each object is dropped before what it depends on: the module's connection may lead to the
    // server process, and the server serves the database file. The dialogs and TerminateRequest
    // are cleared afterwards so the next test starts without them.
    void TearDown() override {
        module.reset();
        server.reset();
        db.reset();
        Dialogs::install(nullptr);
        TerminateRequest::Clear();
    }

    // The cast is by reference, so a security object of another type throws std::bad_cast rather
    // than yielding null.
    Tdmzrmb_security& security() { return dynamic_cast<Tdmzrmb_security&>(*module->Security()); }

    // Writes the user's own access row straight into SysSecUserAccess, bypassing the module, with
    // Deny stored as 'T' or 'F'. The code is stored exactly as given, which lets a test use a
    // different case from the registered code.
    void grantOwn(const QString& user, const QString& code, bool deny) {
        db->exec("insert into SysSecUserAccess (UserID, Application, PermissionCode, Deny) "
                 "values (?, 'JOV', ?, ?)",
                 {user, code, deny ? "T" : "F"});
    }
    // Registers the code for JOV with a name and text derived from it. For example, "Nobody" gets
    // the name "Nobody name" and the text "Nobody text".
    void registerPermission(const QString& code) {
        module->RegisterPermission("JOV", code, code + " name", code + " text", "JOV", false);
    }
    // The static counter names the groups "Group 1", "Group 2" and so on across every test in the
    // process, because CreateNewGroup refuses a second group of the same name in one application.
    // The group receives the codes first and then the member, and its code is returned.
    int groupWith(const QStringList& codes, const QString& member) {
        static int next = 0;
        const int group =
            module->CreateNewGroup("JOV", QStringLiteral("Group %1").arg(++next), "a group");
        for (const QString& code : codes)
            module->AddGroupPermission(group, code);
        module->AddUserGroup(member, group);
        return group;
    }
    // Reads EncryptedPassword straight from SysSecUsers, so tests see what the store keeps rather
    // than what the server hands out.
    QString storedPassword(const QString& user) const {
        return db->value("select EncryptedPassword from SysSecUsers where UserID = ?", {user})
            .toString();
    }

    std::unique_ptr<ServerTestDatabase> db;
    std::unique_ptr<ZrmbsrvProcess> server;
    std::unique_ptr<TdmZRMB> module;
    // Not owned: it points at the ScriptedDialogs that Dialogs::install took over in SetUp.
    ScriptedDialogs* dialogs = nullptr;
};

// The cases show that user IDs match regardless of case by default, while passwords must match
// exactly. An application, user or password that is empty or only blanks is refused, and admin
// logs on to JOV without being registered for it.
TEST_P(SecurityModule, LogsOnWhereTheCredentialsAreValidForTheApplicationOrForAdministrators) {
    struct Case {
        const char* name;
        QString application, user, password;
        bool loggedOn, administrator;
    };
    const QList<Case> cases = {
        {"administrator without JOV", "JOV", "admin", kAdminPassword, true, true},
        {"JOV user", "JOV", "alice", kAlicePassword, true, false},
        {"user id in another case", "JOV", "ALICE", kAlicePassword, true, false},
        {"password in another case", "JOV", "alice", kAlicePassword.toUpper(), false, false},
        {"wrong password", "JOV", "alice", "guess", false, false},
        {"unknown user", "JOV", "mallory", kAlicePassword, false, false},
        {"application the user lacks", "OtherApp", "alice", kAlicePassword, false, false},
        {"blank password", "JOV", "alice", "  ", false, false},
        {"blank user", "JOV", "", kAlicePassword, false, false},
        {"blank application", " ", "alice", kAlicePassword, false, false},
    };
    // Each attempt on a module of its own, as at start-up.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TdmZRMB attempt(nullptr, connectionTo(*db, server.get()), QString());
        auto& security = dynamic_cast<Tdmzrmb_security&>(*attempt.Security());
        // A successful log-on opens the user row, the own permissions and the group permissions.
        // After a failed one, all three stay closed and IsAdministrator stays false.
        EXPECT_EQ(attempt.AuthenticateUser(c.application, c.user, c.password, false), c.loggedOn);
        EXPECT_EQ(security.LoggedOn(), c.loggedOn);
        EXPECT_EQ(security.IsAdministrator(), c.administrator);
        EXPECT_EQ(security.cdsUser.Active(), c.loggedOn);
        EXPECT_EQ(security.cdsUserPermissions.Active(), c.loggedOn);
        EXPECT_EQ(security.cdsUserGroupPermissions.Active(), c.loggedOn);
        if (c.loggedOn) {
            // UserID keeps the text given at log-on, so the "ALICE" case expects "ALICE" and not
            // the stored "alice".
            EXPECT_EQ(attempt.UserID, c.user);
            EXPECT_FALSE(attempt.LogonToken.isEmpty());
        }
    }
}

// The last argument asks for a case-sensitive log-on. "ALICE" then fails, although the default
// log-on in the previous test accepts it.
TEST_P(SecurityModule, ACaseSensitiveLogOnAlsoWantsTheUserIdAsStored) {
    EXPECT_FALSE(module->AuthenticateUser("JOV", "ALICE", kAlicePassword, true));
    EXPECT_TRUE(module->AuthenticateUser("JOV", "alice", kAlicePassword, true));
}

// An own row wins over groups: OwnDeny and DeniedDespiteGroup are refused even though a group
// grants the latter. A code with no own row is held when any group of the user grants it. Codes
// match regardless of case, so the deny written as deniedDESPITEgroup still applies.
TEST_P(SecurityModule, TheUsersOwnEntryDecidesAndOtherwiseAnyGroupGrants) {
    for (const char* code : {"OwnGrant", "OwnDeny", "GroupGrant", "DeniedDespiteGroup", "Nobody"})
        registerPermission(code);
    grantOwn("alice", "OwnGrant", false);
    grantOwn("alice", "OwnDeny", true);
    grantOwn("alice", "deniedDESPITEgroup", true);
    groupWith({"GroupGrant", "DeniedDespiteGroup", "OwnGrant"}, "alice");
    // A module that never logged on holds no permission and returns a null permission data set.
    TdmZRMB nobody(nullptr, connectionTo(*db, server.get()), QString());
    EXPECT_FALSE(nobody.HasPermission("OwnGrant")) << "nobody logged on holds nothing";
    EXPECT_EQ(nobody.GetUserPermissions(nullptr), nullptr);
    // The log-on comes after the rows are written, because rights are read at log-on.
    ASSERT_TRUE(module->AuthenticateUser("JOV", "alice", kAlicePassword, false));

    const QList<QPair<const char*, bool>> rights = {
        {"OwnGrant", true},   {"owngrant", true},   {"OwnDeny", false},
        {"GroupGrant", true}, {"GROUPGRANT", true}, {"DeniedDespiteGroup", false},
        {"Nobody", false},    {"", false},
    };
    for (const auto& [code, held] : rights)
        EXPECT_EQ(module->HasPermission(code), held) << code;

    // The test takes ownership of the returned data set. Its codes are sorted before comparing, so
    // their order is not part of the check.
    std::unique_ptr<TClientDataSet> permissions(module->GetUserPermissions(nullptr));
    ASSERT_NE(permissions, nullptr);
    QStringList codes = codesOf(*permissions);
    codes.sort();
    EXPECT_EQ(codes, QStringList({"GroupGrant", "OwnGrant"}))
        << "denied codes left out, no duplicate of an own grant";
}

// The administrator can administer users although HasPermission grants the administrator no codes.
// alice can do so only after a log-on that follows her joining a group holding SysSec_EditUser.
TEST_P(SecurityModule, AdministratingUsersTakesTheAdministratorsOrOneOfTheUserRights) {
    ASSERT_TRUE(module->AuthenticateUser("JOV", "admin", kAdminPassword, false));
    EXPECT_TRUE(module->CanAdministerUsers());
    EXPECT_FALSE(module->HasPermission("SysSec_ViewUser")) << "administrators get no rights";

    const int editors = module->CreateNewGroup("JOV", "Editors", "a group");
    module->AddGroupPermission(editors, "SysSec_EditUser");

    ASSERT_TRUE(module->AuthenticateUser("JOV", "alice", kAlicePassword, false));
    EXPECT_FALSE(module->CanAdministerUsers());
    // The membership is written straight into the table rather than through AddUserGroup, so only
    // the next log-on can see it.
    db->exec("insert into SysSecUserGroups (Application, UserID, GroupCode) values ('JOV', "
             "'alice', ?)",
             {editors});
    EXPECT_FALSE(module->CanAdministerUsers()) << "rights stay as read at log-on";
    ASSERT_TRUE(module->AuthenticateUser("JOV", "alice", kAlicePassword, false));
    EXPECT_TRUE(module->CanAdministerUsers());

    // A failed log-on as another leaves the user logged on as they were, here and on the server.
    ASSERT_TRUE(module->AuthenticateUser("JOV", "admin", kAdminPassword, false));
    // The failed attempt as alice must not replace the administrator's session: UserID, the right
    // to administer users and the right to create a group all remain.
    EXPECT_FALSE(module->AuthenticateUser("JOV", "alice", "wrong", false));
    EXPECT_TRUE(module->CanAdministerUsers());
    EXPECT_EQ(module->UserID, "admin");
    EXPECT_NO_THROW(module->CreateNewGroup("JOV", "Still the administrator's", "a group"));
}

// A second registration of a stored code changes nothing while SystemPermission is 'F'. Once the
// row is set to 'T', it overwrites the name and description. Traced: the first call stores
// "&Save", the second leaves "&Save", and the third, after the update, stores "Save all". Each
// stored SystemPermission checked is 'F', whatever the last argument passed.
TEST_P(SecurityModule, RegisteringAPermissionKeepsOrOverwritesTheRow) {
    // The column name is spliced into the SQL with arg, so the lambda is only fit for the fixed
    // column names used below.
    const auto row = [&](const char* column) {
        return db
            ->value(QStringLiteral("select %1 from SysSecPermissions where Application = 'JOV' "
                                   "and PermissionCode = 'JOV_actSave'")
                        .arg(column))
            .toString();
    };
    module->RegisterPermission("JOV", "JOV_actSave", "&Save", "Saves", "JOV", true);
    EXPECT_EQ(row("PermissionUserName"), "&Save");
    EXPECT_EQ(row("SystemPermission"), "F");
    module->RegisterPermission("JOV", "JOV_actSave", "Other", "Other", "JOV", false);
    EXPECT_EQ(row("PermissionUserName"), "&Save");
    db->exec("update SysSecPermissions set SystemPermission = 'T' where PermissionCode = "
             "'JOV_actSave'");
    module->RegisterPermission("JOV", "JOV_actSave", "Save all", "Saves all", "JOV", true);
    EXPECT_EQ(row("PermissionUserName"), "Save all");
    EXPECT_EQ(row("PermissionDescription"), "Saves all");
    EXPECT_EQ(row("SystemPermission"), "F");
}

// Each case expects an exact message and a given exception type, and the type differs between
// similar faults. For example, an unknown user is EInvalidParameter in AddUserApplication but
// EInvalidOperation in UpdateUserDetails. The order of the cases shows the order of the checks:
// bob with a surname but no first name fails on the first name before the empty password is looked
// at.
TEST_P(SecurityModule, StoreOperationsCheckTheirArgumentsInOrder) {
    // Created first with an empty description, so it serves both as a valid group code and as the
    // duplicate name in the CreateNewGroup case.
    const int group = module->CreateNewGroup("JOV", "Approvers", "");
    struct Case {
        std::function<void()> call;
        const char* text;
        bool invalidParameter;
    };
    const QList<Case> cases = {
        {[&] { module->CreateNewUser(" ", "", "", ""); },
         "CreateNewUser: UserID must be specified.", true},
        {[&] { module->CreateNewUser("bob", "", "", ""); },
         "CreateNewUser: Surname must be specified.", true},
        {[&] { module->CreateNewUser("bob", "Jones", "", ""); },
         "CreateNewUser: First Name must be specified.", true},
        {[&] { module->CreateNewUser("bob", "Jones", "Bob", ""); },
         "CreateNewUser: Initial Password must be specified.", true},
        {[&] { module->CreateNewUser("ALICE", "Smith", "Alice", "x"); },
         "CreateNewUser: UserID: \"ALICE\" already registered.", false},
        {[&] { module->UpdateUserDetails("bob", "Jones", "", "", ""); },
         "UpdateUserDetails: First Name must be specified.", true},
        {[&] { module->UpdateUserDetails("bob", "Jones", "Bob", "", ""); },
         "UpdateUserDetails: UserID: \"bob\" not yet registered", false},
        {[&] { module->AddUserApplication("bob", "JOV"); },
         "AddUserApplication: UserID: \"bob\" not registered.", true},
        {[&] { module->CreateNewGroup("", "G", ""); },
         "CreateNewGroup: Application must be specified.", true},
        {[&] { module->CreateNewGroup("JOV", " ", ""); },
         "CreateNewGroup: GroupName must be specified.", true},
        {[&] { module->CreateNewGroup("Nowhere", "G", ""); },
         "CreateNewGroup: Application: \"Nowhere\" not registered.", true},
        {[&] { module->CreateNewGroup("JOV", "Approvers", ""); },
         "The requested Group (\"Approvers\") already exists in the specified application "
         "(\"JOV\").",
         false},
        {[&] { module->UpdateGroupDetails(-1, "", ""); },
         "UpdateGroupDetails: GroupCode must be specified.", true},
        {[&] { module->UpdateGroupDetails(group, "", ""); },
         "UpdateGroupDetails: GroupName must be specified.", true},
        {[&] { module->UpdateGroupDetails(9999, "G", ""); },
         "UpdateGroupDetails: GroupCode: \"9999\" not found", false},
        {[&] { module->AddGroupPermission(-1, ""); },
         "AddGroupPermission: GroupCode must be specified.", true},
        {[&] { module->AddGroupPermission(group, ""); },
         "AddGroupPermission: PermissionCode must be specified.", true},
        {[&] { module->AddGroupPermission(9999, "SysSec_ViewUser"); },
         "AddGroupPermission: Unable to locate \"Application\" for GroupCode \"9999\"", true},
        {[&] { module->AddGroupPermission(group, "Unregistered"); },
         "AddGroupPermission: PermissionCode: \"Unregistered\" not registered.", true},
        {[&] { module->AddUserGroup("", group); }, "AddUserGroup: UserID must be specified.", true},
        {[&] { module->AddUserGroup("alice", -1); }, "AddUserGroup: GroupCode must be specified.",
         true},
        {[&] { module->AddUserGroup("alice", 9999); },
         "Unable to locate \"Application\" for GroupCode \"9999\"", false},
        {[&] { module->AddUserGroup("bob", group); },
         "AddUserGroup: UserID: \"bob\" not registered.", true},
    };
    // A call that returns records "no error". An exception of any other type leaves the loop and
    // fails the test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            c.call();
            ADD_FAILURE() << "no error";
        } catch (const EInvalidParameter& e) {
            EXPECT_TRUE(c.invalidParameter);
            EXPECT_EQ(e.message(), c.text);
        } catch (const EInvalidOperation& e) {
            EXPECT_FALSE(c.invalidParameter);
            EXPECT_EQ(e.message(), c.text);
        }
    }
    // None of the calls for bob may leave a user row behind, counted regardless of case.
    EXPECT_EQ(db->value("select count(*) from SysSecUsers where lower(UserID) = 'bob'").toInt(), 0);
}

// UserRegistered matches regardless of case ("Alice" finds alice). Adding an application, group
// permission or membership a second time leaves a single row.
TEST_P(SecurityModule, UsersAndGroupsAreAddedChangedAndDeleted) {
    EXPECT_TRUE(module->UserRegistered("Alice"));
    EXPECT_FALSE(module->UserRegistered("bob"));
    EXPECT_EQ(module->UserApplicationCount("alice"), 1);
    EXPECT_TRUE(module->UserApplicationRegistered("alice", "JOV"));
    module->AddUserApplication("alice", "JOV"); // already there: nothing
    EXPECT_EQ(module->UserApplicationCount("alice"), 1);

    const int group = module->CreateNewGroup("JOV", "Approvers", "They approve");
    // Group codes come back positive, which is why -1 stands for no group in the checks here and
    // in the argument cases.
    EXPECT_GT(group, 0);
    EXPECT_TRUE(module->GroupCodeRegistered(group, "JOV"));
    EXPECT_FALSE(module->GroupCodeRegistered(group, "Administrators"));
    EXPECT_FALSE(module->GroupCodeRegistered(-1, "JOV"));
    module->UpdateGroupDetails(group, "Approvers of leave", "Leave");
    EXPECT_EQ(db->value("select GroupName from SysSecGroups where GroupCode = ?", {group}),
              "Approvers of leave");
    module->AddGroupPermission(group, "SysSec_ViewUser");
    module->AddGroupPermission(group, "SysSec_ViewUser");
    module->AddUserGroup("alice", group);
    module->AddUserGroup("alice", group);
    EXPECT_EQ(db->value("select count(*) from SysSecGroupAccess where GroupCode = ?", {group}), 1);
    EXPECT_EQ(db->value("select count(*) from SysSecUserGroups where GroupCode = ?", {group}), 1);

    module->RemoveGroupPermission(group, "JOV", "SysSec_ViewUser");
    module->RemoveUserGroup("alice", group);
    EXPECT_EQ(db->value("select count(*) from SysSecGroupAccess where GroupCode = ?", {group}), 0);
    EXPECT_EQ(db->value("select count(*) from SysSecUserGroups where GroupCode = ?", {group}), 0);

    module->AddGroupPermission(group, "SysSec_ViewUser");
    module->AddUserGroup("alice", group);
    // This own row must be removed by DeleteUser, as the count at the end checks.
    grantOwn("alice", "SysSec_AddUser", false);
    module->DeleteGroup(group);
    EXPECT_EQ(db->value("select count(*) from SysSecGroups where GroupCode = ?", {group}), 0);
    EXPECT_EQ(db->value("select count(*) from SysSecUserGroups where GroupCode = ?", {group}), 0);
    EXPECT_EQ(db->value("select count(*) from SysSecGroupAccess where GroupCode = ?", {group}), 0);

    module->RemoveUserApplication("alice", "JOV");
    EXPECT_EQ(module->UserApplicationCount("alice"), 0);
    // DeleteUser accepts the ID in another case. On this path no dialog is raised at all.
    module->DeleteUser("ALICE");
    EXPECT_FALSE(module->UserRegistered("alice"));
    EXPECT_EQ(db->value("select count(*) from SysSecUserAccess where UserID = 'alice'"), 0);
    EXPECT_TRUE(dialogs->asked().isEmpty());
}

// Registering for an unknown application fails only when the updates are applied. It raises
// EUpdateError, whose message starts with the apply header and a CRLF, and nothing is stored.
TEST_P(SecurityModule, ARefusedRegistrationForAnApplicationIsAFailure) {
    try {
        module->AddUserApplication("alice", "Nowhere");
        ADD_FAILURE() << "no error";
    } catch (const EUpdateError& e) {
        EXPECT_TRUE(e.message().startsWith("Error applying updates:\r\n"))
            << e.message().toStdString();
    }
    EXPECT_FALSE(module->UserApplicationRegistered("alice", "Nowhere"));
}

// The trigger makes the delete of the user row fail inside SQLite. The module reports the database
// message in exactly one dialog instead of throwing. The user's own row, group membership and
// application registration must all remain.
TEST_P(SecurityModule, DeletingAUserIsAllOrNothing) {
    grantOwn("alice", "SysSec_AddUser", false);
    groupWith({"SysSec_ViewUser"}, "alice");
    db->exec("CREATE TRIGGER refuse_user_delete BEFORE DELETE ON SysSecUsers "
             "BEGIN SELECT RAISE(ABORT, 'user rows are kept'); END");
    module->DeleteUser("alice");
    ASSERT_EQ(dialogs->asked().size(), 1);
    EXPECT_TRUE(dialogs->asked().first().text.contains("user rows are kept"));
    EXPECT_TRUE(module->UserRegistered("alice"));
    EXPECT_EQ(db->value("select count(*) from SysSecUserAccess where UserID = 'alice'"), 1);
    EXPECT_EQ(db->value("select count(*) from SysSecUserGroups where UserID = 'alice'"), 1);
    EXPECT_EQ(module->UserApplicationCount("alice"), 1);
}

// Stored passwords are argon2id hashes, and two users with the same password get different stored
// strings. A provider reading SysSecUsers through the server yields null EncryptedPassword on
// every row.
TEST_P(SecurityModule, PasswordsGoOnlyToTheStoreWhichKeepsSaltedHashes) {
    module->CreateNewUser("bob", "Jones", "Bob", kAlicePassword);
    EXPECT_TRUE(storedPassword("bob").startsWith("$argon2id$"));
    EXPECT_NE(storedPassword("bob"), storedPassword("alice")) << "the same password, salted apart";

    auto users = std::make_unique<TClientDataSet>(nullptr, "cdsUsers");
    users->setRemoteServer(module->Connection());
    QString provider;
    // RequestProvider fills provider with the name the data set must use. It is set before Open,
    // and ReleaseDataSet is called before the data set is destroyed.
    module->RequestProvider(users.get(), "#", "zrSecsrv_AddUpdateUser",
                            "select UserID, EncryptedPassword from SysSecUsers", "dbRazaVoda", "",
                            provider);
    users->setProviderName(provider);
    users->Open();
    for (users->First(); !users->Eof(); users->Next())
        EXPECT_TRUE(users->FieldByName("EncryptedPassword")->IsNull());
    module->ReleaseDataSet(users.get());
}

// A wrong old password raises EInvalidOperation and leaves even the surname unchanged. An empty
// old password updates the details but keeps the stored hash. The right old password replaces it,
// as the two log-ons that follow show.
TEST_P(SecurityModule, UpdatingUserDetailsChangesThePasswordOnlyWithTheOldOne) {
    const QString before = storedPassword("alice");
    try {
        module->UpdateUserDetails("alice", "Brown", "Alicia", "wrong", "N3w-Secret");
        ADD_FAILURE() << "no error";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.message(),
                  "UpdateUserDetails: Incorrect password. Unable to update user details.");
    }
    EXPECT_EQ(db->value("select Surname from SysSecUsers where UserID = 'alice'"), "Smith");

    module->UpdateUserDetails("alice", "Brown", "Alicia", "", "N3w-Secret");
    EXPECT_EQ(db->value("select Surname from SysSecUsers where UserID = 'alice'"), "Brown");
    EXPECT_EQ(storedPassword("alice"), before) << "without the old password it stays";

    module->UpdateUserDetails("alice", "Brown", "Alicia", kAlicePassword, "N3w-Secret");
    EXPECT_FALSE(module->AuthenticateUser("JOV", "alice", kAlicePassword, false));
    EXPECT_TRUE(module->AuthenticateUser("JOV", "alice", "N3w-Secret", false));
    // The new log-on reloaded cdsUser, so it shows the changed first name.
    EXPECT_EQ(security().cdsUser.FieldByName("FirstName")->AsString(), "Alicia");
}

// Runs every test of the suite once per transport, with the names InProcess and Tcp.
JOV_INSTANTIATE_FOR_TRANSPORTS(SecurityModule);
