/*
 * Tests the rules used when adding an employee: the next employee number, its input mask, and the
 * working-time rows built from a weekly hours scheme. Parameterised suites feed NumberCase and
 * SchemeCase values through TNewEmployeeRules. A separate test checks that a day of 24 hours
 * throws EConvertError.
 */
#include "screens/TNewEmployeeRules.h"

#include "platform/data/Exception.h"

#include <gtest/gtest.h>

namespace {

using TNewEmployeeRules::TTimeConfig;

struct NumberCase {
    int last;
    int length;
    const char* expected;
};

class EmployeeNumber : public testing::TestWithParam<NumberCase> {};

// The number is last + 1, padded with zeros to length and not cut when it is longer: 12345 at
// length 4 gives 12346, and -1 gives 0000.
TEST_P(EmployeeNumber, IsTheNextNumberPaddedToTheLength) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(TNewEmployeeRules::EmployeeNumber(c.last, c.length), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Numbers, EmployeeNumber,
                         testing::Values(NumberCase{41, 4, "0042"}, NumberCase{-1, 4, "0000"},
                                         NumberCase{12345, 4, "12346"}, NumberCase{9, 1, "10"},
                                         NumberCase{20, 6, "000021"}));

// The mask holds one '0' for each digit of the number.
TEST(EmployeeNumberInputMask, TakesAsManyDigitsAsTheNumberHas) {
    EXPECT_EQ(TNewEmployeeRules::EmployeeNumberInputMask(4), "0000");
    EXPECT_EQ(TNewEmployeeRules::EmployeeNumberInputMask(6), "000000");
}

// Seven day hours, then the first day number.
QList<double> scheme(QList<double> hours, double firstDay = 1) {
    // Pads or cuts the list to seven day values, with 0 for a missing day, then appends the
    // first-day number, making eight entries.
    hours.resize(7);
    hours.append(firstDay);
    return hours;
}

struct SchemeCase {
    const char* what;
    QList<double> scheme;
    QList<TTimeConfig> expected;
};

class SchemeTimeConfigs : public testing::TestWithParam<SchemeCase> {};

// Each expected row is a day number, a start at minute 540 (09:00), an end minute and a slot. For
// 7.5 hours: 450 minutes, so the end is 990 and the slot is 90. A day with no hours gives no row,
// and day numbers count on from the first day, wrapping from 7 to 1.
TEST_P(SchemeTimeConfigs, StartAtNineWithTheDivisorAsSlot) {
    const SchemeCase& c = GetParam();
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TNewEmployeeRules::SchemeTimeConfigs(c.scheme), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, SchemeTimeConfigs,
    testing::Values(
        SchemeCase{"seven and a half hours", scheme({7.5}), {{1, 540, 990, 90}}},
        SchemeCase{"eight hours", scheme({8}), {{1, 540, 1020, 60}}},
        SchemeCase{"no hours, no day", scheme({0, 8, 0}), {{2, 540, 1020, 60}}},
        SchemeCase{"the week from Saturday wraps to Sunday",
                   scheme({1, 2, 3, 4, 5, 6, 7}, 7),
                   {{7, 540, 600, 60},
                    {1, 540, 660, 60},
                    {2, 540, 720, 180},
                    {3, 540, 780, 60},
                    {4, 540, 840, 60},
                    {5, 540, 900, 180},
                    {6, 540, 960, 60}}},
        SchemeCase{
            "under half a minute ends where it starts", scheme({0.005}), {{1, 540, 540, 540}}},
        SchemeCase{"fifteen hours end at midnight", scheme({15}), {{1, 540, 1440, 180}}},
        SchemeCase{"a minute short of a day", scheme({23 + 59.0 / 60}), {{1, 540, 1979, 1}}},
        SchemeCase{"no scheme", {}, {}}));

// Exactly 24 hours, or 23.999 hours, which rounds up to a full day, throws. The suite above shows
// that 23:59 still goes through, ending at minute 1979.
TEST(SchemeTimeConfigsRefusal, ADayOfTwentyFourHoursCannotBeATimeOfDay) {
    EXPECT_THROW(TNewEmployeeRules::SchemeTimeConfigs(scheme({8, 24})), EConvertError);
    EXPECT_THROW(TNewEmployeeRules::SchemeTimeConfigs(scheme({23.999})), EConvertError)
        << "rounds up to 24 hours";
}

} // namespace
