/*
 * Builds a read-only QStandardItemModel tree from a dataset by hanging each row under the row
 * whose key field holds its parent field's value. setDataSet connects the dataset's row, reset and
 * state signals to rebuild. rebuild clears the model and creates a new item for every row, so no
 * item survives a change. Rows that no top node reaches are still shown, as top nodes.
 */
#include "platform/ui/DataSetTreeModel.h"

#include "platform/data/TClientDataSet.h"
#include "platform/data/TField.h"
#include "platform/ui/DataSetModel.h"

#include <QHash>
#include <QMultiHash>
#include <QSet>

#include <algorithm>
#include <functional>

DataSetTreeModel::DataSetTreeModel(const QString& keyField, const QString& parentField,
                                   const QVariant& rootValue, const QString& displayField,
                                   QObject* parent)
    : QStandardItemModel(parent), m_keyField(keyField), m_parentField(parentField),
      m_rootValue(rootValue), m_displayField(displayField) {}

void DataSetTreeModel::setDataSet(TClientDataSet* dataSet) {
    // Setting the same dataset again returns early, so it causes no rebuild.
    if (m_dataSet == dataSet)
        return;
    // Drops every connection from the old dataset to this model, not only the ones made below.
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = dataSet;
    if (m_dataSet) {
        for (auto signal : {&TClientDataSet::rowsInserted, &TClientDataSet::rowsRemoved})
            connect(m_dataSet, signal, this, &DataSetTreeModel::rebuild);
        connect(m_dataSet, &TClientDataSet::rowChanged, this, &DataSetTreeModel::rebuild);
        connect(m_dataSet, &TClientDataSet::dataReset, this, &DataSetTreeModel::rebuild);
        connect(m_dataSet, &TClientDataSet::stateChanged, this, &DataSetTreeModel::rebuild);
        // The fields are about to go, so the tree is emptied rather than rebuilt from them.
        connect(m_dataSet, &TClientDataSet::fieldsAboutToBeRemoved, this, &DataSetTreeModel::clear);
    }
    // Builds the tree at once, or leaves it empty when the dataset is null.
    rebuild();
}

QModelIndex DataSetTreeModel::indexOfKey(const QVariant& key) const {
    // Searches the whole tree from the first top node and stops at the first hit. The key is
    // compared as a variant with the stored KeyRole value, not by its text. value(0) yields an
    // invalid index when nothing matches.
    const QModelIndexList found =
        match(index(0, 0), KeyRole, key, 1, Qt::MatchExactly | Qt::MatchRecursive);
    return found.value(0);
}

void DataSetTreeModel::rebuild() {
    clear();
    // An inactive dataset, or one lacking any of the three fields, leaves the model empty.
    if (!m_dataSet || !m_dataSet->Active())
        return;
    const TField* key = m_dataSet->FindField(m_keyField);
    const TField* parentKey = m_dataSet->FindField(m_parentField);
    const TField* display = m_dataSet->FindField(m_displayField);
    if (!key || !parentKey || !display)
        return;

    // Keys compare by their text, so that an integer key matches a parent held as a float.
    struct Node {
        QStandardItem* item;
        QString parent;
    };
    QList<Node> nodes;
    QHash<QString, QStandardItem*> byKey;
    for (int row = 0; row < m_dataSet->rowCount(); ++row) {
        const QVariant keyValue =
            DataSetModel::toQVariant(m_dataSet->valueAt(row, *key), key->DataType());
        auto* item = new QStandardItem(
            DataSetModel::toQVariant(m_dataSet->valueAt(row, *display), display->DataType())
                .toString());
        item->setData(keyValue, KeyRole);
        item->setEditable(false);
        const QVariant parentValue =
            DataSetModel::toQVariant(m_dataSet->valueAt(row, *parentKey), parentKey->DataType());
        nodes.append({item, parentValue.toString()});
        // QHash::insert replaces, so when two rows share a key, children hang under the later of
        // them.
        byKey.insert(keyValue.toString(), item);
    }

    QMultiHash<QStandardItem*, QStandardItem*> children;
    QList<QStandardItem*> tops;
    const QString root = m_rootValue.toString();
    for (const Node& node : nodes) {
        // A row naming itself as parent, or naming a parent that no row's key holds, becomes a top
        // node.
        QStandardItem* parentItem = node.parent == root ? nullptr : byKey.value(node.parent);
        if (parentItem && parentItem != node.item)
            children.insert(parentItem, node.item);
        else
            tops.append(node.item);
    }
    // Attached from the top down, so that rows in a cycle of parents, which no top node reaches,
    // end up as top nodes instead of being lost.
    QSet<QStandardItem*> placed;
    std::function<void(QStandardItem*)> attachChildren = [&](QStandardItem* parentItem) {
        QList<QStandardItem*> own = children.values(parentItem);
        std::reverse(own.begin(), own.end()); // QMultiHash returns the latest first
        for (QStandardItem* child : own) {
            // placed keeps each item attached only once, which also ends the recursion at a cycle.
            if (placed.contains(child))
                continue;
            placed.insert(child);
            parentItem->appendRow(child);
            attachChildren(child);
        }
    };
    for (QStandardItem* top : tops) {
        placed.insert(top);
        invisibleRootItem()->appendRow(top);
        attachChildren(top);
    }
    // Example: if row A's parent is B and B's parent is A, both are children and neither is in
    // tops. Here A becomes a top node and B is attached under it. The walk from B then skips A
    // because A is already placed.
    for (const Node& node : nodes) {
        if (placed.contains(node.item))
            continue;
        placed.insert(node.item);
        invisibleRootItem()->appendRow(node.item);
        attachChildren(node.item);
    }
}
