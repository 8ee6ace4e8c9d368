/*
 * Shows a data set of security groups as a read-only tree built from GROUP_ID and PARENT_ID,
 * labelled by DESCRIPT and kept fully expanded. The tree rebinds through bind whenever m_source
 * reports a change. When the tree sits in a popup, Enter or a double click closes that popup.
 */
#include "TSecGroupTree.h"

#include "DataSetTreeModel.h"
#include "TDataSource.h"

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
    connect(m_model, &QAbstractItemModel::modelReset, this, &QTreeView::expandAll);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &QTreeView::expandAll);
}

void TSecGroupTree::setDataSource(TDataSource* source) {
    m_source.setSource(source);
}

void TSecGroupTree::bind() {
    TDataSource* source = m_source.source();
    // A missing or disabled source gives a null data set, which empties the tree.
    m_model->setDataSet(source && source->Enabled() ? source->DataSet() : nullptr);
    expandAll();
}

QVariant TSecGroupTree::FocusedGroupID() const {
    // With no current item the index is invalid, so the result is an invalid QVariant.
    return currentIndex().data(DataSetTreeModel::KeyRole);
}

void TSecGroupTree::setFocusedGroupID(const QVariant& groupID) {
    setCurrentIndex(m_model->indexOfKey(groupID));
}

void TSecGroupTree::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter is swallowed only when it closes a popup; otherwise the tree handles it.
    if (enter && closePopup())
        return;
    QTreeView::keyPressEvent(event);
}

bool TSecGroupTree::closePopup() {
    QWidget* holder = parentWidget();
    if (!holder || holder->windowType() != Qt::Popup)
        return false;
    holder->close();
    return true;
}
