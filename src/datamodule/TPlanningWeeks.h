#pragma once

#include "platform/data/TDateTime.h"

#include <QString>

// The week columns of a leave year's planning grid: column k (from 1) is the k-th Monday-to-Sunday
// week counted from the Monday on or before the year's first day, and there is a column for every
// week that holds a day of the year. The grid's data and its printed layout both count this way,
// so a year that starts in April files April's absences under its first column, not under their
// ISO week numbers.
class TPlanningWeeks {
public:
    TPlanningWeeks(TDateTime yearStart, TDateTime yearEnd);

    TDateTime FirstMonday() const { return m_firstMonday; }
    int Count() const { return m_count; }
    // The column holding the day; 0 when the day lies outside the columns.
    int Column(TDateTime day) const;
    // The first day of a column's week (a Monday).
    TDateTime WeekStart(int column) const { return m_firstMonday + 7.0 * (column - 1); }
    // "WEEK01", "WEEK02", ...
    static QString ColumnName(int column);

private:
    TDateTime m_firstMonday;
    int m_count = 0;
};
