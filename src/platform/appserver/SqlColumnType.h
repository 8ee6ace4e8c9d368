#pragma once

#include "platform/data/TFieldType.h"

#include <QString>

// What a column holds: the field type its values travel as (VARCHAR(n) and CHAR(n) are strings
// of n, TEXT is a memo, integers, doubles, date-times for DATE, TIME and TIMESTAMP alike, booleans
// and blobs) and, finer, the values it accepts.
struct SqlColumnType {
    enum class Domain : quint8 {
        Any, // an undeclared or unknown type: values go as they are
        SmallInt,
        Integer,
        BigInt,
        Numeric, // numeric(precision, scale)
        Float,
        Date,
        Time,
        Timestamp,
        Boolean,
        Text, // at most `size` characters when size > 0
        Blob,
    };

    TFieldType type = ftUnknown;
    int size = 0;
    Domain domain = Domain::Any;
    int precision = 0; // of a numeric; 0: any
    int scale = 0;

    // A declared type as SQLite reports it or PostgreSQL's format_type() writes it
    // ("varchar(50)", "double precision", "timestamp(3) without time zone"). Unknown declarations
    // give ftUnknown; the caller decides from the values.
    static SqlColumnType fromDeclaration(const QString& declared);
    // A PostgreSQL type oid with the length its driver reports (n of varchar(n)).
    static SqlColumnType fromPostgres(int oid, int length);
    // What a parameter of this type binds as.
    static SqlColumnType fromFieldType(TFieldType type);

    bool isDateTime() const {
        return domain == Domain::Date || domain == Domain::Time || domain == Domain::Timestamp;
    }
    // "an integer", "a date", "text of at most 50 characters": what a value must be.
    QString description() const;

private:
    static SqlColumnType parseDeclaration(const QString& declared);
};
