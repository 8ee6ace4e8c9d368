/*
 * Tests the schedule time helpers apart from any database. Clock text parsed by StrToTime feeds
 * every other helper, and results are compared as SlotText strings, so expected slots read as
 * plain hours and minutes. Table-driven tests wrap each row in SCOPED_TRACE so that a failing row
 * is named. Refusals are checked by the exact exception type and message they throw.
 */
#include "datamodule/scheduler/ScheduleTime.h"
#include "platform/data/Exception.h"

#include <gtest/gtest.h>

namespace {

// Keeps the order of the times, so a list of slot starts compares directly against a list of clock
// strings.
QStringList texts(const QList<TDateTime>& times) {
    QStringList result;
    for (const TDateTime t : times)
        result << ScheduleTime::SlotText(t);
    return result;
}

// Builds the expected texts of count slots that start at from and step by minutes, working in
// milliseconds of day zero at 60000 per minute; every(30, "08:00", 3) gives 08:00, 08:30 and
// 09:00.
QStringList every(int minutes, const QString& from, int count) {
    QStringList result;
    const qint64 first = ScheduleTime::StrToTime(from).msecsOfDay();
    for (qint64 i = 0; i < count; ++i)
        result << ScheduleTime::SlotText(
            TDateTime::fromDayAndMSecs(0, first + i * minutes * 60000));
    return result;
}

} // namespace

TEST(ScheduleTime, ReadsHoursAndMinutesWithOptionalSecondsAndRefusesAnythingElse) {
    struct Case {
        const char* text;
        int hour, minute, second;
    };
    const QList<Case> valid = {
        {"08:00", 8, 0, 0}, {"8:5", 8, 5, 0}, {" 23:59:59 ", 23, 59, 59}, {"00:00", 0, 0, 0}};
    for (const Case& c : valid) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ScheduleTime::StrToTime(c.text),
                  TDateTime::encodeTime(c.hour, c.minute, c.second));
    }
    // The refused forms are a bare hour, hour 24, minute 60, letters, a date before the time and a
    // trailing suffix; each must throw EConvertError that quotes the text it was given.
    for (const char* text : {"", "8", "24:00", "12:60", "ab:cd", "01/02/2026 08:00", "08:00 am"}) {
        SCOPED_TRACE(text);
        try {
            ScheduleTime::StrToTime(text);
            // Reached only when StrToTime returns instead of throwing.
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("'%1' is not a valid time").arg(text));
        }
    }
}

TEST(ScheduleTime, MinutesBetweenTimesAreRoundedNotCutByTheFractionsOfADay) {
    using ScheduleTime::MinutesBetween;
    using ScheduleTime::StrToTime;
    // 8 hours as a difference of day fractions lies a hair below 480 minutes.
    EXPECT_EQ(MinutesBetween(StrToTime("09:00"), StrToTime("17:00")), 480);
    // 08:00 to 17:30 is 9.5 hours, which is 570 minutes.
    EXPECT_EQ(MinutesBetween(StrToTime("08:00"), StrToTime("17:30")), 570);
    // A start after the end gives a negative count, not an absolute one.
    EXPECT_EQ(MinutesBetween(StrToTime("17:00"), StrToTime("09:00")), -480);
    // 80 seconds is 1.33 minutes, which rounds down to 1.
    EXPECT_EQ(MinutesBetween(StrToTime("09:00:40"), StrToTime("09:02")), 1);
}

TEST(ScheduleTime, SlotsStartEveryLengthUntilTheEndAndStopAtMidnight) {
    struct Case {
        const char* what;
        const char* start;
        const char* end;
        int minutes;
        QStringList starts;
    };
    // The cases show the rules: a last start may lie before the end yet run past it (08:40 with an
    // end of 08:50), and starts stop where the next would pass midnight (23:00 and 23:30 only).
    // The end itself never starts a slot, so 00:00 to 23:59 gives 1439 starts. Seconds of the end
    // are ignored, and an end at or before the start gives no slots.
    const QList<Case> cases = {
        {"whole hours", "09:00", "17:00", 60, every(60, "09:00", 8)},
        {"half hours", "08:00", "17:00", 30, every(30, "08:00", 18)},
        {"a last slot that runs past the end", "08:00", "08:50", 20, {"08:00", "08:20", "08:40"}},
        {"an end before midnight no slot start reaches", "23:00", "23:59", 30, {"23:00", "23:30"}},
        {"every minute of a day", "00:00", "23:59", 1, every(1, "00:00", 1439)},
        {"seconds of the end do not count", "09:00", "09:01:30", 1, {"09:00"}},
        {"an end before the start", "17:00", "09:00", 30, {}},
        {"no time between start and end", "09:00", "09:00", 30, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<TDateTime> made = ScheduleTime::SlotStarts(
            ScheduleTime::StrToTime(c.start), ScheduleTime::StrToTime(c.end), c.minutes);
        EXPECT_EQ(texts(made), c.starts);
    }
}

TEST(ScheduleTime, ASlotOfLessThanAMinuteIsRefusedWithAClearError) {
    // Zero and negative lengths both throw, and the message carries the length that was given.
    for (int minutes : {0, -15}) {
        SCOPED_TRACE(minutes);
        try {
            ScheduleTime::SlotStarts(ScheduleTime::StrToTime("09:00"),
                                     ScheduleTime::StrToTime("17:00"), minutes);
            ADD_FAILURE() << "accepted";
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("The time per slot must be at least one minute, not %1.")
                          .arg(minutes));
        }
    }
}

// Unlike SlotStarts, SlotTimes gives no times for a zero length instead of throwing.
TEST(ScheduleTime, TheSlotsOfAConfiguredDayAreNoneForASlotOfNoLength) {
    struct Case {
        const char* start;
        const char* end;
        int minutes;
        qsizetype count;
        const char* last;
    };
    const QList<Case> cases = {
        {"08:00", "17:00", 30, 18, "16:30"},
        {"08:00", "08:50", 20, 3, "08:40"},
        {"23:00", "23:59", 30, 2, "23:30"},
        {"08:00", "17:00", 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1-%2/%3").arg(c.start, c.end).arg(c.minutes).toStdString());
        const QStringList times = ScheduleTime::SlotTimes(
            ScheduleTime::StrToTime(c.start), ScheduleTime::StrToTime(c.end), c.minutes);
        EXPECT_EQ(times.size(), c.count);
        // QList::value returns a default QString for index -1, so the empty zero-length case
        // expects "" as its last time.
        EXPECT_EQ(times.value(times.size() - 1), QLatin1String(c.last));
    }
}

TEST(ScheduleTime, ADayIsCutToWholeSlotsByMovingItsEndBack) {
    struct Case {
        const char* start;
        const char* end;
        int minutes;
        const char* cutEnd;
        int available, numberOfSlots;
    };
    // For 09:00 to 17:10 at 30 minutes, the 490 minutes hold 16 whole slots, so the end moves back
    // to 17:00 and 480 minutes remain. For 09:00 to 09:10 at 30 minutes no slot fits, so the end
    // moves back to the start.
    const QList<Case> cases = {
        {"09:00", "17:10", 30, "17:00", 480, 16}, {"09:00", "17:00", 60, "17:00", 480, 8},
        {"00:00", "00:45", 20, "00:40", 40, 2},   {"09:00", "09:10", 30, "09:00", 0, 0},
        {"09:00", "10:00", 0, "09:00", 0, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1-%2/%3").arg(c.start, c.end).arg(c.minutes).toStdString());
        const ScheduleTime::WholeSlotDay day = ScheduleTime::CutToWholeSlots(
            ScheduleTime::StrToTime(c.start), ScheduleTime::StrToTime(c.end), c.minutes);
        EXPECT_EQ(ScheduleTime::SlotText(day.EndTime), c.cutEnd);
        EXPECT_EQ(day.TimeAvailable, c.available);
        EXPECT_EQ(day.NumberOfSlots, c.numberOfSlots);
    }
}
