/*
 * Runs the zrmbsrv server as a separate process and checks it end to end: its command-line
 * settings and account creation, how it answers bad frames, what it keeps out of its log,
 * idle-session closing, fetches sent in parts, concurrent conflicting updates, a client killed
 * during an apply, and serving PostgreSQL. The fixture builds a fresh SQLite test database,
 * creates the administrator, starts the server and logs on once, keeping the token that later
 * connections resume with. Tests talk to it in two ways: a SocketConnection driving
 * TClientDataSet, and a RawClient that sends hand-built frames. start() must run before
 * loggedOn(), greeted() or expectServing(), since they all use server and token.
 */
#include "RawClient.h"
#include "ServerLogon.h"
#include "ServerTestDatabase.h"
#include "TestRequestContext.h"
#include "WaitUntil.h"
#include "ZrmbsrvProcess.h"
#include "framework/server/EAppServerConnectionError.h"
#include "platform/appserver/DbConnection.h"
#include "platform/data/Exception.h"
#include "platform/data/RequestContext.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TParams.h"
#include "platform/wire/AppServerFrameReader.h"
#include "platform/wire/AppServerFrameWriter.h"

#include <QCborValue>
#include <QProcess>
#include <QtEndian>
#include <barrier>
#include <gtest/gtest.h>
#include <thread>

namespace {} // namespace

class Zrmbsrv : public ::testing::Test {
protected:
    // The order matters: the database must exist before the administrator is written into it, and
    // the server is started on that file. extraSettings is settings text such as
    // "[Limits]\nSessionIdleSeconds=1\n" passed to the process. token is still empty during the
    // loggedOn() call here, so that first connection is opened without resuming and then logs on
    // to obtain the token.
    void start(const QString& extraSettings = {}) {
        db = std::make_unique<ServerTestDatabase>(ServerTestDatabase::Engine::SQLite);
        ServerLogon::createAdministrator(db->location());
        server = std::make_unique<ZrmbsrvProcess>(db->location().fileName(), extraSettings);
        token = ServerLogon::logOn(*loggedOn());
    }
    // A connection that has logged on.
    std::unique_ptr<SocketConnection> loggedOn() {
        auto c = server->connection();
        c->Open();
        // Only connections made after start() has stored the token resume a session; an empty
        // token means a plain open connection.
        if (!token.isEmpty())
            ServerLogon::resume(*c, token);
        return c;
    }
    // A connection that has greeted the server and logged on with the token.
    std::unique_ptr<RawClient> greeted() {
        // Sends Hello and then resumes the administrator's session with the stored token. EXPECT
        // rather than ASSERT is used because the helper returns a value, so a failed greeting is
        // recorded and the client is still handed back.
        auto c = std::make_unique<RawClient>(server->port());
        c->send(RawClient::hello());
        const auto a = c->answer();
        EXPECT_TRUE(a && a->name == "ok");
        c->send(RawClient::resume(ServerLogon::AdminUser, token));
        const auto resumed = c->answer();
        EXPECT_TRUE(resumed && resumed->name == "ok");
        return c;
    }
    // The server still serves a new client.
    void expectServing() {
        // A positive generated ID shows that a brand-new connection can still resume and get a
        // call answered.
        EXPECT_GT(loggedOn()->GenerateUniqueID("JOV_YEARS_G_NEW_REC", 1).toInt64(), 0);
    }

    std::unique_ptr<ServerTestDatabase> db;
    std::unique_ptr<ZrmbsrvProcess> server;
    QString token;
};

// --help must exit 0 and name every setting; each bad settings file must exit 1 and name the
// setting it rejected.
TEST_F(Zrmbsrv, HelpListsTheSettingsAndBadSettingsStopItWithTheirName) {
    QString out;
    ASSERT_EQ(ZrmbsrvProcess::run({"--help"}, &out), 0);
    for (const char* key : {"[Database]", "Location=", "[Listen]", "Address=127.0.0.1",
                            "Port=", "MaxFrameBytes=", "MaxSessions=", "SessionIdleSeconds=",
                            "MaxProvidersPerSession=", "[Log]", "--create-admin", "--settings"})
        EXPECT_TRUE(out.contains(key)) << key;

    TempFolder folder;
    for (const char* bad : {"[Listen]\nPort=abc\n", "[Listen]\nPort=70000\n",
                            "[Listen]\nAddress=not.an.address\n", "[Limits]\nMaxSessions=0\n"}) {
        // The same file is overwritten for each bad case, so each run sees only one faulty
        // setting.
        folder.write("bad.ini", bad);
        EXPECT_EQ(ZrmbsrvProcess::run({"--settings", folder.file("bad.ini")}, &out), 1) << bad;
        const QString key = QString(bad).section('\n', 1, 1).section('=', 0, 0);
        EXPECT_TRUE(out.contains(key)) << out.toStdString();
    }
}

TEST_F(Zrmbsrv, CreateAdminTakesThePasswordFromTheEnvironmentAndNeverShowsIt) {
    TempFolder folder;
    folder.write("zrmbsrv.ini", "[Database]\nLocation=jov.db\n[Log]\nFile=zrmbsrv.log\n");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("JOV_ADMIN_PASSWORD", "Very$ecret-1");
    QString out;
    ASSERT_EQ(ZrmbsrvProcess::run(
                  {"--settings", folder.file("zrmbsrv.ini"), "--create-admin", "boss"}, &out, env),
              0)
        << out.toStdString();
    // The output names the created user but must never echo the password taken from
    // JOV_ADMIN_PASSWORD.
    EXPECT_TRUE(out.contains("boss"));
    EXPECT_FALSE(out.contains("Very$ecret-1"));

    DbConnection check(DatabaseLocation::sqliteFile(folder.file("jov.db")));
    const QString stored =
        check.selectValue("select EncryptedPassword from SysSecUsers where UserID = 'boss'")
            .toString();
    // The stored value must be present and must not contain the plain password.
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_FALSE(stored.contains("Very$ecret-1"));
    // The product's own account of it, without an employee, so its log-ins are audited as such.
    EXPECT_EQ(check
                  .selectValue("select count(*) from JOV_USERS where USER_NAME = 'BOSS' and "
                               "PERSON_ID is null")
                  .toInt(),
              1);

    // Without the variable it needs a terminal, and standard input here is none.
    env.remove("JOV_ADMIN_PASSWORD");
    // Exit code 1 and no SysSecUsers row for "second" show the command stops before writing
    // anything when it cannot get a password.
    EXPECT_EQ(
        ZrmbsrvProcess::run({"--settings", folder.file("zrmbsrv.ini"), "--create-admin", "second"},
                            &out, env),
        1);
    EXPECT_TRUE(out.contains("JOV_ADMIN_PASSWORD")) << out.toStdString();
    EXPECT_EQ(check.selectValue("select count(*) from SysSecUsers where UserID = 'second'").toInt(),
              0);
}

TEST_F(Zrmbsrv, DemoLoginsRegisterEveryDemoAccountInItsProfileWithThePassword) {
    TempFolder folder;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("JOV_ADMIN_PASSWORD", "Very$ecret-1");
    QString out;
    folder.write("plain.ini", "[Database]\nLocation=plain.db\n[Log]\nFile=zrmbsrv.log\n");
    // Without DemoData=1 in the settings, --demo-logins fails, and the zero count below shows not
    // even the administrator was created.
    EXPECT_EQ(ZrmbsrvProcess::run({"--settings", folder.file("plain.ini"), "--create-admin", "boss",
                                   "--demo-logins"},
                                  &out, env),
              1);
    EXPECT_TRUE(out.contains("no demo data")) << out.toStdString();
    DbConnection plain(DatabaseLocation::sqliteFile(folder.file("plain.db")));
    EXPECT_EQ(plain.selectValue("select count(*) from SysSecUsers").toInt(), 0);

    folder.write("zrmbsrv.ini",
                 "[Database]\nLocation=jov.db\nDemoData=1\n[Log]\nFile=zrmbsrv.log\n");
    ASSERT_EQ(ZrmbsrvProcess::run({"--settings", folder.file("zrmbsrv.ini"), "--create-admin",
                                   "boss", "--demo-logins"},
                                  &out, env),
              0)
        << out.toStdString();
    // The output lists the demo accounts followed by the administrator, and again must not contain
    // the password.
    EXPECT_TRUE(out.contains("MMURPHY, SKELLY, SWALSH, BMCCARTHY, boss")) << out.toStdString();
    EXPECT_FALSE(out.contains("Very$ecret-1"));

    DbConnection check(DatabaseLocation::sqliteFile(folder.file("jov.db")));
    // Returns each result row as its columns converted to text and joined with '|', so whole rows
    // can be compared as one QStringList.
    const auto rows = [&](const char* sql) {
        QStringList texts;
        for (const QVariantList& row : check.select(QString::fromLatin1(sql))) {
            QStringList values;
            for (const QVariant& value : row)
                values << value.toString();
            texts << values.join(u'|');
        }
        return texts;
    };
    // Each demo account lands in its own profile group for the JOV application, and the
    // administrator in Administrator.
    EXPECT_EQ(rows("select m.UserID, g.GroupName from SysSecUserGroups m join SysSecGroups g on "
                   "g.GroupCode = m.GroupCode where m.Application = 'JOV' order by m.UserID"),
              QStringList({"BMCCARTHY|Manager", "MMURPHY|Administrator", "SKELLY|Employee",
                           "SWALSH|Manager", "boss|Administrator"}));
    // Only the administrator is also registered for the Administrators application.
    EXPECT_EQ(rows("select UserID, Application from SysSecUserApplications order by UserID, "
                   "Application"),
              QStringList({"BMCCARTHY|JOV", "MMURPHY|JOV", "SKELLY|JOV", "SWALSH|JOV",
                           "boss|Administrators", "boss|JOV"}));
    EXPECT_EQ(rows("select Surname, FirstName from SysSecUsers where UserID = 'SWALSH'"),
              QStringList({"Walsh|Siobhan"}));
    // coalesce turns the null PERSON_ID into 0, so the administrator's JOV_USERS row shows as
    // "BOSS|Administrator|0".
    EXPECT_EQ(rows("select u.USER_NAME, g.GroupName, coalesce(u.PERSON_ID, 0) from JOV_USERS u "
                   "join SysSecGroups g on g.GroupCode = u.PROFILE_ID where u.USER_NAME = 'BOSS'"),
              QStringList({"BOSS|Administrator|0"}));
    // Each password is hashed with its own salt.
    EXPECT_EQ(
        check.selectValue("select count(distinct EncryptedPassword) from SysSecUsers").toInt(), 5);
}

TEST_F(Zrmbsrv, BadInputGetsAnErrorAnswerOrAClosedConnectionAndOthersGoOn) {
    // A 65536-byte frame limit lets the oversize case exceed it without sending a huge body.
    start("[Limits]\nMaxFrameBytes=65536\n");
    // Greeted before any bad input, so it can later show that errors on other connections left it
    // working.
    const auto bystander = greeted();

    // greetFirst says whether the client says Hello and resumes before sending; closes says
    // whether the server must end the connection after its error answer; errorText is a substring
    // the error detail must contain.
    struct Case {
        const char* what;
        bool greetFirst;
        QByteArray bytes;
        bool closes;
        const char* errorText;
    };
    const QByteArray garbage = RawClient::framed(QByteArray("\xff\x13\x01garbage", 10));
    // The four bytes are a big-endian length announcing 100 MiB, and only 64 bytes follow, so the
    // server must reject the frame from its announced length alone.
    QByteArray oversize(4, '\0');
    qToBigEndian(quint32(100 * 1024 * 1024), oversize.data());
    const QList<Case> cases = {
        {"a call before Hello", false, RawClient::frameOf("GetRelationID", {"X"}), true, "Hello"},
        {"another protocol version", false, RawClient::hello(99), true, "version"},
        {"a frame that is not CBOR", true, garbage, false, "Malformed"},
        {"an array that is no frame", true, RawClient::framed(QCborValue(42).toCbor()), false,
         "Malformed"},
        {"an unknown call", true, RawClient::frameOf("DropDatabase", {}), false, "Unknown call"},
        {"a value of the wrong type", true,
         RawClient::frameOf("GetRecords", {"P1", "ten", true, Variant(), requestContext("#")}),
         false, "integer"},
        {"too few values", true, RawClient::frameOf("GenerateUniqueID", {"JOV_YEARS_G_NEW_REC"}),
         false, "lacks"},
        {"a second Hello", true, RawClient::hello(), false, "twice"},
        {"a frame over the limit", true, oversize + QByteArray(64, 'x'), true, "over the limit"},
    };
    // Every case gets its own connection, so one case's closed or confused connection cannot
    // affect the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<RawClient> greetedClient;
        if (c.greetFirst)
            greetedClient = greeted();
        else
            greetedClient = std::make_unique<RawClient>(server->port());
        RawClient& client = *greetedClient;
        client.send(c.bytes);
        const auto a = client.answer();
        ASSERT_TRUE(a);
        EXPECT_EQ(a->name, "error");
        EXPECT_TRUE(a->detail.contains(c.errorText)) << a->detail.toStdString();
        // When the error does not close the connection, a valid call on the same connection must
        // still be answered "ok".
        if (c.closes) {
            EXPECT_TRUE(client.closedByServer());
        } else {
            client.send(RawClient::frameOf("GenerateUniqueID", {"JOV_YEARS_G_NEW_REC", 1}));
            const auto next = client.answer();
            ASSERT_TRUE(next);
            EXPECT_EQ(next->name, "ok") << "the connection goes on after the error";
        }
    }

    // A frame cut off by its client is dropped without running.
    {
        const auto client = greeted();
        // Only the first 20 bytes of a delete are sent before the socket is dropped; the server
        // must discard the partial frame.
        client->send(RawClient::frameOf("ExecuteSQL", {"dbJOV", "delete from JOV_YEARS"}).left(20));
        client->abort();
    }
    bystander->send(RawClient::frameOf("GetRelationID", {"SYS_Security_AuthenticateUser"}));
    const auto a = bystander->answer();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->name, "ok");
    expectServing();
    // JOV_YEARS still having rows proves the cut-off delete never ran.
    EXPECT_GT(db->value("select count(*) from JOV_YEARS").toInt(), 0);

    // Polls the log because the server records the dropped client only once it notices the abort,
    // which may be after the bystander's call.
    waitUntil("the cut-off frame in the log",
              [&] { return server->log().contains("went away with"); });
    const QString log = server->log();
    EXPECT_TRUE(log.contains("over the limit")) << log.toStdString();
    EXPECT_TRUE(log.contains("Malformed"));
}

TEST_F(Zrmbsrv, ParameterValuesAndPasswordsStayOutOfTheLog) {
    start();
    auto c = server->connection();
    c->Open();
    Variant ownerData = requestContext("#");
    TClientDataSet check;
    check.setRemoteServer(c.get());
    // The authentication provider is requested and opened before the connection resumes its
    // session; a wrong password gives zero rows rather than an error.
    check.setProviderName(c->RequestProvider("SYS_Security_AuthenticateUser", "", "dbRazaVoda",
                                             Variant(), ownerData));
    check.FetchParams();
    check.Params().ParamByName("UserID").setAsString("Admin");
    check.Params().ParamByName("EncryptedPassword").setAsString("Pa$$-in-the-log?");
    check.Params().ParamByName("Application").setAsString("Administrators");
    check.Open();
    EXPECT_EQ(check.RecordCount(), 0);
    // Resumes the logged-on session so the later JOV calls are allowed.
    ServerLogon::resume(*c, token);

    // A failing call whose error text quotes the value it was given.
    TClientDataSet years;
    years.setRemoteServer(c.get());
    years.setProviderName(c->RequestProvider({}, "select * from JOV_YEARS where YEAR_CODE = :CODE",
                                             "dbJOV", Variant(), ownerData));
    // The parameter value is a marker that must not appear in the log even though the statement
    // runs with it.
    years.Params().CreateParam(ftString, "CODE").setAsString("Value-in-the-log?");
    EXPECT_NO_THROW(years.Open());
    // NO_SUCH is not a column, so the update fails; its error text may quote the marker value, and
    // the log must record the failure without it.
    EXPECT_THROW(c->ExecuteSQL("dbJOV", "update JOV_YEARS set YEAR_CODE = 'Value-in-the-log?' "
                                        "where NO_SUCH = 1"),
                 Exception);
    c->Close();
    // The log is read only after the server has ended the session, so everything the session
    // produced is in it.
    waitUntil("the session to end", [&] { return server->openSessions() == 0; });
    const QString log = server->log();
    EXPECT_TRUE(log.contains("ExecuteSQL failed")) << log.toStdString();
    EXPECT_FALSE(log.contains("Pa$$-in-the-log?"));
    EXPECT_FALSE(log.contains("Value-in-the-log?"));
}

TEST_F(Zrmbsrv, ASilentSessionIsClosedAndItsProvidersFreed) {
    // A one-second idle limit lets the test see the server close a connection that sends nothing
    // after requesting a provider.
    start("[Limits]\nSessionIdleSeconds=1\n");
    auto c = loggedOn();
    Variant ownerData = requestContext("#");
    const QString provider =
        c->RequestProvider({}, "select * from JOV_YEARS", "dbJOV", Variant(), ownerData);
    ASSERT_TRUE(
        waitUntil("the server to close the silent connection", [&] { return !c->Connected(); }));
    EXPECT_TRUE(server->log().contains("closed after 1 s without a request"));
    // On the connection the server closed, the call fails as a connection error rather than a
    // server answer.
    EXPECT_THROW(c->getRecords(provider, -1, true, Variant(), ownerData),
                 EAppServerConnectionError);

    // A new session does not know the old one's providers.
    c->Open();
    ServerLogon::resume(*c, token);
    // After reopening and resuming, the old provider name is unknown, which fails as an ordinary
    // Exception and leaves the connection up.
    EXPECT_THROW(c->getRecords(provider, -1, true, Variant(), ownerData), Exception);
    EXPECT_TRUE(c->Connected());
}

TEST_F(Zrmbsrv, ALargeFetchTravelsInPartsAndArrivesWholeAndInOrder) {
    start();
    constexpr int kRows = 12'345;
    db->exec("CREATE TABLE BigRows (ID integer NOT NULL PRIMARY KEY, NAME varchar(20))");
    // A recursive CTE fills IDs 1 to 12345 with names "row 1" to "row 12345", so order and content
    // can be checked row by row.
    db->exec(QString("INSERT INTO BigRows (ID, NAME) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                     "SELECT i + 1 FROM n WHERE i < %1) SELECT i, 'row ' || i FROM n")
                 .arg(kRows));
    const QString sql = "select ID, NAME from BigRows order by ID";

    // On the wire: a small first part, then a part for every full slice of rows before the answer.
    const auto client = greeted();
    RawClient& raw = *client;
    raw.send(
        RawClient::frameOf("RequestProvider", {"", sql, "dbJOV", Variant(), requestContext("ID")}));
    const auto requested = raw.answer();
    ASSERT_TRUE(requested && requested->name == "ok");
    // The "ok" answer to RequestProvider carries the new provider's name as text.
    const QString provider = AppServerFrameReader(requested->bytes).text();
    // Sends one GetRecords and collects answer names up to and including the first that is not
    // "part".
    const auto answerNames = [&](int count) {
        raw.send(RawClient::frameOf("GetRecords",
                                    {provider, count, true, Variant(), requestContext("ID")}));
        QStringList names;
        for (auto a = raw.answer(); a; a = raw.answer()) {
            names << a->name;
            if (a->name != "part")
                break;
        }
        return names;
    };
    // For all 12345 rows the server sends exactly three parts before the final "ok".
    EXPECT_EQ(answerNames(-1), QStringList({"part", "part", "part", "ok"}));
    // A counted fetch comes in parts too, however few rows it asks for, so that the client reads
    // one while the server reads the next.
    const QStringList counted = answerNames(8000);
    // 8000 rows must still arrive as at least eight answers, with exactly one "ok" ending them.
    EXPECT_GE(counted.size(), 8);
    EXPECT_EQ(counted.count("ok"), 1);

    // Through the connection, all at once and in packets larger than a part.
    for (const int packets : {-1, 7000}) {
        SCOPED_TRACE(packets);
        auto c = loggedOn();
        TClientDataSet ds;
        ds.setRemoteServer(c.get());
        Variant ownerData = requestContext("ID");
        ds.setProviderName(c->RequestProvider({}, sql, "dbJOV", Variant(), ownerData));
        ds.setPacketRecords(packets);
        ds.Open();
        EXPECT_EQ(ds.RecordCount(), packets < 0 ? kRows : packets);
        ds.FetchAll();
        ASSERT_EQ(ds.RecordCount(), kRows);
        int expected = 1;
        // expected advances only while every row matches its position, so an out-of-place row
        // breaks early and the final check against kRows + 1 also fails.
        for (ds.First(); !ds.Eof(); ds.Next(), ++expected)
            if (ds.FieldByName("ID")->AsInteger() != expected ||
                ds.FieldByName("NAME")->AsString() != QString("row %1").arg(expected)) {
                ADD_FAILURE() << "row " << expected << " is out of place";
                break;
            }
        EXPECT_EQ(expected, kRows + 1);
    }
}

TEST_F(Zrmbsrv, TwentyClientsApplyingConflictingUpdatesLoseNone) {
    start();
    constexpr int kClients = 20;
    const QString sql = "select YEAR_CODE, DESCRIPT from JOV_YEARS";
    const int rows = db->value("select count(*) from JOV_YEARS").toInt();
    ASSERT_GT(rows, 0);

    struct Outcome {
        // -1 marks a client that never reached ApplyUpdates, distinguishing it from one that
        // applied with zero errors.
        int errors = -1;
        int conflicts = 0;
        QString failure;
    };
    std::vector<Outcome> outcomes(kClients);
    // Every client edits all rows locally first, then all apply at once, so their updates to the
    // same rows really collide.
    std::barrier ready(kClients);
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i)
        clients.emplace_back([&, i] {
            try {
                auto c = server->connection();
                c->Open();
                ServerLogon::logOn(*c);
                TClientDataSet ds;
                ds.setRemoteServer(c.get());
                Variant ownerData = requestContext("YEAR_CODE");
                ds.setProviderName(c->RequestProvider({}, sql, "dbJOV", Variant(), ownerData));
                // Counts conflicts for this client and skips the row, so a losing client keeps
                // going and reports every row as an error.
                ds.OnReconcileError = [&outcomes, i](TClientDataSet&, TReconcileError& e,
                                                     TUpdateKind, TReconcileAction& action) {
                    if (e.hasConflict())
                        ++outcomes[size_t(i)].conflicts;
                    action = raSkip;
                };
                ds.Open();
                for (ds.First(); !ds.Eof(); ds.Next()) {
                    ds.Edit();
                    ds.FieldByName("DESCRIPT")->setAsString(QString("client %1").arg(i));
                    ds.Post();
                }
                ready.arrive_and_wait();
                // ApplyUpdates(-1) allows any number of errors and returns how many rows failed.
                outcomes[size_t(i)].errors = ds.ApplyUpdates(-1);
            } catch (const std::exception& e) {
                outcomes[size_t(i)].failure = QString::fromUtf8(e.what());
                // Dropping out of the barrier keeps a failed client from leaving the others
                // waiting forever.
                ready.arrive_and_drop();
            }
        });
    for (auto& t : clients)
        t.join();

    int winners = 0;
    int winner = -1;
    for (int i = 0; i < kClients; ++i) {
        SCOPED_TRACE(i);
        const Outcome& o = outcomes[size_t(i)];
        ASSERT_TRUE(o.failure.isEmpty()) << o.failure.toStdString();
        if (o.errors == 0) {
            ++winners;
            winner = i;
        } else {
            // A loser fails on every row, each because the stored value was already changed by
            // another client.
            EXPECT_EQ(o.errors, rows) << "every row of a later client is a reconcile error";
            EXPECT_EQ(o.conflicts, rows) << "each carrying the server's current value";
        }
    }
    // Exactly one client may apply cleanly; every row must then carry that client's text.
    ASSERT_EQ(winners, 1);
    const auto stored = db->value("select count(*) from JOV_YEARS where DESCRIPT = ?",
                                  {QString("client %1").arg(winner)});
    EXPECT_EQ(stored.toInt(), rows) << "the winner's update is all there";
}

TEST_F(Zrmbsrv, AClientKilledInTheMiddleOfAnApplyLeavesNoHalfAppliedDelta) {
    start();
    const int employees = db->value("select count(*) from JOV_EMPLOYEE").toInt();
    for (const char* mode : {"half", "whole"}) {
        SCOPED_TRACE(mode);
        // Resets the surnames before each mode so the first mode's outcome cannot affect the
        // second's counts.
        db->exec("update JOV_EMPLOYEE set SURNAME = 'Original'");
        QProcess client;
        // The helper program gets the port, the mode and the session token, prints "ready" once it
        // has reached the point where it should be killed, and is then killed.
        client.start(KILLED_CLIENT_PATH, {QString::number(server->port()), mode, token});
        ASSERT_TRUE(client.waitForReadyRead(30000)) << client.readAllStandardError().toStdString();
        EXPECT_TRUE(client.readAllStandardOutput().startsWith("ready"));
        client.kill();
        client.waitForFinished();
        waitUntil("the killed client's sessions to end",
                  [&] { return server->openSessions() == 0; });
        const int renamed =
            db->value("select count(*) from JOV_EMPLOYEE where SURNAME like 'Killed %'").toInt();
        // A half-sent apply must change nothing; a fully sent one may have applied entirely or not
        // at all, but never some of the rows.
        if (QString(mode) == "half")
            EXPECT_EQ(renamed, 0);
        else
            EXPECT_TRUE(renamed == 0 || renamed == employees) << renamed;
        // Every employee not renamed must still have its reset surname.
        EXPECT_EQ(db->value("select count(*) from JOV_EMPLOYEE where SURNAME = 'Original'").toInt(),
                  employees - renamed);
    }
    EXPECT_TRUE(server->log().contains("went away with")) << server->log().toStdString();
    expectServing();
}

TEST(ZrmbsrvOnPostgreSQL, ServesTheDatabaseItsSettingsName) {
    const QString reason =
        ServerTestDatabase::unavailableReason(ServerTestDatabase::Engine::PostgreSQL);
    // Skipped with the reason given when no PostgreSQL server can be used.
    if (!reason.isEmpty())
        GTEST_SKIP() << reason.toStdString();
    ServerTestDatabase db(ServerTestDatabase::Engine::PostgreSQL);
    ServerLogon::createAdministrator(db.location());
    ZrmbsrvProcess server(db.location());
    auto c = server.connection();
    c->Open();
    // A wrong password is refused before the real log-on succeeds on the same connection.
    EXPECT_FALSE(ServerLogon::checkCredentials(*c, ServerLogon::AdminUser, "wrong"));
    EXPECT_FALSE(ServerLogon::logOn(*c).isEmpty());
    const qint64 first = c->GenerateUniqueID("JOV_YEARS_G_NEW_REC", 1).toInt64();
    // Two consecutive calls hand out consecutive IDs, and SysGenerators afterwards holds the last
    // one handed out.
    EXPECT_EQ(c->GenerateUniqueID("JOV_YEARS_G_NEW_REC", 1).toInt64(), first + 1);
    EXPECT_EQ(db.value("select GeneratorValue from SysGenerators where GeneratorName = "
                       "'JOV_YEARS_G_NEW_REC'")
                  .toLongLong(),
              first + 1);
}
