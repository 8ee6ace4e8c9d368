#pragma once

#include "platform/appserver/SqlColumnType.h"
#include "platform/data/TFieldType.h"
#include "platform/data/Variant.h"

#include <QVariant>
#include <optional>

// Values between the wire's Variants and the database. Date-times go to the database as their
// stored text; unassigned and null both bind as NULL.
class SqlValue {
public:
    // `value` converted to what a column of `column` holds, in the form the engine binds;
    // nothing when it does not convert (text that is not a number or a date, a number out of
    // range, text too long). Empty text is null for a column that does not hold text. Date
    // columns drop the time of day, time columns the date.
    static std::optional<QVariant> toColumn(const Variant& value, const SqlColumnType& column);
    // A value read by a driver, converted to the storage of `type` (ftUnknown: as it came);
    // nothing when it does not convert.
    static std::optional<Variant> fromDatabase(const QVariant& value, TFieldType type);
};
