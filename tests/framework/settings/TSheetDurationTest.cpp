/*
 * Checks that TSheetDuration::Text shows day fractions as hours past 24 with two minute digits,
 * and that ToMinute rounds to the minute with half a minute going up.
 */
#include "TSheetDuration.h"

#include <gtest/gtest.h>

namespace {
// Returns a plain day fraction, so sums and products can be formed before they are wrapped in a
// TDateTime.
double hours(int h, int m) {
    return (h * 60 + m) / 1440.0;
}
QString hm(TDateTime amount) {
    return TSheetDuration::Text(amount);
}
} // namespace

TEST(TSheetDuration, CountsWholeDaysIntoTheHours) {
    EXPECT_EQ(hm(TDateTime(1 + hours(2, 5))), "26:05");
    EXPECT_EQ(hm(TDateTime(1 + hours(17, 30))), "41:30");
    EXPECT_EQ(hm(TDateTime()), "0:00");
    EXPECT_EQ(hm(TDateTime(7 * hours(7, 35))), "53:05") << "seven days of 7:35, to the minute";
    EXPECT_EQ(hm(TSheetDuration::ToMinute(hours(1, 0) - 1e-7)), "1:00");
    // Half a minute goes up, however the day fractions it came from were rounded.
    const double halfHour = (hours(16, 30) - hours(8, 30)) - (hours(16, 30) - hours(9, 0));
    const double alsoHalfHour = (hours(17, 0) - hours(9, 0)) - (hours(16, 30) - hours(9, 0));
    EXPECT_EQ(hm(TSheetDuration::ToMinute(1.25 * halfHour)), "0:38");
    EXPECT_EQ(hm(TSheetDuration::ToMinute(1.25 * alsoHalfHour)), "0:38");
}
