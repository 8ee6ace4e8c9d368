#include "SqlValue.h"

#include "SqlDateTime.h"
#include "TDateTime.h"

#include <QDateTime>

namespace {

bool isDateTimeType(TFieldType type) {
    return storageKindOf(type) == TStorageKind::DateTime;
}

Variant fromQt(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        return value.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    // The driver's wall-clock reading, with no time zone applied.
    case QMetaType::QDateTime:
        return TDateTime::fromDateTime(value.toDateTime());
    case QMetaType::QDate:
        return TDateTime::fromDate(value.toDate());
    case QMetaType::QTime:
        return TDateTime::fromTime(value.toTime());
    case QMetaType::QByteArray:
        return value.toByteArray();
    default:
        return value.toString();
    }
}

} // namespace

QVariant SqlValue::toDatabase(const Variant& value, TFieldType type) {
    if (!value.hasValue())
        return QVariant();
    if (isDateTimeType(type) || value.type() == Variant::Type::DateTime) {
        if (value.type() == Variant::Type::String) {
            if (const auto parsed = SqlDateTime::fromText(value.toString()))
                return SqlDateTime::toText(*parsed);
            return value.toString();
        }
        return SqlDateTime::toText(value.toDateTime());
    }
    switch (value.type()) {
    case Variant::Type::Boolean:
        return value.toBool();
    case Variant::Type::Integer:
        return value.toInt64();
    case Variant::Type::Double:
        return value.toDouble();
    case Variant::Type::Bytes:
        return value.toBytes();
    default: {
        // The SQL drivers bind a null QString as NULL: empty text must reach them as "".
        const QString text = value.toString();
        return text.isNull() ? QStringLiteral("") : text;
    }
    }
}

Variant SqlValue::fromDatabase(const QVariant& value, TFieldType type) {
    if (value.isNull())
        return Variant::null();
    const Variant v = fromQt(value);
    if (isDateTimeType(type) && v.type() == Variant::Type::String) {
        if (const auto parsed = SqlDateTime::fromText(v.toString()))
            return *parsed;
    }
    return v;
}
