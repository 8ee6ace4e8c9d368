#include "GridExportRows.h"

QStringList GridExportRows::headers() const {
    QStringList headers;
    for (int column = 0; column < columnCount(); ++column)
        headers.append(m_model.headerData(column, Qt::Horizontal).toString());
    return headers;
}

void GridExportRows::forEach(const Visit& visit, const Leave& leave) const {
    walk({}, 0, visit, leave);
}

void GridExportRows::walk(const QModelIndex& parent, int depth, const Visit& visit,
                          const Leave& leave) const {
    while (m_model.canFetchMore(parent))
        m_model.fetchMore(parent);
    const int rows = m_model.rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = m_model.index(row, 0, parent);
        const bool group = m_model.hasChildren(index);
        visit(index, depth, group);
        if (group) {
            walk(index, depth + 1, visit, leave);
            if (leave)
                leave(index, depth);
        }
    }
}

QString GridExportRows::text(const QModelIndex& row, int column) const {
    const QVariant data = m_model.data(row.siblingAtColumn(column), Qt::DisplayRole);
    if (!data.isValid() || data.isNull())
        return {};
    return data.toString();
}

QVariant GridExportRows::value(const QModelIndex& row, int column) const {
    return m_model.data(row.siblingAtColumn(column), Qt::EditRole);
}
