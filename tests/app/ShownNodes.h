#pragma once

#include <QList>
#include <QModelIndex>
#include <QTreeView>
#include <functional>

// The tree's nodes as the navigation shows them, parents before their children.
inline QList<QModelIndex> shownNodes(const QTreeView& tree) {
    QList<QModelIndex> nodes;
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        for (int row = 0; row < tree.model()->rowCount(parent); ++row) {
            const QModelIndex index = tree.model()->index(row, 0, parent);
            nodes << index;
            walk(index);
        }
    };
    walk(QModelIndex());
    return nodes;
}
