#include "SqlColumnType.h"

#include <QRegularExpression>

namespace {

// The PostgreSQL oids of the built-in types the schema uses.
enum PgOid {
    BoolOid = 16,
    ByteaOid = 17,
    CharOid = 18,
    NameOid = 19,
    Int8Oid = 20,
    Int2Oid = 21,
    Int4Oid = 23,
    TextOid = 25,
    OidOid = 26,
    Float4Oid = 700,
    Float8Oid = 701,
    BpcharOid = 1042,
    VarcharOid = 1043,
    DateOid = 1082,
    TimeOid = 1083,
    TimestampOid = 1114,
    TimestampTzOid = 1184,
    NumericOid = 1700,
};

} // namespace

SqlColumnType SqlColumnType::fromDeclaration(const QString& declared) {
    static const QRegularExpression form(
        QStringLiteral(R"(^\s*([a-z ]+?)\s*(?:\(\s*(\d+)[^)]*\))?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(declared);
    if (!m.hasMatch())
        return {};
    const QString name = m.captured(1).toLower();
    const int length = m.captured(2).toInt();
    if (name == u"interval")
        return {};
    if (name == u"bigint" || name == u"int8")
        return {ftLargeint, 0};
    if (name.contains(u"int"))
        return {ftInteger, 0};
    if (name.contains(u"char") || name == u"character varying" || name == u"character")
        return {ftString, length > 0 ? length : (name == u"char" || name == u"character" ? 1 : 0)};
    if (name == u"text" || name == u"clob" || name == u"memo")
        return {ftMemo, 0};
    if (name == u"blob" || name == u"bytea" || name == u"binary" || name == u"varbinary")
        return {ftBlob, 0};
    if (name.contains(u"double") || name == u"float" || name == u"real" || name == u"numeric" ||
        name == u"decimal")
        return {ftFloat, 0};
    if (name == u"boolean" || name == u"bool")
        return {ftBoolean, 0};
    if (name.startsWith(u"timestamp") || name == u"datetime" || name == u"date" ||
        name.startsWith(u"time"))
        return {ftDateTime, 0};
    return {};
}

SqlColumnType SqlColumnType::fromPostgres(int oid, int length) {
    switch (oid) {
    case BoolOid:
        return {ftBoolean, 0};
    case ByteaOid:
        return {ftBlob, 0};
    case CharOid:
        return {ftString, 1};
    case NameOid:
        return {ftString, 64};
    case Int8Oid:
    case OidOid:
        return {ftLargeint, 0};
    case Int2Oid:
    case Int4Oid:
        return {ftInteger, 0};
    case TextOid:
        return {ftMemo, 0};
    case Float4Oid:
    case Float8Oid:
    case NumericOid:
        return {ftFloat, 0};
    case BpcharOid:
    case VarcharOid:
        return {ftString, length > 0 ? length : 0};
    case DateOid:
    case TimeOid:
    case TimestampOid:
    case TimestampTzOid:
        return {ftDateTime, 0};
    default:
        return {};
    }
}
