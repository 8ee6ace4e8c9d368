/*
 * Maps field types to how their values are stored in rows, to and from their names, and into
 * binary and blob groups; each function is a lookup with no shared state.
 */
#include "platform/data/TFieldType.h"

TStorageKind storageKindOf(TFieldType type) {
    switch (type) {
    case ftBoolean:
        return TStorageKind::Boolean;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
        return TStorageKind::Int32;
    case ftLargeint:
        return TStorageKind::Int64;
    case ftFloat:
    case ftCurrency:
    case ftBCD:
        return TStorageKind::Double;
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp:
        return TStorageKind::DateTime;
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftMemo:
    case ftWideMemo:
    case ftFmtMemo:
        return TStorageKind::Text;
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftGraphic:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
        return TStorageKind::Bytes;
    // Types with no fixed storage, and any value outside the cases, end at Any.
    case ftUnknown:
    case ftCursor:
    case ftVariant:
    case ftFieldTypeCount:
        break;
    }
    return TStorageKind::Any;
}

QString fieldTypeName(TFieldType type) {
    // Indexed by the enum's value, so the order must match the declaration.
    static const char* const names[] = {
        "ftUnknown",    "ftString",     "ftSmallint", "ftInteger",     "ftWord",     "ftBoolean",
        "ftFloat",      "ftCurrency",   "ftBCD",      "ftDate",        "ftTime",     "ftDateTime",
        "ftBytes",      "ftVarBytes",   "ftAutoInc",  "ftBlob",        "ftMemo",     "ftGraphic",
        "ftFmtMemo",    "ftParadoxOle", "ftDBaseOle", "ftTypedBinary", "ftCursor",   "ftFixedChar",
        "ftWideString", "ftLargeint",   "ftVariant",  "ftTimeStamp",   "ftWideMemo",
    };
    // Adding a type without a name here stops the build.
    static_assert(sizeof(names) / sizeof(names[0]) == ftFieldTypeCount);
    // An out-of-range code reads as "ftUnknown" instead of indexing past the table.
    return isValidFieldType(type) ? QString::fromLatin1(names[type]) : QStringLiteral("ftUnknown");
}

std::optional<TFieldType> fieldTypeNamed(const QString& name) {
    // "FTINTEGER" gives ftInteger, while "ftFieldTypeCount" gives none because the loop stops
    // before it.
    for (int code = 0; code < ftFieldTypeCount; ++code)
        if (fieldTypeName(TFieldType(code)).compare(name, Qt::CaseInsensitive) == 0)
            return TFieldType(code);
    return std::nullopt;
}

bool isBinaryFieldType(TFieldType type) {
    switch (type) {
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftGraphic:
    // ftFmtMemo and ftCursor count as binary here; ftMemo and ftWideMemo do not.
    case ftFmtMemo:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
    case ftCursor:
        return true;
    default:
        return false;
    }
}

bool isBlobFieldType(TFieldType type) {
    // ftFmtMemo is stored as Text but still counts as a blob, like the other two memos.
    return storageKindOf(type) == TStorageKind::Bytes || type == ftMemo || type == ftWideMemo ||
           type == ftFmtMemo;
}

// Takes an int so a code read from the wire can be checked before being cast to TFieldType.
bool isValidFieldType(int code) {
    return code >= 0 && code < ftFieldTypeCount;
}
