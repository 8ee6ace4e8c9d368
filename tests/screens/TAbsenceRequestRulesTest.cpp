/*
 * Checks the plain rules behind an absence request: the confirmation sentence, the refusal of a
 * request with no length, the comment text saved with the request, and when a notice mail may go
 * out. Each test calls a static function of TAbsenceRequestRules or TAbsenceNotice with plain
 * values, so no screen or data set is needed. Table-driven tests loop over their rows and stream
 * the inputs into each failure message, because the loop gives no other trace of which row failed.
 */
#include "screens/TAbsenceRequestRules.h"
#include "screens/TAbsenceNotice.h"

#include <gtest/gtest.h>

namespace {

// Returns midnight of the given date, so a test can add a fraction of a day to get a time on that
// date; 0.5 is noon.
TDateTime day(int year, int month, int dayOfMonth) {
    return TDateTime::encodeDate(year, month, dayOfMonth);
}

} // namespace

// Dates print as dd/MM/yyyy. The sentence uses "from ... to ..." and changes to "on ..." when both
// ends fall on one date. The second check shows the comparison is by date only, because an end at
// noon of the same day still gives the one-day wording.
TEST(AbsenceRequestRules, ARangeIsConfirmedFromAndToAndOneDayOnItsDate) {
    EXPECT_EQ(TAbsenceRequestRules::ConfirmationText(QStringLiteral("Annual Leave"),
                                                     day(2026, 12, 21), day(2026, 12, 23)),
              "Request absence Annual Leave from 21/12/2026 to 23/12/2026");
    // A time of day on the same date is still one day.
    EXPECT_EQ(TAbsenceRequestRules::ConfirmationText(QStringLiteral("Sick"), day(2026, 3, 4),
                                                     day(2026, 3, 4) + 0.5),
              "Request absence Sick on 04/03/2026");
}

TEST(AbsenceRequestRules, ARequestOfNoLengthIsRefusedInTheUnitOfItsMode) {
    // One row per case: the mode, the length in days, the length in minutes, and whether a refusal
    // is expected. Only the value in the active unit is read. Days mode looks at duration and
    // ignores minutes, hours mode looks at minutes and ignores duration, and anything not above
    // zero is refused.
    struct Case {
        bool daysMode;
        double duration;
        int minutes;
        bool refused;
    };
    // The first row has 480 minutes but zero days, so days mode still refuses it.
    const Case cases[] = {{true, 0, 480, true},   // a weekend of a Monday-to-Friday scheme
                          {true, -1, 0, true},    //
                          {true, 0.5, 0, false},  // the minutes do not count in days mode
                          {false, 3, 0, true},    // nor the days in hours mode
                          {false, 0, 1, false},   //
                          {false, 0, -30, true}}; //
    for (const Case& c : cases) {
        const auto refusal =
            TAbsenceRequestRules::DurationRefusal(c.daysMode, c.duration, c.minutes);
        EXPECT_EQ(refusal.has_value(), c.refused)
            << c.daysMode << " " << c.duration << " " << c.minutes;
        if (refusal) {
            // Every refusal carries the same message in both modes, so the exact text is compared.
            EXPECT_EQ(*refusal, "Duration of your request must be grater than zero.");
        }
    }
}

// The first line names the type and both dates, even when the two dates are the same day. A CRLF
// follows, then the duration with its unit in brackets. The duration is passed in as text and
// appears exactly as given.
TEST(AbsenceRequestRules, CommentsNameTheTypeTheDatesAndTheDurationInTheModesUnit) {
    EXPECT_EQ(TAbsenceRequestRules::Comments(QStringLiteral("Annual Leave"), day(2026, 12, 21),
                                             day(2026, 12, 23), true, QStringLiteral("3")),
              "Annual Leave from 21/12/2026 to 23/12/2026.\r\nDuration[days] = 3.");
    EXPECT_EQ(TAbsenceRequestRules::Comments(QStringLiteral("Time in Lieu"), day(2026, 1, 5),
                                             day(2026, 1, 5), false, QStringLiteral("90")),
              "Time in Lieu from 05/01/2026 to 05/01/2026.\r\nDuration[minutes] = 90.");
}

// A notice goes out only when it is enabled and the apply ended with no errors. A request never
// asks the callback. A reply without preview asks once, and the answer decides. With
// confirmBeforeSending set, the preview takes the place of the question, so the reply is sent
// without asking.
TEST(AbsenceNotice, GoesOutOnlyWhenEnabledAfterACleanApplyAndAsksForARepliesWithoutPreview) {
    using Kind = TAbsenceNotice::Kind;
    struct Case {
        Kind kind;
        bool enabled;
        bool confirmBeforeSending;
        int errors;
        bool answer;
        bool asked;
        bool sent;
    };
    const Case cases[] = {{Kind::Request, false, false, 0, true, false, false},
                          {Kind::Request, true, false, 0, false, false, true},
                          {Kind::Request, true, true, 0, false, false, true},
                          {Kind::Request, true, true, 1, true, false, false},
                          {Kind::Reply, false, false, 0, true, false, false},
                          {Kind::Reply, false, true, 0, true, false, false},
                          {Kind::Reply, true, false, 0, true, true, true},
                          {Kind::Reply, true, false, 0, false, true, false},
                          {Kind::Reply, true, false, 2, true, false, false},
                          // The preview asks instead.
                          {Kind::Reply, true, true, 0, false, false, true},
                          {Kind::Reply, true, true, 1, true, false, false}};
    for (const Case& c : cases) {
        // Counts calls to the question callback, so the test can tell whether it was put once or
        // not at all.
        int asked = 0;
        const bool sent =
            TAbsenceNotice::MaySend(c.kind, c.enabled, c.confirmBeforeSending, c.errors, [&] {
                ++asked;
                return c.answer;
            });
        const auto name = ::testing::Message()
                          << (c.kind == Kind::Reply ? "reply" : "request") << " enabled "
                          << c.enabled << " confirm " << c.confirmBeforeSending << " errors "
                          << c.errors << " answer " << c.answer;
        EXPECT_EQ(sent, c.sent) << name;
        // Expects exactly one call where a question is due and none otherwise, so a second prompt
        // for one decision also fails.
        EXPECT_EQ(asked, c.asked ? 1 : 0) << name;
    }
}
