/*
 * Filters a source model's rows, first by an optional rule on the source row number and then by
 * per-field texts. Texts are stored under the upper-cased field name. Each setter reruns the
 * filter, and filterAcceptsRow uses the columnOf and textOf callbacks to find and read the cell
 * for each stored text.
 */
#include "platform/ui/GridFilterModel.h"

GridFilterModel::GridFilterModel(QObject* parent) : QSortFilterProxyModel(parent) {}

void GridFilterModel::setTextOf(std::function<QString(const QModelIndex&)> textOf) {
    m_textOf = std::move(textOf);
    invalidateRowsFilter();
}

void GridFilterModel::setColumnOf(std::function<int(const QString&)> columnOf) {
    m_columnOf = std::move(columnOf);
    invalidateRowsFilter();
}

void GridFilterModel::setFilterText(const QString& fieldName, const QString& text) {
    const QString key = fieldName.toUpper();
    // QHash::value returns an empty string for a missing key, so clearing a field that has no text
    // returns here without refiltering.
    if (m_texts.value(key) == text)
        return;
    if (text.isEmpty())
        m_texts.remove(key);
    else
        m_texts.insert(key, text);
    invalidateRowsFilter();
}

QString GridFilterModel::filterText(const QString& fieldName) const {
    return m_texts.value(fieldName.toUpper());
}

void GridFilterModel::setTextsApply(bool on) {
    if (on == m_textsApply)
        return;
    m_textsApply = on;
    invalidateRowsFilter();
}

void GridFilterModel::setRowCondition(std::function<bool(int sourceRow)> condition) {
    m_condition = std::move(condition);
    invalidateRowsFilter();
}

bool GridFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (m_condition && !m_condition(sourceRow))
        return false;
    // With the texts switched off, none stored, or no way to find columns, every row that met the
    // condition passes.
    if (!m_textsApply || m_texts.isEmpty() || !m_columnOf)
        return true;
    const QAbstractItemModel* source = sourceModel();
    // Every stored text must match. Example: with NAME "par" and CITY "x", a row showing Paris and
    // Oslo fails on CITY.
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it) {
        const int column = m_columnOf(it.key());
        // A field with no column in the source does not hold back any row.
        if (column < 0)
            continue;
        const QModelIndex cell = source->index(sourceRow, column, sourceParent);
        const QString shown = m_textOf ? m_textOf(cell) : cell.data().toString();
        if (!shown.contains(it.value(), Qt::CaseInsensitive))
            return false;
    }
    return true;
}
