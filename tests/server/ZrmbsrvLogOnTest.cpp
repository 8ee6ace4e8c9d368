/*
 * Checks zrmbsrv's rules for sessions before log-on and for how long a log-on lasts, on SQLite and
 * PostgreSQL. Before log-on only the log-on path is answered: server date and time, the
 * keep-alive, the credential check, exact setting reads and one failed-log-on audit row. Every
 * other call fails with "Not logged on" and leaves the connection open. Later tests cover failed
 * checks, the credential throttle, tokens that resume a session on a new connection or another
 * server, and log-ons ended by a password change, a deleted account, a lost administrator role or
 * a session row ended in the store. Each parameterised test gets a new database with an
 * administrator and its own server process.
 */
#include "ServerLogon.h"
#include "ServerTestDatabase.h"
#include "TestRequestContext.h"
#include "WaitUntil.h"
#include "ZrmbsrvProcess.h"
#include "db/AppServerEngineFactory.h"
#include "platform/appserver/CredentialThrottle.h"
#include "platform/appserver/LogonSessions.h"
#include "platform/appserver/PasswordHasher.h"
#include "platform/data/Exception.h"
#include "platform/data/RequestContext.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TField.h"
#include "platform/data/TParams.h"

#include <functional>
#include <gtest/gtest.h>

using Engine = ServerTestDatabase::Engine;

namespace {

// The setting read exactly as the log-on path sends it; the cases below add a condition, swap the
// table, or change case and spacing to see which changes are still accepted.
const QString kSettingRead = "select SettingValue from SysSystemSettings where "
                             "SystemName = :SystemName and SettingName = :SettingName";
// The same statement in lower case with no spaces around "=".
const QString kVersionRead = "select settingvalue from syssystemsettings where "
                             "systemname=:systemname and settingname=:settingname";
const QString kAuditRead = "select * from JOV_AUDIT";

// Asks for a provider on dbRazaVoda by relation name, by statement, or by both, with a new request
// context each time, and returns its handle.
QString provider(IAppServerCalls& server, const QString& relation, const QString& sql) {
    Variant ownerData = requestContext();
    return server.RequestProvider(relation, sql, "dbRazaVoda", Variant(), ownerData);
}

// Parameters that pick RAZAVODA_ODS_VERSION, the setting the log-on path reads; a read of another
// setting is refused below.
Variant settingParams() {
    TParams params;
    params.CreateParam(ftString, "SystemName").setAsString("RAZAVODA");
    params.CreateParam(ftString, "SettingName").setAsString("RAZAVODA_ODS_VERSION");
    return params.pack();
}

// A delta with one row of the audit table in the given state.
TDataPacket auditDelta(TUpdateStatus status) {
    // AUSER is "intruder", so any row of this kind that got through can be counted afterwards.
    TDataPacket delta({{"AUDITID", ftInteger, 0, true}, {"AUSER", ftString, 100}});
    delta.appendRow({987654, "intruder"}, status);
    return delta;
}

// Reports whether the call threw an Exception whose message contains "Not logged on"; `why`
// receives "allowed" or the message. Other exception types are not caught here.
bool refusedAsNotLoggedOn(const std::function<void()>& call, std::string* why) {
    try {
        call();
        *why = "allowed";
        return false;
    } catch (const Exception& e) {
        *why = e.message().toStdString();
        return e.message().contains("Not logged on");
    }
}

} // namespace

// zrmbsrv against a client that has not logged on, on each engine: the log-on path answers, the
// rest is refused.
class ZrmbsrvLogOn : public ::testing::TestWithParam<Engine> {
protected:
    // The test is skipped, with the reason, where the engine is not available.
    void SetUp() override {
        const QString reason = ServerTestDatabase::unavailableReason(GetParam());
        if (!reason.isEmpty())
            GTEST_SKIP() << reason.toStdString();
        db = std::make_unique<ServerTestDatabase>(GetParam());
        ServerLogon::createAdministrator(db->location());
        server = std::make_unique<ZrmbsrvProcess>(db->location());
    }
    // A new session, greeted and not logged on.
    std::unique_ptr<SocketConnection> fresh(ZrmbsrvProcess* on = nullptr) {
        // The PostgreSQL test passes a second server here to reach sessions held there.
        auto c = (on ? on : server.get())->connection();
        c->Open();
        return c;
    }
    // A session that may do anything.
    std::unique_ptr<SocketConnection> loggedOn() {
        auto c = fresh();
        ServerLogon::logOn(*c);
        return c;
    }
    // GetRelationID is refused before log-on, so its refusal shows the session is not logged on;
    // expectLoggedOn uses the same call to show the opposite.
    void expectNotLoggedOn(SocketConnection& c) {
        std::string why;
        EXPECT_TRUE(
            refusedAsNotLoggedOn([&] { c.GetRelationID("SYS_Security_AuthenticateUser"); }, &why))
            << why;
    }
    void expectLoggedOn(SocketConnection& c) {
        EXPECT_GT(c.GetRelationID("SYS_Security_AuthenticateUser"), 0);
    }
    int count(const QString& sql) const { return db->value(sql).toInt(); }

    std::unique_ptr<ServerTestDatabase> db;
    std::unique_ptr<ZrmbsrvProcess> server;
};

// Each case runs on a new connection: allowed calls must not throw, and refused calls must fail
// with "Not logged on". After either, the connection stays open and still not logged on. At the
// end the database is checked for any change, and the log for the refused SQL's text.
TEST_P(ZrmbsrvLogOn, AnswersOnlyTheLogOnPathBeforeLogOn) {
    const int years = count("select count(*) from JOV_YEARS");
    using Call = std::function<void(SocketConnection&)>;
    struct Case {
        const char* what;
        Call call;
        bool allowed;
    };
    // Gives a step a provider opened with the exact setting-read statement.
    const auto onSettingRead = [](const std::function<void(SocketConnection&, const QString&)>& f) {
        return [f](SocketConnection& c) {
            f(c, provider(c, "SysUtils_ReadSystemSettingValue", kSettingRead));
        };
    };
    // The log-on path comes first and must pass; then near misses of it and other calls, which
    // must all be refused.
    const QList<Case> cases = {
        // The log-on path.
        {"the server date", [](SocketConnection& c) { c.GenerateUniqueID("GetServerDate", 1); },
         true},
        {"the server time", [](SocketConnection& c) { c.GenerateUniqueID("getservertime", 1); },
         true},
        {"the server time as a day number",
         [](SocketConnection& c) {
             c.ExecuteProcedure("ServerTime", Variant::null(), Variant::null());
         },
         true},
        {"the keep-alive",
         [](SocketConnection& c) {
             // Before log-on the keep-alive answers false.
             EXPECT_FALSE(c.ExecuteProcedure("RemoteUserActive", ServerLogon::logonArray("admin"),
                                             Variant::null())
                              .toBool());
         },
         true},
        {"the credential check's parameters and rows",
         [](SocketConnection& c) {
             // The credential check's provider may have its parameters and rows read and may be
             // released.
             const QString p = provider(c, "SYS_Security_AuthenticateUser", {});
             Variant ownerData = requestContext();
             c.getParams(p, ownerData);
             c.getRecords(p, -1, true, Variant(), ownerData);
             EXPECT_TRUE(c.ReleaseProvider(p));
         },
         true},
        {"a system setting read", onSettingRead([](SocketConnection& c, const QString& p) {
             Variant ownerData = requestContext();
             c.getParams(p, ownerData);
             EXPECT_EQ(c.getRecords(p, -1, true, settingParams(), ownerData).Packet.rowCount(), 1);
         }),
         true},
        {"the version read, spelled as the module spells it",
         [](SocketConnection& c) {
             const QString p = provider(c, "RAZAVODA_ODS_VERSION", kVersionRead);
             Variant ownerData = requestContext();
             EXPECT_EQ(c.getRecords(p, -1, true, settingParams(), ownerData).Packet.rowCount(), 1);
         },
         true},
        {"a setting read in other case and white space",
         [](SocketConnection& c) {
             // Only the provider request is made; it must be accepted despite the changed case,
             // spacing and tab.
             provider(c, {},
                      "SELECT  SettingValue\n FROM SysSystemSettings WHERE SystemName=:SystemName "
                      "AND SettingName =\t:SettingName");
         },
         true},
        {"the audit table's columns",
         [](SocketConnection& c) {
             Variant ownerData = requestContext();
             // Zero rows asked for, so only the columns come back.
             EXPECT_EQ(
                 c.getRecords(provider(c, "cDS_Audit", kAuditRead), 0, true, Variant(), ownerData)
                     .Packet.rowCount(),
                 0);
         },
         true},
        {"the audit generator",
         [](SocketConnection& c) { c.GenerateUniqueID("JOV_AUDIT_G_NEW_REC", 1); }, true},
        {"a system setting read once",
         [](SocketConnection& c) {
             Variant ownerData = requestContext();
             EXPECT_EQ(c.RequestRecords("SysUtils_ReadSystemSettingValue", kSettingRead,
                                        "dbRazaVoda", Variant(), ownerData, settingParams(), -1)
                           .Packet.rowCount(),
                       1);
         },
         true},

        // Everything else.
        {"SQL", [](SocketConnection& c) { c.ExecuteSQL("dbJOV", "delete from JOV_YEARS"); }, false},
        {"SQL as a procedure",
         [](SocketConnection& c) {
             c.ExecuteProcedure("ExecuteSQL", "delete from JOV_YEARS",
                                Variant(VariantList{"[Parameters]", "ConnectionName=dbJOV"}));
         },
         false},
        {"another generator",
         [](SocketConnection& c) { c.GenerateUniqueID("JOV_YEARS_G_NEW_REC", 1); }, false},
        {"the audit generator moved by more than one",
         [](SocketConnection& c) { c.GenerateUniqueID("JOV_AUDIT_G_NEW_REC", 1000); }, false},
        {"the audit generator moved back",
         [](SocketConnection& c) { c.GenerateUniqueID("JOV_AUDIT_G_NEW_REC", -5); }, false},
        {"another generator as a procedure",
         [](SocketConnection& c) {
             c.ExecuteProcedure(
                 "GenerateUniqueID", Variant::null(),
                 Variant(VariantList{"[Parameters]", "GeneratorName=JOV_YEARS_G_NEW_REC",
                                     "Increment=1"}));
         },
         false},
        {"a relation id",
         [](SocketConnection& c) { c.GetRelationID("SYS_Security_AuthenticateUser"); }, false},
        {"a statement of its own",
         [](SocketConnection& c) { provider(c, {}, "select * from SysSecUsers"); }, false},
        {"another server relation",
         [](SocketConnection& c) { provider(c, "SYS_SECURITY_MD_USR", {}); }, false},
        {"the setting read with a condition added",
         [](SocketConnection& c) { provider(c, {}, kSettingRead + " or 1 = 1"); }, false},
        {"the setting read of another table",
         [](SocketConnection& c) {
             // The exact statement with only its table name changed.
             provider(c, {}, QString(kSettingRead).replace("SysSystemSettings", "SysSecUsers"));
         },
         false},
        {"the audit table with a condition",
         [](SocketConnection& c) { provider(c, {}, kAuditRead + " where AUDITID > 0"); }, false},
        {"the audit table's rows",
         [](SocketConnection& c) {
             Variant ownerData = requestContext();
             // Fetching every row, -1, is refused where the zero-row fetch above was allowed.
             c.getRecords(provider(c, "cDS_Audit", kAuditRead), -1, true, Variant(), ownerData);
         },
         false},
        {"the audit table's rows read once",
         [](SocketConnection& c) {
             Variant ownerData = requestContext();
             c.RequestRecords("cDS_Audit", kAuditRead, "dbRazaVoda", Variant(), ownerData,
                              Variant(), -1);
         },
         false},
        {"an audit row inserted together with one changed",
         [](SocketConnection& c) {
             // An insert and a modification sent together, so an allowed insert cannot carry a
             // refused change.
             QList<ApplyRequest> requests;
             for (const TUpdateStatus status : {usInserted, usModified})
                 requests.append({provider(c, "cDS_Audit", kAuditRead), auditDelta(status), 0,
                                  requestContext()});
             c.applyUpdatesTogether(requests);
         },
         false},
        {"an audit row changed",
         [](SocketConnection& c) {
             Variant ownerData = requestContext();
             c.applyUpdates(provider(c, "cDS_Audit", kAuditRead), auditDelta(usModified), 0,
                            ownerData);
         },
         false},
        {"an audit row deleted",
         [](SocketConnection& c) {
             Variant ownerData = requestContext();
             c.applyUpdates(provider(c, "cDS_Audit", kAuditRead), auditDelta(usDeleted), 0,
                            ownerData);
         },
         false},
        {"a row request on the audit table",
         [](SocketConnection& c) {
             Variant ownerData = requestContext();
             c.rowRequest(provider(c, "cDS_Audit", kAuditRead), auditDelta(usUnmodified),
                          ownerData);
         },
         false},
        {"a setting read of a setting the set-up does not read",
         onSettingRead([](SocketConnection& c, const QString& p) {
             TParams params;
             params.CreateParam(ftString, "SystemName").setAsString("MAIL");
             params.CreateParam(ftString, "SettingName").setAsString("SMTP_PASSWORD");
             Variant ownerData = requestContext();
             c.getRecords(p, -1, true, params.pack(), ownerData);
         }),
         false},
        {"a command on a setting read", onSettingRead([](SocketConnection& c, const QString& p) {
             Variant ownerData = requestContext();
             c.execute(p, settingParams(), ownerData);
         }),
         false},
        {"an apply on a setting read", onSettingRead([](SocketConnection& c, const QString& p) {
             Variant ownerData = requestContext();
             c.applyUpdates(p, auditDelta(usInserted), 0, ownerData);
         }),
         false},
        {"a fetch of a provider it was never given",
         [](SocketConnection& c) {
             Variant ownerData = requestContext();
             // A handle this connection was never given.
             c.getRecords("SQL#1", -1, true, Variant(), ownerData);
         },
         false},
        {"a log-on without a check",
         [](SocketConnection& c) {
             c.ExecuteProcedure("UserLogon", ServerLogon::logonArray("admin"), Variant::null());
         },
         false},
        {"a procedure of its own",
         [](SocketConnection& c) {
             c.ExecuteProcedure("DropEverything", Variant::null(), Variant::null());
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto connection = fresh();
        if (c.allowed) {
            EXPECT_NO_THROW(c.call(*connection));
        } else {
            std::string why;
            EXPECT_TRUE(refusedAsNotLoggedOn([&] { c.call(*connection); }, &why)) << why;
        }
        EXPECT_TRUE(connection->Connected()) << "a refusal leaves the connection open";
        expectNotLoggedOn(*connection);
    }
    // Read from the database itself: the refused calls deleted nothing, wrote no intruder row, and
    // the keep-alive made no session row.
    EXPECT_EQ(count("select count(*) from JOV_YEARS"), years);
    EXPECT_EQ(count("select count(*) from JOV_AUDIT where AUSER = 'intruder'"), 0);
    EXPECT_EQ(count("select count(*) from SysSessions"), 0) << "the keep-alive touched nothing";
    // Waited for, since a log line may come after its answer.
    waitUntil("the refusals in the log",
              [&] { return server->log().contains("refused ExecuteSQL: not logged on"); });
    EXPECT_FALSE(server->log().contains("delete from JOV_YEARS")) << "no request is echoed";
}

// The failed-log-on audit row as the audit module writes it: a dataset on the audit table opened
// with no rows, one row appended with a key from the generator, applied.
TEST_P(ZrmbsrvLogOn, TakesTheFailedLogOnAuditRowAndNothingElseOfTheAuditTable) {
    auto c = fresh();
    EXPECT_FALSE(ServerLogon::checkCredentials(*c, "admin", "guess"));
    TClientDataSet audit(nullptr, "cDS_Audit");
    audit.setRemoteServer(c.get());
    audit.setProviderName(provider(*c, "cDS_Audit", kAuditRead));
    // PacketRecords 0 opens the dataset with columns and no rows, the fetch the audit provider
    // allows before log-on.
    audit.setPacketRecords(0);
    audit.Open();
    audit.Append();
    audit.FieldByName("AUDITID")->setAsInteger(
        int(c->GenerateUniqueID("JOV_AUDIT_G_NEW_REC", 1).toInt64()));
    audit.FieldByName("ADATE")->setAsDateTime(c->GenerateUniqueID("GetServerDate", 1).toDateTime());
    audit.FieldByName("AUSER")->setAsString("workstation");
    audit.FieldByName("AACTION")->setAsString("Login");
    audit.FieldByName("ASOURCE")->setAsString("Login Dialog");
    audit.FieldByName("ADESC")->setAsString("(admin) Invalid Login Attempt");
    audit.FieldByName("ATYPE")->setAsString("S");
    audit.Post();
    ASSERT_EQ(audit.ApplyUpdates(0), 0);
    EXPECT_EQ(count("select count(*) from JOV_AUDIT where ADESC = '(admin) Invalid Login Attempt' "
                    "and ATYPE = 'S'"),
              1);

    // The row it wrote is out of its reach now.
    audit.Edit();
    audit.FieldByName("ADESC")->setAsString("nothing happened");
    audit.Post();
    std::string why;
    // Editing the row just written is refused; CancelUpdates drops that edit before the delete is
    // tried.
    EXPECT_TRUE(refusedAsNotLoggedOn([&] { audit.ApplyUpdates(0); }, &why)) << why;
    audit.CancelUpdates();
    audit.Delete();
    EXPECT_TRUE(refusedAsNotLoggedOn([&] { audit.ApplyUpdates(0); }, &why)) << why;
    // Still exactly one row: neither the edit nor the delete reached the table.
    EXPECT_EQ(count("select count(*) from JOV_AUDIT where ADESC = '(admin) Invalid Login Attempt'"),
              1);
}

// What a provider may do is fixed when it is given: logging on later widens nothing.
TEST_P(ZrmbsrvLogOn, ProvidersGotBeforeLogOnStayLimitedAfterIt) {
    auto c = fresh();
    const QString audit = provider(*c, "cDS_Audit", kAuditRead);
    const QString setting = provider(*c, {}, kSettingRead);
    ServerLogon::logOn(*c);
    Variant ownerData = requestContext();
    std::string why;
    EXPECT_TRUE(
        refusedAsNotLoggedOn([&] { c->getRecords(audit, -1, true, Variant(), ownerData); }, &why))
        << why;
    EXPECT_TRUE(refusedAsNotLoggedOn(
        [&] { c->applyUpdates(setting, auditDelta(usInserted), 0, ownerData); }, &why))
        << why;
    // The same statement asked for now serves in full.
    EXPECT_NO_THROW(
        c->getRecords(provider(*c, "cDS_Audit", kAuditRead), -1, true, Variant(), ownerData));
}

// A wrong password leaves a new session not logged on, and logOn with a wrong one throws; another
// session then logs on as usual.
TEST_P(ZrmbsrvLogOn, AFailedCheckLogsNobodyOnAndLeavesALoggedOnSessionAsItWas) {
    auto c = fresh();
    EXPECT_FALSE(ServerLogon::checkCredentials(*c, "admin", "guess"));
    expectNotLoggedOn(*c);
    EXPECT_THROW(ServerLogon::logOn(*c, "admin", "another guess"), Exception);
    expectNotLoggedOn(*c);

    auto next = fresh();
    expectNotLoggedOn(*next);
    ServerLogon::logOn(*next);
    expectLoggedOn(*next);
    // A failed check on a session that had logged on leaves it logged on, with the use of its
    // other providers, as a user who fails to log on as another keeps working.
    const QString years = provider(*next, {}, "select * from JOV_YEARS");
    const QString check = provider(*next, "SYS_Security_AuthenticateUser", {});
    // Runs the credential check on the logged-on session and returns its row count: 0 for a wrong
    // password, 1 for the right one.
    const auto runCheck = [&](const QString& password) {
        TParams params;
        params.CreateParam(ftString, "UserID").setAsString("admin");
        params.CreateParam(ftString, "EncryptedPassword").setAsString(password);
        params.CreateParam(ftString, "Application").setAsString("Administrators");
        Variant ownerData = requestContext();
        return next->getRecords(check, -1, true, params.pack(), ownerData).Packet.rowCount();
    };
    EXPECT_EQ(runCheck("guess"), 0);
    expectLoggedOn(*next);
    Variant ownerData = requestContext();
    // The years provider, got after log-on, still serves after the failed check.
    EXPECT_NO_THROW(next->getRecords(years, -1, true, Variant(), ownerData));
    EXPECT_EQ(runCheck(ServerLogon::AdminPassword), 1);
    expectLoggedOn(*next);
    EXPECT_NO_THROW(next->getRecords(years, -1, true, Variant(), ownerData));
}

// After UserFailuresBeforeHold failed checks for boss, even the right password, given as BOSS,
// gets "Too many failed log-on attempts" instead of a check, on this connection and on another.
// The administrator, another user, still logs on.
TEST_P(ZrmbsrvLogOn, AGuesserIsHeldBackWhileAnotherUserLogsOn) {
    AppServerEngineFactory::create(db->location())->createAdministrator("boss", "B0ss-Secret");
    auto guesser = fresh();
    for (int i = 0; i < CredentialThrottle::UserFailuresBeforeHold; ++i)
        EXPECT_FALSE(ServerLogon::checkCredentials(*guesser, "boss", QString("guess %1").arg(i)));
    // Held back even with the right password, on any connection.
    const auto another = fresh();
    for (SocketConnection* c : {guesser.get(), another.get()}) {
        try {
            ServerLogon::checkCredentials(*c, "BOSS", "B0ss-Secret");
            ADD_FAILURE() << "the check ran";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.message().contains("Too many failed log-on attempts"))
                << e.message().toStdString();
        }
        expectNotLoggedOn(*c);
    }
    auto other = fresh();
    ServerLogon::logOn(*other);
    expectLoggedOn(*other);
}

TEST_P(ZrmbsrvLogOn, ATokenResumesTheSessionOnANewConnection) {
    auto first = fresh();
    const QString token = ServerLogon::logOn(*first);
    // logOn returns a token of 64 characters.
    ASSERT_EQ(token.size(), 64);
    first->Close();

    auto next = fresh();
    expectNotLoggedOn(*next);
    ServerLogon::resume(*next, token, "ADMIN");
    expectLoggedOn(*next);
    // The store keeps the token's hash, found with LogonSessions::tokenHash, in exactly one
    // SysSessions row.
    EXPECT_EQ(db->value("select count(*) from SysSessions where TokenHash = ?",
                        {LogonSessions::tokenHash(token)})
                  .toInt(),
              1);
}

// Builds the tokens that must not resume: an unknown one, boss's token given as admin, one ended
// by a second log-on on its connection, and one whose LastActive is moved far back.
TEST_P(ZrmbsrvLogOn, RefusesATokenThatIsUnknownForeignEndedOrExpired) {
    AppServerEngineFactory::create(db->location())->createAdministrator("boss", "B0ss-Secret");
    const QString bossToken = ServerLogon::logOn(*fresh(), "boss", "B0ss-Secret");
    auto again = fresh();
    const QString ended = ServerLogon::logOn(*again);
    ServerLogon::logOn(*again); // a new log-on ends the session the connection had
    const QString expired = ServerLogon::logOn(*fresh());
    // Moving LastActive far into the past makes this session expired.
    db->exec("update SysSessions set LastActive = '2001-01-01 00:00:00.000' where TokenHash = ?",
             {LogonSessions::tokenHash(expired)});

    struct Case {
        const char* what;
        QString user, token;
    };
    const QList<Case> cases = {
        {"unknown", "admin", QString(64, 'a')},
        {"of another user", "admin", bossToken},
        {"of a session that ended", "admin", ended},
        {"of a session that expired", "admin", expired},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto connection = fresh();
        EXPECT_THROW(ServerLogon::resume(*connection, c.token, c.user), Exception);
        expectNotLoggedOn(*connection);
    }
}

// Before log-on the audit table takes the one row the audit module writes for a failed log-on,
// one row an apply: not a thousand, and not one that says something else.
TEST_P(ZrmbsrvLogOn, TheAuditApplyBeforeLogOnTakesOneFailedLogOnRow) {
    // Appends one inserted audit row with the failed-log-on fields; the action and the ANEW_VALUE
    // value vary to make the near misses.
    const auto row = [](TDataPacket& delta, int id, const QString& action, const Variant& noted) {
        delta.appendRow({id, "workstation", action, "Login Dialog", "(admin) Invalid Login Attempt",
                         "S", noted},
                        usInserted);
    };
    const auto delta = [] {
        return TDataPacket({{"AUDITID", ftInteger, 0, true},
                            {"AUSER", ftString, 100},
                            {"AACTION", ftString, 50},
                            {"ASOURCE", ftString, 100},
                            {"ADESC", ftMemo},
                            {"ATYPE", ftString, 1},
                            {"ANEW_VALUE", ftMemo}});
    };
    // Refused deltas: a thousand rows, two rows, one row with another action, and one with
    // ANEW_VALUE filled; each is tried on its own new connection.
    TDataPacket thousand = delta();
    for (int i = 0; i < 1000; ++i)
        row(thousand, 880000 + i, "Login", Variant::null());
    TDataPacket two = delta();
    row(two, 870001, "Login", Variant::null());
    row(two, 870002, "Login", Variant::null());
    TDataPacket otherAction = delta();
    row(otherAction, 870003, "Delete", Variant::null());
    TDataPacket moreSaid = delta();
    row(moreSaid, 870004, "Login", "what else the intruder wants kept");
    const int rows = count("select count(*) from JOV_AUDIT");
    for (const TDataPacket* refused : {&thousand, &two, &otherAction, &moreSaid}) {
        SCOPED_TRACE(refused->rowCount());
        auto c = fresh();
        Variant ownerData = requestContext();
        std::string why;
        EXPECT_TRUE(refusedAsNotLoggedOn(
            [&] { c->applyUpdates(provider(*c, "cDS_Audit", kAuditRead), *refused, 0, ownerData); },
            &why))
            << why;
    }
    // None of them added a row.
    EXPECT_EQ(count("select count(*) from JOV_AUDIT"), rows);

    // One plain row is accepted and adds exactly one row.
    TDataPacket one = delta();
    row(one, 870005, "Login", Variant::null());
    auto c = fresh();
    Variant ownerData = requestContext();
    EXPECT_EQ(c->applyUpdates(provider(*c, "cDS_Audit", kAuditRead), one, 0, ownerData).ErrorCount,
              0);
    EXPECT_EQ(count("select count(*) from JOV_AUDIT"), rows + 1);
}

// A user's log-ons stand only while the account stands as it was: a password reset, the user's
// own change and a deleted account end every session and token of that user at once, on every
// server over the database: connections held open, tokens kept for a resume, and sessions that
// never took a token. The session that changed its own password goes on.
TEST_P(ZrmbsrvLogOn, AChangedPasswordOrADeletedAccountEndsEveryLogOnOfItsUser) {
    // clerk is inserted with a hashed password and given the JOV application.
    db->exec("insert into SysSecUsers (UserID, Surname, FirstName, EncryptedPassword) values"
             " ('clerk', 'Clerk', 'Carl', ?)",
             {PasswordHasher::hash("Cl3rk-One")});
    db->exec("insert into SysSecUserApplications (UserID, Application) values ('clerk', 'JOV')");
    std::unique_ptr<ZrmbsrvProcess> other;
    // On PostgreSQL a second server shares the database, so the endings must reach sessions held
    // there too.
    if (GetParam() == Engine::PostgreSQL)
        other = std::make_unique<ZrmbsrvProcess>(db->location());
    const auto clerk = [&](const QString& password, ZrmbsrvProcess* on = nullptr) {
        auto c = fresh(on);
        ServerLogon::logOn(*c, "clerk", password, "JOV");
        return c;
    };
    // The clerk's log-ons of every kind, on this server and the other one.
    struct LogOns {
        std::vector<std::unique_ptr<SocketConnection>> held;
        QString keptToken;
    };
    // Makes each kind of log-on: a held connection, a token from a connection that is dropped, a
    // connection logged on by checkCredentials alone with no token, and on PostgreSQL one on the
    // other server. Each held connection is checked as logged on.
    const auto logOns = [&](const QString& password) {
        LogOns l;
        l.held.push_back(clerk(password));
        l.keptToken = ServerLogon::logOn(*fresh(), "clerk", password, "JOV");
        auto tokenless = fresh();
        EXPECT_TRUE(ServerLogon::checkCredentials(*tokenless, "clerk", password, "JOV"));
        l.held.push_back(std::move(tokenless));
        if (other)
            l.held.push_back(clerk(password, other.get()));
        for (const auto& c : l.held)
            expectLoggedOn(*c);
        return l;
    };
    // Each held connection must fail with "has ended" and then be not logged on, and the kept
    // token must no longer resume.
    const auto expectEnded = [&](const LogOns& l) {
        for (const auto& c : l.held) {
            try {
                c->GetRelationID("SYS_Security_AuthenticateUser");
                ADD_FAILURE() << "the log-on still stands";
            } catch (const Exception& e) {
                EXPECT_TRUE(e.message().contains("has ended")) << e.message().toStdString();
            }
            expectNotLoggedOn(*c);
        }
        auto resumed = fresh();
        EXPECT_THROW(ServerLogon::resume(*resumed, l.keptToken, "clerk"), Exception);
        expectNotLoggedOn(*resumed);
    };
    // The password saved as the user accounts screen and the password change save it.
    const auto savePassword = [&](IAppServerCalls& c, const QString& password) {
        TClientDataSet user;
        user.setRemoteServer(&c);
        Variant ownerData = requestContext();
        // Names UserID as the key field in the request context.
        ownerData.setAt(RequestContext::KeyFields, QStringLiteral("UserID"));
        user.setProviderName(c.RequestProvider(
            "zrSecsrv_AddUpdateUser",
            "select UserID, Surname, FirstName, EncryptedPassword from SysSecUsers where"
            " lower(UserID) = lower(:UserID)",
            "dbRazaVoda", Variant(), ownerData));
        user.Params().CreateParam(ftString, "UserID").setAsString("clerk");
        user.Open();
        user.Edit();
        user.FieldByName("EncryptedPassword")->setAsString(password);
        user.Post();
        // ApplyUpdates returns the number of errors, so 0 means the password was saved.
        return user.ApplyUpdates(0);
    };
    auto admin = loggedOn();

    const LogOns beforeReset = logOns("Cl3rk-One");
    // An administrator resets the password, which ends the clerk's log-ons but not the
    // administrator's own session.
    EXPECT_EQ(savePassword(*admin, "Cl3rk-Two"), 0);
    expectEnded(beforeReset);
    expectLoggedOn(*admin);

    const LogOns beforeOwnChange = logOns("Cl3rk-Two");
    auto changing = clerk("Cl3rk-Two");
    {
        // The program shows the server the old password first.
        Variant ownerData = requestContext();
        const QString check = changing->RequestProvider("SYS_Security_VerifyPassword", {},
                                                        "dbRazaVoda", Variant(), ownerData);
        TParams params;
        params.CreateParam(ftString, "UserID").setAsString("clerk");
        params.CreateParam(ftString, "EncryptedPassword").setAsString("Cl3rk-Two");
        // The first cell is 1 when the password given is right.
        ASSERT_EQ(changing->getRecords(check, -1, true, params.pack(), ownerData)
                      .Packet.value(0, 0)
                      .toInt(),
                  1);
    }
    // The clerk's own change ends the earlier log-ons; the session that made it goes on.
    EXPECT_EQ(savePassword(*changing, "Cl3rk-Three"), 0);
    expectEnded(beforeOwnChange);
    expectLoggedOn(*changing);

    const LogOns beforeDeletion = logOns("Cl3rk-Three");
    TClientDataSet remove;
    remove.setRemoteServer(admin.get());
    Variant ownerData = requestContext();
    remove.setProviderName(
        admin->RequestProvider("SYS_Security_DeleteUser", {}, "dbRazaVoda", Variant(), ownerData));
    remove.Params().CreateParam(ftString, "UserID").setAsString("clerk");
    // Deleting the account ends every log-on, now also the session that changed its own password.
    remove.Execute();
    expectEnded(beforeDeletion);
    try {
        changing->GetRelationID("SYS_Security_AuthenticateUser");
        ADD_FAILURE() << "the deleted user's session still stands";
    } catch (const Exception&) {
    }
    expectLoggedOn(*admin);
}

// The rows the server reads ahead while its client takes a packet are handed out by the next
// fetch only after its checks, as any call's: a log-on ended meanwhile gets none of them.
TEST_P(ZrmbsrvLogOn, ALogOnEndedBetweenPacketsGetsNoMoreRows) {
    // Thirty settings, S01 to S30 in name order, give three packets of ten.
    for (int i = 1; i <= 30; ++i)
        db->exec("insert into SysSystemSettings (SystemName, SettingName, SettingValue) values"
                 " ('PACKETS', ?, 'x')",
                 {QStringLiteral("S%1").arg(i, 2, 10, QChar(u'0'))});
    auto c = loggedOn();
    const QString handle = provider(*c, {},
                                    "select SettingName from SysSystemSettings where"
                                    " SystemName = 'PACKETS' order by SettingName");
    Variant ownerData = requestContext();
    const FetchResult first = c->getRecords(handle, 10, true, {}, ownerData);
    ASSERT_EQ(first.Packet.rowCount(), 10);
    ASSERT_TRUE(first.MoreData);
    const FetchResult second = c->getRecords(handle, 10, false, {}, ownerData);
    ASSERT_EQ(second.Packet.rowCount(), 10);
    EXPECT_EQ(second.Packet.value(0, 0).toString(), "S11");
    // Setting EndTime on every open session row in the store ends the log-on between the second
    // and the third packet.
    db->exec("update SysSessions set EndTime = '2026-01-01 00:00:00' where EndTime is null");
    try {
        const FetchResult third = c->getRecords(handle, 10, false, {}, ownerData);
        ADD_FAILURE() << third.Packet.rowCount() << " rows after the log-on ended";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().contains("has ended")) << e.message().toStdString();
    }
    expectNotLoggedOn(*c);
}

// A token stands for its user as the security store holds them: an administrator taken out of
// the administrators' application keeps no administrator's session, neither on the connection
// that held it nor by its token; logged on again, the user is an ordinary one. A user deleted
// since resumes nothing.
TEST_P(ZrmbsrvLogOn, AResumeIsTheUserAsTheStoreHoldsThemNow) {
    // boss is an administrator and also has JOV, so after losing the administrators' application
    // it can still log on as an ordinary user.
    AppServerEngineFactory::create(db->location())->createAdministrator("boss", "B0ss-Secret");
    db->exec("insert into SysSecUserApplications (UserID, Application) values ('boss', 'JOV')");
    const QString token = ServerLogon::logOn(*fresh(), "boss", "B0ss-Secret");
    const QString groups = "insert into SysSecGroups (GroupCode, GroupName, Application) values"
                           " (:GroupCode, :GroupName, 'JOV')";
    // Inserts a group and returns the exception's message, or an empty text when the insert ran.
    const auto addGroup = [&](SocketConnection& c, int code) {
        try {
            Variant ownerData = requestContext();
            const QString p = provider(c, {}, groups);
            TParams params;
            params.CreateParam(ftInteger, "GroupCode").setAsInteger(code);
            params.CreateParam(ftString, "GroupName").setAsString(QString("Group %1").arg(code));
            c.execute(p, params.pack(), ownerData);
        } catch (const Exception& e) {
            return e.message();
        }
        return QString();
    };
    auto held = fresh();
    ServerLogon::resume(*held, token, "boss");
    EXPECT_EQ(addGroup(*held, 81), QString()) << "an administrator's session";

    // Removing the Administrators application row ends the held session and its token.
    db->exec("delete from SysSecUserApplications where UserID = 'boss' and Application ="
             " 'Administrators'");
    EXPECT_TRUE(addGroup(*held, 82).contains("has ended"));
    expectNotLoggedOn(*held);
    auto resumed = fresh();
    EXPECT_THROW(ServerLogon::resume(*resumed, token, "boss"), Exception);
    expectNotLoggedOn(*resumed);
    auto again = fresh();
    const QString ordinary = ServerLogon::logOn(*again, "boss", "B0ss-Secret", "JOV");
    EXPECT_TRUE(addGroup(*again, 82).contains("administrator"));
    // Neither attempt inserted group 82.
    EXPECT_EQ(count("select count(*) from SysSecGroups where GroupCode = 82"), 0);

    db->exec("delete from SysSecUserApplications where UserID = 'boss'");
    db->exec("delete from SysSecUsers where UserID = 'boss'");
    auto after = fresh();
    // Once the user is deleted, even the token from the ordinary log-on resumes nothing.
    EXPECT_THROW(ServerLogon::resume(*after, ordinary, "boss"), Exception);
    expectNotLoggedOn(*after);
}

// Each instance's name carries its engine's name.
INSTANTIATE_TEST_SUITE_P(Engines, ZrmbsrvLogOn,
                         ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& info) { return std::string(engineName(info.param)); });

// The server is killed rather than stopped; the restarted one can know the token only from the
// database.
TEST(ZrmbsrvResume, ATokenOutlivesARestartOfTheServer) {
    ServerTestDatabase db(Engine::SQLite);
    ServerLogon::createAdministrator(db.location());
    QString token;
    {
        ZrmbsrvProcess server(db.location());
        auto c = server.connection();
        c->Open();
        token = ServerLogon::logOn(*c);
        server.kill();
    }
    ZrmbsrvProcess restarted(db.location());
    auto c = restarted.connection();
    c->Open();
    EXPECT_THROW(c->GetRelationID("SYS_Security_AuthenticateUser"), Exception);
    ServerLogon::resume(*c, token);
    EXPECT_GT(c->GetRelationID("SYS_Security_AuthenticateUser"), 0);
}

// Skipped without PostgreSQL. A token from one server resumes on the other, while the first
// connection stays logged on.
TEST(ZrmbsrvResume, TwoServersOverOnePostgreSQLDatabaseShareTheSessions) {
    const QString reason = ServerTestDatabase::unavailableReason(Engine::PostgreSQL);
    if (!reason.isEmpty())
        GTEST_SKIP() << reason.toStdString();
    ServerTestDatabase db(Engine::PostgreSQL);
    ServerLogon::createAdministrator(db.location());
    ZrmbsrvProcess one(db.location());
    ZrmbsrvProcess two(db.location());
    auto atOne = one.connection();
    atOne->Open();
    const QString token = ServerLogon::logOn(*atOne);
    auto atTwo = two.connection();
    atTwo->Open();
    EXPECT_THROW(atTwo->GetRelationID("SYS_Security_AuthenticateUser"), Exception);
    ServerLogon::resume(*atTwo, token);
    EXPECT_GT(atTwo->GetRelationID("SYS_Security_AuthenticateUser"), 0);
    EXPECT_GT(atOne->GetRelationID("SYS_Security_AuthenticateUser"), 0) << "both sessions go on";
}
