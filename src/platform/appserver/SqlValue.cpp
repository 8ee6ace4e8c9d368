/*
 * Converts values both ways between the wire's Variant and what the SQL drivers bind or return.
 * toColumn turns unassigned values into NULL, and does the same with empty strings for columns
 * that do not hold text. It then picks a coercion by the column's domain. fromDatabase first turns
 * the driver's QVariant into a Variant with fromQt, then reshapes it to the storage kind of the
 * field type using the same helpers. Throughout, a null QVariant means NULL and an empty optional
 * means the value does not convert.
 */
#include "platform/appserver/SqlValue.h"

#include "platform/appserver/SqlDateTime.h"
#include "platform/data/Convert.h"
#include "platform/data/Exception.h"
#include "platform/data/TDateTime.h"

#include <QDateTime>
#include <QStringDecoder>
#include <cmath>
#include <limits>

namespace {

using Domain = SqlColumnType::Domain;
using Bound = std::optional<QVariant>;

// Maps a driver value onto a Variant by its Qt type. An unsigned value above the qint64 maximum
// gives nothing, and so does an unreadable date. Any type not listed falls back to its string
// form.
std::optional<Variant> fromQt(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::Long:
        return value.toLongLong();
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return value.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    // The driver's wall-clock reading, with no time zone applied. A date it cannot read
    // ('infinity', years past 9999) comes as an invalid one.
    case QMetaType::QDateTime:
        if (!value.toDateTime().isValid())
            return std::nullopt;
        return TDateTime::fromDateTime(value.toDateTime());
    case QMetaType::QDate:
        if (!value.toDate().isValid())
            return std::nullopt;
        return TDateTime::fromDate(value.toDate());
    case QMetaType::QTime:
        if (!value.toTime().isValid())
            return std::nullopt;
        return TDateTime::fromTime(value.toTime());
    case QMetaType::QByteArray:
        return value.toByteArray();
    default:
        return value.toString();
    }
}

// Accepts only a whole double within qint64. 3.0 gives 3, while 3.5, NaN, infinity and any
// magnitude of 2^63 or more give nothing.
std::optional<qint64> integralOf(double value) {
    if (!std::isfinite(value) || value != std::trunc(value) || std::fabs(value) >= 0x1p63)
        return std::nullopt;
    return qint64(value);
}

// Integers pass through. Text is tried first as an integer, then as a float that must be whole, so
// "7.0" gives 7 and "7.5" gives nothing. Booleans, dates and bytes give nothing.
std::optional<qint64> integerOf(const Variant& value) {
    switch (value.type()) {
    case Variant::Type::Integer:
        return value.toInt64();
    case Variant::Type::Double:
        return integralOf(value.toDouble());
    case Variant::Type::String:
        if (const auto n = Convert::tryStrToInt64(value.toString()))
            return n;
        if (const auto d = Convert::tryStrToFloat(value.toString()))
            return integralOf(*d);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// Numbers and numeric text become a double, but NaN and infinities give nothing, as do booleans,
// dates and bytes.
std::optional<double> numberOf(const Variant& value) {
    std::optional<double> number;
    switch (value.type()) {
    case Variant::Type::Integer:
    case Variant::Type::Double:
        number = value.toDouble();
        break;
    case Variant::Type::String:
        number = Convert::tryStrToFloat(value.toString());
        break;
    default:
        break;
    }
    if (number && !std::isfinite(*number))
        return std::nullopt;
    return number;
}

// A number is taken as the TDateTime's own day count; text goes through SqlDateTime's parser.
std::optional<TDateTime> dateTimeOf(const Variant& value) {
    switch (value.type()) {
    case Variant::Type::DateTime:
        return value.toDateTime();
    case Variant::Type::Integer:
    case Variant::Type::Double:
        if (!std::isfinite(value.toDouble()))
            return std::nullopt;
        return TDateTime(value.toDouble());
    case Variant::Type::String:
        return SqlDateTime::fromText(value.toString());
    default:
        return std::nullopt;
    }
}

// Integers are true when non-zero, and doubles are refused. Any other text goes to
// Variant::toBool, and text it rejects with EConvertError gives nothing.
std::optional<bool> booleanOf(const Variant& value) {
    switch (value.type()) {
    case Variant::Type::Boolean:
        return value.toBool();
    case Variant::Type::Integer:
        return value.toInt64() != 0;
    case Variant::Type::String: {
        // The product's yes/no letters as well as the words.
        const QString text = value.toString().trimmed();
        if (text == u"T")
            return true;
        if (text == u"F")
            return false;
        try {
            return value.toBool();
        } catch (const EConvertError&) {
            return std::nullopt;
        }
    }
    default:
        return std::nullopt;
    }
}

// Checks text against a column of at most size characters, where 0 means no limit. Bytes must be
// valid UTF-8, and arrays are refused.
std::optional<QString> textOf(const Variant& value, int size) {
    QString text;
    switch (value.type()) {
    case Variant::Type::DateTime:
        try {
            text = SqlDateTime::toText(value.toDateTime());
        } catch (const EConvertError&) {
            return std::nullopt;
        }
        break;
    case Variant::Type::Bytes: {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8(value.toBytes());
        if (utf8.hasError())
            return std::nullopt;
        break;
    }
    case Variant::Type::Array:
        return std::nullopt;
    default:
        text = value.toString();
    }
    // PostgreSQL cannot store a NUL; SQLite would cut the text at it in places.
    if (text.contains(QChar(0)))
        return std::nullopt;
    // size counts code points. The cheap UTF-16 length is checked first, and only a longer text is
    // counted again. With size 3, two letters plus one character outside the BMP span 4 UTF-16
    // units but only 3 code points, so the text is kept.
    if (size > 0 && text.size() > size && text.toUcs4().size() > size)
        return std::nullopt;
    // The SQL drivers bind a null QString as NULL: empty text must reach them as "".
    return text.isNull() ? QStringLiteral("") : text;
}

// For example, SmallInt's bounds turn 40000 into nothing.
Bound inRange(std::optional<qint64> n, qint64 low, qint64 high) {
    if (!n || *n < low || *n > high)
        return std::nullopt;
    return QVariant(*n);
}

// Date-times bind as their stored text; a value SqlDateTime cannot write gives nothing.
Bound dateTimeText(std::optional<TDateTime> value) {
    if (!value)
        return std::nullopt;
    try {
        return QVariant(SqlDateTime::toText(*value));
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

// A value of a column whose type is not known, bound as it is.
Bound asItIs(const Variant& value) {
    switch (value.type()) {
    case Variant::Type::Boolean:
        return QVariant(value.toBool());
    case Variant::Type::Integer:
        return QVariant(value.toInt64());
    case Variant::Type::Double:
        return QVariant(value.toDouble());
    case Variant::Type::DateTime:
        return dateTimeText(value.toDateTime());
    case Variant::Type::Bytes:
        return QVariant(value.toBytes());
    default: {
        const std::optional<QString> text = textOf(value, 0);
        return text ? Bound(*text) : std::nullopt;
    }
    }
}

} // namespace

std::optional<QVariant> SqlValue::toColumn(const Variant& value, const SqlColumnType& column) {
    // An unassigned or null value binds as NULL whatever the column.
    if (!value.hasValue())
        return QVariant();
    const bool holdsText = column.domain == Domain::Text || column.domain == Domain::Any ||
                           column.domain == Domain::Blob;
    // The null QVariant returned here means NULL. A failed conversion is std::nullopt instead.
    if (!holdsText && value.type() == Variant::Type::String && value.toString().isEmpty())
        return QVariant();
    switch (column.domain) {
    case Domain::Any:
        return asItIs(value);
    case Domain::SmallInt:
        return inRange(integerOf(value), std::numeric_limits<qint16>::min(),
                       std::numeric_limits<qint16>::max());
    case Domain::Integer:
        return inRange(integerOf(value), std::numeric_limits<qint32>::min(),
                       std::numeric_limits<qint32>::max());
    case Domain::BigInt:
        return inRange(integerOf(value), std::numeric_limits<qint64>::min(),
                       std::numeric_limits<qint64>::max());
    case Domain::Numeric:
    case Domain::Float: {
        const std::optional<double> number = numberOf(value);
        if (!number)
            return std::nullopt;
        // precision limits the digits once the number is rounded to scale decimals. With precision
        // 5 and scale 2, 123.456 rounds to 12346 and is kept, while 1234.5 becomes 123450, reaches
        // 10^5 and is refused. The value actually bound is the unrounded double.
        if (column.domain == Domain::Numeric && column.precision > 0) {
            const double scaled = std::round(*number * std::pow(10.0, column.scale));
            if (std::fabs(scaled) >= std::pow(10.0, column.precision))
                return std::nullopt;
        }
        return QVariant(*number);
    }
    case Domain::Date: {
        const std::optional<TDateTime> date = dateTimeOf(value);
        return dateTimeText(date ? std::optional(date->datePart()) : std::nullopt);
    }
    case Domain::Time: {
        const std::optional<TDateTime> time = dateTimeOf(value);
        return dateTimeText(time ? std::optional(time->timePart()) : std::nullopt);
    }
    case Domain::Timestamp:
        return dateTimeText(dateTimeOf(value));
    case Domain::Boolean: {
        const std::optional<bool> b = booleanOf(value);
        return b ? Bound(*b) : std::nullopt;
    }
    case Domain::Text: {
        const std::optional<QString> text = textOf(value, column.size);
        return text ? Bound(*text) : std::nullopt;
    }
    case Domain::Blob:
        // Text is stored as its UTF-8 bytes; every other type is refused.
        if (value.type() == Variant::Type::Bytes)
            return QVariant(value.toBytes());
        if (value.type() == Variant::Type::String)
            return QVariant(value.toString().toUtf8());
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<Variant> SqlValue::fromDatabase(const QVariant& value, TFieldType type) {
    // NULL from the driver is a null Variant whatever the field type.
    if (value.isNull())
        return Variant::null();
    const std::optional<Variant> v = fromQt(value);
    if (!v)
        return std::nullopt;
    const bool text = v->type() == Variant::Type::String;
    switch (storageKindOf(type)) {
    case TStorageKind::Int32:
    case TStorageKind::Int64: {
        // The extra Int32 check refuses, for example, 3000000000, which would fit Int64.
        const std::optional<qint64> n = integerOf(*v);
        if (!n ||
            (storageKindOf(type) == TStorageKind::Int32 &&
             (*n < std::numeric_limits<qint32>::min() || *n > std::numeric_limits<qint32>::max())))
            return std::nullopt;
        return Variant(*n);
    }
    case TStorageKind::Double:
        // A double is returned as it came; integers and numeric text go through numberOf.
        if (v->type() == Variant::Type::Double)
            return v;
        if (const std::optional<double> d = numberOf(*v))
            return Variant(*d);
        return std::nullopt;
    case TStorageKind::DateTime:
        // Text is parsed by SqlDateTime directly. A date the driver already decoded, or a number
        // taken as a day count, goes through dateTimeOf.
        if (text) {
            if (const auto parsed = SqlDateTime::fromText(v->toString()))
                return Variant(*parsed);
            return std::nullopt;
        }
        if (const std::optional<TDateTime> d = dateTimeOf(*v))
            return Variant(*d);
        return std::nullopt;
    case TStorageKind::Boolean:
        if (const std::optional<bool> b = booleanOf(*v))
            return Variant(*b);
        return std::nullopt;
    // Text storage takes the value unchanged, in whatever type fromQt produced.
    case TStorageKind::Text:
        return v;
    case TStorageKind::Bytes:
        // Byte storage accepts byte arrays and text, both left unconverted.
        if (v->type() != Variant::Type::Bytes && !text)
            return std::nullopt;
        return v;
    case TStorageKind::Any:
        // Any keeps the value exactly as fromQt made it.
        break;
    }
    return v;
}
