/*
 * Tests TAnniversaryYears against tables of named cases. Build lists numbered anniversary years
 * from a start date until one ends on or after the until date. StartingBefore keeps only the years
 * that begin on a day before until's day. Description formats one year with a date pattern. Each
 * case runs under SCOPED_TRACE, so a failure names the case that broke.
 */
#include "datamodule/TAnniversaryYears.h"

#include <gtest/gtest.h>

namespace {

// Dates carry no time part, so the expected years compare exactly with what the code builds.
TDateTime date(int year, int month, int day) {
    return TDateTime::encodeDate(year, month, day);
}

using Year = TAnniversaryYears::Year;

} // namespace

TEST(TAnniversaryYears, BuildsTheYearsUntilOneEndsOnOrAfterUntil) {
    struct Case {
        const char* name;
        TDateTime start;
        TDateTime until;
        QList<Year> years;
    };
    // From 29 February 2004 the first year ends on 27 February 2005 and the second starts on the
    // 28th. An until that equals the start, or comes before it, gives no years. Until one
    // thousandth of a day past the last day's midnight already starts a second year.
    const QList<Case> cases = {
        {"from 1 March",
         date(2004, 3, 1),
         date(2006, 2, 28),
         {{1, date(2004, 3, 1), date(2005, 2, 28)}, {2, date(2005, 3, 1), date(2006, 2, 28)}}},
        {"until the first day of the next year",
         date(2004, 3, 1),
         date(2005, 3, 1),
         {{1, date(2004, 3, 1), date(2005, 2, 28)}, {2, date(2005, 3, 1), date(2006, 2, 28)}}},
        {"from 29 February the clamped day less one, then the 28th",
         date(2004, 2, 29),
         date(2005, 3, 1),
         {{1, date(2004, 2, 29), date(2005, 2, 27)}, {2, date(2005, 2, 28), date(2006, 2, 27)}}},
        {"until a year's last day",
         date(2020, 12, 17),
         date(2021, 12, 16),
         {{1, date(2020, 12, 17), date(2021, 12, 16)}}},
        {"until the moment after it",
         date(2020, 12, 17),
         date(2021, 12, 16) + 0.001,
         {{1, date(2020, 12, 17), date(2021, 12, 16)},
          {2, date(2021, 12, 17), date(2022, 12, 16)}}},
        {"until the start itself", date(2026, 12, 16), date(2026, 12, 16), {}},
        {"an end before the start", date(2004, 3, 1), date(2004, 2, 29), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TAnniversaryYears::Build(c.start, c.until), c.years);
    }
}

TEST(TAnniversaryYears, TheBalanceTakesTheYearsStartingOnADayBeforeUntil) {
    struct Case {
        const char* name;
        TDateTime start;
        TDateTime until;
        QList<Year> years;
    };
    const QList<Year> threeYears = {{1, date(2003, 3, 15), date(2004, 3, 14)},
                                    {2, date(2004, 3, 15), date(2005, 3, 14)},
                                    {3, date(2005, 3, 15), date(2006, 3, 14)}};
    // The third year starts on 15 March 2005. Until noon of that day it is left out, and from the
    // 16th it is kept. The time on until does not decide it, as the "until the start day" case at
    // 18:00 still gives none.
    const QList<Case> cases = {
        {"well into the third year", date(2003, 3, 15), date(2005, 6, 1), threeYears},
        {"the third year's first day", date(2003, 3, 15), date(2005, 3, 15) + 0.5,
         threeYears.mid(0, 2)},
        {"the day after it", date(2003, 3, 15), date(2005, 3, 16), threeYears},
        {"from 29 February",
         date(2004, 2, 29),
         date(2005, 6, 1),
         {{1, date(2004, 2, 29), date(2005, 2, 27)}, {2, date(2005, 2, 28), date(2006, 2, 27)}}},
        {"until the start day", date(2003, 3, 15), date(2003, 3, 15) + 0.75, {}},
        {"an end before the start", date(2003, 3, 15), date(2003, 1, 1), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TAnniversaryYears::StartingBefore(c.start, c.until), c.years);
    }
}

TEST(TAnniversaryYears, DescribesAYearByItsStartYearAndBothDates) {
    // The text is the start year, then both dates in the given pattern joined by a hyphen, as in
    // "2004 - 01/03/04-28/02/05".
    const Year year{1, date(2004, 3, 1), date(2005, 2, 28)};
    EXPECT_EQ(TAnniversaryYears::Description(year, QStringLiteral("dd/mm/yy")),
              QStringLiteral("2004 - 01/03/04-28/02/05"));
    EXPECT_EQ(TAnniversaryYears::Description(year, QStringLiteral("dd.mm.yyyy")),
              QStringLiteral("2004 - 01.03.2004-28.02.2005"));
}
