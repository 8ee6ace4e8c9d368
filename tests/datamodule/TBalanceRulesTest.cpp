/*
 * Tests the balance rules in three layers without a database. TYearChain calls one callback to
 * calculate each year's TAbsenceSummary and another to store it, carrying each remainder into the
 * next year. TCacheDecision decides from an optional cache row whether a stored balance stands and
 * whether its carry-forward is kept. TPeriodBalance works out one period from a TBalanceSource.
 * runChain and MemorySource supply fixed numbers: 20 days and 9000 minutes a year, at most 5 days
 * or 2250 minutes carried, and 450 minutes to a day.
 */
#include "datamodule/TCacheDecision.h"
#include "datamodule/TPeriodBalance.h"
#include "datamodule/TYearChain.h"

#include <gtest/gtest.h>
#include <map>

namespace {

TDateTime day(int y, int m, int d) {
    return TDateTime::encodeDate(y, m, d);
}

// A calendar year from 1 January to 31 December, in the form the chain takes.
TYearChain::Year yearOf(int y) {
    return {day(y, 1, 1), day(y, 12, 31)};
}

// One year as the period calculation hands it to the chain: 20 days a year, at most 5 carried.
struct ChainYear {
    int year;
    double taken;
    // A closed year brings in closedCarry instead of the remainder the chain would carry: in "a
    // closed year", 7 goes into 2004 where 5 would have gone.
    bool closed = false;
    double closedCarry = 0;
};

// What the store callback saw for one year: the carry into it, its remainder, and whether the
// chain asked to close it.
struct Stored {
    double carry;
    double remaining;
    bool close;
};

// result is the summary Run returns, null when there is none. stored holds the years in the order
// they were stored.
struct ChainRun {
    std::unique_ptr<TAbsenceSummary> result;
    QList<Stored> stored;
};

// By default the employee has not left, closing is not asked for, and today is 16 December 2026.
ChainRun runChain(const QList<ChainYear>& input, TDateTime empEnd = TDateTime(),
                  bool closeYears = false, TDateTime today = day(2026, 12, 16)) {
    // The calculate callback gets only a TYearChain::Year, so the input is keyed by the start's
    // day count to find that year's taken days again.
    std::map<double, ChainYear> byStart;
    QList<TYearChain::Year> years;
    for (const ChainYear& y : input) {
        byStart[yearOf(y.year).start.days()] = y;
        years << yearOf(y.year);
    }
    ChainRun run;
    TYearChain chain(
        [&](const TYearChain::Year& year) {
            const ChainYear& y = byStart.at(year.start.days());
            auto s = std::make_unique<TAbsenceSummary>(year.start, year.end, day(2005, 12, 31));
            s->ANNUAL = 20;
            s->ANNUALHRS = 9000;
            s->MCARRYFWD = 5;
            s->MCARRYFWD_HRS = 2250;
            // Hours follow days at 450 minutes each, so 10 days taken are 4500 minutes.
            s->OTHERNEG = y.taken;
            s->OTHERNEG_HRS = y.taken * 450;
            s->CLOSED = y.closed;
            s->CARRYFWD = y.closedCarry;
            s->CFHRS = y.closedCarry * 450;
            // The summary is calculated before the chain gets it. The chain then adds the carry
            // from the year before.
            s->Calculate();
            return s;
        },
        [&](TAbsenceSummary& s, bool close) {
            // Records each store call so the tests can check the carry, the remainder and the
            // close flag year by year.
            run.stored << Stored{s.CARRYFWD, s.REMAINING, close};
        });
    run.result = chain.Run(years, empEnd, closeYears, today);
    return run;
}

} // namespace

TEST(TYearChainTest, CarriesTheRemainderUpToTheMaximumAndADeficitInFull) {
    struct Case {
        const char* what;
        QList<ChainYear> years;
        TDateTime empEnd;
        QList<double> carries;    // into each year stored
        QList<double> remainders; // of each year stored
        bool none;
    };
    // carries and remainders have one entry for each stored year. none expects Run to return no
    // summary.
    const Case cases[] = {
        // 20 - 10 = 10, carry 5; 5 + 20 - 21 = 4, carry 4; 4 + 20 - 26 = -2.
        {"three years", {{2003, 10}, {2004, 21}, {2005, 26}}, {}, {0, 5, 4}, {10, 4, -2}, false},
        // The deficit of 2005 carries in full: -2 + 20 - 0 = 18.
        {"a deficit",
         {{2003, 10}, {2004, 21}, {2005, 26}, {2006, 0}},
         {},
         {0, 5, 4, -2},
         {10, 4, -2, 18},
         false},
        // 2004 keeps its 7: 7 + 20 - 21 = 6, carry 5; 5 + 20 - 26 = -1.
        {"a closed year",
         {{2003, 10}, {2004, 21, true, 7}, {2005, 26}},
         {},
         {0, 7, 5},
         {10, 6, -1},
         false},
        // A closed first year keeps its own carry-forward: 3 + 20 - 10 = 13, carry 5.
        {"a closed first year", {{2003, 10, true, 3}, {2004, 0}}, {}, {3, 5}, {13, 25}, false},
        // 2005 begins after the employee left: it collapses to one day and is skipped.
        {"left in 2004",
         {{2003, 10}, {2004, 21}, {2005, 26}},
         day(2004, 6, 30),
         {0, 5},
         {10, 4},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ChainRun run = runChain(c.years, c.empEnd);
        // Asserted first, so the indexed loop never reads past either list.
        ASSERT_EQ(run.stored.size(), c.carries.size());
        for (int i = 0; i < run.stored.size(); ++i) {
            EXPECT_DOUBLE_EQ(run.stored[i].carry, c.carries[i]) << "year " << i;
            EXPECT_DOUBLE_EQ(run.stored[i].remaining, c.remainders[i]) << "year " << i;
        }
        if (c.none) {
            EXPECT_FALSE(run.result);
        } else {
            ASSERT_TRUE(run.result);
            // The returned summary is the last year's, so its REMAINING equals the last stored
            // remainder.
            EXPECT_DOUBLE_EQ(run.result->REMAINING, c.remainders.last());
        }
    }
}

TEST(TYearChainTest, CarriesHoursLikeDays) {
    // Minutes: 9000 - 4500 = 4500, carry 2250; 2250 + 9000 - 9450 = 1800.
    const ChainRun run = runChain({{2003, 10}, {2004, 21}});
    ASSERT_TRUE(run.result);
    // The minutes carried into 2004 stop at 2250, just as the days stop at 5.
    EXPECT_DOUBLE_EQ(run.result->CFHRS, 2250);
    EXPECT_DOUBLE_EQ(run.result->REMAINING_HRS, 1800);
}

// Two years, 2025 and 2026. When closing is asked for, a year closes only once today is past its
// last day. At 18:00 on 31 December 2026, 2026 still stays open; from 1 January 2027 it closes.
TEST(TYearChainTest, ClosesOnlyFinishedYearsWhenAsked) {
    struct Case {
        const char* what;
        bool closeYears;
        TDateTime today;
        QList<bool> closed;
    };
    const Case cases[] = {
        {"not asked", false, day(2026, 12, 16), {false, false}},
        {"the current year stays open", true, day(2026, 12, 16), {true, false}},
        {"not on the last day itself", true, day(2026, 12, 31) + 0.75, {true, false}},
        {"the day after", true, day(2027, 1, 1), {true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ChainRun run = runChain({{2025, 0}, {2026, 0}}, {}, c.closeYears, c.today);
        ASSERT_EQ(run.stored.size(), 2);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(run.stored[i].close, c.closed[i]) << "year " << i;
    }
}

TEST(TYearChainTest, NoYearsGiveNoBalanceAndNothingStored) {
    // With no years, neither callback runs and Run returns no summary.
    const ChainRun run = runChain({});
    EXPECT_FALSE(run.result);
    EXPECT_TRUE(run.stored.isEmpty());
}

namespace {

// created is always 1 June 2005 at noon. An empty expire stands for a row without an expiry date.
TBalanceSource::CacheRow cacheRow(bool closed, bool cached, TDateTime expire = TDateTime()) {
    TBalanceSource::CacheRow row;
    row.closed = closed;
    row.cached = cached;
    row.created = day(2005, 6, 1) + 0.5;
    row.expire = expire;
    return row;
}

} // namespace

// The period is 2005; AsOf is 3 June 2005 unless the case says otherwise.
TEST(TCacheDecisionTest, TakesTheRowWhileItHoldsAndKeepsItsCarryForwardOtherwise) {
    using Row = std::optional<TBalanceSource::CacheRow>;
    // allowed says whether caching may be used. fromRow, keepCarry and closed are the expected
    // Outcome fields.
    struct Case {
        const char* what;
        Row row;
        bool allowed;
        TDateTime asOf;
        bool absenceEnded;
        bool fromRow;
        bool keepCarry;
        bool closed;
    };
    // The time of day, 0.4 of a day, must not matter, since the window is compared from the date
    // of the row's creation.
    const TDateTime june3 = day(2005, 6, 3) + 0.4;
    const TDateTime nextYear = day(2006, 1, 2);
    // A past period's cached row holds even when an absence has ended since. A row of the current
    // period holds only if caching is allowed, no absence has ended since and it has not expired.
    // A closed row stays closed and keeps its carry even when it is not taken.
    const Case cases[] = {
        {"no row", std::nullopt, true, june3, false, false, false, false},
        {"closed, no longer cached", cacheRow(true, false), true, june3, false, false, true, true},
        {"closed and cached, caching off", cacheRow(true, true), false, nextYear, false, false,
         true, true},
        {"past period", cacheRow(false, true), true, nextYear, true, true, true, false},
        {"past closed period", cacheRow(true, true), true, nextYear, true, true, true, true},
        {"current, nothing ended since", cacheRow(false, true), true, june3, false, true, true,
         false},
        {"current, not yet expired", cacheRow(false, true, day(2005, 7, 1)), true, june3, false,
         true, true, false},
        {"current closed, an absence ended since", cacheRow(true, true), true, june3, true, false,
         true, true},
        {"current closed, expired", cacheRow(true, true, day(2005, 6, 2)), true, june3, false,
         false, true, true},
        // A stale row of the year keeps its carry-forward.
        {"current, an absence ended since", cacheRow(false, true), true, june3, true, false, true,
         false},
        {"current, expired", cacheRow(false, true, day(2005, 6, 2)), true, june3, false, false,
         true, false},
        {"current, caching off", cacheRow(false, true), false, june3, false, false, true, false},
        // An invalidated row stands for nothing.
        {"neither closed nor cached", cacheRow(false, false), true, nextYear, false, false, false,
         false},
        // On the last day the year is still current.
        {"last day of the period", cacheRow(false, true), true, day(2005, 12, 31) + 0.9, true,
         false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QList<std::pair<TDateTime, TDateTime>> asked;
        // The arguments are the row, whether caching is allowed, the period end of 31 December
        // 2005, AsOf, and a callback asked whether an absence ended in a window. The lambda logs
        // every window it is asked about.
        const TCacheDecision::Outcome o = TCacheDecision::Decide(
            c.row, c.allowed, day(2005, 12, 31), c.asOf, [&](TDateTime from, TDateTime to) {
                asked << std::pair{from, to};
                return c.absenceEnded;
            });
        EXPECT_EQ(o.fromRow, c.fromRow);
        // cached matches fromRow in every case.
        EXPECT_EQ(o.cached, c.fromRow);
        EXPECT_EQ(o.keepCarry, c.keepCarry);
        EXPECT_EQ(o.closed, c.closed);
        // The window starts on the day the row was worked out, whatever its time.
        for (const auto& [from, to] : asked) {
            // from is 1 June 2005, the date of the row's noon creation, and to is AsOf itself.
            EXPECT_EQ(from, day(2005, 6, 1));
            EXPECT_EQ(to, c.asOf);
        }
    }
}

namespace {

// Absences in memory; a part of an absence lasts one day and 480 minutes per calendar day.
class MemorySource : public TBalanceSource {
public:
    // The cache row given back for any window.
    std::optional<CacheRow> row;
    QList<Absence> absences;
    // Test 590 reads these fields back as ANNUAL 20, SERV_HOURS 450, UNSICK 3, MCARRYFWD 5 and
    // MCARRYFWD_HRS 2250.
    std::optional<Entitlement> entitlement =
        Entitlement{20, 9000, 1, 450, 3, 1350, 5, 2250, TDateTime()};
    // The answer to every AbsenceEndsBetween call.
    bool absenceEnded = false;
    // Every window EntitlementOf was asked for, so tests can check the window and whether the
    // entitlement was read at all.
    QList<std::pair<TDateTime, TDateTime>> entitlementAsked;

    std::optional<CacheRow> CacheRowWithin(TDateTime, TDateTime) override { return row; }
    bool AbsenceEndsBetween(TDateTime, TDateTime) override { return absenceEnded; }
    // An absence touches the window when its start day is on or before to and its end day is on or
    // after from. Times of day are dropped.
    QList<Absence> AbsencesTouching(TDateTime from, TDateTime to) override {
        QList<Absence> touching;
        for (const Absence& a : absences)
            if (a.start.datePart() <= to && a.end.datePart() >= from)
                touching << a;
        return touching;
    }
    // Counts whole days inclusively: 28 to 31 December 2004 is 4 days and 1920 minutes.
    Length LengthOf(const Absence&, TDateTime from, TDateTime to) override {
        const double days = double(to.dayNumber() - from.dayNumber() + 1);
        return {days, days * 480};
    }
    std::optional<Entitlement> EntitlementOf(TDateTime from, TDateTime to, TDateTime,
                                             TDateTime) override {
        entitlementAsked << std::pair{from, to};
        return entitlement;
    }
};

// taken is the status, deductable the deduction code and linkTo the category, "NA" unless given.
TBalanceSource::Absence absence(TDateTime start, TDateTime end, double days, double minutes,
                                const char* taken, const char* deductable,
                                const char* linkTo = "NA") {
    return {start,
            end,
            days,
            minutes,
            QString::fromLatin1(taken),
            QString::fromLatin1(deductable),
            QString::fromLatin1(linkTo)};
}

} // namespace

TEST(TPeriodBalanceTest, ClassifiesEachAbsenceByStatusTypeCategoryAndStart) {
    // AsOf is noon on 1 June 2005; may starts before it and july after it.
    const TDateTime asOf = day(2005, 6, 1) + 0.5;
    const TDateTime may = day(2005, 5, 2);
    const TDateTime july = day(2005, 7, 4);
    using F = double TAbsenceSummaryRecord::*;
    struct Case {
        const char* what;
        TBalanceSource::Absence absence;
        QList<std::pair<F, double>> expected; // every other absence field stays 0
    };
    // Deducted absences starting on or before AsOf's day go to OTHERNEG and later ones to PLANNED.
    // Statuses "R" and "N" count nowhere. "I" adds to OTHERPOS. Absences not deducted go by
    // category: US, CS or EX. A deducted OP absence also counts in OTHER_PLANABLE.
    const Case cases[] = {
        {"awaiting, deducted, taken",
         absence(may, may + 1, 2, 900, "A", "D"),
         {{&TAbsenceSummaryRecord::OTHERNEG, 2}, {&TAbsenceSummaryRecord::OTHERNEG_HRS, 900}}},
        {"approved, deducted, after AsOf",
         absence(july, july, 1, 450, "U", "D"),
         {{&TAbsenceSummaryRecord::PLANNED, 1}, {&TAbsenceSummaryRecord::PLANNED_HRS, 450}}},
        {"starting on the AsOf day is taken",
         absence(day(2005, 6, 1), july, 3, 1350, "Y", "D"),
         {{&TAbsenceSummaryRecord::OTHERNEG, 3}, {&TAbsenceSummaryRecord::OTHERNEG_HRS, 1350}}},
        {"no status counts",
         absence(may, may, 1, 450, "", "D"),
         {{&TAbsenceSummaryRecord::OTHERNEG, 1}, {&TAbsenceSummaryRecord::OTHERNEG_HRS, 450}}},
        {"rejected", absence(may, may, 1, 450, "R", "D", "US"), {}},
        {"not taken", absence(may, may, 1, 450, "N", "I", "EX"), {}},
        {"added",
         absence(july, july, 1, 450, "Y", "I"),
         {{&TAbsenceSummaryRecord::OTHERPOS, 1}, {&TAbsenceSummaryRecord::OTHERPOS_HRS, 450}}},
        {"neither, uncertified sick",
         absence(may, may, 1, 450, "Y", "N", "US"),
         {{&TAbsenceSummaryRecord::UNSICK_TAKEN, 1},
          {&TAbsenceSummaryRecord::UNSICKHRS_TAKEN, 450}}},
        {"no deduction code, certified sick",
         absence(may, may, 1, 450, "Y", "", "CS"),
         {{&TAbsenceSummaryRecord::CERTSICK, 1}, {&TAbsenceSummaryRecord::CERTSICKHRS, 450}}},
        {"exam",
         absence(may, may, 1, 450, "Y", "N", "EX"),
         {{&TAbsenceSummaryRecord::EXAM_STUDY, 1}, {&TAbsenceSummaryRecord::EXAM_STUDY_HRS, 450}}},
        {"deducted and plannable",
         absence(july, july, 1, 450, "A", "D", "OP"),
         {{&TAbsenceSummaryRecord::PLANNED, 1},
          {&TAbsenceSummaryRecord::PLANNED_HRS, 450},
          {&TAbsenceSummaryRecord::OTHER_PLANABLE, 1},
          {&TAbsenceSummaryRecord::OTHER_PLANABLE_HRS, 450}}},
    };
    // Any field a case does not list must stay 0, so an absence counted twice fails the test.
    const QList<F> absenceFields = {
        &TAbsenceSummaryRecord::OTHERNEG,       &TAbsenceSummaryRecord::OTHERNEG_HRS,
        &TAbsenceSummaryRecord::PLANNED,        &TAbsenceSummaryRecord::PLANNED_HRS,
        &TAbsenceSummaryRecord::OTHERPOS,       &TAbsenceSummaryRecord::OTHERPOS_HRS,
        &TAbsenceSummaryRecord::UNSICK_TAKEN,   &TAbsenceSummaryRecord::UNSICKHRS_TAKEN,
        &TAbsenceSummaryRecord::CERTSICK,       &TAbsenceSummaryRecord::CERTSICKHRS,
        &TAbsenceSummaryRecord::EXAM_STUDY,     &TAbsenceSummaryRecord::EXAM_STUDY_HRS,
        &TAbsenceSummaryRecord::OTHER_PLANABLE, &TAbsenceSummaryRecord::OTHER_PLANABLE_HRS};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemorySource source;
        source.absences = {c.absence};
        const auto s = TPeriodBalance(source, day(2000, 1, 1), TDateTime(), false)
                           .Calculate(day(2005, 1, 1), day(2005, 12, 31), asOf);
        for (F field : absenceFields) {
            double expected = 0;
            for (const auto& [f, value] : c.expected)
                if (f == field)
                    expected = value;
            // Reads the field of the summary through the member pointer.
            EXPECT_DOUBLE_EQ(s.get()->*field, expected);
        }
    }
}

TEST(TPeriodBalanceTest, CountsThePartOfAnAbsenceInsideThePeriod) {
    struct Case {
        const char* what;
        TDateTime empStart;
        TDateTime empEnd;
        TDateTime periodStart;
        TDateTime periodEnd;
        TDateTime start;
        TDateTime end;
        double days; // OTHERNEG; minutes are 480 a day of the part, or 450 a day when inside
        double minutes;
    };
    // These are parts measured at 480 minutes a day. Over New Year: 28 to 31 December gives 4 days
    // and 1920 minutes, and 1 to 3 January gives 3 days and 1440 minutes. Leaving on 30 June cuts
    // 28 June to 5 July down to 3 days. A start on 2 January leaves 2 days. January alone gives 31
    // days and 14880 minutes. An absence wholly inside keeps its own 3.5 days and 1575 minutes.
    const Case cases[] = {
        {"over New Year, the old year",
         day(2000, 1, 1),
         {},
         day(2004, 1, 1),
         day(2004, 12, 31),
         day(2004, 12, 28),
         day(2005, 1, 3),
         4,
         1920},
        {"over New Year, the new year",
         day(2000, 1, 1),
         {},
         day(2005, 1, 1),
         day(2005, 12, 31),
         day(2004, 12, 28),
         day(2005, 1, 3),
         3,
         1440},
        {"past the leaving day", day(2000, 1, 1), day(2005, 6, 30), day(2005, 1, 1),
         day(2005, 12, 31), day(2005, 6, 28), day(2005, 7, 5), 3, 1440},
        {"from before the start",
         day(2005, 1, 2),
         {},
         day(2005, 1, 1),
         day(2005, 12, 31),
         day(2004, 12, 30),
         day(2005, 1, 3),
         2,
         960},
        {"wholly inside keeps its own length",
         day(2000, 1, 1),
         {},
         day(2005, 1, 1),
         day(2005, 12, 31),
         day(2005, 3, 1),
         day(2005, 3, 4),
         3.5,
         1575},
        {"after the leaving day", day(2000, 1, 1), day(2005, 6, 30), day(2005, 1, 1),
         day(2005, 12, 31), day(2005, 7, 1), day(2005, 7, 5), 0, 0},
        {"the whole period and more",
         day(2000, 1, 1),
         {},
         day(2005, 1, 1),
         day(2005, 1, 31),
         day(2004, 12, 1),
         day(2005, 2, 28),
         31,
         14880},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemorySource source;
        source.absences = {absence(c.start, c.end, 3.5, 1575, "Y", "D")};
        // AsOf, 1 January 2006, falls after every absence, so each deducted part lands in OTHERNEG
        // rather than PLANNED.
        const auto s = TPeriodBalance(source, c.empStart, c.empEnd, false)
                           .Calculate(c.periodStart, c.periodEnd, day(2006, 1, 1));
        EXPECT_DOUBLE_EQ(s->OTHERNEG, c.days);
        EXPECT_DOUBLE_EQ(s->OTHERNEG_HRS, c.minutes);
    }
}

TEST(TPeriodBalanceTest, TakesTheEntitlementOfTheEmployeesDaysInThePeriod) {
    MemorySource source;
    const auto s = TPeriodBalance(source, day(2005, 3, 1), day(2005, 9, 30), false)
                       .Calculate(day(2005, 1, 1), day(2005, 12, 31), day(2005, 6, 1));
    // The entitlement is asked for once, for March to September, the employee's days in the
    // period, not the whole year.
    ASSERT_EQ(source.entitlementAsked.size(), 1);
    EXPECT_EQ(source.entitlementAsked[0].first, day(2005, 3, 1));
    EXPECT_EQ(source.entitlementAsked[0].second, day(2005, 9, 30));
    EXPECT_DOUBLE_EQ(s->ANNUAL, 20);
    EXPECT_DOUBLE_EQ(s->SERV_HOURS, 450);
    EXPECT_DOUBLE_EQ(s->UNSICK, 3);
    EXPECT_DOUBLE_EQ(s->MCARRYFWD, 5);
    EXPECT_DOUBLE_EQ(s->MCARRYFWD_HRS, 2250);
    EXPECT_DOUBLE_EQ(s->CARRYFWD, 0);
    // 20 + 1 service day.
    EXPECT_DOUBLE_EQ(s->REMAINING, 21);
    // No cache row is set, so the balance is neither cached nor closed.
    EXPECT_FALSE(s->CACHED);
    EXPECT_FALSE(s->CLOSED);
}

TEST(TPeriodBalanceTest, ReadsAHoldingRowAndKeepsTheCarryOfAStaleOne) {
    struct Case {
        const char* what;
        bool closed;
        bool absenceEnded;
        bool fromRow;
        double remaining;
    };
    // The row: carry 5, annual 99, taken 10. Worked out again: 5 + 20 + 1 - 2.
    const Case cases[] = {
        {"holding", false, false, true, 94},
        {"stale", false, true, false, 24},
        {"stale and closed", true, true, false, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemorySource source;
        source.row = cacheRow(c.closed, true);
        source.row->values.CARRYFWD = 5;
        source.row->values.ANNUAL = 99;
        source.row->values.OTHERNEG = 10;
        source.absenceEnded = c.absenceEnded;
        source.absences = {absence(day(2005, 5, 2), day(2005, 5, 3), 2, 900, "Y", "D")};
        const auto s = TPeriodBalance(source, day(2000, 1, 1), TDateTime(), true)
                           .Calculate(day(2005, 1, 1), day(2005, 12, 31), day(2005, 6, 3));
        EXPECT_EQ(s->CACHED, c.fromRow);
        EXPECT_EQ(s->CLOSED, c.closed);
        EXPECT_DOUBLE_EQ(s->CARRYFWD, 5);
        // 94 is 5 + 99 - 10: a holding row's own stored values make up the balance, not the
        // entitlement's 20.
        EXPECT_DOUBLE_EQ(s->REMAINING, c.remaining);
        // CREATED is the row's creation time when the row holds, and AsOf otherwise.
        EXPECT_EQ(s->CREATED, c.fromRow ? source.row->created.days() : day(2005, 6, 3).days());
        // The entitlement is read only when the balance is worked out again.
        EXPECT_TRUE(source.entitlementAsked.isEmpty() == c.fromRow);
    }
}
