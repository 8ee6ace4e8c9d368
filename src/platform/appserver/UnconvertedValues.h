#pragma once

#include "platform/appserver/ResultColumn.h"

#include <vector>

// Stored values of a result that do not convert to their column's field type (SQLite keeps any
// value in any column): each is read as null, and the first of each column is logged with the
// table and column, never the value, so one bad column costs one line per result.
class UnconvertedValues {
public:
    explicit UnconvertedValues(const ResultColumns& columns) : m_columns(columns) {}

    void note(int column);

private:
    const ResultColumns& m_columns;
    std::vector<bool> m_logged;
};
