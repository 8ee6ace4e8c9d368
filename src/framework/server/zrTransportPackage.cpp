/*
 * Encodes a TzrTransportPackage as a CBOR array holding the shape name and a list of item maps,
 * and decodes such bytes with a type check on every entry it reads. Each item map holds its field
 * as a map of properties, its dataset as a WireCodec byte string, and its sub-items as a nested
 * array. Decoding first reads the byte array as exactly one CBOR value, then checks the frame,
 * then walks the items with a depth count. Errors found here go through fail, so they all surface
 * as EWireError.
 */
#include "framework/server/zrTransportPackage.h"

#include "platform/wire/WireCodec.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborStreamReader>
#include <QCborValue>

namespace {

// The position of a name is the kind's value in both directions: encodeField indexes this array by
// the kind, and decodeField turns the index of a matching name back into a TFieldKind. The order
// must therefore follow the enum.
const char* const KindNames[] = {"fkData", "fkCalculated", "fkLookup", "fkInternalCalc",
                                 "fkAggregate"};

// Every error is prefixed with the package wording and then names what was wrong. Because it is
// [[noreturn]], callers can use it where a value would otherwise have to be returned.
[[noreturn]] void fail(const QString& what) {
    throw EWireError(QStringLiteral("Malformed transport package: %1").arg(what));
}

// The type is written as fieldTypeName gives it and the kind as its name from KindNames, so the
// bytes hold names rather than enum numbers. decodeField maps both names back.
QCborValue encodeField(const TzrTransportField& f) {
    QCborMap m;
    m.insert(QStringLiteral("Name"), f.Name);
    m.insert(QStringLiteral("DataType"), fieldTypeName(f.DataType));
    m.insert(QStringLiteral("Size"), f.Size);
    m.insert(QStringLiteral("Kind"), QString::fromLatin1(KindNames[f.Kind]));
    m.insert(QStringLiteral("DisplayLabel"), f.DisplayLabel);
    m.insert(QStringLiteral("DisplayWidth"), f.DisplayWidth);
    m.insert(QStringLiteral("DisplayFormat"), f.DisplayFormat);
    m.insert(QStringLiteral("Required"), f.Required);
    m.insert(QStringLiteral("ReadOnly"), f.ReadOnly);
    m.insert(QStringLiteral("Visible"), f.Visible);
    m.insert(QStringLiteral("KeyFields"), f.KeyFields);
    m.insert(QStringLiteral("LookupKeyFields"), f.LookupKeyFields);
    m.insert(QStringLiteral("LookupResultField"), f.LookupResultField);
    m.insert(QStringLiteral("Expression"), f.Expression);
    return m;
}

// An absent field or dataset is written as CBOR null, which decodeItem reads back as absent.
// Sub-items recurse here with no limit; the depth limit is checked only when decoding.
QCborValue encodeItem(const TzrTransportItem& item) {
    QCborMap m;
    m.insert(QStringLiteral("ItemName"), item.ItemName);
    m.insert(QStringLiteral("ItemField"),
             item.ItemField ? encodeField(*item.ItemField) : QCborValue(nullptr));
    m.insert(QStringLiteral("ItemDataSet"), item.ItemDataSet
                                                ? QCborValue(WireCodec::encode(*item.ItemDataSet))
                                                : QCborValue(nullptr));
    QCborArray subs;
    for (const TzrTransportItem& sub : item.SubPackages)
        subs.append(encodeItem(sub));
    m.insert(QStringLiteral("SubPackages"), subs);
    return m;
}

// Typed reads of one map's entries: a missing entry gives the default, a wrong type fails.
class MapReader {
public:
    // Copies the map out of the value. A value that is not a map fails with the description passed
    // in, such as "an item".
    MapReader(const QCborValue& value, const char* what) {
        if (!value.isMap())
            fail(QStringLiteral("%1 is not a map").arg(QLatin1String(what)));
        m_map = value.toMap();
    }
    // A missing key gives an undefined value, which each typed read below treats as "use the
    // default".
    QCborValue at(const char* key) const { return m_map.value(QLatin1String(key)); }
    QString text(const char* key) const {
        const QCborValue v = at(key);
        if (v.isUndefined())
            return {};
        if (!v.isString())
            fail(QStringLiteral("%1 is not a text").arg(QLatin1String(key)));
        return v.toString();
    }
    // The range check stops a 64-bit CBOR integer from being cut down by the cast. For example,
    // 4294967296 fails instead of wrapping.
    int integer(const char* key, int defaultValue) const {
        const QCborValue v = at(key);
        if (v.isUndefined())
            return defaultValue;
        if (!v.isInteger() || v.toInteger() < INT_MIN || v.toInteger() > INT_MAX)
            fail(QStringLiteral("%1 is not an integer").arg(QLatin1String(key)));
        return int(v.toInteger());
    }
    bool boolean(const char* key, bool defaultValue) const {
        const QCborValue v = at(key);
        if (v.isUndefined())
            return defaultValue;
        if (!v.isBool())
            fail(QStringLiteral("%1 is not a Boolean").arg(QLatin1String(key)));
        return v.toBool();
    }

private:
    QCborMap m_map;
};

// Name must be non-blank text, DataType a name that fieldTypeNamed knows (other than ftUnknown),
// Size a non-negative integer, and Kind an exact, case-sensitive match for an entry of KindNames.
// Kind is therefore required. Every other entry falls back to the struct's default when missing,
// with DisplayWidth -1 and Visible true.
TzrTransportField decodeField(const QCborValue& value) {
    const MapReader in(value, "a field");
    TzrTransportField f;
    f.Name = in.text("Name");
    if (f.Name.trimmed().isEmpty())
        fail(QStringLiteral("a field without a name"));
    const std::optional<TFieldType> type = fieldTypeNamed(in.text("DataType"));
    if (!type || *type == ftUnknown)
        fail(QStringLiteral("a field of no known type"));
    f.DataType = *type;
    f.Size = in.integer("Size", 0);
    if (f.Size < 0)
        fail(QStringLiteral("a negative field size"));
    const QString kind = in.text("Kind");
    const auto known = std::find_if(std::begin(KindNames), std::end(KindNames),
                                    [&](const char* name) { return kind == QLatin1String(name); });
    if (known == std::end(KindNames))
        fail(QStringLiteral("a field of no known kind"));
    // For example, "fkLookup" sits at position 2 of KindNames and so gives TFieldKind(2).
    f.Kind = TFieldKind(known - std::begin(KindNames));
    f.DisplayLabel = in.text("DisplayLabel");
    f.DisplayWidth = in.integer("DisplayWidth", -1);
    f.DisplayFormat = in.text("DisplayFormat");
    f.Required = in.boolean("Required", false);
    f.ReadOnly = in.boolean("ReadOnly", false);
    f.Visible = in.boolean("Visible", true);
    f.KeyFields = in.text("KeyFields");
    f.LookupKeyFields = in.text("LookupKeyFields");
    f.LookupResultField = in.text("LookupResultField");
    f.Expression = in.text("Expression");
    return f;
}

// Top-level items have depth 0. With MaxDepth 16, an item 16 levels below a top-level item is
// still read, and one 17 levels below fails before its map is read.
TzrTransportItem decodeItem(const QCborValue& value, int depth) {
    if (depth > TzrTransportPackage::MaxDepth)
        fail(QStringLiteral("items nested too deeply"));
    const MapReader in(value, "an item");
    TzrTransportItem item;
    item.ItemName = in.text("ItemName");
    // Null and missing both mean the item has no field; any other value must be a valid field map.
    const QCborValue field = in.at("ItemField");
    if (!field.isNull() && !field.isUndefined())
        item.ItemField = decodeField(field);
    const QCborValue dataSet = in.at("ItemDataSet");
    // A dataset must be a CBOR byte string, which WireCodec::decodePacket then parses. Null or
    // missing leaves ItemDataSet empty, and any other CBOR type fails.
    if (dataSet.isByteArray())
        item.ItemDataSet = WireCodec::decodePacket(dataSet.toByteArray());
    else if (!dataSet.isNull() && !dataSet.isUndefined())
        fail(QStringLiteral("a dataset that is not a data packet"));
    // A missing list means no sub-items, but a present one must be an array. Each element is
    // decoded one level deeper.
    const QCborValue subs = in.at("SubPackages");
    if (!subs.isUndefined()) {
        if (!subs.isArray())
            fail(QStringLiteral("sub-items that are not a list"));
        for (const QCborValue& sub : subs.toArray())
            item.SubPackages.append(decodeItem(sub, depth + 1));
    }
    return item;
}

// The whole byte array as one CBOR value; nothing may follow it.
QCborValue readWhole(const QByteArray& bytes) {
    // fromCbor stops after one complete value. The offset check below therefore catches trailing
    // bytes, such as two packages written back to back.
    QCborStreamReader reader(bytes);
    const QCborValue value = QCborValue::fromCbor(reader);
    if (reader.lastError() != QCborError::NoError)
        fail(reader.lastError().toString());
    if (reader.currentOffset() != bytes.size())
        fail(QStringLiteral("bytes after the package"));
    return value;
}

} // namespace

// Writes the two-element frame, shape name first, that both frameName and fromBytes expect.
QByteArray TzrTransportPackage::toBytes() const {
    QCborArray items;
    for (const TzrTransportItem& item : Packages)
        items.append(encodeItem(item));
    return QCborArray{QString::fromLatin1(ShapeName), items}.toCborValue().toCbor();
}

// Broken CBOR or trailing bytes raise through readWhole. Any well-formed value not of the form
// [text, anything] gives empty text, because toArray of a non-array is empty and fails the size
// check.
QString TzrTransportPackage::frameName(const QByteArray& bytes) {
    const QCborValue frame = readWhole(bytes);
    const QCborArray parts = frame.toArray();
    return frame.isArray() && parts.size() == 2 && parts.at(0).isString() ? parts.at(0).toString()
                                                                          : QString();
}

// The first element must equal ShapeName exactly; a non-string becomes empty text here and so
// fails too. Each top-level item is decoded starting from depth 0.
TzrTransportPackage TzrTransportPackage::fromBytes(const QByteArray& bytes) {
    const QCborValue frame = readWhole(bytes);
    const QCborArray parts = frame.toArray();
    if (!frame.isArray() || parts.size() != 2 || parts.at(0).toString() != QLatin1String(ShapeName))
        fail(QStringLiteral("not a package frame"));
    if (!parts.at(1).isArray())
        fail(QStringLiteral("items that are not a list"));
    TzrTransportPackage package;
    for (const QCborValue& item : parts.at(1).toArray())
        package.Packages.append(decodeItem(item, 0));
    return package;
}
