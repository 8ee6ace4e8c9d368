/*
 * Tests TSchemePattern, a weekly work pattern. Rows of a day count and their hours per day fill
 * seven positions in order, and EFECTIVE names the weekday on which position 0 falls. From these
 * the pattern gives a date's position and the worked days and hours between two dates.
 */
#include "datamodule/TSchemePattern.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

TDateTime date(int year, int month, int day) {
    return TDateTime::encodeDate(year, month, day);
}

using Rows = std::vector<std::pair<int, double>>; // NO_DAYS, HRSPERDAY in key order
using Hours = std::array<double, TSchemePattern::Positions>;

TSchemePattern pattern(const Rows& rows, int efective) {
    TSchemePattern p;
    for (const auto& [days, hours] : rows)
        p.addRow(days, hours);
    p.setEfective(efective);
    return p;
}

// Five days of eight hours, then two days off; 3 January 2005 is a Monday.
const Rows kFiveByEight = {{5, 8}, {2, 0}};
const TDateTime kMonday = date(2005, 1, 3);

} // namespace

// Rows fill positions one after another and stop at the seventh: {5, 8} then {4, 4} gives five 8s
// and only two of the 4s. Positions that no row reaches stay at 0 hours.
TEST(TSchemePattern, RowsFillThePositionsInTheirOrderAndStopAtTheSeventh) {
    struct Case {
        const char* name;
        Rows rows;
        Hours hours;
    } cases[] = {
        {"five working days, two off", kFiveByEight, {8, 8, 8, 8, 8, 0, 0}},
        {"days past the seventh are dropped", {{5, 8}, {4, 4}}, {8, 8, 8, 8, 8, 4, 4}},
        {"one row of nine days", {{9, 7.5}}, {7.5, 7.5, 7.5, 7.5, 7.5, 7.5, 7.5}},
        {"positions no row fills stay off", {{3, 8}}, {8, 8, 8, 0, 0, 0, 0}},
        {"days off first", {{2, 0}, {5, 8}}, {0, 0, 8, 8, 8, 8, 8}},
        {"a row of no days fills nothing", {{0, 6}, {1, 5}}, {5, 0, 0, 0, 0, 0, 0}},
        {"no rows", {}, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pattern(c.rows, 2).hours(), c.hours) << c.name;
}

// Position 0 falls on the weekday EFECTIVE names (1 = Sunday .. 7 = Saturday).
TEST(TSchemePattern, PositionZeroFallsOnTheEfectiveWeekday) {
    // For every EFECTIVE, over two weeks of days, the position is the weekday counted from
    // EFECTIVE modulo 7: a Sunday (1) in a Monday scheme (2) gives (1 - 2 + 7) % 7 = 6.
    for (int efective = 1; efective <= 7; ++efective) {
        const TSchemePattern p = pattern(kFiveByEight, efective);
        for (int offset = 0; offset < 14; ++offset) {
            const TDateTime day = kMonday + offset;
            EXPECT_EQ(p.position(day), (day.dayOfWeek() - efective + 7) % 7)
                << "EFECTIVE " << efective << ", " << day.toDate().toString().toStdString();
        }
    }
    // Serial day 0 is Saturday 30 December 1899, and earlier days still map onto the weekly cycle.
    // The fraction of a day rounds to the nearest day, so Monday plus 0.5 counts as Tuesday.
    struct Case {
        const char* name;
        TDateTime day;
        int efective;
        int position;
    } cases[] = {
        {"Monday of a Monday scheme", kMonday, 2, 0},
        {"Sunday of a Monday scheme", date(2005, 1, 9), 2, 6},
        {"Friday of a Sunday scheme", date(2005, 1, 7), 1, 5},
        {"Saturday 30/12/1899, day 0", TDateTime(0), 7, 0},
        {"Friday 29/12/1899, before day 0", TDateTime(-1), 6, 0},
        {"a week before day 0", TDateTime(-7), 7, 0},
        {"noon rounds to the next day", kMonday + 0.5, 2, 1},
        {"before noon stays on the day", kMonday + 0.49, 2, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pattern(kFiveByEight, c.efective).position(c.day), c.position) << c.name;
}

// Both dates count, and a day counts as worked when its position has hours. Friday to Tuesday of a
// Monday scheme gives Friday, Monday and Tuesday: 3 days and 24 hours. In a Sunday scheme, Monday
// to Friday sit at positions 1 to 5, and position 5 is off, so 4 days and 32 hours.
TEST(TSchemePattern, CountsTheWorkedDaysAndTheirHoursBetweenTwoDates) {
    struct Case {
        const char* name;
        Rows rows;
        int efective;
        TDateTime start;
        TDateTime end;
        int days;
        double hours;
    } cases[] = {
        {"Monday to Sunday", kFiveByEight, 2, kMonday, kMonday + 6, 5, 40},
        {"two weeks: the pattern repeats", kFiveByEight, 2, kMonday, kMonday + 13, 10, 80},
        {"a weekend", kFiveByEight, 2, kMonday + 5, kMonday + 6, 0, 0},
        {"one day", kFiveByEight, 2, kMonday + 2, kMonday + 2, 1, 8},
        {"Friday to Tuesday across the days off", kFiveByEight, 2, kMonday + 4, kMonday + 8, 3, 24},
        {"Monday to Friday of a Sunday scheme", kFiveByEight, 1, kMonday, kMonday + 4, 4, 32},
        {"short days past the fifth", {{5, 8}, {4, 4}}, 2, kMonday, kMonday + 6, 7, 48},
        {"the end before the start", kFiveByEight, 2, kMonday + 1, kMonday, 0, 0},
        {"no rows", {}, 0, kMonday, kMonday + 6, 0, 0},
    };
    for (const Case& c : cases) {
        const TSchemePattern p = pattern(c.rows, c.efective);
        EXPECT_EQ(p.workingDays(c.start, c.end), c.days) << c.name;
        EXPECT_DOUBLE_EQ(p.workingHours(c.start, c.end), c.hours) << c.name;
    }
}
