/*
 * Turns days of a leave year into week columns counted from the Monday on or before the year's
 * start. weekIndex is the one division that both the column count and Column use.
 */
#include "datamodule/TPlanningWeeks.h"

#include "framework/settings/JOV_weekNum.h"

#include <algorithm>

namespace {

int weekIndex(TDateTime firstMonday, TDateTime day) {
    // Whole days can be negative before the first Monday: floor, not truncation.
    const qint64 days = day.datePart().dayNumber() - firstMonday.dayNumber();
    // Example: days = -1 gives (-1 - 6) / 7 = -1, so the Sunday before the first Monday falls in
    // week -1 and not in week 0.
    return int(days >= 0 ? days / 7 : (days - 6) / 7);
}

} // namespace

TPlanningWeeks::TPlanningWeeks(TDateTime yearStart, TDateTime yearEnd)
    : m_firstMonday(getFirstDayofWeek(yearStart.datePart())),
      m_count(std::max(0, weekIndex(m_firstMonday, yearEnd) + 1)) {}

int TPlanningWeeks::Column(TDateTime day) const {
    const int column = weekIndex(m_firstMonday, day) + 1;
    // Days before the first Monday, or after the last week, give 0.
    return column >= 1 && column <= m_count ? column : 0;
}

QString TPlanningWeeks::ColumnName(int column) {
    return QStringLiteral("WEEK%1").arg(column, 2, 10, QLatin1Char('0'));
}
