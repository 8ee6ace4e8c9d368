#pragma once

#include "platform/data/TParam.h"

#include <QList>

// The parameters of a dataset or a provider, found by name without regard to case. Their packed
// form (an array of [name, data type, parameter type, size, value] arrays) is what travels.
class TParams {
public:
    int Count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.isEmpty(); }
    TParam& operator[](int index) { return m_items[index]; }
    const TParam& operator[](int index) const { return m_items[index]; }
    QList<TParam>::iterator begin() { return m_items.begin(); }
    QList<TParam>::iterator end() { return m_items.end(); }
    QList<TParam>::const_iterator begin() const { return m_items.begin(); }
    QList<TParam>::const_iterator end() const { return m_items.end(); }

    TParam& CreateParam(TFieldType dataType, const QString& name, TParamType paramType = ptInput);
    TParam* FindParam(const QString& name);
    const TParam* FindParam(const QString& name) const;
    // Throws EDatabaseError "Parameter 'X' not found" when there is none.
    TParam& ParamByName(const QString& name);
    const TParam& ParamByName(const QString& name) const;
    void Clear() { m_items.clear(); }
    // Takes the values of same-named parameters of `other`, adding the ones missing here.
    void AssignValues(const TParams& other);

    Variant pack() const;
    // Throws EConvertError when `packed` is not a parameter packet.
    static TParams unpack(const Variant& packed);

    friend bool operator==(const TParams&, const TParams&) = default;

private:
    QList<TParam> m_items;
};
