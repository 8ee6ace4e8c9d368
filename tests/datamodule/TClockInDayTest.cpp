/*
 * Tests TClockInDay. Of turns a planned minute and a clock minute into a signed deviation, rounded
 * by roundTC. RowOf folds the rounded clock time into a day row of start, end, planned time,
 * absence, overtime and time worked. Times are minutes since midnight, or fractions of a day in
 * TDateTime, and the helpers turn both into "hh:mm" text so the cases stay compact.
 */
#include "datamodule/TClockInDay.h"

#include <QTime>
#include <gtest/gtest.h>

namespace {

using Event = TClockInDay::Event;

// "09:22" gives 9 * 60 + 22 = 562.
int minutes(const char* hhmm) {
    const QTime time = QTime::fromString(QString::fromLatin1(hhmm), QStringLiteral("hh:mm"));
    return time.hour() * 60 + time.minute();
}

TDateTime at(const char* hhmm) {
    return TClockInDay::TimeOf(minutes(hhmm));
}

// Rounds to whole minutes so that floating-point drift cannot change the text: 0.3125 of a day is
// 450 minutes, "07:30".
QString hhmm(TDateTime value) {
    const int total = qRound(value.days() * 1440);
    return QStringLiteral("%1:%2")
        .arg(total / 60, 2, 10, QLatin1Char('0'))
        .arg(total % 60, 2, 10, QLatin1Char('0'));
}

// A null text stands for no actual time booked yet.
std::optional<TDateTime> maybe(const char* text) {
    return text ? std::optional<TDateTime>(at(text)) : std::nullopt;
}

} // namespace

// A day planned from 09:00 to 16:30 (07:30), measured against the start for "IN" and the end
// for "OUT".
TEST(ClockInDay, TheDeviationKeepsItsDirectionAndTheDayRowTakesTheRoundedClockTime) {
    struct Case {
        const char* what;
        Event event;
        const char* clock;
        int roundTC;
        const char* actualStart; // the day row so far; null: none
        const char* actualEnd;
        int deviation;
        int absenceMinutes;
        const char* start;
        const char* end;
        const char* absence;
        const char* overTime;
    };
    // IN at 09:22 rounded to 15 gives a deviation of 15 and a start of 09:15. IN at 08:52 rounded
    // to 15 becomes 09:00 with no deviation. OUT at 17:10 rounded gives 17:00, a deviation of -30
    // and 00:30 overtime. Early arrivals and late leavings count as overtime, never as absence.
    const Case cases[] = {
        {"IN on time", Event::In, "09:00", 0, nullptr, nullptr, 0, 0, "09:00", "16:30", "00:00",
         "00:00"},
        {"IN late, rounded down to 15", Event::In, "09:22", 15, nullptr, nullptr, 15, 15, "09:15",
         "16:30", "00:15", "00:00"},
        {"IN late, to the minute", Event::In, "09:22", 0, nullptr, nullptr, 22, 22, "09:22",
         "16:30", "00:22", "00:00"},
        {"IN early is no lateness", Event::In, "08:40", 0, nullptr, nullptr, -20, 0, "08:40",
         "16:30", "00:00", "00:20"},
        {"IN early, within the rounding", Event::In, "08:52", 15, nullptr, nullptr, 0, 0, "09:00",
         "16:30", "00:00", "00:00"},
        {"IN keeps the end worked so far", Event::In, "09:10", 0, "09:00", "17:00", 10, 10, "09:10",
         "17:00", "00:00", "00:20"},
        {"OUT on time", Event::Out, "16:30", 0, "09:00", "16:30", 0, 0, "09:00", "16:30", "00:00",
         "00:00"},
        {"OUT early", Event::Out, "16:00", 0, "09:15", "16:30", 30, 30, "09:15", "16:00", "00:45",
         "00:00"},
        {"OUT early, rounded down to 15", Event::Out, "16:08", 15, "09:00", "16:30", 15, 15,
         "09:00", "16:15", "00:15", "00:00"},
        {"OUT late is no absence", Event::Out, "17:10", 15, "09:00", "16:30", -30, 0, "09:00",
         "17:00", "00:00", "00:30"},
        {"OUT without an arrival starts as planned", Event::Out, "16:30", 0, nullptr, nullptr, 0, 0,
         "09:00", "16:30", "00:00", "00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The planned minute is 09:00 for IN and 16:30 for OUT.
        const int planned = minutes(c.event == Event::In ? "09:00" : "16:30");
        const TClockInDay::Deviation deviation =
            TClockInDay::Of(c.event, planned, minutes(c.clock), c.roundTC);
        EXPECT_EQ(deviation.minutes, c.deviation);
        EXPECT_EQ(deviation.absenceMinutes(), c.absenceMinutes);
        // The row starts from the planned 09:00 to 16:30, the actual times so far and the rounded
        // clock time from deviation.clockMinutes.
        const TClockInDay::DayRow row = TClockInDay::RowOf(
            c.event, {at("09:00"), at("16:30"), maybe(c.actualStart), maybe(c.actualEnd)},
            TClockInDay::TimeOf(deviation.clockMinutes));
        EXPECT_EQ(hhmm(row.start), c.start);
        EXPECT_EQ(hhmm(row.end), c.end);
        EXPECT_EQ(hhmm(row.planned), "07:30");
        EXPECT_EQ(hhmm(row.absence), c.absence);
        EXPECT_EQ(hhmm(row.overTime), c.overTime);
        // In every case, worked is end minus start.
        EXPECT_EQ(hhmm(row.worked), hhmm(TDateTime(row.end - row.start)));
    }
}

TEST(ClockInDay, ClockTimesCountWholeMinutes) {
    const TDateTime day = TDateTime::encodeDate(2026, 12, 15);
    // Seconds are dropped: 09:22:59 counts as 562 minutes, and a time with no date part works as
    // well.
    EXPECT_EQ(TClockInDay::MinutesOf(day + (9 * 60 + 22) / 1440.0 + 59.0 / 86400), 9 * 60 + 22);
    EXPECT_EQ(TClockInDay::MinutesOf(day), 0);
    EXPECT_EQ(TClockInDay::MinutesOf(TDateTime((23 * 60 + 59) / 1440.0)), 23 * 60 + 59);
}
