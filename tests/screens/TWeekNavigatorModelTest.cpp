/*
 * These tests pin down how TWeekNavigatorModel maps a date to an ISO week inside an active year.
 * SetWeekNum cuts the week from Monday to Sunday to the year's first and last day, then sets the
 * caption and tag. A date whose week lies wholly outside the year is refused, and the state is
 * left as it was. PreviousWeekDate and NextWeekDate give dates to feed back into SetWeekNum.
 * WeekMenuItems lists one item per Monday whose week touches the year. Every test sets the active
 * year, through calendarYear2026 or SetActiveYear, before any other call.
 */
#include "screens/TWeekNavigatorModel.h"

#include <gtest/gtest.h>

namespace {

// The dates have no time part, so they compare exactly with FromDate and ToDate; one case adds a
// fraction to bring a time of day back.
TDateTime day(int year, int month, int dayOfMonth) {
    return TDateTime::encodeDate(year, month, dayOfMonth);
}

// TDateTime::dayOfWeek counts 1 = Sunday, so Monday is 2.
constexpr int kMondaySundayFirst = 2;

// 2026 starts on a Thursday and so has an ISO week 53, which it ends in.
TWeekNavigatorModel calendarYear2026() {
    TWeekNavigatorModel model;
    // The active year here is a calendar year; the leave-year test further down sets a year
    // starting in April the same way.
    model.SetActiveYear(day(2026, 1, 1), day(2026, 12, 31));
    return model;
}

// One date given to SetWeekNum, with the range and caption it must give; name becomes the test's
// suffix through the lambda that closes the instantiation.
struct WeekCase {
    const char* name;
    TDateTime date;
    TDateTime from;
    TDateTime to;
    const char* caption;
};

class WeekNumOfDate : public ::testing::TestWithParam<WeekCase> {};

// The range keeps the time of day of the date given, but the tag is the integer day number of that
// same date, not of the week's Monday.
TEST_P(WeekNumOfDate, CutsTheIsoWeekToTheYear) {
    const WeekCase& c = GetParam();
    TWeekNavigatorModel model = calendarYear2026();
    ASSERT_TRUE(model.SetWeekNum(c.date));
    EXPECT_EQ(model.FromDate(), c.from);
    EXPECT_EQ(model.ToDate(), c.to);
    // SetWeekNum's caption has no padding, so week 6 reads "6 .week", unlike the two-character
    // menu captions.
    EXPECT_EQ(model.Caption(), QString::fromLatin1(c.caption));
    EXPECT_EQ(model.Tag(), int(c.date.dayNumber()));
}

// The cases cover the year's first part-week, which starts on a Thursday and runs to a Sunday.
// They also cover a Sunday that belongs to the week of the Monday before it, a Monday that starts
// a new week, and week 53 cut at the year's last day.
INSTANTIATE_TEST_SUITE_P(
    Year2026, WeekNumOfDate,
    ::testing::Values(
        WeekCase{"FirstDayThursday", day(2026, 1, 1), day(2026, 1, 1), day(2026, 1, 4), "1 .week"},
        WeekCase{"FirstWeekSunday", day(2026, 1, 4), day(2026, 1, 1), day(2026, 1, 4), "1 .week"},
        WeekCase{"SundayGoesBackToItsMonday", day(2026, 3, 15), day(2026, 3, 9), day(2026, 3, 15),
                 "11 .week"},
        WeekCase{"MondayStartsItsWeek", day(2026, 3, 16), day(2026, 3, 16), day(2026, 3, 22),
                 "12 .week"},
        WeekCase{"SingleDigitWeekHasNoBlank", day(2026, 2, 4), day(2026, 2, 2), day(2026, 2, 8),
                 "6 .week"},
        WeekCase{"TimeOfDayIsDroppedFromTheTag", day(2026, 6, 10) + 0.75, day(2026, 6, 8) + 0.75,
                 day(2026, 6, 14) + 0.75, "24 .week"},
        WeekCase{"Week53CutAtTheYearEnd", day(2026, 12, 30), day(2026, 12, 28), day(2026, 12, 31),
                 "53 .week"}),
    [](const auto& info) { return std::string(info.param.name); });

// Week 53 is set first. Then each outside date is refused, and all four outputs must still
// describe week 53: a Monday after the year, a Sunday whose week is the previous year's last, and
// a date well inside the previous year.
TEST(WeekNavigatorModel, WeekWhollyOutsideTheYearChangesNothing) {
    TWeekNavigatorModel model = calendarYear2026();
    ASSERT_TRUE(model.SetWeekNum(day(2026, 12, 31)));
    for (TDateTime outside : {day(2027, 1, 4), day(2025, 12, 28), day(2025, 6, 1)}) {
        SCOPED_TRACE(outside.toDate().toString(Qt::ISODate).toStdString());
        EXPECT_FALSE(model.SetWeekNum(outside));
        EXPECT_EQ(model.Caption(), QStringLiteral("53 .week"));
        EXPECT_EQ(model.Tag(), int(day(2026, 12, 31).dayNumber()));
        EXPECT_EQ(model.FromDate(), day(2026, 12, 28));
        EXPECT_EQ(model.ToDate(), day(2026, 12, 31));
    }
    // The week of 3 January 2027 still touches the year.
    EXPECT_TRUE(model.SetWeekNum(day(2027, 1, 3)));
    // That date lies after the year's end but in the week of week 53, so it is accepted and the
    // caption still names week 53.
    EXPECT_EQ(model.Caption(), QStringLiteral("53 .week"));
}

// From a Wednesday, PreviousWeekDate goes nine days back, to the Monday of the week before.
// NextWeekDate goes seven days forward and keeps the Wednesday.
TEST(WeekNavigatorModel, PreviousGoesToTheMondayBeforeAndNextKeepsTheWeekday) {
    TWeekNavigatorModel model = calendarYear2026();
    ASSERT_TRUE(model.SetWeekNum(day(2026, 6, 10)));
    EXPECT_EQ(model.PreviousWeekDate(), day(2026, 6, 1));
    EXPECT_EQ(model.NextWeekDate(), day(2026, 6, 17));

    // In the first week there is no previous week of the year: the navigator stays.
    ASSERT_TRUE(model.SetWeekNum(day(2026, 1, 2)));
    // From week 1, the Monday before lies in a week wholly inside the previous year, so SetWeekNum
    // returns false and the from-date and tag stay as they were.
    EXPECT_FALSE(model.SetWeekNum(model.PreviousWeekDate()));
    EXPECT_EQ(model.FromDate(), day(2026, 1, 1));
    EXPECT_EQ(model.Tag(), int(day(2026, 1, 2).dayNumber()));
}

// Week 1's Monday falls in the previous December, so the first tag comes before the active year's
// first day. 53 Mondays seven days apart then reach week 53's Monday.
TEST(WeekNavigatorModel, MenuHasEveryMondayOfAYearWithWeek53) {
    const auto items = calendarYear2026().WeekMenuItems();
    ASSERT_EQ(items.size(), 53);
    EXPECT_EQ(items.first().Tag, int(day(2025, 12, 29).dayNumber()));
    EXPECT_EQ(items.last().Tag, int(day(2026, 12, 28).dayNumber()));
    for (int i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        // A tag is a day number, so it builds a TDateTime directly.
        EXPECT_EQ(TDateTime(items[i].Tag).dayOfWeek(), kMondaySundayFirst);
        if (i > 0) {
            EXPECT_EQ(items[i].Tag - items[i - 1].Tag, 7);
        }
    }
    // Menu captions are right-aligned to two characters: items 0 and 8 (weeks 1 and 9) get a
    // leading blank, and items 9 and 52 get none.
    EXPECT_EQ(items[0].Caption, QStringLiteral(" 1 .week"));
    EXPECT_EQ(items[8].Caption, QStringLiteral(" 9 .week"));
    EXPECT_EQ(items[9].Caption, QStringLiteral("10 .week"));
    EXPECT_EQ(items[52].Caption, QStringLiteral("53 .week"));
}

// The first item is the Monday of the week holding the leave year's first day, which is week 14.
// The 53 Mondays run on into the next ISO year, where week numbering starts again at 1.
TEST(WeekNavigatorModel, MenuOfALeaveYearAcrossNewYear) {
    // April 2025 to March 2026: the ISO weeks wrap from 52 to 1 in the middle.
    TWeekNavigatorModel model;
    model.SetActiveYear(day(2025, 4, 1), day(2026, 3, 31));
    const auto items = model.WeekMenuItems();
    ASSERT_EQ(items.size(), 53);
    EXPECT_EQ(items.first().Tag, int(day(2025, 3, 31).dayNumber()));
    EXPECT_EQ(items.first().Caption, QStringLiteral("14 .week"));
    EXPECT_EQ(items.last().Tag, int(day(2026, 3, 30).dayNumber()));
    QStringList captions;
    for (const auto& item : items)
        captions.append(item.Caption);
    // indexOf gives -1 when the caption is missing; requiring more than 0 also keeps wrap - 1 a
    // valid index.
    const int wrap = int(captions.indexOf(QStringLiteral(" 1 .week")));
    ASSERT_GT(wrap, 0);
    EXPECT_EQ(captions[wrap - 1], QStringLiteral("52 .week"));
    // The new ISO year's week 1 starts on its Monday in the old December, so the wrap comes before
    // the calendar's new year.
    EXPECT_EQ(items[wrap].Tag, int(day(2025, 12, 29).dayNumber()));
}

} // namespace
