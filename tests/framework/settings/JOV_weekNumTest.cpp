/*
 * Tests the date and duration helpers: ISO week numbers and week bounds with weeks starting on
 * Monday, month and year bounds, the week within a month, and conversion between minutes and
 * signed hours:minutes text. Table cases fix the edge values across year ends and at integer
 * limits. Loops over whole decades compare results with QDate's own week numbers and month lengths
 * as an independent reference. Errors are checked by type, and for weeks a year lacks by exact
 * message. Text that is not a number is logged through Globals when an instance exists and
 * otherwise just reads as zero.
 */
#include "framework/settings/JOV_weekNum.h"

#include "TempFolder.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/Exception.h"

#include <QDirIterator>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Midnight of the given day.
TDateTime date(int year, int month, int day) {
    return TDateTime::encodeDate(year, month, day);
}

// TDateTime counts in days, so the time is added as a fraction of a day.
TDateTime at(int year, int month, int day, int hour, int minute) {
    return date(year, month, day) + TDateTime::encodeTime(hour, minute).days();
}

// The exact text raised for a week number the year does not have.
QString noSuchWeekText(int weekNum, int year) {
    return QStringLiteral("getFirstDayofWeekEU - cannot get result : WeekNum = %1 Year = %2")
        .arg(weekNum)
        .arg(year);
}

} // namespace

// Parts come from the date alone; a minute before midnight does not roll over to the next day.
TEST(JOV_weekNum, DateParts) {
    const TDateTime d = at(2009, 12, 28, 23, 59);
    EXPECT_EQ(GetDay(d), 28);
    EXPECT_EQ(GetMonth(d), 12);
    EXPECT_EQ(GetYear(d), 2009);
}

// Weeks run Monday to Sunday, and week 1 is the week holding the year's first Thursday. So the
// first days of January can belong to week 52 or 53 of the previous year, and the last days of
// December to week 1 of the next.
TEST(JOV_weekNum, WeekNumbersAcrossYearEnds) {
    struct Case {
        TDateTime date;
        int week;
    } cases[] = {
        {date(2005, 1, 1), 53},
        {date(2005, 1, 2), 53},
        {date(2005, 1, 3), 1},
        {date(2008, 12, 28), 52},
        {date(2008, 12, 29), 1},
        {date(2008, 12, 31), 1},
        {date(2009, 1, 4), 1},
        {date(2009, 1, 5), 2},
        {date(2009, 12, 28), 53},
        {date(2010, 1, 3), 53},
        {date(2010, 1, 4), 1},
        {date(2015, 12, 31), 53},
        {date(2016, 1, 3), 53},
        {date(2020, 12, 31), 53},
        {date(2021, 1, 3), 53},
        {date(1999, 1, 1), 53},
        {date(2000, 1, 1), 52},
        {date(2026, 1, 1), 1},
        {date(2024, 12, 30), 1},
        {date(2010, 12, 31), 52},
        // The time of day does not move a date into another week.
        {at(2008, 12, 28, 23, 59), 52},
        {at(2009, 12, 27, 23, 59), 52},
        {at(2009, 12, 28, 0, 1), 53},
    };
    for (const auto& c : cases)
        EXPECT_EQ(getWeekNumEU(c.date), c.week) << c.date.toDateTime().toString().toStdString();
}

// Every day of a 51-year span is checked at midnight and at 18:00 (0.75 of a day), to show the
// time never shifts the week.
TEST(JOV_weekNum, WeekNumberOfEveryDayMatchesIso8601) {
    for (QDate d(1990, 1, 1); d <= QDate(2040, 12, 31); d = d.addDays(1)) {
        const TDateTime day = TDateTime::fromDate(d);
        ASSERT_EQ(getWeekNumEU(day), d.weekNumber()) << d.toString(Qt::ISODate).toStdString();
        ASSERT_EQ(getWeekNumEU(day + 0.75), d.weekNumber())
            << d.toString(Qt::ISODate).toStdString();
    }
}

// Week 1 can begin in the previous calendar year, and the last week can end in the next one.
TEST(JOV_weekNum, WeekBounds) {
    struct Case {
        int week, year;
        TDateTime monday, sunday;
    } cases[] = {
        {1, 2009, date(2008, 12, 29), date(2009, 1, 4)},
        {2, 2009, date(2009, 1, 5), date(2009, 1, 11)},
        {3, 2009, date(2009, 1, 12), date(2009, 1, 18)},
        {53, 2009, date(2009, 12, 28), date(2010, 1, 3)},
        {1, 2010, date(2010, 1, 4), date(2010, 1, 10)},
        {52, 2010, date(2010, 12, 27), date(2011, 1, 2)},
        {53, 2004, date(2004, 12, 27), date(2005, 1, 2)},
        {1, 2005, date(2005, 1, 3), date(2005, 1, 9)},
        {53, 2015, date(2015, 12, 28), date(2016, 1, 3)},
        {1, 2026, date(2025, 12, 29), date(2026, 1, 4)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(getFirstDayofWeekEU(c.week, c.year), c.monday) << c.week << "/" << c.year;
        EXPECT_EQ(getLastDayofWeekEU(c.week, c.year), c.sunday) << c.week << "/" << c.year;
    }
}

// 28 December always falls in its year's last ISO week, so its week number is that year's week
// count. dayOfWeek numbers Sunday as 1, so Monday is 2.
TEST(JOV_weekNum, FirstDayOfEveryWeekIsItsMonday) {
    for (int year = 1990; year <= 2040; ++year) {
        const int weeks = QDate(year, 12, 28).weekNumber();
        for (int week = 1; week <= weeks; ++week) {
            const TDateTime monday = getFirstDayofWeekEU(week, year);
            int isoYear = 0;
            ASSERT_EQ(monday.dayOfWeek(), 2) << week << "/" << year;
            ASSERT_EQ(getWeekNumEU(monday), week) << week << "/" << year;
            ASSERT_EQ(monday.toDate().weekNumber(&isoYear), week);
            ASSERT_EQ(isoYear, year) << week << "/" << year;
            ASSERT_EQ(getLastDayofWeekEU(week, year), monday + 6);
        }
        // A 52-week year must reject week 53 with the exact message.
        if (weeks == 52) {
            try {
                getFirstDayofWeekEU(53, year);
                FAIL() << "week 53 of " << year;
            } catch (const Exception& e) {
                ASSERT_EQ(e.message(), noSuchWeekText(53, year));
            }
        }
    }
}

// Week 0, negative weeks and weeks past the year's count raise from both bound functions.
TEST(JOV_weekNum, WeekTheYearDoesNotHaveRaises) {
    const std::pair<int, int> cases[] = {{53, 2010}, {0, 2010}, {-1, 2010}, {54, 2009}, {60, 2015}};
    for (const auto& [week, year] : cases) {
        try {
            getFirstDayofWeekEU(week, year);
            ADD_FAILURE() << week << "/" << year;
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(), noSuchWeekText(week, year));
        }
        EXPECT_THROW(getLastDayofWeekEU(week, year), Exception);
    }
    EXPECT_EQ(noSuchWeekText(53, 2010),
              "getFirstDayofWeekEU - cannot get result : WeekNum = 53 Year = 2010");
}

TEST(JOV_weekNum, MondayAndSundayAroundADateKeepTheTime) {
    // 28 December 2009 is a Monday; the week runs into the next year.
    const TDateTime monday = at(2009, 12, 28, 14, 30);
    const TDateTime sunday = at(2010, 1, 3, 14, 30);
    // These variants keep the time of day, unlike the EU ones, which return midnight.
    for (int i = 0; i < 7; ++i) {
        const TDateTime day = monday + i;
        EXPECT_EQ(getFirstDayofWeek(day), monday) << i;
        EXPECT_EQ(getLastDayofWeek(day), sunday) << i;
    }
    // The day after Sunday starts the next week.
    EXPECT_EQ(getFirstDayofWeek(sunday + 1), monday + 7);
}

// Leap years follow the Gregorian rule: 1900 and 2100 are not leap years and 2000 is. Month
// numbers 13 and 0 give 31 instead of raising.
TEST(JOV_weekNum, DaysInMonth) {
    struct Case {
        int month, year, days;
    } cases[] = {
        {2, 1900, 28}, {2, 2000, 29}, {2, 2004, 29},  {2, 2023, 28},  {2, 2100, 28}, {4, 2010, 30},
        {9, 2010, 30}, {1, 2010, 31}, {12, 2010, 31}, {13, 2004, 31}, {0, 2004, 31},
    };
    for (const auto& c : cases)
        EXPECT_EQ(getDaysInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;
    // QDate::daysInMonth is the reference for every month across two centuries.
    for (int year = 1900; year <= 2100; ++year)
        for (int month = 1; month <= 12; ++month)
            ASSERT_EQ(getDaysInMonth(month, year), QDate(year, month, 1).daysInMonth())
                << month << "/" << year;
}

// The last day equals the first day plus the month's length minus one, and the "Of" variants find
// the same bounds from any moment inside the month. Month 13 raises EConvertError here, while
// getDaysInMonth accepts it.
TEST(JOV_weekNum, MonthAndYearBounds) {
    for (int year : {1900, 2000, 2009, 2024}) {
        for (int month = 1; month <= 12; ++month) {
            const TDateTime first = getFirstDayofMonth(month, year);
            const TDateTime last = getLastDayofMonth(month, year);
            ASSERT_EQ(first, date(year, month, 1));
            ASSERT_EQ(last, first + (getDaysInMonth(month, year) - 1)) << month << "/" << year;
            const TDateTime inside = first + 9.6; // the 10th, in the afternoon
            ASSERT_EQ(getFirstDayofMonthOf(inside), first);
            ASSERT_EQ(getLastDayofMonthOf(inside), last);
        }
        EXPECT_EQ(getLastDayofYear(year), date(year, 12, 31));
    }
    EXPECT_THROW(getFirstDayofMonth(13, 2004), EConvertError);
    EXPECT_THROW(getLastDayofMonth(13, 2004), EConvertError);
}

// A new week of the month starts each Monday, and the first partial week is week 1 even when it is
// a single Sunday.
TEST(JOV_weekNum, WeekOfMonthCountsFromMonday) {
    struct Case {
        TDateTime date;
        int week;
    } cases[] = {
        {date(2010, 2, 1), 1}, // the month starts on a Monday
        {date(2010, 2, 7), 1},  {date(2010, 2, 8), 2},
        {date(2010, 2, 28), 4}, {date(2009, 11, 1), 1}, // a Sunday: a week of one day
        {date(2009, 11, 2), 2}, {date(2009, 11, 30), 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(getWeekOfMonth(c.date), c.week) << c.date.toDate().toString().toStdString();

    // Independently: 1 plus the Mondays after the first of the month up to the date.
    for (QDate d(2000, 1, 1); d <= QDate(2030, 12, 31); d = d.addDays(1)) {
        int week = 1;
        for (QDate m = QDate(d.year(), d.month(), 2); m <= d; m = m.addDays(1))
            week += m.dayOfWeek() == Qt::Monday;
        // Adding half a day shows that a time of noon does not change the result.
        ASSERT_EQ(getWeekOfMonth(TDateTime::fromDate(d) + 0.5), week) << d.toString().toStdString();
    }
}

// Hours have at least two digits, with '-' before negative values. The limits check the split:
// 2147483647 minutes is 35791394 hours (2147483640 minutes) plus 7, and the minimum, one larger in
// magnitude, ends in :08.
TEST(JOV_weekNum, MinutesAsText) {
    struct Case {
        int minutes;
        const char* text;
    } cases[] = {
        {0, "00:00"},
        {5, "00:05"},
        {59, "00:59"},
        {60, "01:00"},
        {90, "01:30"},
        {600, "10:00"},
        {6000, "100:00"},
        {-1, "-00:01"},
        {-30, "-00:30"},
        {-60, "-01:00"},
        {-90, "-01:30"},
        {-6000, "-100:00"},
        {std::numeric_limits<int>::max(), "35791394:07"},
        {std::numeric_limits<int>::min(), "-35791394:08"},
    };
    // The int, double and text forms must agree, and HRSToMinutes must read each text back to the
    // same minutes.
    for (const auto& c : cases) {
        EXPECT_EQ(MinutesToHRSInt(c.minutes), c.text) << c.minutes;
        EXPECT_EQ(MinutesToHRSFloat(c.minutes), c.text) << c.minutes;
        EXPECT_EQ(MinutesToHRS(QString::number(c.minutes)), c.text) << c.minutes;
        EXPECT_EQ(HRSToMinutes(c.text), c.minutes) << c.text;
    }
    // Fractions of a minute are cut off, toward zero.
    EXPECT_EQ(MinutesToHRSFloat(90.9), "01:30");
    EXPECT_EQ(MinutesToHRSFloat(-30.7), "-00:30");
    // -0.5 truncates to 0, so no minus sign is shown.
    EXPECT_EQ(MinutesToHRSFloat(-0.5), "00:00");
    // 166666666 hours are 9999999960 minutes; the remaining 40 of 1e10 become the minutes.
    EXPECT_EQ(MinutesToHRSFloat(1e10), "166666666:40");
    EXPECT_EQ(MinutesToHRS("90.9"), "01:30");
    // Empty text reads as zero minutes.
    EXPECT_EQ(MinutesToHRS(""), "00:00");
}

// Values outside the signed 64-bit range, the infinities and NaN raise EConvertError; 2^63 is one
// past the largest 64-bit value.
TEST(JOV_weekNum, MinutesBeyondSixtyFourBitsRaiseConversionError) {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    for (double minutes : {0x1p63, -0x1p64, 1e300, -1e300, infinity, -infinity,
                           std::numeric_limits<double>::quiet_NaN()})
        EXPECT_THROW(MinutesToHRSFloat(minutes), EConvertError) << minutes;
    // The ends of the range still convert.
    EXPECT_EQ(MinutesToHRSFloat(-0x1p63), "-153722867280912930:08");
    // 2^63 minus 1024 is 9223372036854774784, which is 153722867280912913 hours
    // (9223372036854774780 minutes) plus 4; the minimum, -2^63, leaves 8.
    EXPECT_EQ(MinutesToHRSFloat(0x1p63 - 1024), "153722867280912913:04");
    // A stored text that large is a bad value: logged, never raised.
    ASSERT_EQ(Globals, nullptr);
    EXPECT_EQ(MinutesToHRS("1e30"), "00:00");
}

TEST(JOV_weekNum, MinutesRoundTripThroughText) {
    for (int minutes = -20000; minutes <= 20000; ++minutes)
        ASSERT_EQ(HRSToMinutes(MinutesToHRSInt(minutes)), minutes);
}

// Hours may have one digit, a leading '+' or '-', and blanks around the colon. Minutes above 59
// are simply added: "01:75" is 60 + 75 = 135.
TEST(JOV_weekNum, HoursTextRead) {
    struct Case {
        const char* text;
        int minutes;
    } cases[] = {
        {"01:30", 90}, {"1:30", 90},   {"0:5", 5},       {"-01:30", -90},  {"-00:30", -30},
        {"-0:01", -1}, {"+01:30", 90}, {"100:00", 6000}, {"08 : 30", 510}, {"01:75", 135},
    };
    // "08 : 30": the editors' mask puts blanks around the colon.
    for (const auto& c : cases)
        EXPECT_EQ(HRSToMinutes(c.text), c.minutes) << c.text;
}

// Text needs exactly one colon with integers on both sides. 99999999 hours is 5999999940 minutes,
// past the int range, so it raises too.
TEST(JOV_weekNum, BadHoursTextRaisesConversionError) {
    for (const char* text :
         {"", "90", "ab:cd", "01:xx", ":30", "01:", "1:30:00", "1.5:00", "99999999:00"})
        EXPECT_THROW(HRSToMinutes(text), EConvertError) << text;
}

TEST(JOV_weekNum, MinutesTextThatIsNoNumberGivesZeroWithoutGlobals) {
    ASSERT_EQ(Globals, nullptr);
    EXPECT_EQ(MinutesToHRS("abc"), "00:00");
    EXPECT_EQ(MinutesToHRS(" "), "00:00");
}

// With a Globals instance the same failure writes exactly one entry, marked "Not Component". The
// test finds it by scanning every file under the home folder, so it does not depend on the log's
// name.
TEST(JOV_weekNum, MinutesTextThatIsNoNumberWritesOneExceptionLogEntry) {
    const TempFolder home;
    const QString message = QStringLiteral("Error in MinutesToHRS(StrToFloat) : value(12:30)");
    {
        TGlobals globals(home.path());
        ASSERT_EQ(Globals, &globals);
        EXPECT_EQ(MinutesToHRS("12:30"), "00:00");
    }
    int entries = 0;
    bool notComponent = false;
    QDirIterator files(home.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        entries += text.count(message);
        notComponent = notComponent || (text.contains(message) && text.contains("Not Component"));
    }
    EXPECT_EQ(entries, 1);
    EXPECT_TRUE(notComponent);
}
