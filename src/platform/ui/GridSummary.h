#pragma once

#include "GridColumn.h"

#include <QString>
#include <vector>

class QAbstractItemModel;

// Footer and group summaries over the rows of a table model, from the cells' edit values.
class GridSummary {
public:
    static double over(GridSummaryKind kind, const QAbstractItemModel& model, int column,
                       const std::vector<int>& rows);
    static double overAll(GridSummaryKind kind, const QAbstractItemModel& model, int column);
    static QString text(const GridColumn& column, double value);
};
