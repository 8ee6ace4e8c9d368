#pragma once

#include "platform/data/TDateTime.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <variant>

class Variant;
using VariantList = QList<Variant>;

// A value with three states: unassigned (a field a delta row leaves unchanged, an empty element of
// a request array), null, or a typed value. Unassigned and null never fold into each other or into
// an empty text. Dates are TDateTime, doubles are kept bit for bit.
class Variant {
public:
    enum class Type : quint8 {
        Unassigned,
        Null,
        Boolean,
        Integer,
        Double,
        DateTime,
        String,
        Bytes,
        Array
    };

    Variant() = default;
    Variant(bool value) : m_value(value) {}
    Variant(int value) : m_value(qint64(value)) {}
    Variant(qint64 value) : m_value(value) {}
    Variant(double value) : m_value(value) {}
    Variant(TDateTime value) : m_value(value) {}
    Variant(const QString& value) : m_value(value) {}
    Variant(const char* utf8) : m_value(QString::fromUtf8(utf8)) {}
    Variant(const QByteArray& value) : m_value(value) {}
    Variant(const VariantList& values);

    static Variant unassigned() { return {}; }
    static Variant null();
    // An array of `count` unassigned elements.
    static Variant array(int count);

    Type type() const { return Type(m_value.index()); }
    bool isUnassigned() const { return type() == Type::Unassigned; }
    bool isNull() const { return type() == Type::Null; }
    bool isAssigned() const { return !isUnassigned(); }
    // Neither unassigned nor null.
    bool hasValue() const { return type() > Type::Null; }
    bool isArray() const { return type() == Type::Array; }

    // Conversions as the product's variants make them; they throw EConvertError when a value
    // cannot become the type asked for. Unassigned and null give an empty text.
    bool toBool() const;
    qint64 toInt64() const;
    int toInt() const;
    double toDouble() const;
    TDateTime toDateTime() const;
    QString toString() const;
    QByteArray toBytes() const;
    const VariantList& toArray() const; // an empty list for anything but an array

    // Element access for arrays (request-context arrays, packed parameters).
    int count() const { return toArray().size(); }
    const Variant& at(int index) const;          // unassigned when out of range
    void setAt(int index, const Variant& value); // grows the array as needed

    // "Empty", "Null", "Boolean", "Int64", "Double", "Date", "String", "Bytes", "Array".
    static QString typeName(Type type);
    // A readable form for messages and test output.
    QString debugText() const;

    // Same state, same type and the same value; doubles compare by their bits.
    friend bool operator==(const Variant& a, const Variant& b);
    // Order for indexes and lookups: unassigned and null first, numbers (booleans, integers,
    // doubles, dates) by value, texts by `cs`, bytes by content.
    static int compare(const Variant& a, const Variant& b,
                       Qt::CaseSensitivity cs = Qt::CaseSensitive);
    // The same stored value, as row matching sees it: unassigned and null both hold none, and
    // values compare as compare() orders them.
    static bool sameValue(const Variant& a, const Variant& b);

private:
    struct UnassignedTag {};
    struct NullTag {};
    using Array = std::shared_ptr<const VariantList>;
    std::variant<UnassignedTag, NullTag, bool, qint64, double, TDateTime, QString, QByteArray,
                 Array>
        m_value;
};

void PrintTo(const Variant& value, std::ostream* os);
