/*
 * Checks a progress token that reports a running count to one watcher callback. The watcher is
 * told on Start and on Finish, and between them at most once per kTellEveryMs. A cancel outlasts
 * later calls to Start.
 */
#include "platform/os/ProgressToken.h"

#include <QElapsedTimer>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// What a watcher was told, one line per telling.
struct Told {
    // Each entry is Count(), followed by a colon and What() when What() is set, so a Say shows up
    // in the next line told.
    QStringList lines;
    void watch(ProgressToken& token) {
        token.Watch([this](const ProgressToken& t) {
            lines << t.Count() + (t.What().isEmpty() ? QString() : QStringLiteral(": ") + t.What());
        });
    }
};

} // namespace

TEST(ProgressToken, TheWatcherIsToldAtTheStartAndTheEndAndSaysHowFar) {
    ProgressToken token;
    Told told;
    told.watch(token);
    token.Start(QStringLiteral("employees"), 3);
    token.Say(QStringLiteral("Ann"));
    token.Step(0, 3);
    token.Say(QStringLiteral("Bob"));
    token.Step(1, 3);
    token.Finish();
    ASSERT_GE(told.lines.size(), 2);
    // The first line comes from Start, before any Say, so it carries no name.
    EXPECT_EQ(told.lines.first(), "0 of 3 employees");
    // Finish reports the whole total as done (3 of 3), although the last Step was index 1, and it
    // keeps the last Say.
    EXPECT_EQ(told.lines.last(), "3 of 3 employees: Bob");
    EXPECT_EQ(token.Done(), 3);

    // A list still being fetched grows while it is walked; a count never runs backwards past 0.
    token.Start(QStringLiteral("records"), 10);
    // A step past the total raises the total to match, so 15 of 10 becomes 15 of 15.
    token.Step(15, 10);
    EXPECT_EQ(token.Count(), "15 of 15 records");
    // A negative step clamps to 0 while the new total of 20 is still taken.
    token.Step(-1, 20);
    EXPECT_EQ(token.Count(), "0 of 20 records");

    // With the watcher cleared, Finish goes untold. The last line stays the one that Start of
    // records gave, because the steps in between fell inside the rate interval.
    token.Watch({});
    token.Finish();
    EXPECT_EQ(told.lines.last(), "0 of 10 records")
        << "the steps came too soon, then no one watched";
}

TEST(ProgressToken, ManyStepsAreToldAtABoundedRate) {
    ProgressToken token;
    Told told;
    told.watch(token);
    QElapsedTimer took;
    took.start();
    token.Start(QStringLiteral("records"), 1'000'000);
    for (int i = 0; i < 1'000'000; ++i)
        token.Step(i, 1'000'000);
    token.Finish();
    // The bound grows with real elapsed time, so a slow machine does not fail the test, while a
    // million steps are still far fewer tellings.
    const qint64 elapsed = took.elapsed();
    // The start, the end and at most one telling per interval between them.
    EXPECT_LE(told.lines.size(), 2 + elapsed / ProgressToken::kTellEveryMs) << elapsed << " ms";
    EXPECT_EQ(told.lines.last(), "1000000 of 1000000 records");
}

TEST(ProgressToken, ACancelHoldsThroughEveryStretchOfTheRun) {
    ProgressToken token;
    EXPECT_FALSE(token.Cancelled());
    // Cancel comes before Start here to show that Start does not clear it.
    token.Cancel();
    token.Start(QStringLiteral("pages"), 2);
    token.Step(1, 2);
    EXPECT_TRUE(token.Cancelled()) << "a new stretch of the same run does not undo it";
}
