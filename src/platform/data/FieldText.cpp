/*
 * Converts field values to and from the text the product's fields show, chosen by the storage kind
 * of the field type. format picks the text form for each kind, and parse reads a text back into
 * the kind's value. coerce brings any variant to the kind, parsing texts with parse and turning
 * non-text values into texts with format. Dates and times go through DelphiFormat with fixed
 * formats, so their separators follow the current format settings.
 */
#include "platform/data/FieldText.h"

#include "platform/data/Convert.h"
#include "platform/data/DelphiFormat.h"
#include "platform/data/Exception.h"

#include <QRegularExpression>
#include <cmath>

namespace FieldText {

QString FloatToStr(double value) {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Shows up to 15 significant digits. An exponent is rewritten without its plus sign and
    // leading zeros: "1e+20" becomes "1E20", and "1.5e-07" becomes "1.5E-7".
    QString text = QString::number(value, 'g', 15);
    const int e = text.indexOf(u'e');
    if (e >= 0) {
        QString exponent = text.mid(e + 1);
        const bool negative = exponent.startsWith(u'-');
        exponent.remove(0, 1);
        while (exponent.size() > 1 && exponent.startsWith(u'0'))
            exponent.remove(0, 1);
        text = text.left(e) + (negative ? QStringLiteral("E-") : QStringLiteral("E")) + exponent;
    }
    return text;
}

QString DateTimeToStr(TDateTime value, TFieldType type) {
    using DelphiFormat::FormatDateTime;
    if (type == ftDate)
        return FormatDateTime(QStringLiteral("dd/mm/yyyy"), value);
    if (type == ftTime)
        return FormatDateTime(QStringLiteral("hh:nn:ss"), value);
    // A date-time at midnight shows as a date only.
    if (value.msecsOfDay() == 0)
        return FormatDateTime(QStringLiteral("dd/mm/yyyy"), value);
    return FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), value);
}

TDateTime StrToDateTime(const QString& text) {
    // The text is an optional day, month and year joined by "/", "." or "-", then an optional
    // "h:m" time with optional ":s" and ".ms" parts. The day comes first, so "3/4/24" is read as
    // day 3, month 4.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*(?:(\d{1,2})[/.-](\d{1,2})[/.-](\d{2,4}))?\s*(?:(\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:\.(\d{1,3}))?)?)?\s*$)"));
    const auto m = pattern.match(text);
    const bool hasDate = m.hasMatch() && !m.captured(1).isEmpty();
    const bool hasTime = m.hasMatch() && !m.captured(4).isEmpty();
    // Rejects a text that misses the pattern, and a blank text that matches with neither part.
    if (!hasDate && !hasTime)
        throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text));
    TDateTime result;
    // Any EConvertError raised in this block, including the range check below, is replaced by one
    // message that names the whole text.
    try {
        if (hasDate) {
            int year = m.captured(3).toInt();
            // Two-digit years pivot at 50: "49" gives 2049 and "50" gives 1950; three- and
            // four-digit years are taken as written.
            if (m.captured(3).size() <= 2)
                year += year < 50 ? 2000 : 1900;
            result = TDateTime::encodeDate(year, m.captured(2).toInt(), m.captured(1).toInt());
        }
        if (hasTime) {
            const int hour = m.captured(4).toInt();
            const int minute = m.captured(5).toInt();
            const int second = m.captured(6).toInt();
            // Milliseconds are padded on the right: ".5" gives 500, ".05" gives 50, and none gives
            // 0.
            const int msec = m.captured(7).leftJustified(3, u'0').toInt();
            // The empty message is never seen, since the catch below replaces it.
            if (hour > 23 || minute > 59 || second > 59)
                throw EConvertError(QString());
            const TDateTime time = TDateTime::encodeTime(hour, minute, second, msec);
            // The time goes onto the day of the date. With no date part, it goes onto the day of a
            // default-constructed TDateTime.
            result = TDateTime::fromDayAndMSecs(result.dayNumber(), time.msecsOfDay());
        }
    } catch (const EConvertError&) {
        throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text));
    }
    return result;
}

QString format(const Variant& value, TFieldType type) {
    if (!value.hasValue())
        return {};
    switch (storageKindOf(type)) {
    case TStorageKind::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case TStorageKind::Int32:
    case TStorageKind::Int64:
        return QString::number(value.toInt64());
    case TStorageKind::Double:
        return FloatToStr(value.toDouble());
    case TStorageKind::DateTime:
        return DateTimeToStr(value.toDateTime(), type);
    case TStorageKind::Text:
    case TStorageKind::Bytes:
    case TStorageKind::Any:
        break;
    }
    // For the text, bytes and Any kinds, a value held as a double or a date-time still gets the
    // product's float or ftDateTime text. Anything else uses Variant::toString.
    if (value.type() == Variant::Type::Double)
        return FloatToStr(value.toDouble());
    if (value.type() == Variant::Type::DateTime)
        return DateTimeToStr(value.toDateTime());
    return value.toString();
}

Variant parse(const QString& text, TFieldType type) {
    const TStorageKind kind = storageKindOf(type);
    // Empty text is null for every kind except text and bytes, which keep an empty value.
    if (text.isEmpty() && kind != TStorageKind::Text && kind != TStorageKind::Bytes)
        return Variant::null();
    switch (kind) {
    case TStorageKind::Boolean: {
        const QString t = text.trimmed();
        // Only "true"/"t" and "false"/"f", in any case and after trimming, are accepted; "1" or
        // "yes" raises EConvertError.
        if (t.compare(QLatin1StringView("true"), Qt::CaseInsensitive) == 0 ||
            t.compare(QLatin1StringView("t"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1StringView("false"), Qt::CaseInsensitive) == 0 ||
            t.compare(QLatin1StringView("f"), Qt::CaseInsensitive) == 0)
            return false;
        throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(text));
    }
    case TStorageKind::Int32:
        return Convert::StrToInt(text);
    case TStorageKind::Int64:
        return Convert::StrToInt64(text);
    case TStorageKind::Double:
        return Convert::StrToFloat(text);
    case TStorageKind::DateTime:
        return StrToDateTime(text);
    case TStorageKind::Bytes:
        return text.toUtf8();
    case TStorageKind::Text:
    case TStorageKind::Any:
        break;
    }
    return text;
}

Variant coerce(const Variant& value, TFieldType type) {
    if (!value.hasValue())
        return value;
    // Strings bound for a non-text kind go through parse, so "" becomes null and "True" becomes a
    // boolean.
    if (value.type() == Variant::Type::String && storageKindOf(type) != TStorageKind::Text &&
        storageKindOf(type) != TStorageKind::Any)
        return parse(value.toString(), type);
    switch (storageKindOf(type)) {
    case TStorageKind::Boolean:
        return value.toBool();
    case TStorageKind::Int32:
        return value.toInt();
    case TStorageKind::Int64:
        return value.toInt64();
    case TStorageKind::Double:
        return value.toDouble();
    case TStorageKind::DateTime:
        return value.toDateTime();
    case TStorageKind::Text:
        // A text field keeps a string as it is and formats any other value, so the double 0.1
        // becomes "0.1".
        return value.type() == Variant::Type::String ? value : Variant(format(value, type));
    case TStorageKind::Bytes:
        return value.toBytes();
    case TStorageKind::Any:
        break;
    }
    return value;
}

} // namespace FieldText
