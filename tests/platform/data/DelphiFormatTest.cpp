/*
 * Checks how Delphi-style date, time and number formats are turned into Qt format strings or into
 * text. Every literal in a Qt format comes out single-quoted. "mm" reads as minutes only next to
 * an hour or seconds, and as months otherwise. Day and month names come out in English whatever
 * the locale.
 */
#include "platform/data/DelphiFormat.h"

#include <ctime>
#include <gtest/gtest.h>

TEST(DelphiFormat, ProductFormatsAsQtFormats) {
    struct Case {
        const char* delphi;
        // The expected Qt format: separators and double-quoted Delphi text alike end up inside
        // single quotes, so "Week" plus its space becomes 'Week '.
        const char* qt;
    } cases[] = {
        {"dd/mm/yyyy", "dd'/'MM'/'yyyy"},
        {"hh:nn", "hh':'mm"},
        {"hh:mm", "hh':'mm"}, // "mm" right after an hour is minutes
        {"mm:ss", "mm':'ss"}, // and so is "mm" before seconds
        {"mmm yyyy", "MMM' 'yyyy"},
        {"ddd dd mmmm yyyy hh:nn", "ddd' 'dd' 'MMMM' 'yyyy' 'hh':'mm"},
        {"_yyyy_mm_dd", "'_'yyyy'_'MM'_'dd"},
        {"dd/mm/yy", "dd'/'MM'/'yy"},
        {"\"Week\" d", "'Week 'd"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DelphiFormat::toQtDateTimeFormat(c.delphi), QString(c.qt)) << c.delphi;
}

TEST(DelphiFormat, FormatsInEnglishWhateverTheLocale) {
    // A millisecond value of 4 checks that zzz pads to three digits, giving 004.
    const TDateTime t = TDateTime::fromDateTime(QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7, 4)));
    EXPECT_EQ(DelphiFormat::FormatDateTime("dd/mm/yyyy hh:nn", t), "14/12/2026 09:05");
    EXPECT_EQ(DelphiFormat::FormatDateTime("ddd dd mmmm yyyy hh:nn", t),
              "Mon 14 December 2026 09:05");
    EXPECT_EQ(DelphiFormat::FormatDateTime("_yyyy_mm_dd", t), "_2026_12_14");
    EXPECT_EQ(DelphiFormat::FormatDateTime("hh:nn:ss.zzz", t), "09:05:07.004");
}

// A stored time is a wall-clock time: one that the local clock skips when summer time starts is
// shown as it is, not an hour later.
TEST(DelphiFormat, ATimeInTheHourSummerTimeSkipsIsShownAsStored) {
    // TZ is saved so it can be restored afterwards, or unset if it was absent. tzset makes the C
    // library reread it after each change.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Europe/London");
    tzset();
    const TDateTime skipped =
        TDateTime::fromDateTime(QDateTime(QDate(2026, 3, 29), QTime(1, 30), Qt::UTC));
    EXPECT_EQ(DelphiFormat::FormatDateTime("dd/mm/yyyy hh:nn", skipped), "29/03/2026 01:30");
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    tzset();
}

TEST(DelphiFormat, FormatsNumbers) {
    struct Case {
        const char* format;
        double value;
        // ";" separates a negative section, whose literals such as parentheses are kept; "#" drops
        // digits that "0" would keep, so 0.5 under #.## gives .5, and 2.6 with no decimals rounds
        // to 3.
        const char* text;
    } cases[] = {
        {"###,##0.##", 12.5, "12.5"},
        {"###,##0.##", 1234.567, "1,234.57"},
        {"###,##0.##", 0, "0"},
        {"###,##0", 2.6, "3"},
        {"###,##0.##", -3.25, "-3.25"},
        {"#0.00;-#0.00", -1.5, "-1.50"},
        {"#,0.00;(#,0.00)", -1234.5, "(1,234.50)"},
        {"0.00", 0.004, "0.00"},
        {"#.##", 0.5, ".5"},
        {"0.0 days", 2, "2.0 days"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DelphiFormat::FormatFloat(c.format, c.value), QString(c.text))
            << c.format << " " << c.value;
}
