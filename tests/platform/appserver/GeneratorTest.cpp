/*
 * Tests the session's GenerateUniqueID. A named generator row in SysGenerators moves forward by
 * the increment, and the call returns the new stored value; bad increments and unknown names are
 * refused. Values stay unique across sessions on separate threads. The names GetServerDate and
 * GetServerTime read the installed clock instead of a row, and ExecuteProcedure reaches the same
 * results from a parameter section. TearDown removes any clock a test installed before the base
 * fixture tears down.
 */
#include "AppServerFixture.h"

#include "FixedClock.h"
#include "platform/data/Exception.h"

#include <QSet>
#include <limits>
#include <thread>

namespace {

class AppServerGenerators : public AppServerTest {
protected:
    void TearDown() override {
        Clock::install(nullptr);
        AppServerTest::TearDown();
    }
    qint64 stored(const char* name) {
        // Reads the generator's value from the table directly, bypassing the session.
        return m_db
            ->value("select GeneratorValue from SysGenerators where GeneratorName = ?",
                    {QString::fromLatin1(name)})
            .toLongLong();
    }
};

TEST_P(AppServerGenerators, HandOutTheNextValues) {
    const qint64 start = stored("JOV_AUDIT_G_NEW_REC");
    // Each call returns the value after its increment: start + 1, then start + 2, then 10 more
    // gives start + 12, which is also what is stored.
    EXPECT_EQ(m_session->GenerateUniqueID("JOV_AUDIT_G_NEW_REC", 1), Variant(start + 1));
    EXPECT_EQ(m_session->GenerateUniqueID("JOV_AUDIT_G_NEW_REC", 1), Variant(start + 2));
    EXPECT_EQ(m_session->GenerateUniqueID("JOV_AUDIT_G_NEW_REC", 10), Variant(start + 12));
    EXPECT_EQ(stored("JOV_AUDIT_G_NEW_REC"), start + 12);
    try {
        m_session->GenerateUniqueID("NO_SUCH_G_NEW_REC", 1);
        FAIL() << "an unknown generator gave a value";
    } catch (const Exception& e) {
        // The refusal names the unknown generator.
        EXPECT_TRUE(e.message().contains("NO_SUCH_G_NEW_REC"));
    }
}

// A generator moves forward, and by no more than one call's share of the key space.
TEST_P(AppServerGenerators, NeverMoveBackStandStillOrLeapBeyondTheBound) {
    const qint64 start = stored("JOV_AUDIT_G_NEW_REC");
    const struct {
        int increment;
        const char* refusal;
    } cases[] = {
        {0, "at least 1"},
        {-1, "at least 1"},
        {-1000, "at least 1"},
        {IAppServerCalls::MaxIncrement + 1, "at most"},
        {std::numeric_limits<int>::max(), "at most"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.increment);
        try {
            m_session->GenerateUniqueID("JOV_AUDIT_G_NEW_REC", c.increment);
            ADD_FAILURE() << "the generator took the increment";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.message().contains(c.refusal)) << e.message().toStdString();
        }
    }
    // No refused call moved the stored value.
    EXPECT_EQ(stored("JOV_AUDIT_G_NEW_REC"), start);
    // MaxIncrement itself is accepted and moves the generator by exactly that much.
    EXPECT_EQ(m_session->GenerateUniqueID("JOV_AUDIT_G_NEW_REC", IAppServerCalls::MaxIncrement),
              Variant(start + IAppServerCalls::MaxIncrement));
}

// Clients on connections of their own, all at once, never get the same value.
TEST_P(AppServerGenerators, StayUniqueUnderConcurrentConnections) {
    const qint64 start = stored("JOV_TRANSACT_G_NEW_REC");
    constexpr int kClients = 4;
    constexpr int kCalls = 100;
    std::vector<QList<qint64>> values(kClients);
    std::vector<QString> failures(kClients);
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c)
        clients.emplace_back([&, c] {
            try {
                // Each thread opens its own session on the server, so the calls come over separate
                // connections at once.
                auto session = m_server->openSession();
                for (int i = 0; i < kCalls; ++i)
                    values[c] << session->GenerateUniqueID("JOV_TRANSACT_G_NEW_REC", 1).toInt64();
            } catch (const Exception& e) {
                // An exception is caught inside the thread and its message kept, so it is reported
                // after the join instead of escaping the thread.
                failures[c] = e.message();
            }
        });
    for (std::thread& t : clients)
        t.join();
    QSet<qint64> all;
    for (int c = 0; c < kClients; ++c) {
        EXPECT_TRUE(failures[c].isEmpty()) << failures[c].toStdString();
        for (qint64 v : values[c])
            all.insert(v);
    }
    // There are 400 distinct values, each one of start + 1 to start + 400, and the stored value
    // ends at start + 400: no value was handed out twice or skipped.
    EXPECT_EQ(all.size(), kClients * kCalls);
    for (qint64 v = start + 1; v <= start + kClients * kCalls; ++v)
        EXPECT_TRUE(all.contains(v)) << v;
    EXPECT_EQ(stored("JOV_TRANSACT_G_NEW_REC"), start + kClients * kCalls);
}

TEST_P(AppServerGenerators, ServerDateAndTimeDirectlyAndThroughProcedures) {
    // The time of day in milliseconds: ((13 * 60 + 45) * 60 + 30) * 1000 + 250 = 49,530,250, that
    // is 13:45:30.250.
    const TDateTime now = TDateTime::fromDayAndMSecs(TDateTime::encodeDate(2026, 5, 17).dayNumber(),
                                                     ((13 * 60 + 45) * 60 + 30) * 1000 + 250);
    Clock::install(std::make_unique<FixedClock>(now));
    // Increment 1 is passed, but these names read the installed clock: the date call gives only
    // the date part, and the time call gives only the time of day, on day 0.
    const Variant date = m_session->GenerateUniqueID("GetServerDate", 1);
    const Variant time = m_session->GenerateUniqueID("GetServerTime", 1);
    EXPECT_EQ(date.toDateTime(), now.datePart());
    EXPECT_EQ(time.toDateTime().msecsOfDay(), now.msecsOfDay());
    EXPECT_EQ(time.toDateTime().dayNumber(), 0);

    const auto procedureLines = [](const QString& generator) {
        // Parameter section lines naming the generator and its increment, in the form
        // ExecuteProcedure takes them.
        return lines({"[RazaVoda]", "Alias=Payroll", "", "[Parameters]",
                      "GeneratorName=" + generator, "Increment=1"});
    };
    EXPECT_EQ(m_session->ExecuteProcedure("GenerateUniqueID", Variant::null(),
                                          procedureLines("GetServerDate")),
              date);
    EXPECT_EQ(m_session->ExecuteProcedure("GenerateUniqueID", Variant::null(),
                                          procedureLines("GetServerTime")),
              time);
    // ServerTime returns the clock's day count.
    EXPECT_EQ(m_session->ExecuteProcedure("ServerTime", Variant::null(), Variant::null()),
              Variant(now.days()));

    const qint64 start = stored("JOV_YEARS_G_NEW_REC");
    // Through the procedure, a real generator also moves by 1.
    EXPECT_EQ(m_session->ExecuteProcedure("GenerateUniqueID", Variant::null(),
                                          procedureLines("JOV_YEARS_G_NEW_REC")),
              Variant(start + 1));
}

JOV_INSTANTIATE_ENGINES(AppServerGenerators);

} // namespace
