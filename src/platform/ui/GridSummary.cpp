#include "GridSummary.h"

#include <QAbstractItemModel>
#include <ranges>

namespace {
template <typename Rows>
double summarise(GridSummaryKind kind, const QAbstractItemModel& model, int column,
                 const Rows& rows) {
    if (kind == GridSummaryKind::Count)
        return double(std::ranges::size(rows));
    double total = 0;
    if (kind == GridSummaryKind::Sum)
        for (int row : rows) {
            const QVariant value = model.data(model.index(row, column), Qt::EditRole);
            if (!value.isNull())
                total += value.toDouble();
        }
    return total;
}

} // namespace

double GridSummary::over(GridSummaryKind kind, const QAbstractItemModel& model, int column,
                         const std::vector<int>& rows) {
    return summarise(kind, model, column, rows);
}

double GridSummary::overAll(GridSummaryKind kind, const QAbstractItemModel& model, int column) {
    return summarise(kind, model, column, std::views::iota(0, model.rowCount()));
}

QString GridSummary::text(const GridColumn& column, double value) {
    if (column.summaryText)
        return column.summaryText(value);
    return QString::number(value, 'f', value == double(qint64(value)) ? 0 : 2);
}
