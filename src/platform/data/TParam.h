/*
 * Holds one command parameter: name, field data type, direction, size and a Variant value. The
 * typed setters go through the private set, so they replace the data type along with the value,
 * while setValue changes only the value. The typed getters other than AsString answer 0, 0.0, a
 * default TDateTime or false when the value has none, instead of converting it. Equality compares
 * all five members, value included.
 */
#pragma once

#include "platform/data/TFieldType.h"
#include "platform/data/Variant.h"

// The order counts: TParams::unpack accepts a packed parameter type only from ptUnknown to
// ptResult.
enum TParamType { ptUnknown, ptInput, ptOutput, ptInputOutput, ptResult };

// A named parameter of a provider's command. A new parameter is unassigned; Clear makes it null.
class TParam {
public:
    TParam() = default;
    TParam(const QString& name, TFieldType dataType = ftUnknown, TParamType paramType = ptInput)
        : m_name(name), m_dataType(dataType), m_paramType(paramType) {}

    const QString& Name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    TFieldType DataType() const { return m_dataType; }
    void setDataType(TFieldType type) { m_dataType = type; }
    TParamType ParamType() const { return m_paramType; }
    void setParamType(TParamType type) { m_paramType = type; }
    int Size() const { return m_size; }
    void setSize(int size) { m_size = size; }

    const Variant& Value() const { return m_value; }
    void setValue(const Variant& value) { m_value = value; }
    bool IsNull() const { return !m_value.hasValue(); }
    void Clear() { m_value = Variant::null(); }

    // Typed setters also set the data type, as the product's parameters do.
    QString AsString() const { return m_value.toString(); }
    void setAsString(const QString& value) { set(ftString, value); }
    void setAsMemo(const QString& value) { set(ftMemo, value); }
    int AsInteger() const { return m_value.hasValue() ? m_value.toInt() : 0; }
    void setAsInteger(int value) { set(ftInteger, value); }
    double AsFloat() const { return m_value.hasValue() ? m_value.toDouble() : 0.0; }
    void setAsFloat(double value) { set(ftFloat, value); }
    TDateTime AsDateTime() const { return m_value.hasValue() ? m_value.toDateTime() : TDateTime(); }
    void setAsDateTime(TDateTime value) { set(ftDateTime, value); }
    bool AsBoolean() const { return m_value.hasValue() && m_value.toBool(); }
    void setAsBoolean(bool value) { set(ftBoolean, value); }

    friend bool operator==(const TParam& a, const TParam& b) {
        return a.m_name == b.m_name && a.m_dataType == b.m_dataType &&
               a.m_paramType == b.m_paramType && a.m_size == b.m_size && a.m_value == b.m_value;
    }

private:
    // setValue leaves m_dataType alone, and TParams::AssignValues relies on that to keep its own
    // type when the source's type is ftUnknown.
    void set(TFieldType type, const Variant& value) {
        m_dataType = type;
        m_value = value;
    }

    QString m_name;
    TFieldType m_dataType = ftUnknown;
    TParamType m_paramType = ptInput;
    // Stored as given; nothing here derives it from the value or checks it.
    int m_size = 0;
    Variant m_value;
};
