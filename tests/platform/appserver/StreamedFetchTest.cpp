/*
 * Builds a 3000-row MANY table for each test. The rows are read through providers in packets with
 * PacketReader while the same session does other work between packets. The tests check four
 * things: rows arrive once and in order whatever runs in between; two providers read alternately
 * keep separate positions; an apply succeeds on a table created after the session's first read;
 * and a failing statement is reported only to its own reader.
 */
#include "AppServerFixture.h"

#include "platform/data/Exception.h"
#include "platform/data/TField.h"

#include <functional>

namespace {

constexpr int kRows = 3000;
// 3000 rows at 250 per packet take 12 packets.
constexpr int kPacket = 250;

QList<int> ascending(int from, int to) {
    QList<int> ids;
    for (int i = from; i <= to; ++i)
        ids << i;
    return ids;
}

// A provider read packet by packet.
struct PacketReader {
    ServerSession& session;
    QString handle;
    Variant ownerData;
    QList<int> ids;
    bool started = false;
    bool more = true;

    void next(int count) {
        const FetchResult r =
            session.getRecords(handle, count, !started, TParams().pack(), ownerData);
        started = true;
        for (int row = 0; row < r.Packet.rowCount(); ++row)
            ids << r.Packet.value(row, 0).toInt();
        more = r.MoreData;
    }
};

// A table of many packets, read while the same session runs other statements between packets.
class AppServerStreamedFetch : public AppServerTest {
protected:
    void SetUp() override {
        AppServerTest::SetUp();
        // A skipped engine has no database, so the table is not built.
        if (IsSkipped())
            return;
        m_db->exec("CREATE TABLE MANY (ID integer NOT NULL PRIMARY KEY, NAME varchar(40))");
        // A recursive CTE generates IDs 1 to 3000 in one statement that both engines accept.
        m_db->exec(QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N"
                                  " WHERE I < %1) INSERT INTO MANY (ID, NAME)"
                                  " SELECT I, 'Row ' || I FROM N")
                       .arg(kRows));
    }

    // The reader keeps the ownerData used for the request and passes it to every getRecords call.
    PacketReader reader(const QString& sql) {
        Variant ownerData = context("ID");
        const QString handle =
            requestProvider(*m_session, {}, sql, "dbJOV_NCHD", lines({}), ownerData);
        return PacketReader{*m_session, handle, ownerData, {}, false, true};
    }

    void rename(int id, const QString& name) {
        // Opens one row keyed on ID, edits NAME and applies it. The assertion requires that no
        // update failed.
        auto ds = dataSet(QStringLiteral("select ID, NAME from MANY where ID = %1").arg(id), "ID");
        ds->Open();
        ds->Edit();
        ds->FieldByName("NAME")->setAsString(name);
        ds->Post();
        ASSERT_EQ(ds->ApplyUpdates(0), 0);
    }
};

TEST_P(AppServerStreamedFetch, EveryRowOnceAndInOrderWhateverRunsBetweenPackets) {
    // The lambdas capture packet by reference, so each step sees the current number. After packet
    // 1, for example, the lookup reads ID 1 and the apply renames ID 2999.
    int packet = 0;
    const struct {
        const char* name;
        std::function<void()> between;
    } cases[] = {
        {"nothing", [] {}},
        {"another provider's fetch",
         [&] {
             auto ds = dataSet(QStringLiteral("select NAME from MANY where ID = %1").arg(packet));
             ds->Open();
             EXPECT_EQ(ds->RecordCount(), 1);
         }},
        {"an apply", [&] { rename(kRows - packet, QStringLiteral("Renamed %1").arg(packet)); }},
        {"a generator", [&] { m_session->GenerateUniqueID("JOV_AUDIT_G_NEW_REC", 1); }},
        {"a statement",
         [&] { m_session->ExecuteSQL("dbJOV_NCHD", "UPDATE MANY SET NAME = 'Set' WHERE ID = 1"); }},
    };
    for (const auto& c : cases) {
        PacketReader rows = reader("select ID, NAME from MANY order by ID");
        // The between step also runs after the last packet, once MoreData is false.
        for (packet = 1; rows.more; ++packet) {
            rows.next(kPacket);
            c.between();
        }
        // The steps change names or run other statements but never IDs, so the IDs must still be
        // exactly 1 to 3000.
        EXPECT_EQ(rows.ids, ascending(1, kRows)) << c.name;
    }
}

TEST_P(AppServerStreamedFetch, TwoProvidersReadAlternatelyEachGetTheirOwnRows) {
    PacketReader up = reader("select ID from MANY order by ID");
    PacketReader down = reader("select ID from MANY order by ID desc");
    while (up.more || down.more) {
        if (up.more)
            up.next(kPacket);
        if (down.more)
            down.next(kPacket / 3);
    }
    QList<int> descending = ascending(1, kRows);
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(up.ids, ascending(1, kRows));
    EXPECT_EQ(down.ids, descending);
}

// The tables a result comes from decide what an apply may change.
TEST_P(AppServerStreamedFetch, ATableNewerThanTheSessionsFirstReadTakesUpdates) {
    // The session makes its first read and apply before LATER exists. LATER is then created behind
    // the server's back and must still accept an apply.
    rename(1, "Read first");
    m_db->exec("CREATE TABLE LATER (ID integer NOT NULL PRIMARY KEY, NAME varchar(40))");
    m_db->exec("INSERT INTO LATER (ID, NAME) VALUES (1, 'Before')");
    auto later = dataSet("select ID, NAME from LATER", "ID");
    later->Open();
    later->Edit();
    later->FieldByName("NAME")->setAsString("After");
    later->Post();
    EXPECT_EQ(later->ApplyUpdates(0), 0);
    EXPECT_EQ(m_db->value("select NAME from LATER where ID = 1").toString(), "After");
}

// A statement that fails is an error for its own reader, never a short result, nor an error of
// the statements that run on the connection between its packets.
TEST_P(AppServerStreamedFetch, AResultThatFailsIsAnErrorForItsReaderOnly) {
    if (GetParam() != Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite divides by zero to null";
    for (const bool between : {false, true}) {
        // The row with ID 1500 divides by zero. Every ID the reader got before the failure must
        // form the prefix 1..n. With between set, a generator call is made between packets and
        // must not throw.
        PacketReader rows = reader("select ID, 10 / (ID - 1500) as Q from MANY");
        bool failed = false;
        try {
            while (rows.more) {
                rows.next(kPacket);
                if (between) {
                    EXPECT_NO_THROW(m_session->GenerateUniqueID("JOV_AUDIT_G_NEW_REC", 1));
                }
            }
        } catch (const Exception&) {
            failed = true;
        }
        EXPECT_TRUE(failed) << between;
        // The error must surface before the failing row, rather than the reader ending quietly
        // with a short result.
        EXPECT_LT(rows.ids.size(), 1500) << between;
        EXPECT_EQ(rows.ids, ascending(1, int(rows.ids.size()))) << between;
    }
}

JOV_INSTANTIATE_ENGINES(AppServerStreamedFetch);

} // namespace
