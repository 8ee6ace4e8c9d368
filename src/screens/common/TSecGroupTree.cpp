/*
 * Shows a data set of security groups as a tree whose nodes are expanded and pictured by state.
 * The DataSourceLink calls bind() when its source changes. bind() swaps the model's data set, and
 * each model reset or row insertion expands everything and repaints every node's picture.
 * Expanding or collapsing one node repaints only that node.
 */
#include "screens/common/TSecGroupTree.h"

#include "platform/data/TDataSource.h"
#include "platform/ui/DataSetTreeModel.h"
#include "platform/ui/IconList.h"

#include <QKeyEvent>

TSecGroupTree::TSecGroupTree(QWidget* parent)
    : QTreeView(parent),
      m_model(new DataSetTreeModel(QStringLiteral("GROUP_ID"), QStringLiteral("PARENT_ID"),
                                   RootValue, QStringLiteral("DESCRIPT"), this)),
      m_source(this, [this] { bind(); }) {
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setModel(m_model);
    connect(this, &QAbstractItemView::doubleClicked, this, &TSecGroupTree::closePopup);
    // expandAll() tells no node that it opened.
    const auto expandAllNodes = [this] {
        expandAll();
        showStates();
    };
    connect(m_model, &QAbstractItemModel::modelReset, this, expandAllNodes);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, expandAllNodes);
    connect(this, &QTreeView::expanded, this, &TSecGroupTree::showState);
    connect(this, &QTreeView::collapsed, this, &TSecGroupTree::showState);
}

void TSecGroupTree::setStateImages(const IconList* images) {
    m_stateImages = images;
    showStates();
}

void TSecGroupTree::showState(const QModelIndex& node) {
    if (!m_stateImages)
        return;
    // Worked values: a node with no children shows picture 2; a parent that is open shows 1 and a
    // closed one 0.
    const int picture = !m_model->hasChildren(node) ? 2 : isExpanded(node) ? 1 : 0;
    if (QStandardItem* item = m_model->itemFromIndex(node))
        item->setIcon(m_stateImages->icon(picture));
}

void TSecGroupTree::showStates(const QModelIndex& parent) {
    // Depth-first from the root and covering every node, not only the visible ones.
    for (int row = 0; row < m_model->rowCount(parent); ++row) {
        const QModelIndex node = m_model->index(row, 0, parent);
        showState(node);
        showStates(node);
    }
}

void TSecGroupTree::setDataSource(TDataSource* source) {
    m_source.setSource(source);
}

void TSecGroupTree::bind() {
    TDataSource* source = m_source.source();
    // A missing or disabled source leaves the tree empty.
    m_model->setDataSet(source && source->Enabled() ? source->DataSet() : nullptr);
    expandAll();
    showStates();
}

QVariant TSecGroupTree::FocusedGroupID() const {
    // A node without focus gives an invalid index, whose data is a null QVariant.
    return currentIndex().data(DataSetTreeModel::KeyRole);
}

void TSecGroupTree::setFocusedGroupID(const QVariant& groupID) {
    setCurrentIndex(m_model->indexOfKey(groupID));
}

void TSecGroupTree::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter goes on to normal tree handling when the tree is not inside a pop-up.
    if (enter && closePopup())
        return;
    QTreeView::keyPressEvent(event);
}

bool TSecGroupTree::closePopup() {
    QWidget* holder = parentWidget();
    // Only a parent widget whose window type is Qt::Popup is closed.
    if (!holder || holder->windowType() != Qt::Popup)
        return false;
    holder->close();
    return true;
}
