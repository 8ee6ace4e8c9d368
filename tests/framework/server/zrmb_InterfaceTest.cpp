/*
 * Drives TdmZRMB against a recording application server from the shared fixture, and checks the
 * calls it sends, the settings it reads at set-up, its keep-alive timer and how it reports
 * failures. A blank or "default" alias makes the module call server methods directly. Any other
 * alias wraps each call in an ExecuteProcedure request whose parameters travel as text lines
 * naming the alias. Set-up reads the host, poll interval, version and remote-logon settings
 * through temporary provider datasets that are released afterwards. Tests that need a different
 * server or alias replace pending and server before calling create.
 */
#include "ConnectionModuleFixture.h"
#include "FixedClock.h"
#include "framework/server/EAppServerConnectionError.h"
#include "platform/data/Exception.h"
#include "platform/data/TParams.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {
// Declared to return Variant so that server answer lambdas can use it in a return statement. It
// only ever throws.
Variant failWith(const QString& message) {
    throw Exception(message);
}

// Unpacks the parameters packed into a request's owner data and returns the named one as text. If
// the request has no such parameter, it returns an empty string.
QString paramOf(const Variant& ownerData, const QString& name) {
    const TParams params = TParams::unpack(ownerData.at(RequestContext::PackedParams));
    const TParam* p = params.FindParam(name);
    return p ? p->AsString() : QString();
}
} // namespace

TEST_F(ConnectionModuleTest, AliasDecidesBetweenDirectCallsAndProcedureLines) {
    struct Case {
        QString alias;
        bool routed;
    } cases[] = {{"", false},        {"  ", false},        {"default", false}, {"Default", false},
                 {"DEFAULT", false}, {" default ", false}, {"prod", true},     {" prod", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alias.toStdString());
        // Each case gets a new recording server, so calls from an earlier case cannot show up in
        // its checks.
        pending = std::make_unique<RecordingAppServer>();
        server = pending.get();
        TdmZRMB& m = create(c.alias);
        server->answer = [](const RecordingAppServer::Call&) { return Variant(41); };
        Variant value;
        m.GenerateUniqueID("JOV_YEARS_G_NEW_REC", 1, value);
        EXPECT_EQ(value, Variant(41));
        EXPECT_TRUE(m.ExecuteSQL("dbJOV", "delete from JOV_YEARS where YEAR_CODE = 3"));

        if (c.routed) {
            EXPECT_TRUE(server->callsNamed("GenerateUniqueID").isEmpty());
            EXPECT_TRUE(server->callsNamed("ExecuteSQL").isEmpty());
            const auto generator = server->procedureCalls("GenerateUniqueID");
            ASSERT_EQ(generator.size(), 1);
            // In the routed form, args[1] carries the SQL text for ExecuteSQL and is null for a
            // generator call. args[2] holds the [RazaVoda] and [Parameters] lines.
            EXPECT_TRUE(generator[0].args[1].isNull());
            EXPECT_EQ(generator[0].args[2],
                      lines({"[RazaVoda]", "Alias=" + c.alias, "[Parameters]",
                             "GeneratorName=JOV_YEARS_G_NEW_REC", "Increment=1"}));
            const auto sql = server->procedureCalls("ExecuteSQL");
            ASSERT_EQ(sql.size(), 1);
            EXPECT_EQ(sql[0].args[1], Variant("delete from JOV_YEARS where YEAR_CODE = 3"));
            EXPECT_EQ(sql[0].args[2], lines({"[RazaVoda]", "Alias=" + c.alias, "[Parameters]",
                                             "ConnectionName=dbJOV"}));
        } else {
            EXPECT_TRUE(server->callsNamed("ExecuteProcedure").isEmpty());
            const auto generator = server->callsNamed("GenerateUniqueID");
            ASSERT_EQ(generator.size(), 1);
            EXPECT_EQ(generator[0].args, VariantList({"JOV_YEARS_G_NEW_REC", 1}));
            const auto sql = server->callsNamed("ExecuteSQL");
            ASSERT_EQ(sql.size(), 1);
            EXPECT_EQ(sql[0].args,
                      VariantList({"dbJOV", "delete from JOV_YEARS where YEAR_CODE = 3"}));
        }
    }
}

TEST_F(ConnectionModuleTest, HostSettingDecidesTheServerKind) {
    struct Case {
        QString host;
        bool ib;
    } cases[] = {{"ib", true}, {"Ib", true}, {"IB", true}, {"IBX", false}, {"", false}};
    for (const Case& c : cases) {
        pending = std::make_unique<RecordingAppServer>();
        server = pending.get();
        server->setSystemSetting("RAZAVODA", "RAZAVODA_HOST", c.host);
        EXPECT_EQ(create().ServerKindIB, c.ib) << c.host.toStdString();
    }
}

TEST_F(ConnectionModuleTest, PollIntervalFallsBackWhenBadEmptyOrUnreadable) {
    struct Case {
        const char* value; // null: the read fails
        int interval;
    } cases[] = {{"", 120000},   {"abc", 120000}, {"1.5", 120000},
                 {"5000", 5000}, {" 5000", 5000}, {nullptr, 120000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "failing read");
        pending = std::make_unique<RecordingAppServer>();
        server = pending.get();
        if (c.value)
            server->setSystemSetting("ALL", "REMOTESTATUS_POLLINTERVAL", c.value);
        else
            server->reply = [](const QString& call, Variant& ownerData) {
                if (call == "getRecords" && paramOf(ownerData, "SystemName") == "ALL")
                    throw Exception("Table SysSystemSettings is locked");
            };
        TdmZRMB& m = create();
        EXPECT_EQ(m.PollInterval, c.interval);
        // The interval is applied to the status timer, but set-up does not start the timer.
        EXPECT_EQ(m.tmrCheck_RemoteSystemStatus.interval(), c.interval);
        EXPECT_FALSE(m.tmrCheck_RemoteSystemStatus.isActive());
    }
}

TEST_F(ConnectionModuleTest, MissingVersionRowWarnsRequestsTerminationAndFinishesTheSetUp) {
    server->removeSystemSetting("RAZAVODA", "RAZAVODA_ODS_VERSION");
    server->setSystemSetting("DURIRUZIZI", "DURIRUZIZI_DisableRemoteLogon", "1");
    // Built directly, so the dialog and termination checks see only what the constructor does.
    module = std::make_unique<TdmZRMB>(nullptr, std::move(pending), QString());

    ASSERT_EQ(dialogs->asked().size(), 1);
    const MessageRequest& box = dialogs->asked()[0];
    EXPECT_EQ(box.kind, DialogKind::Warning);
    EXPECT_EQ(box.buttons, DialogButtons(DialogButton::Ok));
    EXPECT_EQ(box.text, "Application startup has not been successful because the database version "
                        "setting \"RAZAVODA_ODS_VERSION\" of \"RAZAVODA\" is missing from "
                        "SysSystemSettings.\r\n\r\nPlease contact your system administrator for "
                        "assistance.");
    // A missing version row requests termination without raising from the constructor.
    EXPECT_TRUE(TerminateRequest::Requested());
    EXPECT_TRUE(module->DisableRemoteLogon) << "the step after the check still ran";
}

TEST_F(ConnectionModuleTest, VersionRowPresentStartsQuietly) {
    server->setSystemSetting("DURIRUZIZI", "DURIRUZIZI_DisableRemoteLogon", "0");
    module = std::make_unique<TdmZRMB>(nullptr, std::move(pending), QString());
    EXPECT_TRUE(dialogs->asked().isEmpty());
    EXPECT_FALSE(TerminateRequest::Requested());
    EXPECT_FALSE(module->DisableRemoteLogon);
}

TEST_F(ConnectionModuleTest, SetUpSendsSettingNamesAsParametersAndReleasesItsDataSets) {
    // Even with the prod alias, the settings providers are requested directly, as RequestProvider
    // calls.
    module = std::make_unique<TdmZRMB>(nullptr, std::move(pending), QString("prod"));
    QStringList relations;
    for (const auto& call : server->callsNamed("RequestProvider")) {
        relations << call.args[0].toString();
        const QString command = call.args[1].toString();
        // System and setting names are sent only as parameters, so no command text contains them
        // or a double quote.
        EXPECT_FALSE(command.contains("RAZAVODA") || command.contains("DURIRUZIZI") ||
                     command.contains("\""))
            << command.toStdString();
        EXPECT_EQ(call.args[2], Variant("dbRazaVoda"));
    }
    EXPECT_EQ(relations,
              QStringList({"SysUtils_ReadSystemSettingValue", "SysUtils_ReadSystemSettingValue",
                           "RAZAVODA_ODS_VERSION", "SysUtils_ReadSystemSettingValue"}));
    const auto version = server->callsNamed("RequestProvider")[2];
    // The version query binds :systemname and :settingname instead of embedding the values.
    EXPECT_EQ(version.args[1], Variant("select settingvalue from syssystemsettings where "
                                       "systemname=:systemname and settingname=:settingname"));
    EXPECT_EQ(version.args[4].at(RequestContext::KeyFields), Variant("#"));

    QStringList sentNames;
    // Collects only the requests that carry a SettingName. This gives the read order: host, poll
    // interval, version, then the remote-logon flag.
    for (const Variant& ownerData : server->ownerDataSent)
        if (!paramOf(ownerData, "SettingName").isEmpty())
            sentNames << paramOf(ownerData, "SystemName") + "/" + paramOf(ownerData, "SettingName");
    EXPECT_EQ(sentNames, QStringList({"RAZAVODA/RAZAVODA_HOST", "ALL/REMOTESTATUS_POLLINTERVAL",
                                      "RAZAVODA/RAZAVODA_ODS_VERSION",
                                      "DURIRUZIZI/DURIRUZIZI_DisableRemoteLogon"}));
    // Four reads and four releases: each temporary provider is freed, and no relation stays
    // registered.
    EXPECT_EQ(module->RelationInfo().Count(), 0) << "every temporary dataset was released";
    EXPECT_EQ(server->callsNamed("ReleaseProvider").size(), 4) << "and its provider freed";

    // Starts non-empty to show that a missing setting overwrites the value with an empty string
    // rather than leaving it unchanged.
    QString value = "stale";
    module->ReadSystemSetting("NOSUCH", "SETTING", value);
    EXPECT_EQ(value, "");
    EXPECT_EQ(module->RelationInfo().Count(), 0);
}

TEST_F(ConnectionModuleTest, LogonAndKeepAliveArraysElementByElement) {
    TdmZRMB& m = create("prod");
    m.UserID = "jsmith";
    m.ComputerName = "PC-17";
    server->answer = [](const RecordingAppServer::Call& call) {
        return call.args[0] == Variant("UserLogon") ? Variant("token-1") : Variant::null();
    };
    // Before logon, the keep-alive timer is already running with the hourly interval of 3600000
    // ms.
    EXPECT_EQ(m.tmrNotify_RemoteUserActive.interval(), 3600000);
    EXPECT_TRUE(m.tmrNotify_RemoteUserActive.isActive());

    m.UserLogon();
    const auto logon = server->procedureCalls("UserLogon");
    ASSERT_EQ(logon.size(), 1);
    // The context slots the test pins down: 6 is the user, 7 the computer name, 17 the alias, 10
    // the integer 2, and 8, 11 and 13 are empty strings. Slot 9 later carries the token.
    const QList<QPair<int, Variant>> common = {{6, "jsmith"}, {7, "PC-17"},    {8, QString()},
                                               {10, 2},       {11, QString()}, {13, QString()},
                                               {17, "prod"}};
    expectSameContext(logon[0].args[1], contextWith(common));
    // Before a token exists, slot 9 is unassigned rather than an empty string. The type checks
    // keep empty text and the number from being sent as other types.
    EXPECT_TRUE(logon[0].args[1].at(9).isUnassigned());
    EXPECT_EQ(logon[0].args[1].at(8).type(), Variant::Type::String);
    EXPECT_EQ(logon[0].args[1].at(10).type(), Variant::Type::Integer);
    EXPECT_TRUE(logon[0].args[2].isNull());
    // A successful logon stores the returned token and lengthens the keep-alive interval to three
    // hours, 10800000 ms.
    EXPECT_EQ(m.LogonToken, "token-1");
    EXPECT_EQ(m.tmrNotify_RemoteUserActive.interval(), 10800000);
    EXPECT_TRUE(m.tmrNotify_RemoteUserActive.isActive());

    m.RemoteUserActive();
    const auto active = server->procedureCalls("RemoteUserActive");
    ASSERT_EQ(active.size(), 1);
    auto withToken = common;
    withToken.append({9, "token-1"});
    // The keep-alive sends the same context with the stored token in slot 9, and leaves the timer
    // running at three hours.
    expectSameContext(active[0].args[1], contextWith(withToken));
    EXPECT_TRUE(active[0].args[2].isNull());
    EXPECT_TRUE(m.tmrNotify_RemoteUserActive.isActive());
    EXPECT_EQ(m.tmrNotify_RemoteUserActive.interval(), 10800000);
}

// With remote logon disabled, no UserLogon is sent and the interval stays hourly. The keep-alive
// still goes out and carries the user.
TEST_F(ConnectionModuleTest, DisabledRemoteLogonSendsNoLogonAndKeepsTheHourlyKeepAlive) {
    server->setSystemSetting("DURIRUZIZI", "DURIRUZIZI_DisableRemoteLogon", "1");
    TdmZRMB& m = create();
    m.UserID = "jsmith";
    m.UserLogon();
    EXPECT_TRUE(server->procedureCalls("UserLogon").isEmpty());
    EXPECT_EQ(m.tmrNotify_RemoteUserActive.interval(), 3600000);

    m.RemoteUserActive();
    const auto active = server->procedureCalls("RemoteUserActive");
    ASSERT_EQ(active.size(), 1);
    EXPECT_EQ(active[0].args[1].at(6), Variant("jsmith"));
    EXPECT_EQ(active[0].args[1].at(9), Variant(QString())) << "an empty token, not unassigned";
}

TEST_F(ConnectionModuleTest, KeepAliveTimerCallsTheServerAndAFailureLeavesItOff) {
    TdmZRMB& m = create();
    m.tmrNotify_RemoteUserActive.setInterval(1);
    m.tmrNotify_RemoteUserActive.start();
    QElapsedTimer waited;
    waited.start();
    // Pumps the event loop for up to 5 s, in 20 ms waits, until the 1 ms timer has fired at least
    // once.
    while (server->procedureCalls("RemoteUserActive").isEmpty() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    ASSERT_FALSE(server->procedureCalls("RemoteUserActive").isEmpty());
    EXPECT_TRUE(m.tmrNotify_RemoteUserActive.isActive());

    server->answer = [](const RecordingAppServer::Call& call) -> Variant {
        if (call.args.value(0) == Variant("RemoteUserActive"))
            return failWith("Session expired");
        return Variant::null();
    };
    // A direct call lets the server's failure propagate to the caller, and it also stops the
    // timer.
    EXPECT_THROW(m.RemoteUserActive(), Exception);
    EXPECT_FALSE(m.tmrNotify_RemoteUserActive.isActive());

    // Fired by the timer, the failure ends in the handler instead of the event loop.
    m.tmrNotify_RemoteUserActive.start();
    // Counts the calls so far, so the wait below ends once the timer's own call has been made.
    const qsizetype before = server->procedureCalls("RemoteUserActive").size();
    waited.restart();
    while (server->procedureCalls("RemoteUserActive").size() == before && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    EXPECT_EQ(server->procedureCalls("RemoteUserActive").size(), before + 1);
    // Exactly one more call was made, and the timer stays stopped after the failure inside the
    // handler.
    EXPECT_FALSE(m.tmrNotify_RemoteUserActive.isActive());
}

// On success, ExecuteSQL returns true and shows no dialog. On failure, it shows the exception text
// once, in an Information box with only Ok, and returns false instead of raising.
TEST_F(ConnectionModuleTest, ExecuteSQLShowsAFailureOnceAndReturnsFalse) {
    TdmZRMB& m = create();
    EXPECT_TRUE(m.ExecuteSQL("dbJOV", "update JOV_SETUP set ROUND_TC = 5"));
    EXPECT_TRUE(dialogs->asked().isEmpty());

    server->answer = [](const RecordingAppServer::Call&) -> Variant {
        return failWith("no such table: JOV_SETUPX");
    };
    EXPECT_FALSE(m.ExecuteSQL("dbJOV", "update JOV_SETUPX set ROUND_TC = 5"));
    ASSERT_EQ(dialogs->asked().size(), 1);
    EXPECT_EQ(dialogs->asked()[0].kind, DialogKind::Information);
    EXPECT_EQ(dialogs->asked()[0].buttons, DialogButtons(DialogButton::Ok));
    EXPECT_EQ(dialogs->asked()[0].text, "no such table: JOV_SETUPX");

    // A connection that cannot be opened is reported the same way.
    dialogs->clear();
    // Disconnects and makes the next open fail, so the open error goes down the same path as a
    // failing statement.
    m.setConnected(false);
    server->failingOpens = 1;
    EXPECT_FALSE(m.ExecuteSQL("dbJOV", "update JOV_SETUP set ROUND_TC = 5"));
    ASSERT_EQ(dialogs->asked().size(), 1);
    EXPECT_EQ(dialogs->asked()[0].text, "Connection refused");
}

TEST_F(ConnectionModuleTest, ServerDateAndTimeOnAnIBServer) {
    server->setSystemSetting("RAZAVODA", "RAZAVODA_HOST", "IB");
    TdmZRMB& m = create("prod");
    server->answer = [](const RecordingAppServer::Call&) { return Variant(45000.75); };
    // On an IB server, each read makes one ServerTime procedure call. The date is the whole part
    // of the value and the time is the fraction, so 45000.75 gives 45000 and 0.75.
    EXPECT_EQ(m.GetServerDate(true), TDateTime(45000));
    EXPECT_EQ(m.GetServerTime(true), TDateTime(0.75));
    const auto calls = server->procedureCalls("ServerTime");
    ASSERT_EQ(calls.size(), 2);
    EXPECT_TRUE(calls[0].args[1].isNull());
    EXPECT_TRUE(calls[0].args[2].isNull());

    // A failed read is the caller's error, never the date 29 December 1899.
    server->answer = [](const RecordingAppServer::Call&) -> Variant {
        return failWith("ServerTime failed");
    };
    EXPECT_THROW(m.GetServerDate(true), Exception);
    EXPECT_THROW(m.GetServerTime(true), Exception);
}

TEST_F(ConnectionModuleTest, ServerDateAndTimeFromThePseudoGenerators) {
    // Without an IB host, the date and time come from GenerateUniqueID calls named GetServerDate
    // and GetServerTime with increment 1. These are direct for a blank alias and routed for prod.
    for (const QString alias : {"", "prod"}) {
        SCOPED_TRACE(alias.toStdString());
        pending = std::make_unique<RecordingAppServer>();
        server = pending.get();
        TdmZRMB& m = create(alias);
        server->answer = [](const RecordingAppServer::Call& call) {
            const bool date = call.args.value(0) == Variant("GetServerDate") ||
                              call.args.value(2).at(3) == Variant("GeneratorName=GetServerDate");
            return date ? Variant(TDateTime(45001)) : Variant(TDateTime(0.25));
        };
        EXPECT_EQ(m.GetServerDate(true), TDateTime(45001));
        EXPECT_EQ(m.GetServerTime(true), TDateTime(0.25));
        if (alias.isEmpty()) {
            const auto calls = server->callsNamed("GenerateUniqueID");
            ASSERT_EQ(calls.size(), 2);
            EXPECT_EQ(calls[0].args, VariantList({"GetServerDate", 1}));
            EXPECT_EQ(calls[1].args, VariantList({"GetServerTime", 1}));
        } else {
            const auto calls = server->procedureCalls("GenerateUniqueID");
            ASSERT_EQ(calls.size(), 2);
            EXPECT_EQ(calls[1].args[2], lines({"[RazaVoda]", "Alias=prod", "[Parameters]",
                                               "GeneratorName=GetServerTime", "Increment=1"}));
        }
    }
}

TEST_F(ConnectionModuleTest, LocalDateAndTimeComeFromTheClock) {
    TdmZRMB& m = create();
    // With false, the values come from the installed clock: 45123.25 splits into the date 45123
    // and the time 0.25, and no server call is made.
    Clock::install(std::make_unique<FixedClock>(TDateTime(45123.25)));
    EXPECT_EQ(m.GetServerDate(false), TDateTime(45123));
    EXPECT_EQ(m.GetServerTime(false), TDateTime(0.25));
    Clock::install(nullptr);
    EXPECT_TRUE(server->calls.isEmpty());
}

TEST_F(ConnectionModuleTest, AFailedOpenIsTriedAgainOnTheNextCall) {
    TdmZRMB& m = create();
    // One failing open makes the first call raise EAppServerConnectionError and leaves the module
    // disconnected. The next call opens again and returns the answer, 12.
    m.setConnected(false);
    EXPECT_FALSE(server->Connected());
    server->failingOpens = 1;
    server->answer = [](const RecordingAppServer::Call&) { return Variant(12); };
    EXPECT_THROW(m.GetRelationID("JOV_YEARS"), EAppServerConnectionError);
    EXPECT_FALSE(m.Connected());
    EXPECT_EQ(m.GetRelationID("JOV_YEARS"), 12);
    EXPECT_TRUE(m.Connected());
}

TEST_F(ConnectionModuleTest, ASetUpThatCannotConnectRaisesAndLeavesNoGlobalModule) {
    server->failingOpens = 1;
    // The connection failure in set-up propagates out of the constructor, and the global dmZRMB is
    // left null.
    EXPECT_THROW(TdmZRMB(nullptr, std::move(pending), QString()), EAppServerConnectionError);
    EXPECT_EQ(dmZRMB, nullptr);
}
