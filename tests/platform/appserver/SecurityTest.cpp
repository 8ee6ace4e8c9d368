/*
 * Exercises the application server's user security for each engine deployment. It covers
 * credential checks, keeping password hashes out of every result, changing passwords, creating the
 * first administrator, and logon tokens with their lifetime. The AppServerSecurity fixture starts
 * with an administrator, Admin, and a user, jane, who is registered for JOV and is written through
 * a client dataset. Its helpers read the stored hash straight from the database and run
 * SYS_Security_AuthenticateUser, whose row count tells whether a check passed. Tests that need
 * control over time install a FixedClock, which TearDown uninstalls.
 */
#include "AppServerFixture.h"

#include "FixedClock.h"
#include "platform/appserver/DeltaApplier.h"
#include "platform/appserver/LogonSessions.h"
#include "platform/data/Exception.h"
#include "platform/data/TField.h"

namespace {

// The client's own way of writing users: the store's command, a row appended with the password
// as typed.
const char* const kUserCommand =
    "select UserID, Surname, FirstName, EncryptedPassword from SysSecUsers where UserID = :UserID";

class AppServerSecurity : public AppServerTest {
protected:
    void SetUp() override {
        AppServerTest::SetUp();
        // When the fixture skips this deployment nothing has been set up, so the rest of SetUp
        // must not run.
        if (IsSkipped())
            return;
        m_server->createAdministrator("Admin", "S3cret!");
        auto users = userDataSet("jane");
        users->Append();
        users->FieldByName("UserID")->setAsString("jane");
        users->FieldByName("Surname")->setAsString("Doe");
        users->FieldByName("FirstName")->setAsString("Jane");
        // The password is set as typed. The later tests expect the server to store only its hash.
        users->FieldByName("EncryptedPassword")->setAsString("Pa55word");
        users->Post();
        // ApplyUpdates returns the number of refused changes, so 0 means the new user was written.
        ASSERT_EQ(users->ApplyUpdates(0), 0);
        // Registers jane for JOV directly in the database. Admin is not registered for JOV, and
        // the credential cases rely on that.
        m_db->exec(
            "insert into SysSecUserApplications (UserID, Application) values ('jane', 'JOV')");
    }
    void TearDown() override {
        // Uninstalls any FixedClock a test put in place, so frozen time does not carry into the
        // next test.
        Clock::install(nullptr);
        AppServerTest::TearDown();
    }

    // Opens kUserCommand with its UserID parameter set, which yields at most the one user's row.
    std::unique_ptr<TClientDataSet> userDataSet(const QString& userId) {
        auto ds = dataSet(kUserCommand, "UserID");
        ds->FetchParams();
        ds->Params().ParamByName("UserID").setAsString(userId);
        ds->Open();
        return ds;
    }
    // Reads the column directly through m_db rather than through the server, so the test sees what
    // is actually stored.
    QString storedHash(const QString& userId) {
        return m_db->value("select EncryptedPassword from SysSecUsers where UserID = ?", {userId})
            .toString();
    }
    // Returns 1 when the server accepts the user, password and application together, and 0
    // otherwise. A passing check also sets the session's authenticated user.
    int authenticate(const QString& user, const QString& password, const QString& application) {
        auto ds = relation("SYS_Security_AuthenticateUser", "#");
        ds->FetchParams();
        ds->Params().ParamByName("UserID").setAsString(user);
        ds->Params().ParamByName("EncryptedPassword").setAsString(password);
        ds->Params().ParamByName("Application").setAsString(application);
        ds->Open();
        return ds->RecordCount();
    }
};

TEST_P(AppServerSecurity, TheCredentialCheck) {
    // User ids match regardless of case, but passwords must match exactly. A correct password
    // still fails for an application the user is not registered for. An empty user or password
    // never passes.
    const struct {
        const char* user;
        const char* password;
        const char* application;
        int rows;
    } cases[] = {
        {"Admin", "S3cret!", "Administrators", 1},
        {"ADMIN", "S3cret!", "Administrators", 1}, // user ids ignore case
        {"Admin", "s3cret!", "Administrators", 0}, // passwords do not
        {"Admin", "S3cret", "Administrators", 0},
        {"Admin", "S3cret!", "JOV", 0}, // not registered for it
        {"jane", "Pa55word", "JOV", 1},
        {"Jane", "Pa55word", "Administrators", 0},
        {"nobody", "S3cret!", "Administrators", 0},
        {"Admin", "", "Administrators", 0},
        {"", "S3cret!", "Administrators", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(authenticate(c.user, c.password, c.application), c.rows)
            << c.user << " / " << c.password << " / " << c.application;
}

TEST_P(AppServerSecurity, TheSessionKnowsWhomTheCheckLetIn) {
    ASSERT_EQ(authenticate("JANE", "Pa55word", "JOV"), 1);
    // The session holds the id as stored, jane, not as typed.
    EXPECT_EQ(m_session->state().authenticatedUser(), "jane");
    // A failed check as another user leaves the session with the user it had.
    ASSERT_EQ(authenticate("Admin", "wrong", "Administrators"), 0);
    EXPECT_EQ(m_session->state().authenticatedUser(), "jane");
    EXPECT_FALSE(m_session->state().isAdministrator());
    // A passing check as another user replaces the session's user, and membership of
    // Administrators sets the administrator flag. Passing the check as jane again clears that
    // flag.
    ASSERT_EQ(authenticate("admin", "S3cret!", "Administrators"), 1);
    EXPECT_EQ(m_session->state().authenticatedUser(), "Admin");
    EXPECT_TRUE(m_session->state().isAdministrator());
    ASSERT_EQ(authenticate("jane", "Pa55word", "JOV"), 1);
    EXPECT_EQ(m_session->state().authenticatedUser(), "jane");
    EXPECT_FALSE(m_session->state().isAdministrator());
}

TEST_P(AppServerSecurity, PasswordsAreStoredAsHashesAndNeverReadBack) {
    for (const char* user : {"Admin", "jane"}) {
        const QString hash = storedHash(QString::fromLatin1(user));
        // The stored value is an Argon2id hash and contains neither plaintext password.
        EXPECT_TRUE(hash.startsWith("$argon2id$")) << user;
        EXPECT_FALSE(hash.contains("S3cret") || hash.contains("Pa55word")) << user;
    }
    // Each query reads the users table a different way: all columns, the hash column under another
    // name, and through a join. No field in any row may carry a hash.
    for (const char* sql :
         {"select * from SysSecUsers", "select UserID, EncryptedPassword as P from SysSecUsers",
          "select u.* from SysSecUsers u join SysSecUserApplications a"
          " on a.UserID = u.UserID"}) {
        auto ds = dataSet(QString::fromLatin1(sql));
        ds->Open();
        ASSERT_GT(ds->RecordCount(), 0) << sql;
        for (ds->First(); !ds->Eof(); ds->Next())
            for (int f = 0; f < ds->FieldCount(); ++f)
                EXPECT_FALSE(ds->Fields()[f]->AsString().startsWith("$argon2")) << sql;
    }
    auto user = userDataSet("Admin");
    ASSERT_EQ(user->RecordCount(), 1);
    // Through the user command the column comes back null, both on open and after RefreshRecord
    // fetches the row again.
    EXPECT_TRUE(user->FieldByName("EncryptedPassword")->IsNull());
    user->RefreshRecord();
    EXPECT_TRUE(user->FieldByName("EncryptedPassword")->IsNull());
    auto md = relation("SYS_SECURITY_MD_USR", "UserID");
    md->FetchParams();
    // A lower-case id still finds Admin. This relation offers no EncryptedPassword field at all.
    md->Params().ParamByName("UserID").setAsString("admin");
    md->Open();
    EXPECT_EQ(md->RecordCount(), 1);
    EXPECT_EQ(md->FindField("EncryptedPassword"), nullptr);
}

TEST_P(AppServerSecurity, EditingAUserKeepsOrReplacesTheHash) {
    const QString before = storedHash("jane");
    auto user = userDataSet("jane");
    user->Edit();
    user->FieldByName("Surname")->setAsString("Smith");
    user->Post();
    // The masked password is no part of finding the row.
    ASSERT_EQ(user->ApplyUpdates(0), 0);
    // With the password field left untouched, the stored hash stays exactly as it was.
    EXPECT_EQ(storedHash("jane"), before);

    user->Edit();
    // A typed value replaces the hash. After that only the new password passes the check.
    user->FieldByName("EncryptedPassword")->setAsString("N3wPassword");
    user->Post();
    ASSERT_EQ(user->ApplyUpdates(0), 0);
    EXPECT_NE(storedHash("jane"), before);
    EXPECT_EQ(authenticate("jane", "N3wPassword", "JOV"), 1);
    EXPECT_EQ(authenticate("jane", "Pa55word", "JOV"), 0);
}

TEST_P(AppServerSecurity, ARefusedChangeNeverEchoesThePassword) {
    auto user = userDataSet("jane");
    // Changing Surname behind the dataset's back makes the later update conflict with the
    // database.
    m_db->exec("update SysSecUsers set Surname = 'Elsewhere' where UserID = 'jane'");
    user->Edit();
    user->FieldByName("Surname")->setAsString("Mine");
    user->FieldByName("EncryptedPassword")->setAsString("Typed!");
    user->Post();
    QList<TReconcileError> errors;
    // The handler records the error and skips the change, so ApplyUpdates counts it as one refused
    // change.
    user->OnReconcileError = [&](TClientDataSet&, TReconcileError& e, TUpdateKind,
                                 TReconcileAction& action) {
        errors << e;
        action = raSkip;
    };
    EXPECT_EQ(user->ApplyUpdates(0), 1);
    ASSERT_EQ(errors.size(), 1);
    // Surname reports its current database value. All three password values stay unassigned, not
    // even the newly typed one is echoed.
    EXPECT_EQ(errors.first().CurValue("Surname"), Variant("Elsewhere"));
    const TReconcileError::FieldValues* password = errors.first().find("EncryptedPassword");
    ASSERT_NE(password, nullptr);
    EXPECT_TRUE(password->NewValue.isUnassigned());
    EXPECT_TRUE(password->OldValue.isUnassigned());
    EXPECT_TRUE(password->CurValue.isUnassigned());
}

TEST_P(AppServerSecurity, ThePasswordCheckOfAPasswordChange) {
    // SYS_Security_VerifyPassword returns 1 in its first field for a matching pair and 0
    // otherwise. The id matches regardless of case, while the password must match exactly.
    const auto check = [&](const QString& user, const QString& password) {
        auto ds = relation("SYS_Security_VerifyPassword");
        ds->FetchParams();
        ds->Params().ParamByName("UserID").setAsString(user);
        ds->Params().ParamByName("EncryptedPassword").setAsString(password);
        ds->Open();
        return ds->Fields()[0]->AsInteger();
    };
    EXPECT_EQ(check("JANE", "Pa55word"), 1);
    EXPECT_EQ(check("jane", "pa55word"), 0);
    EXPECT_EQ(check("jane", ""), 0);
    EXPECT_EQ(check("nobody", "Pa55word"), 0);
}

TEST_P(AppServerSecurity, TheFirstAdministrator) {
    EXPECT_EQ(m_db->value("select count(*) from SysSecUserApplications"
                          " where UserID = 'Admin' and Application = 'Administrators'")
                  .toInt(),
              1);
    // Each of these calls is refused: a case variant of the existing id, a blank id, and an empty
    // password. The count of 2 shows that none of them added a user.
    EXPECT_THROW(m_server->createAdministrator("ADMIN", "other"), Exception);
    EXPECT_THROW(m_server->createAdministrator("  ", "other"), Exception);
    EXPECT_THROW(m_server->createAdministrator("second", ""), Exception);
    EXPECT_EQ(m_db->value("select count(*) from SysSecUsers").toInt(), 2);
}

TEST_P(AppServerSecurity, OnlyTheCheckedUserLogsOnAndKeepsTheSessionAlive) {
    // The FixedClock lets the test move time forward and check the LastActive value the server
    // writes.
    const TDateTime start = TDateTime::encodeDate(2026, 6, 1);
    auto clock = std::make_unique<FixedClock>(start);
    FixedClock* fixed = clock.get();
    Clock::install(std::move(clock));
    const auto logonArray = [](const QString& user, const QString& token) {
        Variant a = RequestContext::create();
        a.setAt(RequestContext::UserID, user);
        a.setAt(RequestContext::ComputerName, QStringLiteral("PC-7"));
        a.setAt(RequestContext::EmptyText, QString());
        a.setAt(RequestContext::LogonToken, token);
        a.setAt(RequestContext::Version, 2);
        a.setAt(RequestContext::Alias, QStringLiteral("default"));
        return a;
    };
    // UserLogon is refused before any check has passed. It is also refused for a user other than
    // the one whose check passed.
    EXPECT_THROW(m_session->ExecuteProcedure("UserLogon", logonArray("jane", {}), Variant::null()),
                 Exception);
    ASSERT_EQ(authenticate("jane", "Pa55word", "JOV"), 1);
    EXPECT_THROW(m_session->ExecuteProcedure("UserLogon", logonArray("Admin", {}), Variant::null()),
                 Exception);
    const QString token =
        m_session->ExecuteProcedure("UserLogon", logonArray("JANE", {}), Variant::null())
            .toString();
    // The token has 64 characters. Only its tokenHash is stored, together with the request's
    // computer name.
    EXPECT_EQ(token.size(), 64);
    EXPECT_EQ(m_db->value("select count(*) from SysSessions where TokenHash = ?", {token}).toInt(),
              0);
    EXPECT_EQ(m_db->value("select ComputerName from SysSessions where TokenHash = ?",
                          {LogonSessions::tokenHash(token)})
                  .toString(),
              "PC-7");

    // One hour later the real token is still active, while a forged or missing one is not. The
    // accepted call moves LastActive to the fixed start plus one hour.
    fixed->advanceMSecs(3'600'000);
    EXPECT_EQ(
        m_session->ExecuteProcedure("RemoteUserActive", logonArray("jane", token), Variant::null()),
        Variant(true));
    EXPECT_EQ(m_session->ExecuteProcedure("RemoteUserActive", logonArray("jane", "forged"),
                                          Variant::null()),
              Variant(false));
    EXPECT_EQ(m_session->ExecuteProcedure("RemoteUserActive", logonArray({}, {}), Variant::null()),
              Variant(false));
    const QVariant last = m_db->value("select LastActive from SysSessions where TokenHash = ?",
                                      {LogonSessions::tokenHash(token)});
    // The engine may return the time as text or as a date-time value, so either form is accepted.
    EXPECT_TRUE(last.toString().startsWith("2026-06-01 01:00") ||
                last.toDateTime().time().hour() == 1)
        << last.toString().toStdString();
}

TEST_P(AppServerSecurity, ATokenGivesItsUserTheSessionBackAsItWasUntilItExpires) {
    auto clock = std::make_unique<FixedClock>(TDateTime::encodeDate(2026, 6, 1));
    FixedClock* fixed = clock.get();
    Clock::install(std::move(clock));
    const auto logonArray = [](const QString& user, const QString& token) {
        Variant a = RequestContext::create();
        a.setAt(RequestContext::UserID, user);
        if (!token.isEmpty())
            a.setAt(RequestContext::LogonToken, token);
        a.setAt(RequestContext::Version, 2);
        return a;
    };
    const auto logOn = [&](ServerSession& session, const QString& user, const QString& password,
                           const QString& application) {
        // logOn runs the check on the given session, expects it to pass, and returns the token
        // that UserLogon issues. resume sends an existing token instead.
        auto check = relation("SYS_Security_AuthenticateUser", "#", &session);
        check->FetchParams();
        check->Params().ParamByName("UserID").setAsString(user);
        check->Params().ParamByName("EncryptedPassword").setAsString(password);
        check->Params().ParamByName("Application").setAsString(application);
        check->Open();
        EXPECT_EQ(check->RecordCount(), 1);
        return session.ExecuteProcedure("UserLogon", logonArray(user, {}), Variant::null())
            .toString();
    };
    const auto resume = [&](ServerSession& session, const QString& user, const QString& token) {
        return session.ExecuteProcedure("UserLogon", logonArray(user, token), Variant::null());
    };

    // A new log-on of a session ends the one it had.
    const QString ended = logOn(*m_session, "jane", "Pa55word", "JOV");
    // Logging Admin on in the same session invalidates jane's first token, so resuming with that
    // token in another session is refused.
    const QString admin = logOn(*m_session, "Admin", "S3cret!", "Administrators");
    auto other = m_server->openSession();
    EXPECT_THROW(resume(*other, "jane", ended), Exception);
    const QString jane = logOn(*other, "jane", "Pa55word", "JOV");

    struct Case {
        const char* what;
        QString user, token;
        bool administrator;
    };
    // Resuming with a token in a fresh session returns that same token. It restores the user as
    // stored and the administrator flag, whatever case the request used for the id.
    for (const Case& c :
         QList<Case>{{"an administrator", "ADMIN", admin, true}, {"a user", "Jane", jane, false}}) {
        SCOPED_TRACE(c.what);
        auto resumed = m_server->openSession();
        EXPECT_EQ(resume(*resumed, c.user, c.token), Variant(c.token));
        EXPECT_EQ(resumed->state().authenticatedUser(), c.administrator ? "Admin" : "jane");
        EXPECT_EQ(resumed->state().isAdministrator(), c.administrator);
    }

    // Hours without a sign of life end it; a resume is one.
    fixed->advanceMSecs(LogonSessions::LifetimeSeconds * 1000LL - 1000);
    EXPECT_NO_THROW(resume(*m_server->openSession(), "jane", jane));
    fixed->advanceMSecs(LogonSessions::LifetimeSeconds * 1000LL + 1000);
    auto late = m_server->openSession();
    EXPECT_THROW(resume(*late, "jane", jane), Exception);
    // A refused resume leaves the new session unauthenticated.
    EXPECT_FALSE(late->state().isAuthenticated());
}

JOV_INSTANTIATE_ENGINES(AppServerSecurity);

} // namespace
