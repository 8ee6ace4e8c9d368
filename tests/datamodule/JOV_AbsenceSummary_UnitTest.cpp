/*
 * Checks TAbsenceSummary's two-decimal rounding and the totals its Calculate derives. Every
 * summary starts from freshSummary's fixed year and as-of date. The parameterised cases set each
 * input in days and ten times that in the matching hours field, then read the derived totals back
 * after one or two Calculate runs. Byte comparisons stop at kSummaryBytes, so the padding after
 * CLOSED never counts. The alternate-mode cases show which fields each mode writes and which it
 * leaves alone. The last case points settings, registry and clock at temporary places so the debug
 * log lands in a known file.
 */
#include "datamodule/JOV_AbsenceSummary_Unit.h"
#include "FixedClock.h"
#include "TempFolder.h"
#include "framework/settings/zrGlobals.h"
#include "platform/os/Registry.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The record's bytes without the padding after its last flag.
constexpr size_t kSummaryBytes = offsetof(TAbsenceSummaryRecord, CLOSED) + 1;

// A whole year with an as-of date in June; a fresh summary takes both CALC_DATE and CREATED from
// kAsOf.
const TDateTime kStart = TDateTime::encodeDate(2026, 1, 1);
const TDateTime kEnd = TDateTime::encodeDate(2026, 12, 31);
const TDateTime kAsOf = TDateTime::encodeDate(2026, 6, 15);

TAbsenceSummary freshSummary() {
    return TAbsenceSummary(kStart, kEnd, kAsOf);
}

struct RoundingCase {
    double value;
    double expected;
};

// Lets gtest name a failing rounding case by its input and expected value instead of its raw
// bytes.
void PrintTo(const RoundingCase& c, std::ostream* os) {
    *os << c.value << " -> " << c.expected;
}

class RoundTo2Test : public ::testing::TestWithParam<RoundingCase> {};

} // namespace

TEST_P(RoundTo2Test, RoundsHalvesToTheEvenNeighbour) {
    EXPECT_DOUBLE_EQ(TAbsenceSummary::RoundTo2(2, GetParam().value), GetParam().expected);
}

// 0.125, 0.375 and 0.625 are exact in binary, so they are true ties: 0.125 goes down to the even
// 0.12, 0.375 up to the even 0.38, and 0.625 down to 0.62. 2.004 and 2.006 are not ties and go to
// the nearer cent.
INSTANTIATE_TEST_SUITE_P(Cases, RoundTo2Test,
                         ::testing::Values(RoundingCase{-0.125, -0.12}, RoundingCase{0.375, 0.38},
                                           RoundingCase{0.625, 0.62}, RoundingCase{0.125, 0.12},
                                           RoundingCase{-0.375, -0.38}, RoundingCase{2.004, 2.0},
                                           RoundingCase{2.006, 2.01}, RoundingCase{-7.5, -7.5},
                                           RoundingCase{0.0, 0.0}));

TEST(AbsenceSummaryTest, CreateSetsTheDatesAndZeroesTheRest) {
    const TAbsenceSummary s = freshSummary();
    EXPECT_EQ(s.START_DATE, kStart.days());
    EXPECT_EQ(s.END_DATE, kEnd.days());
    EXPECT_EQ(s.CALC_DATE, kAsOf.days());
    EXPECT_EQ(s.CREATED, kAsOf.days());
    EXPECT_EQ(s.EXPIRE_DATE, 0.0);
    EXPECT_FALSE(s.ALTERNATE);
    EXPECT_FALSE(s.CACHED);
    EXPECT_FALSE(s.CLOSED);
    // Everything laid out before START_DATE must come out zeroed too, checked byte by byte through
    // the record's layout.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&s);
    for (size_t offset = 0; offset < offsetof(TAbsenceSummaryRecord, START_DATE); ++offset)
        ASSERT_EQ(bytes[offset], 0u) << "at offset " << offset;
}

TEST(AbsenceSummaryTest, CalculateOnAFreshSummaryLeavesEveryTotalZero) {
    TAbsenceSummary s = freshSummary();
    s.Calculate();
    for (double total : {s.TOTPOS, s.TOTPOS_HRS, s.TOTNEG, s.TOTNEG_HRS, s.REMAINING,
                         s.REMAINING_HRS, s.UNSICK_REMAINING, s.UNSICKHRS_REMAINING})
        EXPECT_EQ(total, 0.0);
}

namespace {

// Inputs in days and, ten times larger, in minutes; the totals expected of both.
struct TotalsCase {
    const char* name;
    double carried, annual, otherPos, service, planned, otherNeg, sick, sickTaken;
    // Expected totals in days; the tests multiply them by ten to get the expected hours.
    double totPos, totNeg, remaining, sickRemaining;
};

void PrintTo(const TotalsCase& c, std::ostream* os) {
    *os << c.name;
}

class AbsenceSummaryTotalsTest : public ::testing::TestWithParam<TotalsCase> {};

// Each hours field gets ten times its days field, so one set of expectations covers both units.
TAbsenceSummary summaryOf(const TotalsCase& c) {
    TAbsenceSummary s = freshSummary();
    s.CARRYFWD = c.carried;
    s.CFHRS = c.carried * 10;
    s.ANNUAL = c.annual;
    s.ANNUALHRS = c.annual * 10;
    s.OTHERPOS = c.otherPos;
    s.OTHERPOS_HRS = c.otherPos * 10;
    s.SERV_DAYS = c.service;
    s.SERV_HOURS = c.service * 10;
    s.PLANNED = c.planned;
    s.PLANNED_HRS = c.planned * 10;
    s.OTHERNEG = c.otherNeg;
    s.OTHERNEG_HRS = c.otherNeg * 10;
    s.UNSICK = c.sick;
    s.UNSICKHRS = c.sick * 10;
    s.UNSICK_TAKEN = c.sickTaken;
    s.UNSICKHRS_TAKEN = c.sickTaken * 10;
    return s;
}

} // namespace

TEST_P(AbsenceSummaryTotalsTest, DerivesTheTotalsInDaysAndHours) {
    const TotalsCase& c = GetParam();
    TAbsenceSummary s = summaryOf(c);
    s.Calculate();
    EXPECT_DOUBLE_EQ(s.TOTPOS, c.totPos);
    EXPECT_DOUBLE_EQ(s.TOTNEG, c.totNeg);
    EXPECT_DOUBLE_EQ(s.REMAINING, c.remaining);
    EXPECT_DOUBLE_EQ(s.UNSICK_REMAINING, c.sickRemaining);
    EXPECT_DOUBLE_EQ(s.TOTPOS_HRS, c.totPos * 10);
    EXPECT_DOUBLE_EQ(s.TOTNEG_HRS, c.totNeg * 10);
    EXPECT_DOUBLE_EQ(s.REMAINING_HRS, c.remaining * 10);
    EXPECT_DOUBLE_EQ(s.UNSICKHRS_REMAINING, c.sickRemaining * 10);
}

// With inputs of two decimals, a second Calculate must change no byte of the record, so running it
// again is harmless.
TEST_P(AbsenceSummaryTotalsTest, CalculateAgainKeepsTheTwoDecimalValues) {
    TAbsenceSummary once = summaryOf(GetParam());
    once.Calculate();
    TAbsenceSummary twice = once;
    twice.Calculate();
    EXPECT_EQ(std::memcmp(&once, &twice, kSummaryBytes), 0);
}

// In Example, TOTPOS is 2.5 + 20 + 1 + 1 = 24.5, TOTNEG is 3 + 4.25 = 7.25 and REMAINING is 24.5 −
// 7.25 = 17.25. Sick days stay out of both totals, so in Sick only UNSICK_REMAINING moves, to 5 −
// 6.5 = −1.5. Overdrawn shows REMAINING may go negative.
INSTANTIATE_TEST_SUITE_P(
    Cases, AbsenceSummaryTotalsTest,
    ::testing::Values(TotalsCase{"Example", 2.5, 20, 1, 1, 3, 4.25, 0, 0, 24.5, 7.25, 17.25, 0},
                      TotalsCase{"Overdrawn", 0, 20, 0, 0, 15.5, 10, 0, 0, 20, 25.5, -5.5, 0},
                      TotalsCase{"Sick", 0, 0, 0, 0, 0, 0, 5, 6.5, 0, 0, 0, -1.5},
                      TotalsCase{"Cents", 0.33, 21.67, 0.5, 0.25, 0.75, 1.12, 3, 1.25, 22.75, 1.87,
                                 20.88, 1.75}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AbsenceSummaryTest, RoundsTheTotalsFromUnroundedParts) {
    TAbsenceSummary s = freshSummary();
    s.OTHERPOS = 0.005;
    s.SERV_DAYS = 0.005;
    s.PLANNED = 0.004;
    s.CARRYFWD = 0.004; // never rounded itself
    // First run: TOTPOS is rounded from 0.005 + 0.005 + 0.004 = 0.014 to 0.01 while each part is
    // rounded to 0, and REMAINING from 0.014 − 0.004 = 0.010 to 0.01.
    s.Calculate();
    EXPECT_DOUBLE_EQ(s.TOTPOS, 0.01);
    EXPECT_DOUBLE_EQ(s.OTHERPOS, 0.0); // 0.5 cents go to the even 0
    EXPECT_DOUBLE_EQ(s.SERV_DAYS, 0.0);
    EXPECT_DOUBLE_EQ(s.PLANNED, 0.0);
    EXPECT_DOUBLE_EQ(s.TOTNEG, 0.0);
    EXPECT_DOUBLE_EQ(s.REMAINING, 0.01);
    EXPECT_DOUBLE_EQ(s.CARRYFWD, 0.004);
    // The second run sums the rounded parts: with more than two decimals the totals move.
    s.Calculate();
    // Only the unrounded CARRYFWD of 0.004 is left in the sum, and it rounds to 0.
    EXPECT_DOUBLE_EQ(s.TOTPOS, 0.0);
    EXPECT_DOUBLE_EQ(s.REMAINING, 0.0);
}

// Calculate must leave these twelve fields, in days and hours alike, with all their decimals.
TEST(AbsenceSummaryTest, LeavesTheUnroundedFieldsAsTheyAre) {
    TAbsenceSummary s = freshSummary();
    std::vector<double*> kept{&s.MCARRYFWD,      &s.MCARRYFWD_HRS,  &s.CARRYFWD,
                              &s.CFHRS,          &s.ANNUAL,         &s.ANNUALHRS,
                              &s.CERTSICK,       &s.CERTSICKHRS,    &s.EXAM_STUDY,
                              &s.EXAM_STUDY_HRS, &s.OTHER_PLANABLE, &s.OTHER_PLANABLE_HRS};
    for (double* field : kept)
        *field = 1.23456;
    s.Calculate();
    for (double* field : kept)
        EXPECT_EQ(*field, 1.23456);
}

// In alternate mode Calculate writes the ALT_ totals, ALT_SERVICE, ALT_ANNUAL and the day-based
// sick fields; the standard totals and the hours fields keep what they held.
TEST(AbsenceSummaryTest, AlternateModeDerivesTheDayFieldsOnly) {
    TAbsenceSummary s = freshSummary();
    s.ALTERNATE = true;
    s.TOTPOS = 99;
    s.TOTNEG = 98;
    s.REMAINING = 97;
    s.CARRYFWD = 2.5;
    s.ALT_ANNUAL = 20.004;
    s.OTHERPOS = 1;
    s.ALT_SERVICE = 1;
    s.ALT_SERVICE_SOURCE = 1.125;
    s.PLANNED = 3;
    s.OTHERNEG = 4.25;
    s.PLANNED_HRS = 3.333;
    s.UNSICK = 5;
    s.UNSICK_TAKEN = 1.125;
    s.Calculate();
    EXPECT_DOUBLE_EQ(s.ALT_TOTNEG, 7.25);
    EXPECT_DOUBLE_EQ(s.ALT_TOTPOS, 24.504); // with ALT_SERVICE as it came, not rounded
    EXPECT_DOUBLE_EQ(s.ALT_REMAINING, 17.38);
    // ALT_SERVICE is replaced by ALT_SERVICE_SOURCE rounded, so the tie 1.125 goes to the even
    // 1.12.
    EXPECT_DOUBLE_EQ(s.ALT_SERVICE, 1.12);
    EXPECT_DOUBLE_EQ(s.ALT_ANNUAL, 20.0);
    // 5 − 1.125 = 3.875 is a tie and goes to the even 3.88; UNSICK_TAKEN's 1.125 likewise goes
    // down to 1.12.
    EXPECT_DOUBLE_EQ(s.UNSICK_REMAINING, 3.88);
    EXPECT_DOUBLE_EQ(s.UNSICK_TAKEN, 1.12);
    EXPECT_EQ(s.TOTPOS, 99);
    EXPECT_EQ(s.TOTNEG, 98);
    EXPECT_EQ(s.REMAINING, 97);
    EXPECT_EQ(s.PLANNED_HRS, 3.333);
    EXPECT_EQ(s.UNSICKHRS_REMAINING, 0.0);
}

// Without ALTERNATE, Calculate_Alternate gives the standard totals: REMAINING is 20 − 3 = 17 and
// ALT_REMAINING stays zero.
TEST(AbsenceSummaryTest, CalculateAlternateWithoutTheModeRunsTheStandardDerivation) {
    TAbsenceSummary s = freshSummary();
    s.ANNUAL = 20;
    s.PLANNED = 3;
    s.Calculate_Alternate();
    EXPECT_DOUBLE_EQ(s.REMAINING, 17);
    EXPECT_EQ(s.ALT_REMAINING, 0.0);
}

TEST(AbsenceSummaryTest, FromRecordTakesEveryByteOfThePluginRecord) {
    TAbsenceSummaryRecord record{};
    auto* bytes = reinterpret_cast<unsigned char*>(&record);
    // The pattern i * 7 + 1, wrapping at 256, fills everything before ALTERNATE, so a field copied
    // to the wrong place or left out would show in the comparison.
    for (size_t i = 0; i < offsetof(TAbsenceSummaryRecord, ALTERNATE); ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + 1);
    record.ALTERNATE = true;
    record.CLOSED = true;
    const auto summary = TAbsenceSummary::FromRecord(record);
    EXPECT_EQ(std::memcmp(summary.get(), &record, kSummaryBytes), 0);
}

// The fixed clock's date is what names the log file zrDebug_JOV_2026_06_15.log in the home folder.
TEST(AbsenceSummaryTest, CalculateWritesItsDebugLine) {
    TempFolder home;
    TempFolder config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    Registry::setScopeFile(Registry::Scope::LocalMachine, config.file("machine.ini"));
    Registry::setScopeFile(Registry::Scope::CurrentUser, config.file("user.ini"));
    Clock::install(std::make_unique<FixedClock>(kAsOf + 0.5));
    {
        // TGlobals lives in its own scope so that it is gone before the log is read.
        TGlobals globals(home.path());
        TAbsenceSummary s = freshSummary();
        s.Calculate();
    }
    // Takes the fixed clock out again before the next test runs.
    Clock::install(nullptr);
    const QString log = QString::fromUtf8(home.read("zrDebug_JOV_2026_06_15.log"));
    EXPECT_TRUE(log.contains(QStringLiteral("TAbsenceSummary| Calculate \n"))) << log.toStdString();
}
