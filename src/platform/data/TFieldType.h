#pragma once

#include <QString>
#include <optional>

// Field data types under the names the product's code uses. The numbers travel on the wire: append
// new types at the end, never renumber.
enum TFieldType : int {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftBytes,
    ftVarBytes,
    ftAutoInc,
    ftBlob,
    ftMemo,
    ftGraphic,
    ftFmtMemo,
    ftParadoxOle,
    ftDBaseOle,
    ftTypedBinary,
    ftCursor,
    ftFixedChar,
    ftWideString,
    ftLargeint,
    ftVariant,
    ftTimeStamp,
    ftWideMemo,
    ftFieldTypeCount // not a type: the number of types above
};

enum TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc, fkAggregate };

// How a value of each type is held in a row.
enum class TStorageKind : quint8 { Boolean, Int32, Int64, Double, DateTime, Text, Bytes, Any };

TStorageKind storageKindOf(TFieldType type);
// "ftString", "ftInteger", ...
QString fieldTypeName(TFieldType type);
// The type of that name, compared without regard to case; none for a name of no type.
std::optional<TFieldType> fieldTypeNamed(const QString& name);
// Types whose values the product never shows as text.
bool isBinaryFieldType(TFieldType type);
bool isValidFieldType(int code);
// Bytes and memos: columns that rows are never matched on.
bool isBlobFieldType(TFieldType type);
