#pragma once

#include "platform/data/TDataPacket.h"
#include "platform/data/TFieldType.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The description of one field as a package carries it: data only, its type one of the fixed
// field types.
struct TzrTransportField {
    QString Name;
    TFieldType DataType = ftString;
    int Size = 0;
    TFieldKind Kind = fkData;
    QString DisplayLabel;
    int DisplayWidth = -1;
    QString DisplayFormat;
    bool Required = false;
    bool ReadOnly = false;
    bool Visible = true;
    QString KeyFields;
    QString LookupKeyFields;
    QString LookupResultField;
    QString Expression;

    friend bool operator==(const TzrTransportField&, const TzrTransportField&) = default;
};

// One dataset of a package: its rows, and as sub-items its fields, a lookup field's sub-item also
// carrying the lookup dataset (with sub-items of its own).
struct TzrTransportItem {
    QString ItemName;
    std::optional<TzrTransportField> ItemField;
    std::optional<TDataPacket> ItemDataSet;
    QList<TzrTransportItem> SubPackages;
};

// A dataset with its lookup datasets and field descriptions, as one byte array: a CBOR frame
// ["TzrTransportPackage", items], each dataset a data packet in the wire codec's form. Reading
// takes the whole array and checks every type; nothing in the bytes names a class to be made.
class TzrTransportPackage {
public:
    static constexpr const char* ShapeName = "TzrTransportPackage";
    // Sub-items nest no deeper than this: a lookup of a lookup of ...
    static constexpr int MaxDepth = 16;

    QList<TzrTransportItem> Packages;

    QByteArray toBytes() const;
    // Raises EWireError for bytes that are not a whole, well-formed package.
    static TzrTransportPackage fromBytes(const QByteArray& bytes);
    // The shape name of a frame ["name", shape] (a package or a data packet), empty for any
    // other value; raises EWireError for bytes that are not one whole CBOR value.
    static QString frameName(const QByteArray& bytes);
};
