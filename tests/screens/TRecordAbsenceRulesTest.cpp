/*
 * Tests the helpers of the absence recording screen: the booking menu built from booking types,
 * the parsing of typed hours, the option label of the summary page, and the colour of an absence
 * row. Each helper is a static function of plain values, so each test builds its inputs in place
 * and compares the result directly.
 */
#include "screens/TAbsenceRowColour.h"
#include "screens/TAbsenceSummaryPage.h"
#include "screens/TBookingMenu.h"
#include "screens/common/THoursText.h"

#include <gtest/gtest.h>

// With 40 types, a new column starts at indexes 15 and 30, giving 15 items per column. A separator
// and Cancel follow the types, so the list holds 42 items.
TEST(TBookingMenu, FortyTypesMakeThreeColumnsThenSeparatorAndCancel) {
    QList<TBookingType> types;
    for (int code = 1; code <= 40; ++code)
        types << TBookingType{code, QStringLiteral("Type %1").arg(code)};
    // The ampersand is doubled in the caption so the menu shows it as a character and not as a
    // shortcut marker.
    types[3].DESCRIPT = QStringLiteral("R&D");
    const QList<TBookingMenuItem> items = TBookingMenu::Build(types);

    ASSERT_EQ(items.size(), 42);
    QList<int> breaks;
    for (int i = 0; i < items.size(); ++i)
        if (items[i].StartsColumn)
            breaks << i;
    EXPECT_EQ(breaks, QList<int>({15, 30}));
    // A Book item has "Book " before the description and the type code as its Tag.
    EXPECT_EQ(items[0], (TBookingMenuItem{TBookingMenuItem::Kind::Book, "Book Type 1", 1, false}));
    EXPECT_EQ(items[3].Caption, "Book R&&D");
    EXPECT_EQ(items[39].Tag, 40);
    EXPECT_EQ(items[40].kind, TBookingMenuItem::Kind::Separator);
    EXPECT_EQ(items[40].Caption, "-");
    EXPECT_EQ(items[41].kind, TBookingMenuItem::Kind::Cancel);
    EXPECT_EQ(items[41].Caption, "Cancel");
}

// With no types, the separator is first and does not start a column.
TEST(TBookingMenu, NoTypesLeaveSeparatorAndCancel) {
    const QList<TBookingMenuItem> items = TBookingMenu::Build({});
    ASSERT_EQ(items.size(), 2);
    EXPECT_FALSE(items[0].StartsColumn);
    EXPECT_EQ(items[1].kind, TBookingMenuItem::Kind::Cancel);
}

// Normalise pads the hours to two digits, drops the blanks around the colon and adds ":00" when no
// minutes are typed. Minutes parses that form, so 8 gives 480 and 120:45 gives 7245, and it is
// empty for text that is not a number. Refusal rejects zero and unreadable text.
TEST(THoursText, NormalisesAndRefusesLessThanAMinute) {
    struct Case {
        const char* typed;
        const char* normal;
        std::optional<int> minutes;
        bool refused;
    } cases[] = {
        {"8", "08:00", 480, false},
        {"12", "12:00", 720, false},
        {"7:30", "07:30", 450, false},
        {"08 : 15", "08:15", 495, false},
        {"01 : 30", "01:30", 90, false},
        {"120:45", "120:45", 7245, false},
        {"0", "00:00", 0, true},
        {"0:00", "00:00", 0, true},
        {"abc", "abc:00", std::nullopt, true},
        {"", ":00", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(THoursText::Normalise(c.typed), QString(c.normal));
        EXPECT_EQ(THoursText::Minutes(c.typed), c.minutes);
        EXPECT_EQ(THoursText::Refusal(c.typed).has_value(), c.refused);
    }
    // The whole refusal string is compared, including the digits and bar before the message.
    EXPECT_EQ(THoursText::Refusal("0"),
              QString("100170|Duration of your request must be grater than zero."));
}

TEST(THoursText, TheEditPatternTakesTheMaskedTextWithOrWithoutItsBlanks) {
    const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(THoursText::EditPattern().pattern()));
    // The masked form with blanks, the bare form and hours alone all pass. Minutes of 75, a
    // one-digit minute and five hour digits fail.
    for (const char* taken : {"01 : 30", "01:30", "8", "120 : 45"})
        EXPECT_TRUE(pattern.match(QString::fromLatin1(taken)).hasMatch()) << taken;
    for (const char* refused : {"01 : 75", "1:3", "abc", "12345:00"})
        EXPECT_FALSE(pattern.match(QString::fromLatin1(refused)).hasMatch()) << refused;
}

// Each flag adds its own tag, and with both set they join with one space. The closed tag keeps a
// leading space when it stands alone, and with neither flag the label is "none".
TEST(TAbsenceSummaryPage, OptionTellsWhereTheBalanceCameFrom) {
    EXPECT_EQ(TAbsenceSummaryPage::OptionText(false, false), "none");
    EXPECT_EQ(TAbsenceSummaryPage::OptionText(true, false), "[cached]");
    EXPECT_EQ(TAbsenceSummaryPage::OptionText(false, true), " [closed CF]");
    EXPECT_EQ(TAbsenceSummaryPage::OptionText(true, true), "[cached] [closed CF]");
}

TEST(TAbsenceRowColour, ColourFollowsStatusAndStart) {
    const TAbsenceColours colours{.Awaiting = 1,
                                  .Planned = 2,
                                  .Approved = 3,
                                  .FutureApproved = 4,
                                  .Rejected = 5,
                                  .NotTaken = 6};
    // Today is noon, so a start at midnight of today does not count as the future.
    const TDateTime today = TDateTime::encodeDate(2026, 12, 16) + 0.5;
    const TDateTime past = TDateTime::encodeDate(2026, 3, 3);
    const TDateTime startOfToday = TDateTime::encodeDate(2026, 12, 16);
    const TDateTime future = TDateTime::encodeDate(2026, 12, 28);
    struct Case {
        const char* taken;
        TDateTime start;
        std::optional<qint32> colour;
    } cases[] = {
        {"U", past, 3},         {"U", future, 4}, {"Y", past, 2},
        {"Y", startOfToday, 2}, {"Y", future, 4}, {"R", future, 5},
        {"A", past, 1},         {"N", future, 6}, {"", past, std::nullopt},
    };
    // U takes Approved in the past and FutureApproved later. Y stays Planned up to today's start
    // and becomes FutureApproved after it. R, A and N map to Rejected, Awaiting and NotTaken. An
    // empty status gives no colour.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.taken) + " " + std::to_string(c.start.days()));
        EXPECT_EQ(TAbsenceRowColour::Of(c.taken, c.start, today, colours), c.colour);
    }
}
