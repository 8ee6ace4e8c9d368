/*
 * Checks TDateTime, which holds a moment as a count of days from 30 December 1899 with the time of
 * day as the fraction. The tests cover known serial numbers, millisecond round trips through
 * QDateTime, rounding near midnight, arithmetic on the count, and the rejection of impossible
 * dates and times.
 */
#include "platform/data/TDateTime.h"

#include "platform/data/Exception.h"

#include <gtest/gtest.h>

TEST(TDateTime, DayZeroIsSaturdayThirtiethOfDecember1899) {
    const TDateTime zero;
    EXPECT_TRUE(zero.isEmpty());
    EXPECT_EQ(zero.toDate(), QDate(1899, 12, 30));
    // Days are numbered from 1 for Sunday to 7 for Saturday, unlike QDate's Monday-first count, so
    // day zero, a Saturday, gives 7.
    EXPECT_EQ(zero.dayOfWeek(), 7);
    EXPECT_EQ(TDateTime(1.0).dayOfWeek(), 1);                      // Sunday
    EXPECT_EQ(TDateTime::encodeDate(2026, 12, 14).dayOfWeek(), 2); // a Monday
}

TEST(TDateTime, KnownSerialNumbers) {
    // Day zero is 30 December 1899, so 31 December is day 1 and 1 January 1900 is day 2. Likewise
    // 18:00 is three quarters of a day, hence 36526.75.
    EXPECT_EQ(TDateTime::encodeDate(1900, 1, 1).days(), 2.0);
    EXPECT_EQ(TDateTime::encodeDate(2000, 1, 1).days(), 36526.0);
    EXPECT_EQ(TDateTime::fromDateTime(QDateTime(QDate(2000, 1, 1), QTime(18, 0))).days(), 36526.75);
    // Before day zero the fraction counts forward from the whole day.
    EXPECT_EQ(TDateTime(-1.25).toDateTime(), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    EXPECT_EQ(TDateTime::fromDateTime(QDateTime(QDate(1899, 12, 29), QTime(6, 0))).days(), -1.25);
}

TEST(TDateTime, EveryMillisecondOfADayRoundTrips) {
    const QDate date(2026, 12, 15);
    // Samples the day every 997 ms so the millisecond part varies. The loop need not land on
    // 23:59:59.999, so that moment is checked on its own below.
    for (qint64 ms = 0; ms < TDateTime::MSecsPerDay; ms += 997) {
        const QDateTime dt(date, QTime::fromMSecsSinceStartOfDay(int(ms)));
        ASSERT_EQ(TDateTime::fromDateTime(dt).toDateTime(), dt) << ms;
    }
    const QDateTime last(date, QTime(23, 59, 59, 999));
    EXPECT_EQ(TDateTime::fromDateTime(last).toDateTime(), last);
    const QDateTime early(QDate(1850, 3, 1), QTime(23, 59, 59, 999));
    EXPECT_EQ(TDateTime::fromDateTime(early).toDateTime(), early);
}

TEST(TDateTime, FractionThatRoundsToMidnightBelongsToTheNextDay) {
    // 0.9999999999 of a day is about 86399999.991 ms, which rounds to a whole 86400000 ms. The
    // value therefore reads as midnight starting 2 January.
    const TDateTime almost(36526.0 + 0.9999999999);
    EXPECT_EQ(almost.toDate(), QDate(2000, 1, 2));
    EXPECT_EQ(almost.msecsOfDay(), 0);
}

TEST(TDateTime, PartsAndArithmetic) {
    const TDateTime t = TDateTime::fromDateTime(QDateTime(QDate(2026, 2, 28), QTime(7, 35)));
    EXPECT_EQ(t.datePart(), TDateTime::encodeDate(2026, 2, 28));
    EXPECT_EQ(t.timePart(), TDateTime::encodeTime(7, 35));
    EXPECT_EQ((t + 1).toDate(), QDate(2026, 3, 1));
    EXPECT_EQ((t + 1) - t, 1.0);
    EXPECT_LT(t, t + 0.5);
    EXPECT_EQ(t.year(), 2026);
    EXPECT_EQ(t.month(), 2);
    EXPECT_EQ(t.day(), 28);
}

TEST(TDateTime, InvalidPartsRaise) {
    // 2026 is no leap year, so 29 February fails just as month 13 and hour 24 do.
    EXPECT_THROW(TDateTime::encodeDate(2026, 2, 29), EConvertError);
    EXPECT_THROW(TDateTime::encodeDate(2026, 13, 1), EConvertError);
    EXPECT_THROW(TDateTime::encodeTime(24, 0), EConvertError);
}
