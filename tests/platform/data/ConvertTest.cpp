/*
 * Checks Convert's text-to-number functions. tryStrToInt returns an optional. It accepts
 * surrounding spaces, a sign, and hex written with $ or 0x. Empty text, trailing text, decimals, a
 * lone sign, values past the int range and non-ASCII digits all give nullopt.
 */
#include "platform/data/Convert.h"

#include "platform/data/Exception.h"

#include <gtest/gtest.h>

TEST(Convert, IntegerTexts) {
    struct Case {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"5", 5},
        {" -3 ", -3},
        {"+7", 7},
        {"$1F", 31},
        {"0x10", 16},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"5 OR 1=1", std::nullopt},
        {"1.5", std::nullopt},
        {"-", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483648", -2147483647 - 1},
        {"\xd9\xa3", std::nullopt}, // an Arabic-Indic digit is not an ASCII digit
    };
    for (const auto& c : cases)
        EXPECT_EQ(Convert::tryStrToInt(QString::fromUtf8(c.text)), c.value) << c.text;
}

// The raising forms throw EConvertError quoting the text, while StrToIntDef returns its default
// instead.
TEST(Convert, RaisingFormsNameTheText) {
    try {
        Convert::StrToInt("1:xx");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), "'1:xx' is not a valid integer value");
    }
    EXPECT_THROW(Convert::StrToFloat("abc"), EConvertError);
    EXPECT_THROW(Convert::StrToFloat("inf"), EConvertError);
    EXPECT_EQ(Convert::StrToFloat("90.9"), 90.9);
    EXPECT_EQ(Convert::StrToIntDef("x", 42), 42);
}
