/*
 * Checks TDurationText's hour-and-minute texts for durations held as day fractions. Totals count
 * hours past 24, minutes come either padded to two digits or bare, and amounts are rounded to the
 * nearest minute before they are split. ToMinute stores an amount rounded the same way, half a
 * minute going up.
 */
#include "framework/settings/TDurationText.h"

#include <gtest/gtest.h>

namespace {
// Turns hours and minutes into the day fraction a TDateTime holds; 41:05 becomes 2465/1440.
TDateTime hours(int h, int m) {
    return TDateTime((h * 60 + m) / 1440.0);
}
} // namespace

// Hours are not wrapped at 24, and a negative duration puts its sign before the hours; the two
// forms differ only in whether minutes are padded.
TEST(TDurationText, TotalsCountHoursPastADayAndKeepTwoMinuteDigits) {
    const struct {
        TDateTime duration;
        const char* padded;
        const char* bare;
    } cases[] = {
        {hours(153, 45), "153:45", "153:45"}, {hours(41, 5), "41:05", "41:5"},
        {hours(41, 30), "41:30", "41:30"},    {hours(26, 5), "26:05", "26:5"},
        {hours(24, 0), "24:00", "24:0"},      {TDateTime(), "0:00", "0:0"},
        {hours(0, 9), "0:09", "0:9"},         {TDateTime(-1.5 / 24), "-1:30", "-1:30"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TDurationText::HoursMinutes(c.duration), c.padded) << c.padded;
        EXPECT_EQ(TDurationText::HoursBareMinutes(c.duration), c.bare) << c.bare;
    }
}

TEST(TDurationText, ASumOfDayFractionsIsRoundedToTheMinuteBeforeItIsSplit) {
    // Seven additions of 7:35 as day fractions may not sum to exactly 53:05; rounding to the
    // minute before splitting still gives 53:05.
    double week = 0;
    for (int day = 0; day < 7; ++day)
        week += hours(7, 35).days();
    EXPECT_EQ(TDurationText::HoursMinutes(TDateTime(week)), "53:05");
    // A date-time read back a millisecond short of the minute still shows that minute.
    EXPECT_EQ(TDurationText::HoursMinutes(TDateTime(hours(8, 0).days() - 1.0 / 86'400'000)),
              "8:00");
}

TEST(TDurationText, StoredAmountsRoundHalfAMinuteUpWhateverTheirDayFractions) {
    EXPECT_EQ(TDurationText::HoursMinutes(TDateTime(1 + hours(2, 5).days())), "26:05");
    EXPECT_EQ(TDurationText::HoursMinutes(TDurationText::ToMinute(hours(1, 0).days() - 1e-7)),
              "1:00");
    // 1.25 times half an hour is 37.5 minutes. The two differences both equal half an hour on
    // paper but may differ in their last bits, yet each must round up to 38.
    const double halfHour =
        (hours(16, 30).days() - hours(8, 30).days()) - (hours(16, 30).days() - hours(9, 0).days());
    const double alsoHalfHour =
        (hours(17, 0).days() - hours(9, 0).days()) - (hours(16, 30).days() - hours(9, 0).days());
    for (const double amount : {1.25 * halfHour, 1.25 * alsoHalfHour})
        EXPECT_EQ(TDurationText::HoursMinutes(TDurationText::ToMinute(amount)), "0:38");
    // The text rounds the same way, so a day's cell and its stored value read alike.
    EXPECT_EQ(TDurationText::HoursMinutes(TDateTime(1.25 * halfHour)), "0:38");
}
