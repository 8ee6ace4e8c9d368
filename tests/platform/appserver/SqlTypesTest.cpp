/*
 * Tests that SqlDateTime writes dates as "yyyy-MM-dd HH:mm:ss.zzz" text, reads that text and
 * shorter forms back, and refuses other forms. Also tests how SqlColumnType maps a declared column
 * type to a field type, size, domain, precision and scale.
 */
#include "platform/appserver/SqlColumnType.h"
#include "platform/appserver/SqlDateTime.h"
#include "platform/data/Exception.h"

#include <gtest/gtest.h>

namespace {

TEST(SqlDateTime, WritesTheStoredFormAndReadsItBackToTheMillisecond) {
    const struct {
        TDateTime value;
        const char* text;
    } cases[] = {
        {TDateTime::encodeDate(2026, 1, 1), "2026-01-01 00:00:00.000"},
        {TDateTime::fromDayAndMSecs(TDateTime::encodeDate(2026, 3, 4).dayNumber(),
                                    ((5 * 60 + 6) * 60 + 7) * 1000 + 891),
         "2026-03-04 05:06:07.891"},
        {TDateTime::encodeTime(7, 30), "1899-12-30 07:30:00.000"}, // a time of day
        {TDateTime(-1.25), "1899-12-29 06:00:00.000"},
        {TDateTime::fromDayAndMSecs(TDateTime::encodeDate(2024, 2, 29).dayNumber(), 86'399'999),
         "2024-02-29 23:59:59.999"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SqlDateTime::toText(c.value), QString::fromLatin1(c.text));
        const auto back = SqlDateTime::fromText(QString::fromLatin1(c.text));
        ASSERT_TRUE(back.has_value()) << c.text;
        EXPECT_EQ(back->dayNumber(), c.value.dayNumber()) << c.text;
        EXPECT_EQ(back->msecsOfDay(), c.value.msecsOfDay()) << c.text;
    }
}

TEST(SqlDateTime, ReadsShorterFormsAndRefusesOthers) {
    const TDateTime day = TDateTime::encodeDate(2026, 5, 17);
    const struct {
        const char* text;
        std::optional<qint64> msecs; // of 17 May 2026; none: refused
    } cases[] = {
        {"2026-05-17", 0},
        {" 2026-05-17 10:15 ", 36'900'000},
        {"2026-05-17T10:15:30", 36'930'000},
        {"2026-05-17 10:15:30.5", 36'930'500},
        {"2026-05-17 10:15:30.123456", 36'930'123},
        {"2026-02-30", std::nullopt},
        {"17/05/2026", std::nullopt},
        {"2026-05-17 25:00", std::nullopt},
        {"2026-05-17 10:15:30+02", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto value = SqlDateTime::fromText(QString::fromLatin1(c.text));
        ASSERT_EQ(value.has_value(), c.msecs.has_value()) << c.text;
        if (value) {
            EXPECT_EQ(value->dayNumber(), day.dayNumber()) << c.text;
            EXPECT_EQ(value->msecsOfDay(), *c.msecs) << c.text;
        }
    }
}

TEST(SqlDateTime, RefusesDatesTheDatabaseCannotHold) {
    // -700,000 days lands before year 1, and 3,000,000 days lands past year 9999. Neither fits the
    // four-digit year of the text form.
    EXPECT_THROW(SqlDateTime::toText(TDateTime(-700'000.0)), EConvertError);
    EXPECT_THROW(SqlDateTime::toText(TDateTime(3'000'000.0)), EConvertError);
}

TEST(SqlColumnType, MapsDeclaredTypes) {
    using D = SqlColumnType::Domain;
    const struct {
        const char* declared;
        TFieldType type;
        int size;
        D domain;
    } cases[] = {
        {"varchar(50)", ftString, 50, D::Text},
        {"VARCHAR (100)", ftString, 100, D::Text},
        {"char(1)", ftString, 1, D::Text},
        {"character varying(20)", ftString, 20, D::Text},
        {"text", ftMemo, 0, D::Text},
        {"smallint", ftInteger, 0, D::SmallInt},
        {"integer", ftInteger, 0, D::Integer},
        {"bigint", ftLargeint, 0, D::BigInt},
        {"double precision", ftFloat, 0, D::Float},
        {"timestamp(3)", ftDateTime, 0, D::Timestamp},
        {"timestamp(3) without time zone", ftDateTime, 0, D::Timestamp},
        {"date", ftDateTime, 0, D::Date},
        {"time", ftDateTime, 0, D::Time},
        {"time without time zone", ftDateTime, 0, D::Time},
        {"boolean", ftBoolean, 0, D::Boolean},
        {"blob", ftBlob, 0, D::Blob},
        {"numeric(10,2)", ftFloat, 0, D::Numeric},
        {"interval", ftUnknown, 0, D::Any},
        {"", ftUnknown, 0, D::Any},
    };
    for (const auto& c : cases) {
        const SqlColumnType type = SqlColumnType::fromDeclaration(QString::fromLatin1(c.declared));
        EXPECT_EQ(type.type, c.type) << c.declared;
        EXPECT_EQ(type.size, c.size) << c.declared;
        EXPECT_EQ(type.domain, c.domain) << c.declared;
    }
    // Precision and scale are read even with a space after the comma.
    const SqlColumnType numeric = SqlColumnType::fromDeclaration("numeric(10, 2)");
    EXPECT_EQ(numeric.precision, 10);
    EXPECT_EQ(numeric.scale, 2);
}

} // namespace
