/*
 * Tests the data module's duration calculations against a database fixture: day and minute counts
 * over a date range, the hours of a scheme, the ratio of a period and TDM::RoundTo2. SetUp adds
 * grades and schemes on top of the base fixture, each grade sharing its scheme's code.
 * Table-driven cases insert their holidays, check both counts, then delete them so the next case
 * starts clean. Rows the test adds get codes from 101 upward, so removeHolidays can delete just
 * those.
 */
#include "DataModuleFixture.h"

#include <gtest/gtest.h>

namespace {

TDateTime date(int year, int month, int day) {
    return TDateTime::encodeDate(year, month, day);
}

// Mon 03/01/2005 .. Sun 09/01/2005: a week without holidays in the demo data.
const TDateTime kMonday = date(2005, 1, 3);
// Adding an integer moves whole days, so kMonday + 2 is Wednesday 05/01/2005.
const TDateTime kWednesday = kMonday + 2;
const TDateTime kSaturday = kMonday + 5;
const TDateTime kSunday = kMonday + 6;

constexpr int kLocation = 1;
constexpr int kOtherLocation = 2;
// addHolidays stores this as a null LOC_CODE, not as 0.
constexpr int kAllLocations = 0; // a holiday row whose loc_code is null

// Grades of the fixture, each with a scheme of its own (EFECTIVE 2 = Monday unless named).
enum Grade {
    kFiveByEight = 10,  // (5 days, 8 h), (2 days, 0 h)
    kSundayScheme = 11, // the same rows, EFECTIVE 1
    kNineDays = 12,     // (5 days, 8 h), (4 days, 4 h)
    kFourHours = 13,    // (7 days, 4 h)
    kDecimalHours = 14, // (7 days, 4.1 h)
    kNoScheme = 15,     // SCHEME_CODE null
    kEmptyScheme = 16,  // a scheme without day rows
};

// location takes kAllLocations for a holiday of every location.
struct Holiday {
    TDateTime day;
    int location;
};

} // namespace

class TDMDurationsTest : public DataModuleTest {
protected:
    // Nothing is inserted when the base fixture skipped the test, since there is then no database
    // to write to.
    void SetUp() override {
        DataModuleTest::SetUp();
        if (IsSkipped())
            return;
        addScheme(kFiveByEight, 2, {{5, 8}, {2, 0}});
        addScheme(kSundayScheme, 1, {{5, 8}, {2, 0}});
        addScheme(kNineDays, 2, {{5, 8}, {4, 4}});
        addScheme(kFourHours, 2, {{7, 4}});
        addScheme(kDecimalHours, 2, {{7, 4.1}});
        addScheme(kEmptyScheme, 2, {});
        addGrade(kNoScheme, QVariant());
    }

    // A scheme with the grade of the same code; its rows get rising codes.
    void addScheme(int code, int efective, const QList<QPair<int, double>>& rows) {
        db->exec(QStringLiteral("insert into JOV_SCHEMES (SCHEME_CODE, DESCRIPT, EFECTIVE) values "
                                "(?, 'fixture', ?)"),
                 {code, efective});
        // Each pair is a run of NO_DAYS days at HRSPERDAY hours, inserted in list order; m_lastRow
        // carries across calls, so kFiveByEight's rows get 101 and 102 and kSundayScheme's 103 and
        // 104.
        for (const auto& [days, hours] : rows)
            db->exec(QStringLiteral("insert into JOV_SCHEMEDT (SCHEMEDT_CODE, SCHEME_CODE, "
                                    "NO_DAYS, HRSPERDAY) values (?, ?, ?, ?)"),
                     {++m_lastRow, code, days, hours});
        addGrade(code, code);
    }
    void addGrade(int code, const QVariant& scheme) {
        db->exec(QStringLiteral("insert into JOV_GRADES (GRADE_CODE, DESCRIPT, DAYS_SYSTEM, "
                                "SCHEME_CODE) values (?, 'fixture', 'T', ?)"),
                 {code, scheme});
    }
    // The date goes in as ISO text with a midnight time, and each row takes the next code from
    // m_lastHoliday.
    void addHolidays(const QList<Holiday>& holidays) {
        for (const Holiday& h : holidays)
            db->exec(QStringLiteral("insert into JOV_HOLIDAY (HOL_CODE, HOL_DATE, LOC_CODE, "
                                    "HOL_DESC) values (?, ?, ?, 'fixture')"),
                     {++m_lastHoliday,
                      h.day.toDate().toString(Qt::ISODate) + QStringLiteral(" 00:00:00.000"),
                      h.location == kAllLocations ? QVariant() : QVariant(h.location)});
    }
    // Only rows numbered from m_lastHoliday have codes above 100, so rows with codes of 100 or
    // less stay.
    void removeHolidays() {
        db->exec(QStringLiteral("delete from JOV_HOLIDAY where HOL_CODE > 100"));
    }

private:
    // Both counters are pre-incremented before use, so the first code each hands out is 101.
    int m_lastRow = 100;
    int m_lastHoliday = 100;
};

TEST_F(TDMDurationsTest, DaysAndMinutesFollowTheSchemeTheHolidaysAndThePartDayRatio) {
    struct Row {
        Grade grade;
        TDateTime start;
        TDateTime end;
        bool useScheme;
        QList<Holiday> holidays;
        double ratio;
        double days;
        int minutes;
    };
    // The same Wednesday once for kLocation and once for every location; the expected 3 days show
    // both rows are subtracted.
    const QList<Holiday> wednesdayTwice = {{kWednesday, kLocation}, {kWednesday, kAllLocations}};
    // Three rows over a two-day range counted without the scheme: 2 days and 960 minutes are used
    // up by the first two, and the expected 0 and 0 show the third takes nothing more.
    const QList<Holiday> threeOnTwoDays = {
        {kMonday, kLocation}, {kMonday + 1, kLocation}, {kMonday + 1, kAllLocations}};
    // Without the scheme each day counts 480 minutes; a nonzero ratio scales only the days, so 3
    // days times 0.333 gives 0.999, rounded to 1. kFourHours has 240 minutes on Monday and a
    // holiday takes 480, hence -240. kNineDays gives 5 × 8 + 2 × 4 = 48 hours, 2880 minutes. 4.1
    // hours is 246 minutes.
    const QList<QPair<const char*, Row>> cases = {
        {"a week of the scheme", {kFiveByEight, kMonday, kSunday, true, {}, 0, 5, 2400}},
        {"a holiday on a working day",
         {kFiveByEight, kMonday, kSunday, true, {{kWednesday, kLocation}}, 0, 4, 1920}},
        {"a holiday on a day off still counts",
         {kFiveByEight, kMonday, kSunday, true, {{kSaturday, kLocation}}, 0, 4, 1920}},
        {"a holiday of every location",
         {kFiveByEight, kMonday, kSunday, true, {{kWednesday, kAllLocations}}, 0, 4, 1920}},
        {"one day listed for the location and for every location counts twice",
         {kFiveByEight, kMonday, kSunday, true, wednesdayTwice, 0, 3, 1440}},
        {"a holiday of another location",
         {kFiveByEight, kMonday, kSunday, true, {{kWednesday, kOtherLocation}}, 0, 5, 2400}},
        {"a holiday outside the range",
         {kFiveByEight, kMonday, kSunday, true, {{kSunday + 1, kLocation}}, 0, 5, 2400}},
        {"without the scheme every calendar day counts",
         {kFiveByEight, kMonday, kSunday, false, {}, 0, 7, 3360}},
        {"a half-day period halves the days, not the minutes",
         {kFiveByEight, kMonday, kSunday, false, {}, 0.5, 3.5, 3360}},
        {"the scaled days are rounded to two decimals",
         {kFiveByEight, kMonday, kWednesday, false, {}, 0.333, 1, 1440}},
        {"a Sunday scheme has Friday off",
         {kSundayScheme, kMonday, kMonday + 4, true, {}, 0, 4, 1920}},
        {"rows past the seventh day are dropped",
         {kNineDays, kMonday, kSunday, true, {}, 0, 7, 2880}},
        {"the last holiday may take off more than was left",
         {kFourHours, kMonday, kMonday, true, {{kMonday, kLocation}}, 0, 0, -240}},
        {"holidays stop once nothing is left",
         {kFiveByEight, kMonday, kMonday + 1, false, threeOnTwoDays, 0, 0, 0}},
        {"decimal hours become the nearest minute",
         {kDecimalHours, kMonday, kMonday, true, {}, 0, 1, 246}},
        {"and so do their sums", {kDecimalHours, kMonday, kWednesday, true, {}, 0, 3, 738}},
        {"a grade without a scheme works no day", {kNoScheme, kMonday, kSunday, true, {}, 0, 0, 0}},
        {"nor does a scheme without rows, holidays or not",
         {kEmptyScheme, kMonday, kSunday, true, {{kWednesday, kLocation}}, 0, 0, 0}},
    };
    // Holidays are added before and removed after each case so none leak into the next.
    for (const auto& [name, c] : cases) {
        addHolidays(c.holidays);
        EXPECT_DOUBLE_EQ(
            dm->Get_Duration_Days(0, c.grade, kLocation, c.start, c.end, c.useScheme, c.ratio),
            c.days)
            << name;
        EXPECT_EQ(dm->Get_Duration_Hours(0, c.grade, kLocation, c.start, c.end, c.useScheme),
                  c.minutes)
            << name;
        removeHolidays();
    }
}

TEST_F(TDMDurationsTest, TheDemoSchemesAndHolidaysGiveTheirWeeks) {
    // Grade 1 works 7.5 hours Monday to Friday, grade 2 nine hours Monday to Thursday. Christmas
    // (Friday) and St Stephen's Day (Saturday) are holidays everywhere, the Cork Office Day
    // (Friday 18/09/2026) only in Cork (location 2): each takes off a day and 8 hours.
    struct Case {
        int grade;
        int location;
        TDateTime monday;
        double days;
        int minutes;
    } cases[] = {
        {1, 1, date(2026, 12, 7), 5, 2250},  {2, 1, date(2026, 12, 7), 4, 2160},
        {1, 1, date(2026, 12, 21), 3, 1290}, {2, 1, date(2026, 12, 21), 2, 1200},
        {1, 1, date(2026, 9, 14), 5, 2250},  {1, 2, date(2026, 9, 14), 4, 1770},
    };
    // The week of 21/12 loses Christmas and St Stephen's Day, so grade 1 gives 5 − 2 = 3 days and
    // 2250 − 2 × 480 = 1290 minutes; Cork's grade 1 loses one day, 2250 − 480 = 1770.
    for (const Case& c : cases) {
        const QString name = QStringLiteral("grade %1, location %2, week of %3")
                                 .arg(c.grade)
                                 .arg(c.location)
                                 .arg(c.monday.toDate().toString(Qt::ISODate));
        EXPECT_DOUBLE_EQ(
            dm->Get_Duration_Days(1, c.grade, c.location, c.monday, c.monday + 6, true, 0), c.days)
            << name.toStdString();
        EXPECT_EQ(dm->Get_Duration_Hours(1, c.grade, c.location, c.monday, c.monday + 6, true),
                  c.minutes)
            << name.toStdString();
    }
}

// The list holds the hours of the seven day positions followed by the scheme's EFECTIVE value; a
// grade with a null scheme or an unknown grade gives eight zeros.
TEST_F(TDMDurationsTest, SchemeHoursAreTheSevenPositionsThenEfective) {
    struct Case {
        int grade;
        QList<double> hours;
    } cases[] = {
        {kFiveByEight, {8, 8, 8, 8, 8, 0, 0, 2}}, {kSundayScheme, {8, 8, 8, 8, 8, 0, 0, 1}},
        {kNineDays, {8, 8, 8, 8, 8, 4, 4, 2}},    {2, {9, 9, 9, 9, 0, 0, 0, 2}},
        {kNoScheme, {0, 0, 0, 0, 0, 0, 0, 0}},    {999, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Prefilled with three values so the check shows the call replaces the list rather than
        // appending to it.
        QList<double> hours{1, 2, 3};
        dm->Get_Scheme_Hours(c.grade, hours);
        EXPECT_EQ(hours, c.hours) << c.grade;
    }
}

TEST_F(TDMDurationsTest, PeriodRatioIsTheOneRowsRatioElseZero) {
    // Codes are keys in the schema; a table without the key shows what two rows do.
    db->exec(QStringLiteral("drop table JOV_PERIOD"));
    db->exec(QStringLiteral("create table JOV_PERIOD (PRD_CODE integer, PRD_DESC varchar(50), "
                            "ABBREVIATE varchar(10), RATIO double precision)"));
    // Code 4 has a null ratio, 99 has no row, and 5 has two rows, all of which must give 0.
    db->exec(QStringLiteral("insert into JOV_PERIOD (PRD_CODE, PRD_DESC, RATIO) values "
                            "(1, 'Morning', 0.5), (3, 'Quarter', 0.25), (4, 'Open', null), "
                            "(5, 'Twice', 0.5), (5, 'Twice', 0.75)"));
    struct Case {
        const char* name;
        int code;
        double ratio;
    } cases[] = {
        {"one row", 1, 0.5}, {"another row", 3, 0.25}, {"no ratio", 4, 0},
        {"no row", 99, 0},   {"two rows", 5, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(dm->Get_Period_Ratio(c.code), c.ratio) << c.name;
}

// 0.375, 0.625 and -0.125 are exact in binary, so they are true halves: 0.375 goes up to 0.38 and
// 0.625 down to 0.62, each toward an even last digit, as 2.5 goes to 2 and 3.5 to 4 with no
// decimals.
TEST_F(TDMDurationsTest, RoundTo2RoundsAHalfToTheEvenNeighbour) {
    struct Case {
        quint8 decimals;
        double value;
        double rounded;
    } cases[] = {
        {2, 0.375, 0.38}, {2, 0.625, 0.62}, {2, -0.125, -0.12},
        {2, 0.999, 1},    {0, 2.5, 2},      {0, 3.5, 4},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(TDM::RoundTo2(c.decimals, c.value), c.rounded) << c.value;
}
