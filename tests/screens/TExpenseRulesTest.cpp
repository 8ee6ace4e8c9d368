/*
 * Tests the rules for a frequency row and the check on an expense count. The FrequencyRow fixture
 * builds an in-memory TClientDataSet with the frequency fields, and a TFrequencyRules is built on
 * that data set. A test appends a row, calls ShowKind, ChooseKind, SelectByDate, SelectByWeekday
 * or PrepareSave, and then compares field values and the Summary text. The expense tests call
 * TExpenseCount::Validate directly with typed text, the type's limits and a rate.
 */
#include "platform/data/TClientDataSet.h"
#include "platform/data/TField.h"
#include "screens/TExpenseCount.h"
#include "screens/TFrequencyRules.h"

#include <gtest/gtest.h>

namespace {

// Maps a day id from 1 to 7 to a name, with 1 as Sunday; this is the form Summary takes through
// its callback. Any other id gives "?".
QString dayName(int dayId) {
    static const QStringList names = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};
    return dayId >= 1 && dayId <= 7 ? names[dayId - 1] : QStringLiteral("?");
}

// One frequency row in memory, as the list holds it.
class FrequencyRow : public ::testing::Test {
protected:
    void SetUp() override {
        // The four one-character fields hold T/F kind flags. FREQ_DAYS holds a weekday id,
        // FREQ_DATE a day of the month or a period length in days, and FREQ_MONTH_WEEK which
        // occurrence of the weekday in the month.
        row.FieldDefs() = {{"FREQ_CODE", ftInteger},      {"FREQ_DESC", ftString, 100},
                           {"FREQ_WEEK", ftString, 1},    {"FREQ_BIWEEK", ftString, 1},
                           {"FREQ_MONTH", ftString, 1},   {"FREQ_PERIOD", ftString, 1},
                           {"FREQ_DAYS", ftInteger},      {"FREQ_DATE", ftInteger},
                           {"FREQ_MONTH_WEEK", ftInteger}};
        // The data set opens only after its field definitions are set; no record can be appended
        // before that.
        row.CreateDataSet();
    }
    // Appends and posts one row. flags gives the week, biweek, month and period flags in that
    // order, each as 'T' or 'F'. An empty optional leaves its field unwritten.
    void add(const char* flags, std::optional<int> days, std::optional<int> date,
             std::optional<int> which = std::nullopt) {
        row.Append();
        const char* names[] = {"FREQ_WEEK", "FREQ_BIWEEK", "FREQ_MONTH", "FREQ_PERIOD"};
        // Reads flags[0] to flags[3], so the string must hold at least four characters.
        for (int i = 0; i < 4; ++i)
            value(names[i]).setAsString(QString(QLatin1Char(flags[i])));
        const auto set = [this](const char* name, std::optional<int> v) {
            if (v)
                value(name).setAsInteger(*v);
        };
        set("FREQ_DAYS", days);
        set("FREQ_DATE", date);
        set("FREQ_MONTH_WEEK", which);
        // After Post, the current record is the new row, which is the one the rules read.
        row.Post();
    }
    TField& value(const char* name) { return *row.FieldByName(QLatin1String(name)); }
    QString shown(const char* name) {
        // Shows a null field as the word "null", so a test can join several fields into one string
        // and compare them with a single check.
        return value(name).IsNull() ? QStringLiteral("null") : value(name).AsString();
    }

    TClientDataSet row;
    // Declared after row, so row is already constructed when rules is built from it; swapping the
    // two members would change that order.
    TFrequencyRules rules{row};
};

} // namespace

TEST_F(FrequencyRow, EachKindHasItsSummary) {
    struct Case {
        const char* flags; // week, biweek, month, period
        std::optional<int> days, date, which;
        const char* summary;
    } cases[] = {
        {"TFFF", 2, {}, {}, "every Monday once in a week."},
        {"FTFF", 6, {}, {}, "every Friday once in 14 days."},
        {"FFTF", 6, {}, 4, "last Friday in a month."},
        {"FFTF", 3, {}, {}, "first Tuesday in a month."},
        {"FFTF", {}, 15, {}, "at 15-th in a month."},
        {"FFFT", {}, 30, {}, " in every 30 days "},
        {"FFFF", 2, 1, {}, ""},
    };
    // Rows pile up in one data set, and each check reads the row just appended. "FFTF" with
    // weekday 6 and week 4 reads as the last Friday, and without a week number it reads as the
    // first. A date alone gives "at 15-th". With no flag set, the summary is empty.
    for (const Case& c : cases) {
        add(c.flags, c.days, c.date, c.which);
        rules.ShowKind();
        EXPECT_EQ(rules.Summary(dayName), QString::fromLatin1(c.summary)) << c.flags;
    }
}

// A new record starts Weekly, with 0 in FREQ_DATE and FREQ_DAYS and the other three flags false.
// Choosing Monthly swaps the week flag for the month flag. Choosing by date then sets the day of
// the month to 1 and nulls the weekday.
TEST_F(FrequencyRow, ANewRowIsWeeklyThenMonthlyByDateStartsOnTheFirst) {
    row.Append();
    rules.NewRowDefaults();
    EXPECT_EQ(rules.kind(), TFrequencyRules::Kind::Weekly);
    EXPECT_EQ(shown("FREQ_DATE") + shown("FREQ_DAYS"), QStringLiteral("00"));
    EXPECT_EQ(shown("FREQ_BIWEEK") + shown("FREQ_MONTH") + shown("FREQ_PERIOD"),
              QStringLiteral("FFF"));

    rules.ChooseKind(TFrequencyRules::Kind::Monthly);
    EXPECT_EQ(shown("FREQ_WEEK") + shown("FREQ_MONTH"), QStringLiteral("FT"));
    rules.SelectByDate();
    EXPECT_FALSE(rules.ByWeekday());
    EXPECT_EQ(shown("FREQ_DAYS"), QStringLiteral("null"));
    EXPECT_EQ(shown("FREQ_DATE"), QStringLiteral("1"));
    EXPECT_EQ(rules.Summary(dayName), QStringLiteral("at 1-th in a month."));
}

// A stored date of 45 is brought down to 31 when the row is shown. Switching to by weekday starts
// at weekday 1. Week 2 reads as "third", so FREQ_MONTH_WEEK counts from 0 in the summary.
TEST_F(FrequencyRow, TheMonthlyDateIsBroughtIntoTheMonthAndASaveClearsTheUnusedField) {
    add("FFTF", {}, 45);
    rules.ShowKind();
    EXPECT_EQ(shown("FREQ_DATE"), QStringLiteral("31"));
    EXPECT_FALSE(rules.ByWeekday());

    rules.SelectByWeekday();
    EXPECT_EQ(shown("FREQ_DAYS"), QStringLiteral("1"));
    rules.SetMonthWeek(2);
    rules.ShowKind(); // the page shown again puts a day of the month back
    EXPECT_TRUE(rules.ByWeekday());
    // PrepareSave is the step that drops the date ShowKind put back, so it has to come after the
    // last ShowKind.
    rules.PrepareSave();
    EXPECT_EQ(shown("FREQ_DATE"), QStringLiteral("null"));
    EXPECT_EQ(shown("FREQ_DAYS") + shown("FREQ_MONTH_WEEK"), QStringLiteral("12"));
    EXPECT_EQ(rules.Summary(dayName), QStringLiteral("third Sunday in a month."));

    rules.SelectByDate();
    // Back on by date, the save nulls the weekday and keeps the date of 1 that SelectByDate set.
    rules.PrepareSave();
    EXPECT_EQ(shown("FREQ_DAYS") + shown("FREQ_DATE"), QStringLiteral("null1"));
}

// Starting from a weekly row, each ChooseKind sets its own flag, clears the other three, and
// kind() reads the same kind back.
TEST_F(FrequencyRow, AKindChosenLeavesOneFlagSet) {
    add("TFFF", 2, 0);
    for (const auto& [kind, flags] : {std::pair{TFrequencyRules::Kind::Period, "FFFT"},
                                      std::pair{TFrequencyRules::Kind::Biweekly, "FTFF"},
                                      std::pair{TFrequencyRules::Kind::Weekly, "TFFF"}}) {
        rules.ChooseKind(kind);
        EXPECT_EQ(shown("FREQ_WEEK") + shown("FREQ_BIWEEK") + shown("FREQ_MONTH") +
                      shown("FREQ_PERIOD"),
                  QString::fromLatin1(flags));
        EXPECT_EQ(rules.kind(), kind);
    }
}

// A count outside the type's range is refused unless the range bounds nothing: without a maximum,
// or with the minimum equal to the maximum, any count passes. Text that is not a number counts as
// the minimum, or as 1 when there is no minimum.
TEST(TExpenseCount, ACountOutsideItsTypesRangeIsRefused) {
    struct Case {
        const char* name;
        std::optional<double> typeMin, typeMax;
        const char* typed;
        std::optional<double> count; // nullopt: refused
    } cases[] = {
        {"above the maximum", 2, 5, "6", {}},
        {"below the minimum", 2, 5, "1", {}},
        {"at the maximum", 2, 5, "5", 5},
        {"at the minimum", 2, 5, "2", 2},
        {"no number counts as the minimum", 2, 5, "abc", 2},
        {"no number without a minimum counts as 1", {}, {}, "abc", 1},
        {"no limits take any count", {}, {}, "250", 250},
        {"no maximum takes a count under the minimum", 3, {}, "1", 1},
        {"minimum equal to maximum takes any count", 3, 3, "9", 9},
        {"a decimal count", 1, 2000, "12.5", 12.5},
    };
    // An accepted count's Total is the count times the rate; for example 12.5 × 0.45 = 5.625.
    constexpr double rate = 0.45;
    for (const Case& c : cases) {
        const TExpenseCount::Result r = TExpenseCount::Validate(
            QString::fromLatin1(c.typed), TExpenseCount::Limits::Of(c.typeMin, c.typeMax), rate);
        EXPECT_EQ(r.Count, c.count) << c.name;
        if (r.Count) {
            EXPECT_DOUBLE_EQ(r.Total, *c.count * rate) << c.name;
        }
    }
}
