/*
 * Tests CredentialThrottle. admit throws Exception while a user or an address is held back, and
 * recordFailure and recordSuccess feed the counts that decide this; run bounds how many checks go
 * on at once. SetUp installs a FixedClock as the process clock and keeps a pointer to it, so tests
 * can move time to the millisecond; TearDown installs nullptr in its place.
 */
#include "platform/appserver/CredentialThrottle.h"
#include "FixedClock.h"
#include "WaitUntil.h"
#include "platform/data/Exception.h"

#include <QScopeGuard>
#include <QSemaphore>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

class CredentialThrottleTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto fixed = std::make_unique<FixedClock>(TDateTime::encodeDate(2026, 6, 1));
        // The pointer is taken before the clock is moved into Clock::install, which then owns it.
        clock = fixed.get();
        Clock::install(std::move(fixed));
    }
    void TearDown() override { Clock::install(nullptr); }

    // Turns admit's exception into false, so tests can assert on a bool.
    bool admitted(const QString& user, const QString& address) {
        try {
            throttle.admit(user, address);
            return true;
        } catch (const Exception&) {
            return false;
        }
    }
    void fail(const QString& user, const QString& address, int times) {
        for (int i = 0; i < times; ++i)
            throttle.recordFailure(user, address);
    }

    CredentialThrottle throttle{2};
    FixedClock* clock = nullptr;
};

TEST_F(CredentialThrottleTest, HoldsAUserBackLongerAfterEachFailureUpToTheCap) {
    // One failure short of the threshold, so the next admit still passes.
    fail("jane", {}, CredentialThrottle::UserFailuresBeforeHold - 1);
    EXPECT_TRUE(admitted("jane", {})) << "the first failures cost nothing";
    int expected = 1;
    for (int failure = 0; failure < 12; ++failure) {
        SCOPED_TRACE(failure);
        // Names are written in mixed case here and below, and the hold still applies, so users are
        // matched regardless of case.
        fail("JANE", {}, 1);
        EXPECT_FALSE(admitted("jane", {}));
        // Stops 10 ms before the hold ends; the next 20 ms end 10 ms past it. With expected at 1,
        // 2, 4 and so on seconds, the hold doubles with each further failure.
        clock->advanceMSecs(expected * 1000LL - 10);
        EXPECT_FALSE(admitted("Jane", {})) << "still held just before " << expected << " s";
        clock->advanceMSecs(20);
        EXPECT_TRUE(admitted("jane", {}));
        EXPECT_TRUE(admitted("bob", {})) << "other users are not held";
        // After 12 failures expected is min(4096, MaxHoldSeconds); the check after the loop needs
        // this to equal the cap.
        expected = std::min(expected * 2, CredentialThrottle::MaxHoldSeconds);
    }
    EXPECT_EQ(expected, CredentialThrottle::MaxHoldSeconds);

    throttle.recordSuccess("jane");
    fail("jane", {}, 1);
    EXPECT_TRUE(admitted("jane", {})) << "a passed check starts the count again";
}

TEST_F(CredentialThrottleTest, HoldsAnAddressThatGuessesManyUsers) {
    // One failure for each of that many different users, all from the same address.
    for (int i = 0; i < CredentialThrottle::AddressFailuresBeforeHold; ++i)
        fail(QString("user%1").arg(i), "10.0.0.7", 1);
    EXPECT_FALSE(admitted("someone", "10.0.0.7"));
    EXPECT_TRUE(admitted("someone", "10.0.0.8"));
    EXPECT_TRUE(admitted("someone", {})) << "the in-process server has no address";
    // 1001 ms later, the address is admitted again.
    clock->advanceMSecs(1001);
    EXPECT_TRUE(admitted("someone", "10.0.0.7"));
}

TEST_F(CredentialThrottleTest, ForgetsFailuresAnHourAfterTheLast) {
    fail("jane", {}, CredentialThrottle::UserFailuresBeforeHold - 1);
    // Just past the forgetting time since the last failure, so the earlier failures no longer
    // count toward the threshold.
    clock->advanceMSecs((CredentialThrottle::ForgetAfterSeconds + 1) * 1000LL);
    fail("jane", {}, 1);
    EXPECT_TRUE(admitted("jane", {}));
}

TEST_F(CredentialThrottleTest, RunsNoMoreChecksAtOnceThanItHasSlots) {
    constexpr int kChecks = 6;
    std::atomic<int> inside = 0;
    // The highest number of checks seen inside run at once.
    std::atomic<int> most = 0;
    std::atomic<int> done = 0;
    QSemaphore finish;
    std::vector<std::thread> threads;
    // Whatever happens, no thread is left waiting.
    const auto joinAll = qScopeGuard([&] {
        finish.release(kChecks);
        for (auto& t : threads)
            t.join();
    });
    for (int i = 0; i < kChecks; ++i)
        threads.emplace_back([&] {
            throttle.run([&] {
                const int now = ++inside;
                int seen = most;
                // Raises most to now unless it is already at least now; a failed
                // compare_exchange_weak reloads seen and the loop tries again.
                while (now > seen && !most.compare_exchange_weak(seen, now)) {
                }
                finish.acquire();
                --inside;
                return 0;
            });
            ++done;
        });
    ASSERT_TRUE(
        waitUntil("every slot to be taken", [&] { return inside == throttle.concurrentChecks(); }));
    for (int released = 0; released < kChecks; ++released) {
        // Each round releases one permit to a check already running and waits for that check to
        // finish, which lets one waiting thread in.
        ASSERT_TRUE(waitUntil("a check to be running", [&] { return inside > 0; }));
        finish.release();
        ASSERT_TRUE(waitUntil("it to end", [&] { return done == released + 1; }));
    }
    // The peak equals the slot count, so run never let more checks in at once.
    EXPECT_EQ(most, throttle.concurrentChecks());
}

} // namespace
