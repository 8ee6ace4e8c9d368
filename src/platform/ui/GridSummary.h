#pragma once

#include "platform/ui/GridColumn.h"

#include <QString>
#include <vector>

class QAbstractItemModel;

// Footer and group summaries over the rows of a table model, from the cells' edit values.
class GridSummary {
public:
    static double over(GridSummaryKind kind, const QAbstractItemModel& model, int column,
                       const std::vector<int>& rows);
    static double overAll(GridSummaryKind kind, const QAbstractItemModel& model, int column);
    // over() for every group at once: groupOfRow[row] is the row's group, groupSizes its rows.
    static std::vector<double> overGroups(GridSummaryKind kind, const QAbstractItemModel& model,
                                          int column, const std::vector<int>& groupOfRow,
                                          const std::vector<int>& groupSizes);
    static QString text(const GridColumn& column, double value);
};
