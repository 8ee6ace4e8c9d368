#pragma once

#include "platform/ui/DataSourceLink.h"

#include <QTreeView>
#include <QVariant>

class DataSetTreeModel;
class IconList;

// The read-only tree of security groups (GROUP_ID under PARENT_ID, 255 at the root, showing
// DESCRIPT) that screens lend as the drop-down of their group editor. It has no data source of
// its own: the borrowing screen gives it its group list. Inside a pop-up window, a double-click
// or Enter closes that window.
class TSecGroupTree : public QTreeView {
    Q_OBJECT
public:
    static constexpr int RootValue = 255;

    explicit TSecGroupTree(QWidget* parent = nullptr);

    TDataSource* DataSource() const { return m_source.source(); }
    void setDataSource(TDataSource* source);

    // The GROUP_ID of the focused node; null without one.
    QVariant FocusedGroupID() const;
    void setFocusedGroupID(const QVariant& groupID);
    // The node pictures: 0 for a collapsed node, 1 for an expanded one, 2 for a leaf.
    void setStateImages(const IconList* images);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void bind();
    // False when the tree sits in no pop-up window.
    bool closePopup();
    void showState(const QModelIndex& node);
    void showStates(const QModelIndex& parent = {});

    DataSetTreeModel* m_model;
    DataSourceLink m_source;
    const IconList* m_stateImages = nullptr;
};
