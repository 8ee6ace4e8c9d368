/*
 * Copies a client dataset into an item model as a lookup list, and lays a combo box's drop-down
 * out as a multi-column table. showListColumns installs its tree view once and reuses it, so later
 * calls only re-hide, reorder and resize the columns.
 */
#include "platform/ui/LookupList.h"

#include "platform/data/TClientDataSet.h"
#include "platform/data/TField.h"

#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTreeView>

#include <algorithm>

void FillLookupList(QStandardItemModel& list, const TClientDataSet& dataSet,
                    const QString& keyField, const QStringList& shownFields) {
    list.clear();
    if (!dataSet.Active())
        return;
    const TField* key = dataSet.FieldByName(keyField);
    QList<const TField*> shown;
    // The key column comes first, so a shown field's model column is its position in shownFields
    // plus one.
    QStringList labels = {key->DisplayLabel()};
    for (const QString& name : shownFields) {
        shown << dataSet.FieldByName(name);
        labels << shown.last()->DisplayLabel();
    }
    list.setHorizontalHeaderLabels(labels);
    for (int row = 0; row < dataSet.rowCount(); ++row) {
        auto* keyItem = new QStandardItem;
        // The key is stored as an integer in the edit role, the shown fields as text.
        keyItem->setData(dataSet.valueAt(row, *key).toInt(), Qt::EditRole);
        QList<QStandardItem*> items = {keyItem};
        for (const TField* field : shown)
            items << new QStandardItem(dataSet.valueAt(row, *field).toString());
        list.appendRow(items);
    }
}

void showListColumns(QComboBox& box, const QList<int>& columns) {
    // Reuses a tree view already set as the box's view, so repeated calls keep one popup table.
    auto* table = qobject_cast<QTreeView*>(box.view());
    if (!table) {
        table = new QTreeView(&box);
        table->setRootIsDecorated(false);
        table->setItemsExpandable(false);
        table->setAllColumnsShowFocus(true);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->header()->setStretchLastSection(false);
        table->header()->setSectionsMovable(true);
        box.setView(table);
    }
    const QAbstractItemView& rows = *table; // QTreeView hides its size hints
    QHeaderView* header = table->header();
    for (int column = 0; column < header->count(); ++column)
        header->setSectionHidden(column, !columns.contains(column));
    int width = 2 * table->frameWidth() + table->verticalScrollBar()->sizeHint().width();
    for (int visual = 0; visual < columns.size(); ++visual) {
        const int column = columns[visual];
        // Moves each listed column to its visual place in turn; columns {3, 1} put 3 first, then 1
        // second.
        header->moveSection(header->visualIndex(column), visual);
        const int size = std::max(rows.sizeHintForColumn(column), header->sectionSizeHint(column));
        header->resizeSection(column, size);
        width += size;
    }
    table->setMinimumWidth(width);
}
