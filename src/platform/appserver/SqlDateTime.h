#pragma once

#include "platform/data/TDateTime.h"

#include <QByteArrayView>
#include <QString>
#include <optional>

// The one text form of date-times in the database and in bound values:
// 'YYYY-MM-DD HH:MM:SS.zzz', dates at midnight. Both engines compare and order it correctly, and
// it keeps every value to the millisecond.
class SqlDateTime {
public:
    // Throws EConvertError for a date outside the years 1 to 9999.
    static QString toText(TDateTime value);
    // Accepts the stored form and its shorter variants ('YYYY-MM-DD', without seconds or with up
    // to six decimals, "T" for the blank); anything else gives nothing.
    static std::optional<TDateTime> fromText(QByteArrayView latin1);
    static std::optional<TDateTime> fromText(const QString& text);
};
