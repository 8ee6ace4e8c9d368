/*
 * Tests the common module's saves into the security store, for users through Save_Security_User
 * and for profiles through Save_Security_Group, and the permission matrix it reads back. Before
 * each test, SetUp registers a second application, creates an administrator and logs in as that
 * administrator. The helpers read the store directly: applicationsOf and profilesOf test
 * membership for a fixed set of applications and profile codes, store() dumps every user row, and
 * registerUser seeds users through the module. renameWithoutAPassword holds steps shared by one
 * test on the fixture's own engine and one on PostgreSQL.
 */
#include "DataModuleFixture.h"

#include "datamodule/JOV_DM_COM_Unit.h"
#include "db/AppServerEngineFactory.h"
#include "framework/settings/zrLogFile.h"
#include "platform/appserver/AppServerEngine.h"
#include "platform/data/TField.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// These are the passwords of the administrator and of every seeded user; the logging test checks
// that neither reaches the exception log.
const QString kAdminPassword = QStringLiteral("Adm1n-Secret");
const QString kPassword = QStringLiteral("Us3r-Secret");

} // namespace

// The saves into the security store and the profile matrix, as an administrator: only an
// administrator's session changes the store. Profiles 2 (Manager) and 3 (Employee) are the demo's.
class CommonQuerySecurity : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        // Stops here once the base fixture has skipped the test, so nothing below runs on a
        // database it didn't prepare.
        if (IsSkipped())
            return;
        // A second application lets a user belong to two at once, which the rename tests rely on.
        db->exec("insert into SysApplication (Application) values ('Scheduler')");
        // The administrator is created through an app-server engine opened on the database's
        // location and then logged in. ASSERT ends the test if that login fails, since every save
        // that follows needs this session.
        AppServerEngineFactory::create(db->location())
            ->createAdministrator(QStringLiteral("admin"), kAdminPassword);
        ASSERT_TRUE(module->AuthenticateUser(QStringLiteral("JOV"), QStringLiteral("admin"),
                                             kAdminPassword, false));
    }

    // Only "JOV" and "Scheduler" are checked. lower() on both sides matches the id whatever its
    // case, and the result follows the array's order, not the table's.
    QStringList applicationsOf(const QString& user) const {
        QStringList applications;
        for (const char* application : {"JOV", "Scheduler"})
            if (count("select count(*) from SysSecUserApplications where lower(UserID) = "
                      "lower(?) and Application = ?",
                      {user, QString::fromLatin1(application)}) == 1)
                applications << QString::fromLatin1(application);
        return applications;
    }
    QList<int> profilesOf(const QString& user) const {
        QList<int> profiles;
        // Only profile codes 1 to 3 are looked for, so a code outside them is never reported.
        for (int profile : {1, 2, 3})
            if (count("select count(*) from SysSecUserGroups where lower(UserID) = lower(?) and "
                      "GroupCode = ?",
                      {user, profile}) == 1)
                profiles << profile;
        return profiles;
    }
    bool exists(const QString& user) const {
        return count("select count(*) from SysSecUsers where lower(UserID) = lower(?)", {user}) ==
               1;
    }
    // Every row of the store's user tables, to show that nothing changed.
    QStringList store() const {
        QStringList rows;
        // Each query joins a row into one string. Surname is wrapped in coalesce, so a null
        // surname still yields a row and not a null.
        for (const char* sql :
             {"select UserID || '|' || coalesce(Surname, '') || '|' || EncryptedPassword from "
              "SysSecUsers order by UserID",
              "select UserID || '|' || Application from SysSecUserApplications order by 1",
              "select UserID || '|' || GroupCode from SysSecUserGroups order by 1"}) {
            // db->value gives one value, so each query is counted first and then read one row at a
            // time with limit and offset. Its order by keeps the offsets stable.
            const int n = count(QStringLiteral("select count(*) from (%1) x").arg(sql));
            for (int i = 0; i < n; ++i)
                rows
                    << db->value(QStringLiteral("%1 limit 1 offset %2").arg(sql).arg(i)).toString();
        }
        return rows;
    }
    // A user of this application alone goes over to the new id whole, with the password; one of
    // another application too keeps the old id there, and the new one needs a password of its
    // own: the store's reason says so.
    void renameWithoutAPassword() {
        registerUser(QStringLiteral("alone"), {QStringLiteral("JOV")}, 2);
        registerUser(QStringLiteral("shared"), {QStringLiteral("JOV"), QStringLiteral("Scheduler")},
                     2);
        // On failure, refusal receives the store's message.
        QString refusal;
        // Renaming the user shared with another application fails without a new password. Its
        // registrations stay whole and no new id is made.
        EXPECT_FALSE(com->Save_Security_User(QStringLiteral("shared"), QStringLiteral("split"),
                                             QString(), QString(), 2, 2, &refusal));
        EXPECT_EQ(refusal, "CreateNewUser: Initial Password must be specified.");
        EXPECT_EQ(applicationsOf(QStringLiteral("shared")), QStringList({"JOV", "Scheduler"}));
        EXPECT_FALSE(exists(QStringLiteral("split")));

        // The user of this application alone is renamed with no password given. The old id is
        // gone, and the old password still logs in as the new id, which shows the password went
        // with it.
        EXPECT_TRUE(com->Save_Security_User(QStringLiteral("alone"), QStringLiteral("renamed"),
                                            QString(), QString(), 2, 2, &refusal));
        EXPECT_FALSE(exists(QStringLiteral("alone")));
        EXPECT_EQ(applicationsOf(QStringLiteral("renamed")), QStringList({"JOV"}));
        EXPECT_EQ(profilesOf(QStringLiteral("renamed")), QList<int>({2}));
        EXPECT_TRUE(module->AuthenticateUser(QStringLiteral("JOV"), QStringLiteral("renamed"),
                                             kPassword, false));
    }
    // Seeds through the module, not com: the surname and first name come from the id with "
    // surname" and " firstname" added, every seeded user shares one password, and each gets the
    // listed registrations and one profile.
    void registerUser(const QString& user, const QStringList& applications, int profile) {
        module->CreateNewUser(user, user + QStringLiteral(" surname"),
                              user + QStringLiteral(" firstname"), kPassword);
        for (const QString& application : applications)
            module->AddUserApplication(user, application);
        module->AddUserGroup(user, profile);
    }
};

TEST_F(CommonQuerySecurity, ANewUserIsCreatedRegisteredAndGivenItsProfile) {
    // An empty old id and old profile -1 make a new user. It is registered for JOV alone, and its
    // surname is stored in the same id-plus-" surname" form that registerUser uses.
    EXPECT_TRUE(
        com->Save_Security_User(QString(), QStringLiteral("newbie"), QString(), kPassword, -1, 3));
    EXPECT_EQ(applicationsOf("newbie"), QStringList({"JOV"}));
    EXPECT_EQ(profilesOf("newbie"), QList<int>({3}));
    EXPECT_EQ(db->value("select Surname from SysSecUsers where UserID = 'newbie'").toString(),
              "newbie surname");
    EXPECT_TRUE(module->AuthenticateUser(QStringLiteral("JOV"), QStringLiteral("newbie"), kPassword,
                                         false));
}

TEST_F(CommonQuerySecurity, ARenameMovesOnlyThisApplicationsRegistration) {
    // oldKept says whether the old id must survive the rename, and oldApplications says what it
    // stays registered for.
    struct Case {
        const char* name;
        QStringList applications;
        bool oldKept;
        QStringList oldApplications;
    };
    const QList<Case> cases = {
        {"registered for this application only", {"JOV"}, false, {}},
        {"registered for a second application", {"JOV", "Scheduler"}, true, {"Scheduler"}},
    };
    // n gives each case ids of its own, old0 and new0 then old1 and new1, because the store keeps
    // the rows of earlier cases within one test.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString oldID = QStringLiteral("old%1").arg(n);
        const QString newID = QStringLiteral("new%1").arg(n++);
        registerUser(oldID, c.applications, 2);
        EXPECT_TRUE(com->Save_Security_User(oldID, newID, kPassword, kPassword, 2, 2));
        EXPECT_EQ(exists(oldID), c.oldKept);
        EXPECT_EQ(applicationsOf(oldID), c.oldApplications);
        // Even when the old id is kept, its profile moves to the new id, leaving it none of codes
        // 1 to 3.
        EXPECT_EQ(profilesOf(oldID), QList<int>()) << "this application's profile moved";
        EXPECT_EQ(applicationsOf(newID), QStringList({"JOV"}));
        EXPECT_EQ(profilesOf(newID), QList<int>({2}));
    }
}

TEST_F(CommonQuerySecurity, AnUnchangedOrRespeltUserChangesNothing) {
    registerUser(QStringLiteral("same"), {QStringLiteral("JOV")}, 2);
    // The snapshot takes in the encrypted passwords. Saving the same id, or one differing only in
    // case, with the same old and new password must leave every row as it was, the hash included.
    const QStringList before = store();
    EXPECT_TRUE(com->Save_Security_User(QStringLiteral("same"), QStringLiteral("same"), kPassword,
                                        kPassword, 2, 2));
    EXPECT_EQ(store(), before);
    EXPECT_TRUE(com->Save_Security_User(QStringLiteral("same"), QStringLiteral("SAME"), kPassword,
                                        kPassword, 2, 2));
    EXPECT_EQ(store(), before) << "user ids ignore case: no rename";
}

// One call checks the old password, sets the new one and moves the profile from 2 to 3.
TEST_F(CommonQuerySecurity, APasswordAndAProfileChange) {
    registerUser(QStringLiteral("moving"), {QStringLiteral("JOV")}, 2);
    const QString newPassword = QStringLiteral("N3w-Secret");
    EXPECT_TRUE(com->Save_Security_User(QStringLiteral("moving"), QStringLiteral("moving"),
                                        kPassword, newPassword, 2, 3));
    EXPECT_EQ(profilesOf("moving"), QList<int>({3}));
    EXPECT_TRUE(module->AuthenticateUser(QStringLiteral("JOV"), QStringLiteral("moving"),
                                         newPassword, false));
}

// An empty old password with a new one lets the administrator reset it, and afterwards only the
// reset password logs in.
TEST_F(CommonQuerySecurity, WithoutTheOldPasswordTheAdministratorResetsIt) {
    registerUser(QStringLiteral("forgetful"), {QStringLiteral("JOV")}, 2);
    const QString reset = QStringLiteral("R3set-Secret");
    EXPECT_TRUE(com->Save_Security_User(QStringLiteral("forgetful"), QStringLiteral("forgetful"),
                                        QString(), reset, 2, 2));
    EXPECT_TRUE(
        module->AuthenticateUser(QStringLiteral("JOV"), QStringLiteral("forgetful"), reset, false));
    EXPECT_FALSE(module->AuthenticateUser(QStringLiteral("JOV"), QStringLiteral("forgetful"),
                                          kPassword, false));
}

// A wrong old password fails the save. The exception log at the path for now() must name the
// failure but hold none of the three passwords.
TEST_F(CommonQuerySecurity, AWrongOldPasswordFailsWithoutLoggingAPassword) {
    registerUser(QStringLiteral("guarded"), {QStringLiteral("JOV")}, 2);
    const QString wrong = QStringLiteral("Wr0ng-Guess");
    const QString attempted = QStringLiteral("Att3mpted-New");
    EXPECT_FALSE(com->Save_Security_User(QStringLiteral("guarded"), QStringLiteral("guarded"),
                                         wrong, attempted, 2, 2));
    QFile log(TzrLogFile(TzrLogFile::Kind::Exception, Globals->HomeFolder, Globals->ExceptionFile)
                  .PathFor(now()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << "the failure was logged";
    const QString logged = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(logged.contains(QStringLiteral("Incorrect password")));
    for (const QString& secret : {wrong, attempted, kPassword})
        EXPECT_FALSE(logged.contains(secret)) << secret.toStdString();
}

TEST_F(CommonQuerySecurity, AProfileIsCreatedOrRenamedThenGrantedAndRevoked) {
    // Profile -1 creates a new one. The fifth argument lists, with commas, the permissions to
    // grant, and the sixth those to revoke.
    EXPECT_TRUE(com->Save_Security_Group(-1, QStringLiteral("JOV"), QStringLiteral("Clerk"),
                                         QString(), QStringLiteral("JOV_Home,JOV_ENTER_TIMESHEETS"),
                                         QString()));
    // count() returns the first column of the first row, so here it reads the new GroupCode rather
    // than a count.
    const int clerk = count("select GroupCode from SysSecGroups where GroupName = 'Clerk'");
    EXPECT_EQ(db->value("select GroupDescription from SysSecGroups where GroupCode = ?", {clerk})
                  .toString(),
              "Clerk - created by JOV : 16/12/2026 12:00:00");
    // The fourth argument is the profile's current name, renamed here from Clerk to Officer. The
    // same call grants one permission and revokes another, leaving the two checked below.
    EXPECT_TRUE(com->Save_Security_Group(
        clerk, QStringLiteral("JOV"), QStringLiteral("Officer"), QStringLiteral("Clerk"),
        QStringLiteral("JOV_ENTER_EXPENSES"), QStringLiteral("JOV_Home")));
    EXPECT_EQ(db->value("select GroupDescription from SysSecGroups where GroupCode = ?", {clerk})
                  .toString(),
              "Officer - modified by JOV : 16/12/2026 12:00:00");
    QStringList grants;
    for (const char* code : {"JOV_Home", "JOV_ENTER_TIMESHEETS", "JOV_ENTER_EXPENSES"})
        if (count("select count(*) from SysSecGroupAccess where GroupCode = ? and PermissionCode "
                  "= ?",
                  {clerk, QString::fromLatin1(code)}) == 1)
            grants << QString::fromLatin1(code);
    EXPECT_EQ(grants, QStringList({"JOV_ENTER_TIMESHEETS", "JOV_ENTER_EXPENSES"}));

    // One unknown permission code makes the whole save return false.
    EXPECT_FALSE(com->Save_Security_Group(clerk, QStringLiteral("JOV"), QStringLiteral("Officer"),
                                          QStringLiteral("Officer"), QStringLiteral("NO_SUCH"),
                                          QString()))
        << "an unknown permission fails the save";
}

TEST_F(CommonQuerySecurity, TheMatrixHasAColumnPerPermissionAndARowPerProfile) {
    // A private application gets three permissions and two profiles: 71 holds M_A, and 72 holds
    // M_A and M_C. The matrix gives each permission code a boolean column.
    db->exec("insert into SysApplication (Application) values ('Matrix')");
    db->exec("insert into SysSecPermissions (Application, PermissionCode, PermissionUserName, "
             "PermissionDisplayGroup) values ('Matrix', 'M_A', 'Alpha', 'Matrix'), "
             "('Matrix', 'M_B', 'Beta', 'Matrix'), ('Matrix', 'M_C', 'Gamma', 'Matrix')");
    db->exec("insert into SysSecGroups (GroupCode, GroupName, Application) values "
             "(71, 'Readers', 'Matrix'), (72, 'Writers', 'Matrix')");
    db->exec("insert into SysSecGroupAccess (GroupCode, Application, PermissionCode) values "
             "(71, 'Matrix', 'M_A'), (72, 'Matrix', 'M_A'), (72, 'Matrix', 'M_C')");
    // Each row reads as code, name, then x or - for M_A, M_B and M_C in that order.
    const auto matrixOf = [](TClientDataSet& ds) {
        QStringList result;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            QString row = ds.FieldByName("GroupCode")->AsString() + QLatin1Char(' ') +
                          ds.FieldByName("GroupName")->AsString();
            for (const char* code : {"M_A", "M_B", "M_C"})
                row +=
                    ds.FieldByName(code)->AsBoolean() ? QStringLiteral(" x") : QStringLiteral(" -");
            result << row;
        }
        return result;
    };
    // -1 returns every profile of the application. The dataset comes as a pointer that is handed
    // back to Destroy_Dataset. Its GroupCode column is hidden, its column labels come from
    // PermissionUserName, and it is built with no pending changes.
    TClientDataSet* all = com->Get_App_Group_Permissions(QStringLiteral("Matrix"), -1);
    EXPECT_EQ(matrixOf(*all), QStringList({"71 Readers x - -", "72 Writers x - x"}));
    EXPECT_FALSE(all->FieldByName("GroupCode")->Visible());
    EXPECT_EQ(all->FieldByName("M_B")->DisplayLabel(), "Beta");
    EXPECT_EQ(all->FieldByName("GroupName")->Size(), 20);
    EXPECT_EQ(all->ChangeCount(), 0);
    com->Destroy_Dataset(all);

    // Giving a profile code narrows the matrix to that profile's row.
    TClientDataSet* one = com->Get_App_Group_Permissions(QStringLiteral("Matrix"), 72);
    EXPECT_EQ(matrixOf(*one), QStringList({"72 Writers x - x"}));
    com->Destroy_Dataset(one);
}

// Runs the shared rename steps on the fixture's own engine.
TEST_F(CommonQuerySecurity, ARenameWithoutAPasswordKeepsItWhereTheUserIsThisApplicationsAlone) {
    renameWithoutAPassword();
}

namespace {

// The store's statements on PostgreSQL, whose client login may not touch the password hashes.
class CommonQuerySecurityOnPostgreSQL : public CommonQuerySecurity {
protected:
    // Only the engine differs; SetUp and every helper are inherited unchanged.
    ServerTestDatabase::Engine engine() const override {
        return ServerTestDatabase::Engine::PostgreSQL;
    }
};

} // namespace

// Runs the same rename steps on PostgreSQL.
TEST_F(CommonQuerySecurityOnPostgreSQL, ARenameWithoutAPasswordKeepsThePassword) {
    renameWithoutAPassword();
}
