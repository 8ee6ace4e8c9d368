#pragma once

#include "TFieldType.h"
#include "Variant.h"

#include <QVariant>

// Values between the wire's Variants and the Qt SQL drivers. Date-times go to the database as
// their stored text; unassigned and null both bind as NULL.
class SqlValue {
public:
    // `type` is the field or parameter type when known: a date-time type turns a number into a
    // date-time first.
    static QVariant toDatabase(const Variant& value, TFieldType type = ftUnknown);
    // A value read by a driver, converted to the storage of `type` (ftUnknown: as it came).
    static Variant fromDatabase(const QVariant& value, TFieldType type);
};
