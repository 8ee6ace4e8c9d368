/*
 * Checks PeriodDatesAreFree, which tells whether a start and end date clash with none of a list of
 * other periods. The table expects a shared first or last day to count as a clash, and so does any
 * overlap or enclosure, while an empty list leaves every range free.
 */
#include "datamodule/scheduler/Schedule_Resource_Configuration_Data.h"

#include <gtest/gtest.h>

namespace {

// Fixes the month and year so that each case can give its dates as day numbers alone.
TDateTime march(int day) {
    return TDateTime::encodeDate(2026, 3, day);
}

} // namespace

// Beside a period of 10 to 20 March and one of 25 to 31 March.
TEST(SchedulePeriodDates, APeriodMayNeitherTouchNorOverlapNorEncloseAnother) {
    const QList<TPeriodDates> others = {{march(10), march(20)}, {march(25), march(31)}};
    struct Case {
        const char* what;
        int start, end;
        bool free;
    };
    const QList<Case> cases = {
        {"inside one", 12, 15, false},
        {"enclosing one", 9, 21, false},
        {"enclosing both", 1, 31, false},
        {"touching a first day", 5, 10, false},
        {"touching a last day", 20, 22, false},
        {"overlapping the start", 5, 12, false},
        {"disjoint before", 1, 9, true},
        {"disjoint between", 21, 24, true},
        {"between but over the next", 21, 26, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Days 21 to 26 fall after the first period but reach day 25, the next period's first day,
        // so that range is not free.
        EXPECT_EQ(PeriodDatesAreFree(others, march(c.start), march(c.end)), c.free);
    }
    EXPECT_TRUE(PeriodDatesAreFree({}, march(1), march(2))) << "alone";
}
