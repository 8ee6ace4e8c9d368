/*
 * Replaces a combo box's drop-down with a new flat tree view, hides each model column not listed,
 * moves the listed ones into the given order and sizes each to the wider of its contents and
 * header.
 */
#include "ListColumnsPopup.h"

#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeView>

void showListColumns(QComboBox& box, const QList<int>& columns) {
    auto* table = new QTreeView(&box);
    const QAbstractItemView& rows = *table; // QTreeView hides its size hints
    table->setRootIsDecorated(false);
    table->setItemsExpandable(false);
    table->setAllColumnsShowFocus(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->header()->setStretchLastSection(false);
    table->header()->setSectionsMovable(true);
    box.setView(table);
    QHeaderView* header = table->header();
    for (int column = 0; column < header->count(); ++column)
        header->setSectionHidden(column, !columns.contains(column));
    // Width adds both frame edges and the scroll bar to the columns: frame 1, bar 15, columns 80
    // and 120 give 2 + 15 + 200 = 217.
    int width = 2 * table->frameWidth() + table->verticalScrollBar()->sizeHint().width();
    for (int visual = 0; visual < columns.size(); ++visual) {
        const int column = columns[visual];
        header->moveSection(header->visualIndex(column), visual);
        const int size = std::max(rows.sizeHintForColumn(column), header->sectionSizeHint(column));
        header->resizeSection(column, size);
        width += size;
    }
    table->setMinimumWidth(width);
}
