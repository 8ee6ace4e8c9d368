/*
 * Checks TExpenseDueDate::Of, which takes a frequency rule, an optional anchor date and the first
 * and last day of a week, and gives the date the expense falls due in that week, or nothing. Small
 * builders set the flags of TExpenseFrequency for each kind of rule. One table holds every case.
 * Each result is turned into ISO text, so a failing row prints readable dates beside its name.
 */
#include "datamodule/TExpenseDueDate.h"

#include <QDate>
#include <QString>

#include <gtest/gtest.h>

namespace {

TDateTime day(int y, int m, int d) {
    return TDateTime::encodeDate(y, m, d);
}

constexpr int kSunday = 1;
constexpr int kMonday = 2;
constexpr int kTuesday = 3;
constexpr int kFriday = 6;
constexpr int kSaturday = 7;

// The day is optional because a rule with no day is one of the cases; the table expects it, like
// day 0, to fall on Sunday.
TExpenseFrequency weekly(std::optional<int> dayId) {
    return {.Weekly = true, .Days = dayId};
}
TExpenseFrequency biweekly(int dayId) {
    return {.Biweekly = true, .Days = dayId};
}
TExpenseFrequency monthlyOn(int date) {
    return {.Monthly = true, .Date = date};
}
// which counts from 0 for the first such weekday of the month, and the table reads 4 as the last:
// in July 2025, whose Fridays are the 4th, 11th, 18th and 25th, monthlyBy(kFriday, 4) falls on the
// 25th.
TExpenseFrequency monthlyBy(int dayId, int which) {
    return {.Monthly = true, .Days = dayId, .MonthWeek = which};
}
// The period length in days goes in the Date field; the anchor the count starts from comes from
// the case.
TExpenseFrequency every(int days) {
    return {.Period = true, .Date = days};
}

// anchor is the start date that biweekly and period rules count from. An empty due means the rule
// does not fall anywhere from weekStart to weekEnd, both days included.
struct DueCase {
    const char* name;
    TExpenseFrequency frequency;
    std::optional<TDateTime> anchor;
    TDateTime weekStart;
    TDateTime weekEnd;
    std::optional<TDateTime> due;
};

// An empty optional becomes the text "not due", so expected and actual results compare as plain
// strings even when one of them is empty.
QString text(std::optional<TDateTime> date) {
    return date ? date->toDate().toString(Qt::ISODate) : QStringLiteral("not due");
}

} // namespace

// Day numbers are those of the day list (1 Sunday .. 7 Saturday); weeks run Monday to Sunday.
TEST(TExpenseDueDate, FallsOnTheDayOfItsRuleWithinTheWeek) {
    const TDateTime may5 = day(2025, 5, 5);
    const TDateTime mar3 = day(2025, 3, 3); // Monday of ISO week 10
    // Biweekly rules count weeks from the anchor's week, not ISO week numbers. 14 December 2026 is
    // in week 51, and 28 December (week 53) is two weeks on and due. 4 January 2027 (week 1) is
    // three weeks on and not due, although its number is odd like 51's. 11 January is four weeks
    // on and due.
    const TDateTime dec14 = day(2026, 12, 14);
    const TDateTime jan1 = day(2024, 1, 1);
    // A week cut short by the year's end or start keeps only its own days: for 29 to 31 December
    // 2025, Sunday 4 January lies outside and is not due. A monthly date past a month's end falls
    // on its last day, so the 31st gives 30 November or 28 February 2025. A week spanning two
    // months can fall due on a date of either.
    const DueCase cases[] = {
        {"weekly Monday", weekly(kMonday), {}, may5, may5 + 6, may5},
        {"weekly Sunday", weekly(kSunday), {}, may5, may5 + 6, day(2025, 5, 11)},
        {"weekly day 0 is Sunday", weekly(0), {}, may5, may5 + 6, day(2025, 5, 11)},
        {"weekly without a day is Sunday", weekly({}), {}, may5, may5 + 6, day(2025, 5, 11)},
        {"weekly Saturday", weekly(kSaturday), {}, may5, may5 + 6, day(2025, 5, 10)},
        {"weekly Sunday past a week cut by the year end",
         weekly(kSunday),
         {},
         day(2025, 12, 29),
         day(2025, 12, 31),
         {}},
        {"weekly Monday of a week cut by the year end",
         weekly(kMonday),
         {},
         day(2025, 12, 29),
         day(2025, 12, 31),
         day(2025, 12, 29)},
        {"weekly Monday before a week cut by the year start",
         weekly(kMonday),
         {},
         day(2026, 1, 1),
         day(2026, 1, 4),
         {}},
        {"weekly Friday of a week cut by the year start",
         weekly(kFriday),
         {},
         day(2026, 1, 1),
         day(2026, 1, 4),
         day(2026, 1, 2)},

        {"biweekly in its anchor's week", biweekly(kMonday), mar3, mar3, mar3 + 6, mar3},
        {"biweekly week 11", biweekly(kMonday), mar3, mar3 + 7, mar3 + 13, {}},
        {"biweekly week 12", biweekly(kMonday), mar3, mar3 + 14, mar3 + 20, mar3 + 14},
        {"biweekly week 13", biweekly(kMonday), mar3, mar3 + 21, mar3 + 27, {}},
        {"biweekly week 14", biweekly(kMonday), mar3, mar3 + 28, mar3 + 34, mar3 + 28},
        {"biweekly anchored after the week", biweekly(kMonday), mar3, mar3 - 14, mar3 - 8, {}},
        {"biweekly without an anchor", biweekly(kMonday), {}, mar3, mar3 + 6, {}},
        {"biweekly week 53", biweekly(kMonday), dec14, day(2026, 12, 28), day(2027, 1, 3),
         day(2026, 12, 28)},
        {"biweekly week 1 after a week 53",
         biweekly(kMonday),
         dec14,
         day(2027, 1, 4),
         day(2027, 1, 10),
         {}},
        {"biweekly week 2 after a week 53", biweekly(kMonday), dec14, day(2027, 1, 11),
         day(2027, 1, 17), day(2027, 1, 11)},

        {"monthly on the 1st in a week starting in the month before",
         monthlyOn(1),
         {},
         day(2026, 11, 30),
         day(2026, 12, 6),
         day(2026, 12, 1)},
        {"monthly on the 31st in a 30-day month",
         monthlyOn(31),
         {},
         day(2026, 11, 30),
         day(2026, 12, 6),
         day(2026, 11, 30)},
        {"monthly on the 31st in February",
         monthlyOn(31),
         {},
         day(2025, 2, 24),
         day(2025, 3, 2),
         day(2025, 2, 28)},
        {"monthly on the 15th outside the week",
         monthlyOn(15),
         {},
         day(2026, 11, 30),
         day(2026, 12, 6),
         {}},
        {"monthly without a day", {.Monthly = true}, {}, day(2026, 11, 30), day(2026, 12, 6), {}},
        {"last Friday of July",
         monthlyBy(kFriday, 4),
         {},
         day(2025, 7, 21),
         day(2025, 7, 27),
         day(2025, 7, 25)},
        {"last Friday of December, January starting on a Friday",
         monthlyBy(kFriday, 4),
         {},
         day(2026, 12, 21),
         day(2026, 12, 27),
         day(2026, 12, 25)},
        {"no last Friday in the week of the next month's first Friday",
         monthlyBy(kFriday, 4),
         {},
         day(2026, 12, 28),
         day(2027, 1, 3),
         {}},
        {"first Friday of the month the week ends in",
         monthlyBy(kFriday, 0),
         {},
         day(2019, 1, 28),
         day(2019, 2, 3),
         day(2019, 2, 1)},
        {"second Tuesday",
         monthlyBy(kTuesday, 1),
         {},
         day(2025, 10, 13),
         day(2025, 10, 19),
         day(2025, 10, 14)},
        {"second Tuesday in the week before",
         monthlyBy(kTuesday, 1),
         {},
         day(2025, 10, 6),
         day(2025, 10, 12),
         {}},

        {"7 days, the anchor's week", every(7), jan1, jan1, jan1 + 6, jan1},
        {"7 days, the week of 8 January", every(7), jan1, jan1 + 7, jan1 + 13, jan1 + 7},
        {"7 days, the week of 15 January", every(7), jan1, jan1 + 14, jan1 + 20, jan1 + 14},
        {"7 days, the week of 22 January", every(7), jan1, jan1 + 21, jan1 + 27, jan1 + 21},
        {"14 days, a week between", every(14), jan1, jan1 + 7, jan1 + 13, {}},
        {"10 days falls mid-week", every(10), jan1, jan1 + 7, jan1 + 13, jan1 + 10},
        {"a period before its anchor", every(7), jan1, jan1 - 7, jan1 - 1, {}},
        {"a period without an anchor", every(7), {}, jan1, jan1 + 6, {}},

        {"no kind set", {.Days = kMonday, .Date = 1}, jan1, jan1, jan1 + 6, {}},
    };
    // Each row's name goes into the failure message so that a mismatch names its case.
    for (const DueCase& c : cases)
        EXPECT_EQ(text(TExpenseDueDate::Of(c.frequency, c.anchor, c.weekStart, c.weekEnd)),
                  text(c.due))
            << c.name;
}
