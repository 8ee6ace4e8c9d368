/*
 * Tests time sheet rules: the absence and overtime of a day measured against its plan, whether a
 * period may be submitted, and how a submitted week is narrowed by the employee's start and end
 * dates. Amounts are TDateTime fractions of a day, printed as hours and minutes by TDurationText.
 * TSubmitPeriod puts its questions through a callback, which the fixture records and answers from
 * a queue.
 */
#include "framework/settings/TDurationText.h"
#include "screens/TDayBalance.h"
#include "screens/TSubmitPeriod.h"
#include "screens/TSubmitState.h"

#include <gtest/gtest.h>

namespace {

TDateTime day(int y, int m, int d) {
    return TDateTime::encodeDate(y, m, d);
}

// Turns hours and minutes into a fraction of a day: 9:00 is 540 / 1440 = 0.375.
double hours(int h, int m) {
    return (h * 60 + m) / 1440.0;
}

QString hm(TDateTime amount) {
    return TDurationText::HoursMinutes(amount);
}

} // namespace

TEST(TDayBalance, ShortfallIsAbsenceAndExcessOvertimeAgainstAPlanOfNineToFive) {
    // The plan is 8 hours as a day fraction. Time short of the plan is absence, time beyond it is
    // overtime, and the other amount is zero.
    const double plan = hours(17, 0) - hours(9, 0);
    struct Case {
        int fromH, fromM, toH, toM;
        const char* absence;
        const char* overtime;
    } cases[] = {
        {9, 0, 15, 30, "1:30", "0:00"}, // shorter
        {8, 0, 18, 0, "0:00", "2:00"},  // longer
        {9, 0, 17, 0, "0:00", "0:00"},  // as planned
        {9, 0, 9, 0, "8:00", "0:00"},   // nothing worked
        {8, 59, 17, 0, "0:00", "0:01"}, // one minute over
    };
    for (const Case& c : cases) {
        const TDayBalance balance =
            TDayBalance::Of(plan, hours(c.toH, c.toM) - hours(c.fromH, c.fromM));
        EXPECT_EQ(hm(balance.Absence), c.absence) << c.fromH << ":" << c.fromM;
        EXPECT_EQ(hm(balance.OverTime), c.overtime) << c.fromH << ":" << c.fromM;
    }
    // Kept to the minute: the stored amount is a whole number of minutes.
    const TDayBalance odd = TDayBalance::Of(plan, hours(7, 20) + 1e-9);
    // Worked 7:20 against a plan of 8:00 leaves 40 minutes. The added 1e-9 shows the result is
    // rounded to whole minutes and not kept exact.
    EXPECT_DOUBLE_EQ(odd.Absence.days() * 1440, 40);
}

// A Monday-to-Sunday week may be submitted, and so may a part week cut short by the year's start
// or end. Any other range shows a message and takes the period caption. A period that is not open
// allows nothing and shows no message, but keeps the caption that fits its range.
TEST(TSubmitState, OnlyAWholeWeekOrTheYearsCutWeeksMaySubmit) {
    const TDateTime yearStart = day(2026, 1, 1); // a Thursday
    const TDateTime yearEnd = day(2026, 12, 31);
    struct Case {
        const char* what;
        TDateTime from, to;
        bool open;
        bool maySubmit, message;
        const QString& caption;
    } cases[] = {
        {"a whole week", day(2026, 12, 14), day(2026, 12, 20), true, true, false,
         TSubmitState::SubmitWeek},
        {"Monday to Wednesday mid-year", day(2026, 6, 15), day(2026, 6, 17), true, false, true,
         TSubmitState::SubmitPeriod},
        {"the year's short first week", day(2026, 1, 1), day(2026, 1, 4), true, true, false,
         TSubmitState::SubmitWeek},
        {"the year's short last week", day(2026, 12, 28), day(2026, 12, 31), true, true, false,
         TSubmitState::SubmitWeek},
        {"seven days across two weeks", day(2026, 6, 17), day(2026, 6, 23), true, false, true,
         TSubmitState::SubmitPeriod},
        {"a locked whole week", day(2026, 12, 14), day(2026, 12, 20), false, false, false,
         TSubmitState::SubmitWeek},
        {"a locked part of a week", day(2026, 6, 15), day(2026, 6, 17), false, false, false,
         TSubmitState::SubmitPeriod},
    };
    for (const Case& c : cases) {
        const TSubmitState state = TSubmitState::Of(c.from, c.to, yearStart, yearEnd, c.open);
        EXPECT_EQ(state.MaySubmit, c.maySubmit) << c.what;
        EXPECT_EQ(state.ShowMessage, c.message) << c.what;
        EXPECT_EQ(state.Caption, c.caption) << c.what;
    }
}

// Week 51 of 2026: Monday 14 to Sunday 20 December; today is its Wednesday.
class SubmitPeriod : public ::testing::Test {
protected:
    // Runs Narrow over the fixed week. The callback records each question and returns the queued
    // answers in order, then true once the queue is empty.
    TSubmitPeriod::Result narrow(TDateTime empStart, TDateTime empEnd, TDateTime today,
                                 QList<bool> answers = {}) {
        asked.clear();
        return TSubmitPeriod::Narrow(day(2026, 12, 14), day(2026, 12, 20), empStart, empEnd, today,
                                     [&](const QString& question) {
                                         asked << question;
                                         return answers.isEmpty() ? true : answers.takeFirst();
                                     });
    }

    QStringList asked;
    const TDateTime today = day(2026, 12, 16) + 0.5;
    const TDateTime lastWeek = day(2026, 12, 9);
};

TEST_F(SubmitPeriod, AnEmployeeWhoStartedThisWeekSubmitsFromTheFirstDay) {
    // Today lies in a later year, so only the start date is in question. A start on the Wednesday
    // asks once, and on yes the period starts that day and still ends on the Sunday.
    TSubmitPeriod::Result r = narrow(day(2026, 12, 16), TDateTime(), day(2027, 1, 4));
    EXPECT_EQ(asked, QStringList{TSubmitPeriod::StartedThisWeek});
    EXPECT_EQ(r.outcome, TSubmitPeriod::Outcome::Submit);
    EXPECT_EQ(r.Start, day(2026, 12, 16));
    EXPECT_EQ(r.End, day(2026, 12, 20));

    // Answering no cancels the submission.
    r = narrow(day(2026, 12, 16), TDateTime(), day(2027, 1, 4), {false});
    EXPECT_EQ(r.outcome, TSubmitPeriod::Outcome::Cancelled);

    // Started on the Monday, or long before: nothing to correct.
    for (const TDateTime start : {day(2026, 12, 14), day(2012, 3, 1)}) {
        r = narrow(start, TDateTime(), day(2027, 1, 4));
        EXPECT_TRUE(asked.isEmpty());
        EXPECT_EQ(r.Start, day(2026, 12, 14));
    }
}

TEST_F(SubmitPeriod, TheCurrentWeekAsksToGoOnButTheSameWeekOfAnotherYearDoesNot) {
    // When today falls inside the week, the user is asked whether to go on, and the answer
    // decides.
    TSubmitPeriod::Result r = narrow(day(2012, 3, 1), TDateTime(), today, {false});
    EXPECT_EQ(asked, QStringList{TSubmitPeriod::WeekNotFinished});
    EXPECT_EQ(r.outcome, TSubmitPeriod::Outcome::Cancelled);
    r = narrow(day(2012, 3, 1), TDateTime(), today, {true});
    EXPECT_EQ(r.outcome, TSubmitPeriod::Outcome::Submit);

    // The same week number a year earlier does not ask, so the check includes the year.
    r = narrow(day(2012, 3, 1), TDateTime(), day(2025, 12, 17)); // week 51 of 2025
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(r.outcome, TSubmitPeriod::Outcome::Submit);
}

TEST_F(SubmitPeriod, AWeekAfterTheLastWorkingDayIsRefusedNeverInverted) {
    // An end date before the week's Monday refuses the week without asking, and does not narrow it
    // to an end before its start.
    for (const TDateTime left : {lastWeek, day(2025, 11, 28)}) {
        const TSubmitPeriod::Result r = narrow(day(2012, 3, 1), left, today);
        EXPECT_TRUE(asked.isEmpty());
        EXPECT_EQ(r.outcome, TSubmitPeriod::Outcome::Refused);
        EXPECT_TRUE(r.Refusal.startsWith(TSubmitPeriod::FinishedBefore));
    }
    // The refusal ends with the end date as dd/MM/yyyy and a full stop.
    EXPECT_TRUE(narrow(day(2012, 3, 1), lastWeek, today).Refusal.endsWith("09/12/2026."));
    // Leaving during the week, or later, submits the week.
    const TSubmitPeriod::Result r = narrow(day(2012, 3, 1), day(2026, 12, 18), day(2027, 1, 4));
    EXPECT_EQ(r.outcome, TSubmitPeriod::Outcome::Submit);
    EXPECT_EQ(r.End, day(2026, 12, 20));
}
