/*
 * Decides which model columns an export writes and walks every row for the format writers. shownBy
 * reads a view's visible columns in visual order, plus a GridDelegate's painted texts. The
 * constructor fills in all columns and display texts when none are given. forEach fetches each
 * level fully and then visits rows depth first. text and value map an exported column to a model
 * cell, with a group's caption in the first one.
 */
#include "platform/ui/GridExportRows.h"

#include "platform/ui/GridDelegate.h"

#include <QHeaderView>
#include <QTableView>
#include <QTreeView>
#include <numeric>

GridExportColumns GridExportColumns::shownBy(const QAbstractItemView& view) {
    GridExportColumns shown;
    const QHeaderView* header = nullptr;
    if (const auto* tree = qobject_cast<const QTreeView*>(&view))
        header = tree->header();
    else if (const auto* table = qobject_cast<const QTableView*>(&view))
        header = table->horizontalHeader();
    // Each visual position, left to right, is turned into its model column, and hidden sections
    // are left out. A view that is neither a tree nor a table gives no columns, which the
    // constructor reads as every column.
    if (header)
        for (int visual = 0; visual < header->count(); ++visual)
            if (const int logical = header->logicalIndex(visual); !header->isSectionHidden(logical))
                shown.columns.push_back(logical);
    if (const auto* delegate = qobject_cast<const GridDelegate*>(view.itemDelegate()))
        shown.text = [delegate](const QModelIndex& cell) { return delegate->textOf(cell); };
    return shown;
}

GridExportRows::GridExportRows(QAbstractItemModel& model, GridExportColumns columns)
    : m_model(model), m_columns(std::move(columns)) {
    // Only top-level columns are counted: a model with 3 columns gives {0, 1, 2}.
    if (m_columns.columns.empty()) {
        m_columns.columns.resize(size_t(m_model.columnCount()));
        std::iota(m_columns.columns.begin(), m_columns.columns.end(), 0);
    }
    // This is set before the default text is put in, so it records whether the caller gave a text
    // of its own.
    m_displayTexts = !m_columns.text;
    if (m_displayTexts)
        m_columns.text = &GridExportRows::displayText;
}

QStringList GridExportRows::headers() const {
    QStringList headers;
    for (const int column : m_columns.columns)
        headers.append(m_model.headerData(column, Qt::Horizontal).toString());
    return headers;
}

void GridExportRows::forEach(const Visit& visit, const Leave& leave) const {
    walk({}, 0, visit, leave);
}

void GridExportRows::walk(const QModelIndex& parent, int depth, const Visit& visit,
                          const Leave& leave) const {
    // Fetching comes before counting, so rowCount includes rows a lazy model had not loaded yet.
    while (m_model.canFetchMore(parent))
        m_model.fetchMore(parent);
    const int rows = m_model.rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = m_model.index(row, 0, parent);
        const bool group = m_model.hasChildren(index);
        visit(index, depth, group);
        if (group) {
            // Children are walked before leave is called, so a nesting format closes a group only
            // after its last descendant.
            walk(index, depth + 1, visit, leave);
            if (leave)
                leave(index, depth);
        }
    }
}

QModelIndex GridExportRows::cell(const QModelIndex& row, int column) const {
    const int source = m_columns.columns[size_t(column)];
    // The model keeps a group's caption in its first column, which the view may not show: it
    // goes into the first cell written.
    if (m_model.hasChildren(row))
        return column == 0   ? row.siblingAtColumn(0)
               : source == 0 ? QModelIndex()
                             : row.siblingAtColumn(source);
    return row.siblingAtColumn(source);
}

QString GridExportRows::displayText(const QModelIndex& cell) {
    const QVariant data = cell.data(Qt::DisplayRole);
    // An invalid index, such as a group row's blanked cell, gives an invalid variant and so a null
    // text.
    if (!data.isValid() || data.isNull())
        return {};
    return data.toString();
}

QString GridExportRows::text(const QModelIndex& row, int column) const {
    const QModelIndex at = cell(row, column);
    if (m_displayTexts)
        return displayText(at);
    // A cell whose display text is null stays null, even where the custom text would return
    // something.
    return displayText(at).isNull() ? QString() : m_columns.text(at);
}

QVariant GridExportRows::value(const QModelIndex& row, int column) const {
    const QModelIndex at = cell(row, column);
    // A cell's display text is its value's own: no text need be made to tell.
    if (m_displayTexts)
        return at.data(Qt::EditRole);
    const QString display = displayText(at);
    if (display.isNull())
        return at.data(Qt::EditRole);
    const QString shown = m_columns.text(at);
    // A lookup that shows "Paris" for key 7 gives the string "Paris". Where the custom text equals
    // the display text, the edit value is kept, so a number stays a number.
    return shown == display ? at.data(Qt::EditRole) : QVariant(shown);
}
