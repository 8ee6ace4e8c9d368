#pragma once

#include "TFieldType.h"

#include <QString>

// The field type a result column travels as, from what the database declares for it: VARCHAR(n)
// and CHAR(n) are strings of n, TEXT is a memo, integers, doubles, date-times (DATE, TIME and
// TIMESTAMP alike), booleans and blobs.
struct SqlColumnType {
    TFieldType type = ftUnknown;
    int size = 0;

    // A declared type as SQLite reports it ("varchar(50)", "double precision", "timestamp(3)").
    // Unknown declarations give ftUnknown; the caller decides from the values.
    static SqlColumnType fromDeclaration(const QString& declared);
    // A PostgreSQL type oid with the length its driver reports (n of varchar(n)).
    static SqlColumnType fromPostgres(int oid, int length);
};
