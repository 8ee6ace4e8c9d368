/*
 * Checks TEntitlementTimeline, which tiles a period with an employee's individual entitlement rows
 * and fills the gaps from the grade's versions. GradeServer answers each grade lookup with the
 * versions that touch the stretch and records every stretch it was asked for. A second callback
 * records each individual row that overlaps the cover already laid. Each case compares the built
 * rows, the stretches asked and the overlaps reported; further tests cover the error for an
 * uncovered stretch, times of day, descriptions and day counts.
 */
#include "datamodule/TEntitlementTimeline.h"

#include "platform/data/DelphiFormat.h"
#include "platform/data/Exception.h"

#include <gtest/gtest.h>
#include <ostream>

using Row = TEntitlementTimeline::Row;
using Span = TEntitlementTimeline::Span;
using Version = TEntitlementTimeline::Version;

static std::string dayText(TDateTime day) {
    return DelphiFormat::FormatDateTime(QStringLiteral("dd/mm/yyyy"), day).toStdString();
}

// Lets gtest print a row in failure messages as its grade version or individual index with its
// dates.
static void PrintTo(const Row& row, std::ostream* os) {
    *os << (row.FromGrade() ? "grade version " + std::to_string(row.VersionKey)
                            : "individual " + std::to_string(row.Individual))
        << " " << dayText(row.Start) << "-" << dayText(row.End);
}

static void PrintTo(const Span& span, std::ostream* os) {
    *os << dayText(span.Start) << "-" << dayText(span.End);
}

// QList comparison of spans needs ==, and two spans match when their start and end match.
static bool operator==(const Span& a, const Span& b) {
    return a.Start == b.Start && a.End == b.End;
}

namespace {

// Day first, with the year defaulting to 2005, the period under test.
TDateTime d(int day, int month, int year = 2005) {
    return TDateTime::encodeDate(year, month, day);
}

const TDateTime kZero;        // the start of a grade that has always applied
// kZero and kOpen are both the zero TDateTime: as a version start it reads as always applied, as
// an end as open.
const TDateTime kOpen;        // no end
const TDateTime kS = d(1, 1); // the period: 2005
const TDateTime kE = d(31, 12);

// The index is the row's position in the list given to Build. -1 fills the unused side: individual
// rows have no version key and grade rows no index.
Row individual(int index, TDateTime start, TDateTime end) {
    return {index, -1, start, end};
}
Row grade(int key, TDateTime start, TDateTime end) {
    return {-1, key, start, end};
}

// The grade's versions as the server selects them for a stretch: the current one when it has
// begun by the stretch's end, history ones that touch the stretch; in the order given, or the
// reverse.
struct GradeServer {
    QList<Version> versions;
    bool reversed = false;
    QList<Span> asked;

    // Records the stretch, then keeps each version that has begun by to and either is current or
    // ends on or after from. When reversed is set, it prepends each match so the timeline gets the
    // versions in the opposite order.
    QList<Version> operator()(TDateTime from, TDateTime to) {
        asked.append({from, to});
        QList<Version> found;
        for (const Version& v : versions)
            if (v.Start <= to && (v.Current || v.End >= from))
                reversed ? found.prepend(v) : found.append(v);
        return found;
    }
};

// One overlap callback: the row's index and the first day it is cut to, e.g. {1, 1 July} when row
// 1 starts inside a cover that ends on 30 June.
struct Overlap {
    int individual;
    TDateTime start;
    friend bool operator==(const Overlap&, const Overlap&) = default;
};

} // namespace

// Expects grade lookups only for stretches that no individual row covers, and individual rows
// clipped to the period. Overlapping rows are cut to the day after the covered end and reported,
// and nested rows are dropped. Overlapping versions count each day once, in whatever order rows or
// versions arrive.
TEST(TEntitlementTimeline, TilesThePeriodWithIndividualRowsAndTheGradeVersions) {
    const Version current{kZero, kOpen, true, 1};
    struct Case {
        const char* name;
        QList<Span> individuals;
        QList<Version> versions;
        bool reversed;
        QList<Row> rows;
        QList<Span> asked;
        QList<Overlap> overlaps;
    };
    const QList<Case> cases = {
        {"no individual row", {}, {current}, false, {grade(1, kS, kE)}, {{kS, kE}}, {}},
        {"a grade changed mid-period",
         {},
         {{kZero, d(30, 6), false, 2}, {d(1, 7), kOpen, true, 1}},
         false,
         {grade(2, kS, d(30, 6)), grade(1, d(1, 7), kE)},
         {{kS, kE}},
         {}},
        {"the same, current version first from the server",
         {},
         {{kZero, d(30, 6), false, 2}, {d(1, 7), kOpen, true, 1}},
         true,
         {grade(2, kS, d(30, 6)), grade(1, d(1, 7), kE)},
         {{kS, kE}},
         {}},
        {"one row in the middle",
         {{d(1, 4), d(30, 9)}},
         {current},
         false,
         {grade(1, kS, d(31, 3)), individual(0, d(1, 4), d(30, 9)), grade(1, d(1, 10), kE)},
         {{kS, d(31, 3)}, {d(1, 10), kE}},
         {}},
        {"a row covering the period exactly: no grade lookup",
         {{kS, kE}},
         {},
         false,
         {individual(0, kS, kE)},
         {},
         {}},
        {"a row ending the day before the end",
         {{kS, d(30, 12)}},
         {current},
         false,
         {individual(0, kS, d(30, 12)), grade(1, kE, kE)},
         {{kE, kE}},
         {}},
        {"a row from the year before",
         {{d(15, 12, 2004), d(15, 1)}},
         {current},
         false,
         {individual(0, kS, d(15, 1)), grade(1, d(16, 1), kE)},
         {{d(16, 1), kE}},
         {}},
        {"a row around the period",
         {{d(1, 12, 2004), d(31, 1, 2006)}},
         {},
         false,
         {individual(0, kS, kE)},
         {},
         {}},
        {"a row starting on the last day counts",
         {{kE, kE}},
         {current},
         false,
         {grade(1, kS, d(30, 12)), individual(0, kE, kE)},
         {{kS, d(30, 12)}},
         {}},
        {"a gap before a row filled from two versions, current first from the server",
         {{d(1, 7), kE}},
         {{kZero, d(31, 3), false, 2}, {d(1, 4), kOpen, true, 1}},
         true,
         {grade(2, kS, d(31, 3)), grade(1, d(1, 4), d(30, 6)), individual(0, d(1, 7), kE)},
         {{kS, d(30, 6)}},
         {}},
        {"an overlapping row is cut at the covered end",
         {{kS, d(30, 6)}, {d(1, 6), kE}},
         {},
         false,
         {individual(0, kS, d(30, 6)), individual(1, d(1, 7), kE)},
         {},
         {{1, d(1, 7)}}},
        {"a row nested in an earlier one adds nothing",
         {{d(1, 2), d(30, 11)}, {d(1, 3), d(31, 3)}, {d(1, 12), kE}},
         {current},
         false,
         {grade(1, kS, d(31, 1)), individual(0, d(1, 2), d(30, 11)), individual(2, d(1, 12), kE)},
         {{kS, d(31, 1)}},
         {{1, d(1, 12)}}},
        {"a nested row does not move the cursor back",
         {{kS, d(30, 6)}, {d(1, 2), d(28, 2)}, {d(1, 9), kE}},
         {current},
         false,
         {individual(0, kS, d(30, 6)), grade(1, d(1, 7), d(31, 8)), individual(2, d(1, 9), kE)},
         {{d(1, 7), d(31, 8)}},
         {{1, d(1, 7)}}},
        {"rows handed over out of order",
         {{d(1, 7), kE}, {kS, d(30, 6)}},
         {},
         false,
         {individual(1, kS, d(30, 6)), individual(0, d(1, 7), kE)},
         {},
         {}},
        {"a current version ended before the stretch adds nothing, and the timeline ends",
         {{kS, d(31, 3)}},
         {{kZero, d(31, 12, 2004), true, 1}},
         false,
         {individual(0, kS, d(31, 3))},
         {{d(1, 4), kE}},
         {}},
        {"a version beginning inside the stretch keeps its start",
         {},
         {{d(1, 3), kOpen, true, 1}},
         false,
         {grade(1, d(1, 3), kE)},
         {{kS, kE}},
         {}},
        {"a current row whose new start never reached the server yields to its history",
         {},
         {{kZero, kOpen, true, 1}, {kZero, d(30, 6), false, 2}},
         false,
         {grade(2, kS, d(30, 6)), grade(1, d(1, 7), kE)},
         {{kS, kE}},
         {}},
        {"overlapping history versions count each day once",
         {},
         {{kZero, d(31, 5), false, 2}, {kZero, d(30, 6), false, 3}, {d(1, 7), kOpen, true, 1}},
         true,
         {grade(2, kS, d(31, 5)), grade(3, d(1, 6), d(30, 6)), grade(1, d(1, 7), kE)},
         {{kS, kE}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // std::ref hands the timeline a reference_wrapper, so its calls reach this server and
        // asked can be read afterwards.
        GradeServer server{c.versions, c.reversed, {}};
        QList<Overlap> overlaps;
        const TEntitlementTimeline timeline(std::ref(server), [&overlaps](int i, TDateTime start) {
            overlaps.append({i, start});
        });
        EXPECT_EQ(timeline.Build(kS, kE, c.individuals), c.rows);
        EXPECT_EQ(server.asked, c.asked) << "the stretches the grade was asked for";
        EXPECT_EQ(overlaps, c.overlaps);
    }
}

// The only version starts in 2006, so the first gap, 1 January to 31 March, finds no version.
// Build is expected to throw an Exception with code 100030 before it asks about the second gap.
TEST(TEntitlementTimeline, AStretchWithoutAnyGradeVersionRaisesTheUserMessage) {
    // The grade begins after the period and has no history.
    GradeServer server{{{d(1, 1, 2006), kOpen, true, 1}}, false, {}};
    const TEntitlementTimeline timeline(std::ref(server), [](int, TDateTime) {});
    try {
        timeline.Build(kS, kE, {{d(1, 4), d(30, 9)}});
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("100030|Get_Entitlement_Detail_Summary - Grade wasn't founded!"));
    }
    EXPECT_EQ(server.asked, (QList<Span>{{kS, d(31, 3)}})) << "the first stretch already fails";
}

// Fractions of a day on the period or the rows are expected to be dropped, giving the same
// whole-day rows as without them.
TEST(TEntitlementTimeline, TimesOfDayDoNotChangeTheDays) {
    GradeServer server{{{kZero, kOpen, true, 1}}, false, {}};
    const TEntitlementTimeline timeline(std::ref(server), [](int, TDateTime) {});
    EXPECT_EQ(timeline.Build(kS + 0.5, kE + 0.75, {{d(1, 4) + 0.25, d(30, 9) + 0.5}}),
              (QList<Row>{grade(1, kS, d(31, 3)), individual(0, d(1, 4), d(30, 9)),
                          grade(1, d(1, 10), kE)}));
}

// Descriptions give the year and the first and last month. Days counts both ends, so 2005 has 365
// days, leap year 2004 has 366, and a day plus 0.9 still counts as one.
TEST(TEntitlementTimeline, DescribesGradeRowsAndCountsDays) {
    EXPECT_EQ(TEntitlementTimeline::DerivedDescription(kS, kE, QStringLiteral("Staff")),
              QStringLiteral("2005 (1 - 12) derived from Staff"));
    EXPECT_EQ(TEntitlementTimeline::DerivedDescription(d(1, 7), d(30, 11), QStringLiteral("100%")),
              QStringLiteral("2005 (7 - 11) derived from 100%"));
    EXPECT_EQ(TEntitlementTimeline::Days(kS, kE), 365);
    EXPECT_EQ(TEntitlementTimeline::Days(d(1, 1, 2004), d(31, 12, 2004)), 366);
    EXPECT_EQ(TEntitlementTimeline::Days(kE, kE + 0.9), 1);
}
