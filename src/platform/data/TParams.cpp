/*
 * Finds, merges and packs a list of parameters. Lookup scans in order and compares names without
 * regard to case, so of two same-named parameters the first is found. ParamByName and the const
 * overloads all go through the one non-const FindParam, which only reads. unpack builds into a
 * local list, so a packet failing its checks yields only EConvertError.
 */
#include "platform/data/TParams.h"

#include "platform/data/EDatabaseError.h"

TParam& TParams::CreateParam(TFieldType dataType, const QString& name, TParamType paramType) {
    m_items.append(TParam(name, dataType, paramType));
    // The reference points into the QList and may dangle once a later append makes the list
    // reallocate.
    return m_items.last();
}

TParam* TParams::FindParam(const QString& name) {
    for (TParam& p : m_items)
        if (p.Name().compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

const TParam* TParams::FindParam(const QString& name) const {
    return const_cast<TParams*>(this)->FindParam(name);
}

TParam& TParams::ParamByName(const QString& name) {
    if (TParam* p = FindParam(name))
        return *p;
    throw EDatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
}

const TParam& TParams::ParamByName(const QString& name) const {
    return const_cast<TParams*>(this)->ParamByName(name);
}

void TParams::AssignValues(const TParams& other) {
    for (const TParam& p : other) {
        if (TParam* own = FindParam(p.Name())) {
            own->setValue(p.Value());
            // A source of type ftUnknown keeps this side's type: own ftInteger, source ftUnknown
            // with value 5, gives 5 as ftInteger.
            if (p.DataType() != ftUnknown)
                own->setDataType(p.DataType());
        } else {
            m_items.append(p);
        }
    }
}

Variant TParams::pack() const {
    VariantList list;
    list.reserve(m_items.size());
    for (const TParam& p : m_items)
        list.append(Variant(
            VariantList{p.Name(), int(p.DataType()), int(p.ParamType()), p.Size(), p.Value()}));
    return list;
}

TParams TParams::unpack(const Variant& packed) {
    TParams params;
    if (!packed.hasValue())
        return params;
    if (!packed.isArray())
        throw EConvertError(QStringLiteral("Invalid parameter packet"));
    for (const Variant& item : packed.toArray()) {
        // Each element needs a string name, a field type isValidFieldType accepts, a parameter
        // type from ptUnknown to ptResult (so 7 is refused) and an integer size; the value at
        // index 4 may be any Variant.
        if (!item.isArray() || item.count() != 5 || item.at(0).type() != Variant::Type::String ||
            item.at(1).type() != Variant::Type::Integer || !isValidFieldType(item.at(1).toInt()) ||
            item.at(2).type() != Variant::Type::Integer || item.at(2).toInt64() < ptUnknown ||
            item.at(2).toInt64() > ptResult || item.at(3).type() != Variant::Type::Integer)
            throw EConvertError(QStringLiteral("Invalid parameter packet"));
        TParam& p = params.CreateParam(TFieldType(item.at(1).toInt()), item.at(0).toString(),
                                       TParamType(item.at(2).toInt()));
        p.setSize(item.at(3).toInt());
        p.setValue(item.at(4));
    }
    return params;
}
