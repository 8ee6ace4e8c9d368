/*
 * Implements Variant's conversions, comparisons and readable forms over its std::variant, whose
 * alternative index is the Type. Each toX() switches on the stored type and returns what it can
 * convert; anything else falls through to cannotConvert, which throws EConvertError naming both
 * types. Arrays are const shared lists, so copies share one list and setAt builds a new one.
 * compare() gives the order used for lookups and sameValue() builds on it, while operator==
 * demands the same type and the same value.
 */
#include "platform/data/Variant.h"

#include "platform/data/Convert.h"
#include "platform/data/Exception.h"

#include <cmath>
#include <cstring>
#include <ostream>

namespace {
// The message uses typeName(), so an unassigned source shows as "Empty".
[[noreturn]] void cannotConvert(Variant::Type from, const char* to) {
    throw EConvertError(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                            .arg(Variant::typeName(from), QLatin1StringView(to)));
}

// Dates count as numbers here, so compare() orders them against booleans, integers and doubles by
// their day number.
bool isNumeric(Variant::Type t) {
    return t == Variant::Type::Boolean || t == Variant::Type::Integer ||
           t == Variant::Type::Double || t == Variant::Type::DateTime;
}

template <typename T> int threeWay(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}
} // namespace

Variant::Variant(const VariantList& values)
    : m_value(std::make_shared<const VariantList>(values)) {}

Variant Variant::null() {
    Variant v;
    v.m_value = NullTag{};
    return v;
}

Variant Variant::array(int count) {
    return Variant(VariantList(count));
}

bool Variant::toBool() const {
    switch (type()) {
    case Type::Boolean:
        return std::get<bool>(m_value);
    case Type::Integer:
        return std::get<qint64>(m_value) != 0;
    case Type::Double:
        return std::get<double>(m_value) != 0.0;
    // After trimming, text accepts true and false in any case, then any text tryStrToInt64
    // accepts, which gives true unless it is zero; anything else throws.
    case Type::String: {
        const QString s = std::get<QString>(m_value).trimmed();
        if (s.compare(QLatin1StringView("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(QLatin1StringView("false"), Qt::CaseInsensitive) == 0)
            return false;
        if (const auto n = Convert::tryStrToInt64(s))
            return *n != 0;
        break;
    }
    // Unassigned, null, dates, bytes and arrays cannot become a boolean.
    default:
        break;
    }
    cannotConvert(type(), "Boolean");
}

qint64 Variant::toInt64() const {
    switch (type()) {
    case Type::Boolean:
        return std::get<bool>(m_value) ? -1 : 0;
    case Type::Integer:
        return std::get<qint64>(m_value);
    case Type::Double: {
        const double d = std::get<double>(m_value);
        // The bound keeps llround inside the qint64 range of about 9.22e18, so NaN, infinities and
        // larger magnitudes throw. llround rounds halves away from zero: 2.5 gives 3 and -2.5
        // gives -3.
        if (std::isfinite(d) && std::fabs(d) < 9.2e18)
            return qint64(std::llround(d));
        break;
    }
    case Type::DateTime:
        // A date gives its day count rounded to the nearest whole day, so a time of day past noon
        // moves it up by one.
        return qint64(std::llround(std::get<TDateTime>(m_value).days()));
    case Type::String:
        if (const auto n = Convert::tryStrToInt64(std::get<QString>(m_value)))
            return *n;
        // A text that is not an integer is tried as a float and then goes through the Double case,
        // so it gets the same rounding and bound.
        if (const auto d = Convert::tryStrToFloat(std::get<QString>(m_value)))
            return Variant(*d).toInt64();
        break;
    default:
        break;
    }
    cannotConvert(type(), "Int64");
}

int Variant::toInt() const {
    // The 64-bit conversion runs first, so its rounding applies; values outside int, such as
    // 3000000000, then throw, naming the source type.
    const qint64 v = toInt64();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        cannotConvert(type(), "Integer");
    return int(v);
}

double Variant::toDouble() const {
    switch (type()) {
    case Type::Boolean:
        return std::get<bool>(m_value) ? -1.0 : 0.0;
    case Type::Integer:
        return double(std::get<qint64>(m_value));
    case Type::Double:
        return std::get<double>(m_value);
    case Type::DateTime:
        return std::get<TDateTime>(m_value).days();
    case Type::String:
        if (const auto d = Convert::tryStrToFloat(std::get<QString>(m_value)))
            return *d;
        break;
    default:
        break;
    }
    cannotConvert(type(), "Double");
}

TDateTime Variant::toDateTime() const {
    switch (type()) {
    case Type::DateTime:
        return std::get<TDateTime>(m_value);
    case Type::Integer:
    case Type::Double:
        return TDateTime(toDouble());
    default:
        break;
    }
    cannotConvert(type(), "Date");
}

QString Variant::toString() const {
    switch (type()) {
    case Type::Unassigned:
    case Type::Null:
        return {};
    case Type::Boolean:
        return std::get<bool>(m_value) ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Integer:
        return QString::number(std::get<qint64>(m_value));
    case Type::Double:
        // Fifteen significant digits, so 0.1 shows as 0.1 while the stored bits stay exact; dates
        // use 17 so the text reads back as the same double.
        return QString::number(std::get<double>(m_value), 'g', 15);
    case Type::DateTime:
        return QString::number(std::get<TDateTime>(m_value).days(), 'g', 17);
    case Type::String:
        return std::get<QString>(m_value);
    case Type::Bytes:
        // Each byte maps onto one Latin-1 character, so no byte is lost or replaced.
        return QString::fromLatin1(std::get<QByteArray>(m_value));
    case Type::Array:
        // Arrays have no text form and throw.
        break;
    }
    cannotConvert(type(), "String");
}

QByteArray Variant::toBytes() const {
    switch (type()) {
    case Type::Unassigned:
    case Type::Null:
        return {};
    case Type::Bytes:
        return std::get<QByteArray>(m_value);
    case Type::String:
        return std::get<QString>(m_value).toUtf8();
    default:
        break;
    }
    cannotConvert(type(), "Bytes");
}

const VariantList& Variant::toArray() const {
    // A static empty list is returned by reference, not a temporary, so callers may keep the
    // reference.
    static const VariantList empty;
    if (type() != Type::Array)
        return empty;
    return *std::get<Array>(m_value);
}

const Variant& Variant::at(int index) const {
    static const Variant none;
    const VariantList& list = toArray();
    // Negative and out-of-range indexes, and any non-array, give a reference to a static
    // unassigned value.
    return index >= 0 && index < list.size() ? list[index] : none;
}

void Variant::setAt(int index, const Variant& value) {
    if (index < 0)
        return;
    // Copy, change, then replace: the stored list is const and may be shared with other Variants,
    // which keep the old contents. On a non-array this starts from an empty list, so setAt(2, x)
    // on null gives [unassigned, unassigned, x].
    VariantList list = toArray();
    if (list.size() <= index)
        list.resize(index + 1);
    list[index] = value;
    m_value = std::make_shared<const VariantList>(std::move(list));
}

QString Variant::typeName(Type type) {
    switch (type) {
    case Type::Unassigned:
        return QStringLiteral("Empty");
    case Type::Null:
        return QStringLiteral("Null");
    case Type::Boolean:
        return QStringLiteral("Boolean");
    case Type::Integer:
        return QStringLiteral("Int64");
    case Type::Double:
        return QStringLiteral("Double");
    case Type::DateTime:
        return QStringLiteral("Date");
    case Type::String:
        return QStringLiteral("String");
    case Type::Bytes:
        return QStringLiteral("Bytes");
    case Type::Array:
        return QStringLiteral("Array");
    }
    return {};
}

QString Variant::debugText() const {
    switch (type()) {
    case Type::Unassigned:
        return QStringLiteral("<unassigned>");
    case Type::Null:
        return QStringLiteral("<null>");
    case Type::String:
        return u'"' + toString() + u'"';
    case Type::Bytes:
        return QStringLiteral("bytes(%1)").arg(QString::fromLatin1(toBytes().toHex()));
    case Type::DateTime: {
        const TDateTime d = toDateTime();
        return QStringLiteral("date(%1 = %2)")
            .arg(d.days(), 0, 'g', 17)
            .arg(d.toDateTime().toString(Qt::ISODateWithMs));
    }
    case Type::Array: {
        QStringList parts;
        for (const Variant& v : toArray())
            parts << v.debugText();
        return u'[' + parts.join(QStringLiteral(", ")) + u']';
    }
    default:
        // Booleans, integers and doubles show as their type name and text, e.g. Int64(5).
        return typeName(type()) + u'(' + toString() + u')';
    }
}

bool operator==(const Variant& a, const Variant& b) {
    // Different types are never equal, so Integer 1 differs from Double 1.0 here, though compare()
    // gives 0 for them.
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case Variant::Type::Unassigned:
    case Variant::Type::Null:
        return true;
    case Variant::Type::Boolean:
        return a.toBool() == b.toBool();
    case Variant::Type::Integer:
        return a.toInt64() == b.toInt64();
    case Variant::Type::Double:
    case Variant::Type::DateTime: {
        const double x = a.toDouble();
        const double y = b.toDouble();
        // The comparison is bitwise, so a NaN equals a NaN with the same bits, and 0.0 differs
        // from -0.0.
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    case Variant::Type::String:
        return a.toString() == b.toString();
    case Variant::Type::Bytes:
        return a.toBytes() == b.toBytes();
    case Variant::Type::Array:
        // Elements are compared with this same operator, so their types must match too.
        return a.toArray() == b.toArray();
    }
    return false;
}

bool Variant::sameValue(const Variant& a, const Variant& b) {
    // Unassigned and null match each other but never a value.
    if (!a.hasValue() || !b.hasValue())
        return a.hasValue() == b.hasValue();
    return compare(a, b) == 0;
}

int Variant::compare(const Variant& a, const Variant& b, Qt::CaseSensitivity cs) {
    const Type ta = a.type();
    const Type tb = b.type();
    const bool emptyA = !a.hasValue();
    const bool emptyB = !b.hasValue();
    // When both sides are empty the result is 0; an empty side sorts before any value, e.g. null
    // against 5 gives -1.
    if (emptyA || emptyB)
        return threeWay(!emptyA, !emptyB);
    if (isNumeric(ta) && isNumeric(tb)) {
        // Two integers compare exactly; any mix goes through double, which can tie two integers
        // above 2^53 that differ.
        if (ta == Type::Integer && tb == Type::Integer)
            return threeWay(a.toInt64(), b.toInt64());
        return threeWay(a.toDouble(), b.toDouble());
    }
    if (ta == Type::Bytes && tb == Type::Bytes)
        return threeWay(a.toBytes(), b.toBytes());
    // An array against anything else is ordered by Type index, which puts the array last. Two
    // arrays compare element by element, and if all shared elements tie, the shorter array comes
    // first.
    if (ta == Type::Array || tb == Type::Array) {
        if (ta != tb)
            return threeWay(int(ta), int(tb));
        const VariantList& la = a.toArray();
        const VariantList& lb = b.toArray();
        for (qsizetype i = 0; i < std::min(la.size(), lb.size()); ++i)
            if (const int c = compare(la[i], lb[i], cs))
                return c;
        return threeWay(la.size(), lb.size());
    }
    // Every other mix, e.g. a text against a number or against bytes, compares the text forms, so
    // "10" sorts before 9.
    const int c = QString::compare(a.toString(), b.toString(), cs);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// googletest's printing hook, so failed assertions show debugText().
void PrintTo(const Variant& value, std::ostream* os) {
    *os << value.debugText().toStdString();
}
