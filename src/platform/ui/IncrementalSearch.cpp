/*
 * Prefix search over one model column, walking the leaf rows in display order from the current
 * cell and wrapping round. type appends the key to the remembered text and keeps the longer text
 * only when some cell matches, so a key that finds nothing leaves both text and match as they
 * were.
 */
#include "platform/ui/IncrementalSearch.h"

#include <QAbstractItemModel>
#include <vector>

namespace {
// Every leaf row's cell of the column, in the order a tree view shows them when all is expanded.
void leaves(const QAbstractItemModel& model, const QModelIndex& parent, int column,
            std::vector<QModelIndex>& out) {
    const int rows = model.rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex cell = model.index(row, column, parent);
        // Children are asked of column 0, where a tree keeps them, while the cell collected is the
        // one in the searched column.
        const QModelIndex first = model.index(row, 0, parent);
        if (model.hasChildren(first))
            leaves(model, first, column, out);
        else
            out.push_back(cell);
    }
}
} // namespace

QModelIndex IncrementalSearch::type(const QString& text, const QModelIndex& current) {
    if (!current.isValid())
        return {};
    // A match in another column ends the old search, so the key starts a fresh text.
    if (m_match.isValid() && m_match.column() != current.column())
        m_text.clear();
    const QString wanted = m_text + text;
    // The current cell itself may still match the longer text.
    const QModelIndex found = find(*current.model(), wanted, current);
    if (!found.isValid())
        return {};
    m_text = wanted;
    m_match = found;
    return found;
}

void IncrementalSearch::backspace() {
    m_text.chop(1);
}

void IncrementalSearch::clear() {
    m_text.clear();
    m_match = QPersistentModelIndex();
}

QModelIndex IncrementalSearch::find(const QAbstractItemModel& model, const QString& text,
                                    const QModelIndex& from) const {
    std::vector<QModelIndex> cells;
    leaves(model, {}, from.column(), cells);
    if (cells.empty())
        return {};
    // Stays at 0 when from is not among the leaves, as with a group row.
    size_t start = 0;
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i] == from) {
            start = i;
            break;
        }
    // Wraps round: with 5 cells and a start of 3 it tries 3, 4, 0, 1 and 2, each once.
    for (size_t n = 0; n < cells.size(); ++n) {
        const QModelIndex& cell = cells[(start + n) % cells.size()];
        const QString shown = m_textOf ? m_textOf(cell) : cell.data().toString();
        if (shown.startsWith(text, Qt::CaseInsensitive))
            return cell;
    }
    return {};
}
