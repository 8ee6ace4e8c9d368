/*
 * Starts the zrmbsrv process over a test database with a [Limits] section and drives it with raw
 * socket clients and logged-on connections. Each test checks that a limit closes or refuses only
 * the client that broke it while other sessions go on being served: greeting, frame, log-on and
 * idle times, connection counts, the per-session result budget, request echoes and stop signals.
 * ZrmbsrvLimits builds a new database and server on each start call, so a test that loops over
 * cases restarts the server for each one. ZrmbsrvMemory runs on each engine through
 * ZrmbsrvOverEngine and its settings override, and it reads the server process's memory and peak
 * figures. Those memory bounds are skipped under a sanitizer.
 */
#include "RawClient.h"
#include "ServerLogon.h"
#include "ServerTestDatabase.h"
#include "TempFolder.h"
#include "TestRequestContext.h"
#include "WaitUntil.h"
#include "ZrmbsrvOverEngine.h"
#include "ZrmbsrvProcess.h"
#include "platform/data/EProviderNotFound.h"
#include "platform/data/RequestContext.h"
#include "platform/data/TClientDataSet.h"
#include "platform/wire/AppServerFrameReader.h"
#include "platform/wire/AppServerFrameWriter.h"
#include "platform/wire/WireCodec.h"

#include <QtEndian>
#include <atomic>
#include <csignal>
#include <gtest/gtest.h>
#include <iostream>
#include <thread>

// zrmbsrv under clients that overstay, flood, send too much or go on working while it stops.
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool MemoryIsMeasurable = false; // a sanitizer keeps freed memory and adds its own
#else
constexpr bool MemoryIsMeasurable = true;
#endif

// Three loopback addresses let one machine act as distinct client addresses for the per-address
// and per-state limits.
const QHostAddress Here(QStringLiteral("127.0.0.1"));
const QHostAddress Elsewhere(QStringLiteral("127.0.0.2"));
const QHostAddress ThirdPlace(QStringLiteral("127.0.0.3"));

// A header that only announces `length` bytes: HeaderSize bytes with the length written big-endian
// at the start and the rest left zero. Sent ahead of fewer bytes than it announces, it leaves the
// server waiting for the rest of a frame.
QByteArray header(quint32 length) {
    QByteArray bytes(AppServerFrame::HeaderSize, '\0');
    qToBigEndian(length, bytes.data());
    return bytes;
}

// Sends `bytes` one at a time, a byte whenever `interval` passes without the server closing.
bool closedWhileTrickling(RawClient& client, const QByteArray& bytes, int intervalMsecs) {
    // Returns true as soon as a close is seen, so the later bytes are never sent; false means
    // every byte went out and the connection stayed open.
    for (const char byte : bytes) {
        client.send(QByteArray(1, byte));
        if (client.closedByServer(intervalMsecs))
            return true;
    }
    return false;
}

} // namespace

// Each start() replaces both the database and the server process, so a test can call it once per
// case and each case begins with an empty log.
class ZrmbsrvLimits : public ::testing::Test {
protected:
    void start(const QString& limits) {
        db = std::make_unique<ServerTestDatabase>(ServerTestDatabase::Engine::SQLite);
        ServerLogon::createAdministrator(db->location());
        // The limits are appended under a [Limits] heading, so callers pass only key=value lines.
        server = std::make_unique<ZrmbsrvProcess>(db->location(), "[Limits]\n" + limits);
    }
    // A raw connection from `from` that has sent Hello and was answered; a refusal is recorded as
    // a test failure, not thrown, so the caller still gets the client.
    std::unique_ptr<RawClient> greeted(const QHostAddress& from = Here) {
        auto c = std::make_unique<RawClient>(server->port(), from);
        c->send(RawClient::hello());
        const auto a = c->answer();
        EXPECT_TRUE(a && a->name == "ok") << (a ? a->detail.toStdString() : "no answer");
        return c;
    }
    std::unique_ptr<SocketConnection> loggedOn() {
        auto c = server->connection();
        c->Open();
        ServerLogon::logOn(*c);
        return c;
    }
    // This generator is refused before log-on, so a positive id shows the session is still logged
    // on and served.
    void expectServing(SocketConnection& c) {
        EXPECT_GT(c.GenerateUniqueID("JOV_YEARS_G_NEW_REC", 1).toInt64(), 0);
    }

    std::unique_ptr<ServerTestDatabase> db;
    std::unique_ptr<ZrmbsrvProcess> server;
};

// Each key must appear in --help as key=, and a settings file setting it to 0 must make the server
// exit with 1 and name the key. The same file is rewritten for each key.
TEST_F(ZrmbsrvLimits, EveryLimitIsASettingThatHelpNamesAndThatRefusesNonsense) {
    QString help;
    ASSERT_EQ(ZrmbsrvProcess::run({"--help"}, &help), 0);
    TempFolder folder;
    for (const char* key :
         {"HelloSeconds", "FrameSeconds", "LogOnSeconds", "MaxConnectionsPerAddress",
          "MaxUngreetedConnections", "MaxResultBytesPerSession", "StartLockSeconds",
          "WriteStatementSeconds"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(help.contains(QString(key) + "=")) << help.toStdString();
        folder.write("bad.ini", QStringLiteral("[Limits]\n%1=0\n").arg(key).toUtf8());
        QString out;
        EXPECT_EQ(ZrmbsrvProcess::run({"--settings", folder.file("bad.ini")}, &out), 1);
        EXPECT_TRUE(out.contains(key)) << out.toStdString();
    }
}

// A hundred silent connections from Elsewhere stay under the per-address and ungreeted limits, so
// they are held rather than refused. The two sessions MaxSessions allows must still log on and be
// served, and each silent connection must be closed within 20 s and logged once with the
// two-second hello limit.
TEST_F(ZrmbsrvLimits, SilentConnectionsLockNobodyOutAndAreClosedAfterTheHelloLimit) {
    start("HelloSeconds=2\nMaxSessions=2\nMaxConnectionsPerAddress=500\n"
          "MaxUngreetedConnections=300\n");
    std::vector<std::unique_ptr<RawClient>> silent;
    for (int i = 0; i < 100; ++i)
        silent.push_back(std::make_unique<RawClient>(server->port(), Elsewhere));
    // Waiting for the hundred log lines makes sure the server has taken them all before the
    // log-ons compete with them.
    waitUntil("the silent connections to be taken",
              [&] { return server->log().count(QStringLiteral(": connected")) >= 100; });

    const auto first = loggedOn();
    const auto second = loggedOn();
    expectServing(*first);
    expectServing(*second);

    for (auto& c : silent)
        EXPECT_TRUE(c->closedByServer(20000));
    EXPECT_EQ(server->log().count(QStringLiteral("closed after 2 s without \"Hello\"")), 100);
    expectServing(*first);
}

// Each case starts its own server with one time limit short and any other it depends on long. It
// keeps a logged-on connection open, lets a raw client overstay the limit, and checks the log line
// and that the server still serves.
TEST_F(ZrmbsrvLimits, EachTimeLimitClosesTheConnectionThatOverstaysIt) {
    struct Case {
        const char* what;
        const char* limits;
        std::function<bool(RawClient&)> overstay; // true when the server closed it
        const char* logged;
        bool loggedOnClientStays; // a quiet one, unless the limit is on quiet itself
    };
    const QByteArray request = RawClient::frameOf("GenerateUniqueID", {"JOV_YEARS_G_NEW_REC", 1});
    const QList<Case> cases = {
        {"a connection that never greets", "HelloSeconds=1\n",
         [](RawClient& c) { return c.closedByServer(20000); }, "without \"Hello\"", true},
        {"a greeting one byte at a time", "HelloSeconds=2\nFrameSeconds=3600\n",
         [](RawClient& c) { return closedWhileTrickling(c, RawClient::hello(), 500); },
         "without \"Hello\"", true},
        {"a request one byte at a time", "FrameSeconds=2\nSessionIdleSeconds=3600\n",
         [&](RawClient& c) {
             c.send(RawClient::hello());
             // The same trickle serves two cases: with FrameSeconds=2 the partial request is timed
             // out, while in the next case only the idle limit can end it.
             return c.answer() && closedWhileTrickling(c, request, 500);
         },
         "closed after 2 s with a request of which", true},
        {"bytes that never make a whole request", "FrameSeconds=3600\nSessionIdleSeconds=2\n",
         [&](RawClient& c) {
             // The frame limit here is an hour, so the session is closed as idle; the logged-on
             // connection is idle just as long, which is why this case does not expect it to stay.
             c.send(RawClient::hello());
             return c.answer() && closedWhileTrickling(c, request, 500);
         },
         "closed after 2 s without a request", false},
        {"a session that never logs on", "LogOnSeconds=2\n",
         [](RawClient& c) {
             c.send(RawClient::hello());
             // Hello is answered and then nothing follows, so only the two-second log-on limit can
             // close it.
             return c.answer() && c.closedByServer(20000);
         },
         "closed after 2 s without logging on", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new server per case, so an earlier case's closings and log lines do not count here.
        start(c.limits);
        const auto working = loggedOn();
        RawClient client(server->port());
        EXPECT_TRUE(c.overstay(client));
        EXPECT_TRUE(server->log().contains(c.logged)) << server->log().toStdString();
        if (c.loggedOnClientStays)
            expectServing(*working);
        // A new log-on after the closing shows the server still takes sessions, whether or not the
        // quiet one survived.
        expectServing(*loggedOn());
    }
}

TEST_F(ZrmbsrvLimits, AFrameThatNeverCompletesIsDroppedWithItsMemory) {
    start("FrameSeconds=2\nMaxFrameBytes=67108864\n");
    RawClient client(server->port());
    client.send(RawClient::hello());
    ASSERT_TRUE(client.answer());
    const qint64 before = server->memoryKiB();
    constexpr int kSent = 40 * 1024 * 1024;
    // The header announces 60 MiB, under the 64 MiB MaxFrameBytes, but only 40 MiB follow, so the
    // frame never completes and FrameSeconds must close it.
    client.send(header(60 * 1024 * 1024) + QByteArray(kSent, 'x'));
    // Growth above 90% of the 40 MiB sent, that is before + 36864 KiB, shows the server buffered
    // the partial frame before it was dropped.
    if (MemoryIsMeasurable) // else only the closing is seen
        waitUntil("the server to hold the bytes",
                  [&] { return server->memoryKiB() > before + kSent / 1024 * 9 / 10; });
    EXPECT_TRUE(client.closedByServer(20000));
    EXPECT_TRUE(server->log().contains("of which")) << server->log().toStdString();
    // Afterwards memory must fall below a quarter of what was sent, before + 10240 KiB, showing
    // the buffer went with the connection.
    if (MemoryIsMeasurable)
        waitUntil("the bytes to be freed",
                  [&] { return server->memoryKiB() < before + kSent / 1024 / 4; });
}

// Three held connections fill a limit of three. A fourth from refusedFrom gets an error saying
// there is no room and is closed, and once one held connection is gone, a new one from the same
// address gets ok.
TEST_F(ZrmbsrvLimits, EachConnectionLimitRefusesTheOneBeyondItAndLetsTheNextIn) {
    struct Case {
        const char* what;
        const char* limits;
        bool heldGreet;
        QHostAddress refusedFrom;
        bool refusedAtHello; // else at once, before its greeting is read
    };
    // Per address, the fourth comes from the same address as the three held. Before Hello, three
    // ungreeted connections are held and the fourth comes from a third address, so only the
    // ungreeted count is full. For sessions, the three held are greeted and the fourth is refused
    // at its own Hello.
    const QList<Case> cases = {
        {"per address", "MaxConnectionsPerAddress=3\n", true, Elsewhere, false},
        {"before Hello", "MaxUngreetedConnections=3\n", false, ThirdPlace, false},
        {"greeted sessions", "MaxSessions=3\n", true, ThirdPlace, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.limits);
        std::vector<std::unique_ptr<RawClient>> held;
        for (int i = 0; i < 3; ++i)
            held.push_back(c.heldGreet ? greeted(Elsewhere)
                                       : std::make_unique<RawClient>(server->port(), Elsewhere));
        waitUntil("the held connections to be taken",
                  [&] { return server->log().count(QStringLiteral(": connected")) >= 3; });

        RawClient refused(server->port(), c.refusedFrom);
        refused.send(RawClient::hello());
        const auto answer = refused.answer();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->name, "error");
        EXPECT_TRUE(answer->detail.contains("no room")) << answer->detail.toStdString();
        EXPECT_TRUE(refused.closedByServer());
        // A refusal made before the greeting is read logs ": refused, "; one made at Hello does
        // not, so the expected presence is the opposite of refusedAtHello.
        EXPECT_EQ(server->log().contains(": refused, "), !c.refusedAtHello);

        if (!c.heldGreet) // greeting frees the place it held
            held.front()->send(RawClient::hello());
        else
            held.front()->abort();
        // Each try opens a new client, so the loop ends on the first one answered ok once the
        // server has seen the hello or the abort.
        EXPECT_TRUE(waitUntil("a place to be free again", [&] {
            RawClient next(server->port(), c.refusedFrom);
            next.send(RawClient::hello());
            const auto a = next.answer();
            return a && a->name == "ok";
        }));
    }
}

// With one connection allowed per address and Elsewhere holding it, thirty more from Elsewhere are
// refused. A client from Here must still be answered ok within 5 s, and the last refused client
// must still get its refusal.
TEST_F(ZrmbsrvLimits, RefusingClientsDoesNotDelayAnAcceptedOne) {
    start("MaxConnectionsPerAddress=1\n");
    const auto holder = greeted(Elsewhere);
    // Clients that neither read their refusal nor close: a refusal that waited for them would
    // hold the accept loop a while for each.
    std::vector<std::unique_ptr<RawClient>> refused;
    for (int i = 0; i < 30; ++i)
        refused.push_back(std::make_unique<RawClient>(server->port(), Elsewhere));
    RawClient accepted(server->port(), Here);
    accepted.send(RawClient::hello());
    const auto answer = accepted.answer(5000);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->name, "ok");
    const auto refusal = refused.back()->answer();
    ASSERT_TRUE(refusal);
    EXPECT_TRUE(refusal->detail.contains("no room"));
}

TEST_F(ZrmbsrvLimits, ALargeApplyCostsTheServerAFewTimesItsSize) {
    start("");
    db->exec("CREATE TABLE BigNotes (ID integer NOT NULL PRIMARY KEY, NOTE varchar(1000))");
    const auto c = loggedOn();
    Variant ownerData = requestContext("ID");
    TClientDataSet notes;
    notes.setRemoteServer(c.get());
    notes.setProviderName(
        c->RequestProvider({}, "select ID, NOTE from BigNotes", "dbJOV", Variant(), ownerData));
    notes.Open();
    int id = 0;
    const auto addRows = [&](int rows) {
        for (int i = 0; i < rows; ++i) {
            notes.Append();
            notes.FieldByName("ID")->setAsInteger(++id);
            notes.FieldByName("NOTE")->setAsString(QString(1000, QChar('a' + id % 26)));
            notes.Post();
        }
    };
    addRows(100); // the server's code and caches warm
    ASSERT_EQ(notes.ApplyUpdates(0), 0);

    // About 14 MB of notes in one apply: 14000 rows of 1000 characters.
    addRows(14'000);
    // The bound is set from the encoded delta's size, as the request that goes over the wire.
    const qint64 requestKiB = WireCodec::encode(notes.Delta()).size() / 1024;
    const qint64 before = server->memoryKiB();
    server->resetPeakMemory(); // the log-on's password check took more
    ASSERT_EQ(notes.ApplyUpdates(0), 0);
    // VmHWM is the peak since the reset, so peak - before is the most the apply added; it must
    // stay within three times the request.
    const qint64 peak = server->memoryKiB("VmHWM");
    EXPECT_EQ(db->value("select count(*) from BigNotes").toInt(), id);
    std::cout << "request " << requestKiB << " KiB, server memory before " << before
              << " KiB, peak " << peak << " KiB (" << double(peak - before) / double(requestKiB)
              << " times the request)\n";
    if (MemoryIsMeasurable) {
        EXPECT_LE(peak - before, 3 * requestKiB);
    }
}

TEST_F(ZrmbsrvLimits, NoAnswerOrLogLineQuotesTheRequest) {
    start("MaxFrameBytes=65536\n");
    // A text that must never come back: each case places it in a call name, a version, a value of
    // the wrong type, extra values, a broken frame or an oversized one.
    const QString marker = QStringLiteral("Mk7-quoted-back-Qz");
    struct Case {
        const char* what;
        bool greetFirst;
        QByteArray bytes;
    };
    // The header announces 100 KiB, over the 64 KiB MaxFrameBytes, and the marker follows it.
    QByteArray oversize = header(100 * 1024) + marker.toUtf8();
    const QList<Case> cases = {
        {"a call of that name before Hello", false, RawClient::frameOf(marker, {})},
        {"a greeting with a text for its version", false, RawClient::frameOf("Hello", {marker})},
        {"a call of that name", true, RawClient::frameOf(marker, {})},
        {"a text where a number belongs", true,
         RawClient::frameOf("GetRecords", {"P1", marker, true, Variant(), requestContext("#")})},
        {"too many values", true, RawClient::frameOf("GetRelationID", {marker, marker})},
        {"a broken frame around it", true, RawClient::framed("\xff\x13" + marker.toUtf8())},
        {"a frame over the limit", true, oversize},
    };
    // Each case gets its own connection, greeted first where the case needs a session.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawClient client(server->port());
        if (c.greetFirst) {
            client.send(RawClient::hello());
            ASSERT_TRUE(client.answer());
        }
        client.send(c.bytes);
        const auto a = client.answer();
        ASSERT_TRUE(a);
        EXPECT_EQ(a->name, "error");
        // The raw answer bytes are searched, not just the detail text, so no field of the answer
        // may carry the marker.
        EXPECT_FALSE(a->bytes.contains(marker.toUtf8())) << a->detail.toStdString();
    }
    {
        // An error that names what the request named stays the length of a message.
        RawClient client(server->port());
        client.send(RawClient::hello());
        ASSERT_TRUE(client.answer());
        // A provider name of 50,000 characters must not make the error grow with it: the answer
        // stays under 2000 bytes.
        client.send(RawClient::frameOf("GetParams", {QString(50'000, 'p'), requestContext("#")}));
        const auto a = client.answer();
        ASSERT_TRUE(a);
        EXPECT_EQ(a->name, "error");
        EXPECT_LT(a->bytes.size(), 2000);
    }
    // The log is read once every session has ended, so lines written at their closing are searched
    // too.
    waitUntil("the sessions to end", [&] { return server->openSessions() == 0; });
    EXPECT_FALSE(server->log().contains(marker)) << server->log().toStdString();
}

// For SIGTERM and then SIGINT, six clients fetch a 20000-row result in a loop until the server
// goes. The stop must exit with 0, log each busy session as closed for the shut-down, and end the
// log with "stopped".
TEST_F(ZrmbsrvLimits, AStopSignalEndsBusySessionsAndTheServerInOrder) {
    for (const int signalNumber : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signalNumber);
        start("");
        db->exec("CREATE TABLE BigRows (ID integer NOT NULL PRIMARY KEY, NAME varchar(20))");
        // A recursive query makes the 20000 rows inside the database.
        db->exec("INSERT INTO BigRows (ID, NAME) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                 "SELECT i + 1 FROM n WHERE i < 20000) SELECT i, 'row ' || i FROM n");
        constexpr int kClients = 6;
        std::atomic<int> fetches{0};
        std::vector<std::thread> clients;
        for (int i = 0; i < kClients; ++i)
            clients.emplace_back([&] {
                try {
                    const auto c = loggedOn();
                    // Loops until a call throws; a new dataset and provider each time keeps every
                    // client in the middle of fetching.
                    for (;;) {
                        TClientDataSet rows;
                        rows.setRemoteServer(c.get());
                        Variant ownerData = requestContext("ID");
                        rows.setProviderName(c->RequestProvider({}, "select ID, NAME from BigRows",
                                                                "dbJOV", Variant(), ownerData));
                        rows.Open();
                        ++fetches;
                    }
                } catch (const std::exception&) {
                    // the server went away: what this client waits for
                }
            });
        // Twelve fetches in all before the signal, so the sessions are busy when it arrives.
        waitUntil("every client to be fetching", [&] { return fetches >= 2 * kClients; });
        EXPECT_EQ(server->stop(signalNumber), 0);
        for (auto& t : clients)
            t.join();
        const QString log = server->log();
        EXPECT_TRUE(log.contains("shutting down")) << log.toStdString();
        EXPECT_EQ(log.count("closed for the server's shut-down"), kClients);
        EXPECT_TRUE(log.trimmed().endsWith("stopped")) << log.toStdString();
        server.reset(); // reports what a sanitizer found
    }
}

namespace {

using Engine = ServerTestDatabase::Engine;

// The per-session result budget of 4 MiB, written into the settings and used in every memory bound
// below.
constexpr qint64 kBudgetBytes = 4 * 1024 * 1024;

// `rows` rows of a thousand characters, made by the query itself.
QString wideRows(Engine engine, int rows) {
    // SQLite builds each row's text as the hex of 500 zero bytes, 1000 characters, followed by the
    // row number; other engines use repeat and generate_series for the same shape.
    if (engine == Engine::SQLite)
        return QStringLiteral(
                   "with recursive n(i) as (select 1 union all select i + 1 from n"
                   " where i < %1) select i as ID, hex(zeroblob(500)) || i as TXT from n")
            .arg(rows);
    return QStringLiteral("select i as ID, repeat('0', 1000) || i as TXT from"
                          " generate_series(1, %1) as g(i)")
        .arg(rows);
}

// The rows an answer to a fetch carries, a part's or the last one's.
int rowsIn(const RawClient::Answer& answer) {
    AppServerFrameReader reader(answer.bytes);
    // A "part" answer carries a bare packet and the final "ok" carries a fetch result that wraps
    // one; any other answer counts as -1.
    if (answer.name == "part")
        return reader.packet().rowCount();
    return answer.name == "ok" ? reader.fetchResult().Packet.rowCount() : -1;
}

// Every row a fetch's answers carry, its parts' and the last one's; -1 when it failed.
int rowsOfFetch(RawClient& client) {
    int rows = 0;
    for (;;) {
        // Answers may come up to 30 s apart; rows are summed until the final ok, and a missing or
        // error answer fails the test.
        const auto a = client.answer(30000);
        if (!a || a->name == "error") {
            ADD_FAILURE() << (a ? a->detail.toStdString() : "no answer");
            return -1;
        }
        rows += rowsIn(*a);
        if (a->name == "ok")
            return rows;
    }
}

} // namespace

// What a session holds for its client stays within [Limits] MaxResultBytesPerSession, on each
// engine, however the client leaves its results half-read or unread.
class ZrmbsrvMemory : public ZrmbsrvOverEngine {
protected:
    QString settings() const override {
        // The clients read one after another, and a slow build takes long over each: a session
        // waiting for its client is not closed meanwhile.
        return QStringLiteral("[Limits]\nMaxResultBytesPerSession=%1\nFrameSeconds=600\n")
            .arg(kBudgetBytes);
    }
    // The server's peak since `before` in KiB, printed for the record.
    qint64 growthKiB(qint64 before, const char* what) const {
        const qint64 peak = server->memoryKiB("VmHWM");
        std::cout << what << ": server memory before " << before << " KiB, peak " << peak
                  << " KiB, budget " << kBudgetBytes / 1024 << " KiB per session\n";
        return peak - before;
    }
};

// Three sessions each open twelve results of 2000 wide rows and read only ten rows of each. Their
// peak must stay near their budgets, and the oldest result of each must be closed while the newest
// two stay whole.
TEST_P(ZrmbsrvMemory, HalfReadResultsBeyondTheBudgetAreClosedOldestFirst) {
    constexpr int kSessions = 3;
    constexpr int kProviders = 12;
    constexpr int kRows = 2000; // some 2 MB each
    std::vector<std::unique_ptr<SocketConnection>> sessions;
    for (int s = 0; s < kSessions; ++s)
        sessions.push_back(loggedOn());
    const qint64 before = server->memoryKiB();
    server->resetPeakMemory();
    std::vector<std::vector<QString>> providers(kSessions);
    for (int s = 0; s < kSessions; ++s)
        for (int p = 0; p < kProviders; ++p) {
            // Each new one reads the rest of the one before it aside.
            Variant ownerData = requestContext();
            const QString provider = sessions[s]->RequestProvider({}, wideRows(GetParam(), kRows),
                                                                  "dbJOV", Variant(), ownerData);
            ASSERT_EQ(
                sessions[s]->getRecords(provider, 10, true, Variant(), ownerData).Packet.rowCount(),
                10);
            providers[s].push_back(provider);
        }
    const qint64 grown = growthKiB(before, "half-read results");
    // A rest growing past its storage briefly holds the old and the new; left unchecked the
    // results would take some 75 MB.
    if (MemoryIsMeasurable) {
        // With 3 sessions: 2 × 4096 KiB each plus 16 MiB, that is 24576 + 16384 = 40960 KiB.
        EXPECT_LE(grown, kSessions * 2 * kBudgetBytes / 1024 + 16 * 1024);
    }

    for (int s = 0; s < kSessions; ++s) {
        try {
            Variant ownerData = requestContext();
            // Asking for more rows of the oldest result must fail, because it was closed to stay
            // within the budget.
            sessions[s]->getRecords(providers[s].front(), 10, false, Variant(), ownerData);
            ADD_FAILURE() << "the oldest half-read result was kept";
        } catch (const EProviderNotFound& e) {
            EXPECT_TRUE(e.message().contains("closed this half-read result"))
                << e.message().toStdString();
        }
        // The newest is whole; and the one before it, read aside, within the budget.
        for (auto p = providers[s].rbegin(); p != providers[s].rbegin() + 2; ++p) {
            Variant ownerData = requestContext();
            const FetchResult rest = sessions[s]->getRecords(*p, -1, false, Variant(), ownerData);
            EXPECT_EQ(rest.Packet.rowCount(), kRows - 10);
            // The rest starts at ID 11, just after the ten read first, and holds the other 1990
            // rows.
            EXPECT_EQ(rest.Packet.value(0, 0).toInt64(), 11);
        }
    }
}

// A raw client resumes a logged-on session by its token, asks for 80000 wide rows and reads none
// of the answers.
TEST_P(ZrmbsrvMemory, AClientThatReadsNothingHoldsUpItsSessionNotTheServersMemory) {
    constexpr int kRows = 80'000; // some 80 MB
    QString token;
    const auto other = loggedOn(&token);
    RawClient client(server->port());
    client.send(RawClient::hello());
    ASSERT_TRUE(client.answer());
    client.send(RawClient::resume(ServerLogon::AdminUser, token));
    ASSERT_TRUE(client.answer());
    client.send(RawClient::frameOf("RequestProvider", {QString(), wideRows(GetParam(), kRows),
                                                       "dbJOV", Variant(), requestContext()}));
    const auto requested = client.answer();
    ASSERT_TRUE(requested && requested->name == "ok") << requested->detail.toStdString();
    // The ok answer's value is the provider handle the fetch below names.
    const QString provider = AppServerFrameReader(requested->bytes).variant().toString();

    const qint64 before = server->memoryKiB();
    server->resetPeakMemory();
    client.send(
        RawClient::frameOf("GetRecords", {provider, -1, true, Variant(), requestContext()}));
    // Memory is measured only once the log says the session waits for its client, that is once its
    // budget is full.
    ASSERT_TRUE(waitUntil("the session to wait for its client",
                          [&] { return server->log().contains("waits for its client"); }));
    // The rest of the server serves meanwhile.
    EXPECT_GT(other->GenerateUniqueID("JOV_YEARS_G_NEW_REC", 1).toInt64(), 0);
    const qint64 grown = growthKiB(before, "an unread fetch");
    // Besides what waits for the client, one part of the fetch on its way: its rows, its frame
    // and the socket's copy. Left unchecked the answer would take the whole result.
    if (MemoryIsMeasurable) {
        // The budget plus 32 MiB for one part on its way: 4096 + 32768 = 36864 KiB.
        EXPECT_LE(grown, kBudgetBytes / 1024 + 32 * 1024);
    }

    // Reading now must still deliver every row, and the session must then answer another call.
    EXPECT_EQ(rowsOfFetch(client), kRows);
    client.send(RawClient::frameOf("GenerateUniqueID", {"JOV_YEARS_G_NEW_REC", 1}));
    const auto next = client.answer();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->name, "ok");
}

// Eight sessions, each with half-read results up to its budget and a long fetch of wide rows its
// client does not read: together they hold no more than their budgets allow, as the parts of the
// fetch are cut to a share of the budget in bytes, not to a number of rows, and wait for the
// client within what the budget leaves.
TEST_P(ZrmbsrvMemory, EightSessionsTogetherStayWithinTheirBudgets) {
    constexpr int kSessions = 8;
    constexpr int kHalfRead = 6;  // of some 2 MB each
    constexpr int kRows = 40'000; // some 40 MB
    QString token;
    const auto other = loggedOn(&token);
    // Sends one call and expects ok; returns the answer's value, or an empty Variant when there
    // was no answer.
    const auto ask = [](RawClient& c, const QString& call, const VariantList& values) {
        c.send(RawClient::frameOf(call, values));
        const auto a = c.answer();
        EXPECT_TRUE(a && a->name == "ok") << (a ? a->detail.toStdString() : "no answer");
        return a ? AppServerFrameReader(a->bytes).variant() : Variant();
    };
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int s = 0; s < kSessions; ++s) {
        auto c = std::make_unique<RawClient>(server->port());
        c->send(RawClient::hello());
        ASSERT_TRUE(c->answer());
        c->send(RawClient::resume(ServerLogon::AdminUser, token));
        ASSERT_TRUE(c->answer());
        clients.push_back(std::move(c));
    }
    const qint64 before = server->memoryKiB();
    server->resetPeakMemory();
    for (auto& c : clients) {
        for (int p = 0; p < kHalfRead; ++p) {
            const QString provider =
                ask(*c, "RequestProvider",
                    {QString(), wideRows(GetParam(), 2000), "dbJOV", Variant(), requestContext()})
                    .toString();
            ask(*c, "GetRecords", {provider, 10, true, Variant(), requestContext()});
        }
        const QString unread =
            ask(*c, "RequestProvider",
                {QString(), wideRows(GetParam(), kRows), "dbJOV", Variant(), requestContext()})
                .toString();
        // The long fetch is sent but its answers are not read, so each session ends waiting for
        // its client.
        c->send(RawClient::frameOf("GetRecords", {unread, -1, true, Variant(), requestContext()}));
    }
    ASSERT_TRUE(waitUntil("every session to wait for its client", [&] {
        return server->log().count("waits for its client") == kSessions;
    }));
    EXPECT_GT(other->GenerateUniqueID("JOV_YEARS_G_NEW_REC", 1).toInt64(), 0);
    const qint64 grown = growthKiB(before, "eight sessions");
    // As for one session, a rest growing past its storage briefly holds the old and the new; the
    // parts on their way are small. Each answer cut to a number of rows instead of bytes would
    // hold some 15 MB beside its session's budget.
    if (MemoryIsMeasurable) {
        // Eight sessions: 8 × 8192 + 16384 = 81920 KiB.
        EXPECT_LE(grown, kSessions * 2 * kBudgetBytes / 1024 + 16 * 1024);
    }
    for (auto& c : clients)
        EXPECT_EQ(rowsOfFetch(*c), kRows);
}

// A request counts against the budget from its first byte: the half-read results it has no room
// beside are closed, oldest first, before it runs.
TEST_P(ZrmbsrvMemory, ARequestMakesRoomForItselfInTheBudget) {
    auto c = loggedOn();
    std::vector<QString> providers;
    for (int p = 0; p < 2; ++p) {
        Variant ownerData = requestContext();
        providers.push_back(
            c->RequestProvider({}, wideRows(GetParam(), 1500), "dbJOV", Variant(), ownerData));
        ASSERT_EQ(c->getRecords(providers.back(), 10, true, Variant(), ownerData).Packet.rowCount(),
                  10);
    }
    // An apply of some 3 MB: the budget of 4 MB leaves no room for the first result beside it.
    TClientDataSet notes;
    notes.setRemoteServer(c.get());
    Variant notesOwner = requestContext("AUDITID");
    notes.setProviderName(
        c->RequestProvider({}, "select AUDITID, ANEW_VALUE from JOV_AUDIT where 0 = 1", "dbJOV",
                           Variant(), notesOwner));
    notes.Open();
    for (int i = 1; i <= 3000; ++i) {
        notes.Append();
        notes.FieldByName("AUDITID")->setAsInteger(900000 + i);
        notes.FieldByName("ANEW_VALUE")->setAsString(QString(1000, QChar('a' + i % 26)));
        notes.Post();
    }
    ASSERT_EQ(notes.ApplyUpdates(0), 0);
    try {
        Variant ownerData = requestContext();
        // The first, oldest half-read result must be the one closed.
        c->getRecords(providers.front(), 10, false, Variant(), ownerData);
        ADD_FAILURE() << "the half-read result stayed beside the request";
    } catch (const EProviderNotFound& e) {
        EXPECT_TRUE(e.message().contains("closed this half-read result"))
            << e.message().toStdString();
    }
}

JOV_INSTANTIATE_ZRMBSRV_ENGINES(ZrmbsrvMemory);

// FrameSeconds also bounds how long a session waits for its client to take its answers. With a 1
// MiB budget, the 40000-row fetch fills it and the session is closed two seconds later, while
// another session is still served.
TEST_F(ZrmbsrvLimits, AClientThatTakesNoAnswerForFrameSecondsIsClosed) {
    start("FrameSeconds=2\nMaxResultBytesPerSession=1048576\n");
    const auto working = loggedOn();
    RawClient client(server->port());
    client.send(RawClient::hello());
    ASSERT_TRUE(client.answer());
    // The token comes from a second log-on whose connection is destroyed at the end of this
    // statement; the raw client resumes that session.
    client.send(RawClient::resume(ServerLogon::AdminUser, ServerLogon::logOn(*loggedOn())));
    ASSERT_TRUE(client.answer());
    client.send(RawClient::frameOf("RequestProvider", {QString(), wideRows(Engine::SQLite, 40'000),
                                                       "dbJOV", Variant(), requestContext()}));
    const auto requested = client.answer();
    ASSERT_TRUE(requested && requested->name == "ok");
    const QString provider = AppServerFrameReader(requested->bytes).variant().toString();
    client.send(
        RawClient::frameOf("GetRecords", {provider, -1, true, Variant(), requestContext()}));
    EXPECT_TRUE(waitUntil("the session to be closed", [&] {
        return server->log().contains("closed after 2 s without taking its answers");
    }));
    expectServing(*working);
}
