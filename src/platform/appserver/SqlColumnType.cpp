/*
 * Turns a column type, given as declared SQL text, as a PostgreSQL type oid or as a parameter's
 * field type, into one SqlColumnType: the field type its values travel as, a size for strings, and
 * a Domain for the values it accepts. fromDeclaration caches per thread what parseDeclaration
 * reads from the text with one regular expression and a chain of name tests. fromPostgres and
 * fromFieldType map fixed codes through switches. description() turns the domain, size and
 * precision back into the wording that conversion errors use, such as "text of at most 50
 * characters".
 */
#include "platform/appserver/SqlColumnType.h"

#include <QHash>
#include <QRegularExpression>

namespace {

using Domain = SqlColumnType::Domain;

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

// The cache is thread_local, so it needs no lock, and each thread fills its own.
SqlColumnType SqlColumnType::fromDeclaration(const QString& declared) {
    // Every read describes its columns, and a schema declares only a handful of types.
    thread_local QHash<QString, SqlColumnType> known;
    if (const auto it = known.constFind(declared); it != known.constEnd())
        return *it;
    const SqlColumnType type = parseDeclaration(declared);
    // Once 1024 declarations are stored, a new one is still parsed and returned but never stored,
    // so the cache cannot grow without bound.
    if (known.size() < 1024)
        known.insert(declared, type);
    return type;
}

SqlColumnType SqlColumnType::parseDeclaration(const QString& declared) {
    // The name is letters and blanks taken lazily, so trailing blanks drop, then an optional "(n)"
    // or "(n, m)" and trailing words: "timestamp(3) without time zone" gives name "timestamp" and
    // length 3, and "double precision" gives the whole name and no length. Text of any other shape
    // gives ftUnknown.
    static const QRegularExpression form(
        QStringLiteral(R"(^\s*([a-z ]+?)\s*(?:\(\s*(\d+)\s*(?:,\s*(\d+)\s*)?\)[a-z ]*)?$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(declared);
    if (!m.hasMatch())
        return {};
    const QString name = m.captured(1).toLower();
    // An absent length is captured as empty text, which toInt reads as 0.
    const int length = m.captured(2).toInt();
    // Tested before the "int" substring test below, which "interval" would otherwise pass as an
    // integer.
    if (name == u"interval")
        return {};
    if (name == u"bigint" || name == u"int8")
        return {ftLargeint, 0, Domain::BigInt};
    if (name == u"smallint" || name == u"int2")
        return {ftInteger, 0, Domain::SmallInt};
    // Any other name containing "int", such as "integer", is taken as a 32-bit integer.
    if (name.contains(u"int"))
        return {ftInteger, 0, Domain::Integer};
    // The "char" substring also covers "varchar". "varchar(50)" gives size 50; "char" or
    // "character" without a length gives 1; "varchar" without one gives 0, which description()
    // reads as unbounded text.
    if (name.contains(u"char") || name == u"character varying" || name == u"character") {
        const bool single = name == u"char" || name == u"character";
        const int size = length > 0 ? length : (single ? 1 : 0);
        return {ftString, size, Domain::Text, 0, 0};
    }
    if (name == u"text" || name == u"clob" || name == u"memo")
        return {ftMemo, 0, Domain::Text};
    if (name == u"blob" || name == u"bytea" || name == u"binary" || name == u"varbinary")
        return {ftBlob, 0, Domain::Blob};
    // Precision and scale are kept: "numeric(10,2)" gives precision 10 and scale 2, which
    // description() turns into at most 8 digits before the decimal point.
    if (name == u"numeric" || name == u"decimal")
        return {ftFloat, 0, Domain::Numeric, length, m.captured(3).toInt()};
    if (name.contains(u"double") || name == u"float" || name == u"real")
        return {ftFloat, 0, Domain::Float};
    if (name == u"boolean" || name == u"bool")
        return {ftBoolean, 0, Domain::Boolean};
    // Tested before the "time" prefix below, since "timestamp" also starts with "time"; "time with
    // time zone" falls through to Time.
    if (name.startsWith(u"timestamp") || name == u"datetime")
        return {ftDateTime, 0, Domain::Timestamp};
    if (name == u"date")
        return {ftDateTime, 0, Domain::Date};
    if (name.startsWith(u"time"))
        return {ftDateTime, 0, Domain::Time};
    return {};
}

// The length is used only for bpchar and varchar, and a length of 0 or less gives size 0, meaning
// unbounded. A numeric from here has no precision, so its description is just "a number".
SqlColumnType SqlColumnType::fromPostgres(int oid, int length) {
    switch (oid) {
    case BoolOid:
        return {ftBoolean, 0, Domain::Boolean};
    case ByteaOid:
        return {ftBlob, 0, Domain::Blob};
    case CharOid:
        return {ftString, 1, Domain::Text};
    case NameOid:
        return {ftString, 64, Domain::Text};
    case Int8Oid:
    case OidOid:
        return {ftLargeint, 0, Domain::BigInt};
    case Int2Oid:
        return {ftInteger, 0, Domain::SmallInt};
    case Int4Oid:
        return {ftInteger, 0, Domain::Integer};
    case TextOid:
        return {ftMemo, 0, Domain::Text};
    case Float4Oid:
    case Float8Oid:
        return {ftFloat, 0, Domain::Float};
    case NumericOid:
        return {ftFloat, 0, Domain::Numeric};
    case BpcharOid:
    case VarcharOid:
        return {ftString, length > 0 ? length : 0, Domain::Text};
    case DateOid:
        return {ftDateTime, 0, Domain::Date};
    case TimeOid:
        return {ftDateTime, 0, Domain::Time};
    case TimestampOid:
    case TimestampTzOid:
        return {ftDateTime, 0, Domain::Timestamp};
    default:
        return {};
    }
}

// The returned type is always the one passed in; only the domain is chosen. Types the first switch
// does not name fall back to their storage kind: text kinds give an unbounded Text, byte kinds
// Blob, and anything else Any.
SqlColumnType SqlColumnType::fromFieldType(TFieldType type) {
    switch (type) {
    case ftSmallint:
        return {type, 0, Domain::SmallInt};
    case ftInteger:
    case ftWord:
    case ftAutoInc:
        return {type, 0, Domain::Integer};
    case ftLargeint:
        return {type, 0, Domain::BigInt};
    case ftFloat:
    case ftCurrency:
    case ftBCD:
        return {type, 0, Domain::Float};
    case ftDate:
        return {type, 0, Domain::Date};
    case ftTime:
        return {type, 0, Domain::Time};
    case ftDateTime:
    case ftTimeStamp:
        return {type, 0, Domain::Timestamp};
    case ftBoolean:
        return {type, 0, Domain::Boolean};
    default:
        break;
    }
    switch (storageKindOf(type)) {
    case TStorageKind::Text:
        return {type, 0, Domain::Text};
    case TStorageKind::Bytes:
        return {type, 0, Domain::Blob};
    default:
        return {type, 0, Domain::Any};
    }
}

// Any leaves the switch and ends at "a value".
QString SqlColumnType::description() const {
    switch (domain) {
    case Domain::Any:
        break;
    case Domain::SmallInt:
        return QStringLiteral("an integer from -32768 to 32767");
    case Domain::Integer:
        return QStringLiteral("an integer from -2147483648 to 2147483647");
    case Domain::BigInt:
        return QStringLiteral("an integer");
    case Domain::Numeric:
        // Precision 0 means any numeric, so no digit bound is given.
        if (precision > 0)
            return QStringLiteral("a number of at most %1 digits before the decimal point")
                .arg(precision - scale);
        return QStringLiteral("a number");
    case Domain::Float:
        return QStringLiteral("a number");
    case Domain::Date:
        return QStringLiteral("a date");
    case Domain::Time:
        return QStringLiteral("a time of day");
    case Domain::Timestamp:
        return QStringLiteral("a date and time");
    case Domain::Boolean:
        return QStringLiteral("a yes/no value");
    case Domain::Text:
        if (size > 0)
            return QStringLiteral("text of at most %1 characters").arg(size);
        return QStringLiteral("text");
    case Domain::Blob:
        return QStringLiteral("binary data");
    }
    return QStringLiteral("a value");
}
