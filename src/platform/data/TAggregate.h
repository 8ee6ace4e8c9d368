#pragma once

#include "platform/data/Variant.h"

#include <functional>
#include <optional>
#include <vector>

class TField;
class TRecordStore;

// The value of an aggregate field over a cursor's rows: SUM, COUNT, MIN, MAX or AVG of a column,
// or COUNT(*). The expression is read and its field found once, when the dataset opens; the value
// is worked out again only after the rows changed.
class TAggregate {
public:
    // The column of a field of the rows, -1 when there is none.
    using ColumnOf = std::function<int(const QString& fieldName)>;

    // Throws EDatabaseError when the expression cannot be read or names no column of the rows.
    TAggregate(const TField& field, const ColumnOf& columnOf);

    const TField& field() const { return *m_field; }
    // The value over `records`; `changes` counts the changes of the rows, so the value is worked
    // out once per change.
    Variant value(const TRecordStore& store, const std::vector<qint32>& records,
                  quint64 changes) const;

private:
    enum class Function { Sum, Count, Min, Max, Avg };
    Variant compute(const TRecordStore& store, const std::vector<qint32>& records) const;

    const TField* m_field;
    Function m_function;
    int m_column = -1; // -1 for COUNT(*)
    mutable std::optional<quint64> m_computedAt;
    mutable Variant m_value;
};
