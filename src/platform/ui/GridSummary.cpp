/*
 * Computes count and sum summaries of one model column over listed rows, over all rows, or over
 * every group at once, and turns a summary into text. over and overAll both go through summarise,
 * passing the row list or null for every row; overGroups walks the column once for all groups. A
 * DataSetModel source is asked for its own sums first; any other model's cells are read by edit
 * role, null cells skipped. None and Custom yield zero here.
 */
#include "platform/ui/GridSummary.h"

#include "platform/ui/DataSetModel.h"

#include <QAbstractItemModel>

namespace {
// A dataset's number column is summed from its cells; any other column from its edit values.
double sum(const QAbstractItemModel& model, int column, const std::vector<int>* rows) {
    // When sumOf gives no value, the cells are read one by one below.
    if (const auto* dataSet = qobject_cast<const DataSetModel*>(&model))
        if (const auto total = dataSet->sumOf(column, rows))
            return *total;
    double total = 0;
    // Null rows means rows 0 to rowCount()-1; otherwise only the listed rows, e.g. {4, 9} reads
    // rows 4 and 9.
    const int count = rows ? int(rows->size()) : model.rowCount();
    for (int i = 0; i < count; ++i) {
        const QVariant value =
            model.data(model.index(rows ? (*rows)[size_t(i)] : i, column), Qt::EditRole);
        if (!value.isNull())
            total += value.toDouble();
    }
    return total;
}

double summarise(GridSummaryKind kind, const QAbstractItemModel& model, int column,
                 const std::vector<int>* rows) {
    switch (kind) {
    case GridSummaryKind::Count:
        // Counts rows, not non-null cells; the column is not read.
        return rows ? double(rows->size()) : double(model.rowCount());
    case GridSummaryKind::Sum:
        return sum(model, column, rows);
    case GridSummaryKind::None:
    case GridSummaryKind::Custom:
        break;
    }
    return 0;
}
} // namespace

double GridSummary::over(GridSummaryKind kind, const QAbstractItemModel& model, int column,
                         const std::vector<int>& rows) {
    return summarise(kind, model, column, &rows);
}

double GridSummary::overAll(GridSummaryKind kind, const QAbstractItemModel& model, int column) {
    return summarise(kind, model, column, nullptr);
}

std::vector<double> GridSummary::overGroups(GridSummaryKind kind, const QAbstractItemModel& model,
                                            int column, const std::vector<int>& groupOfRow,
                                            const std::vector<int>& groupSizes) {
    const int groups = int(groupSizes.size());
    switch (kind) {
    case GridSummaryKind::Count:
        // The counts come straight from groupSizes; no cell is read.
        return std::vector<double>(groupSizes.begin(), groupSizes.end());
    case GridSummaryKind::Sum:
        break;
    case GridSummaryKind::None:
    case GridSummaryKind::Custom:
        return std::vector<double>(size_t(groups), 0.0);
    }
    // The rows of the groups lie interleaved: one walk down the column, not one per group.
    if (const auto* dataSet = qobject_cast<const DataSetModel*>(&model))
        if (auto sums = dataSet->sumsByClass(column, groupOfRow, groups))
            return std::move(*sums);
    std::vector<double> sums(size_t(groups), 0.0);
    // A row whose group number lies outside 0 to groups-1, such as -1, is skipped.
    for (size_t row = 0; row < groupOfRow.size(); ++row) {
        const int g = groupOfRow[row];
        const QVariant value = model.data(model.index(int(row), column), Qt::EditRole);
        if (g >= 0 && g < groups && !value.isNull())
            sums[size_t(g)] += value.toDouble();
    }
    return sums;
}

QString GridSummary::text(const GridColumn& column, double value) {
    if (column.summaryText)
        return column.summaryText(value);
    // A whole value shows without decimals, any other with two: 3.0 gives "3", 2.456 gives "2.46".
    return QString::number(value, 'f', value == double(qint64(value)) ? 0 : 2);
}
