#pragma once

#include "platform/ui/DataSetModel.h"
#include "platform/ui/GridColumn.h"

#include <QAbstractProxyModel>
#include <functional>
#include <vector>

// A tree over a table model grouped by one column: one top-level row per value of that column
// (in the values' order, rows keeping theirs within a group) whose children are the source rows.
// Without a group column it passes the table through flat. Collapsing is the view's business:
// every row stays in the model, so walkers such as the exporters see collapsed groups too.
// Grouping needs every row, so it fetches the rest first; the flat model fetches on demand.
// A row whose group value changes moves to its new group as a layout change, so that its current
// cell and an open editor go with it.
// A group row's first column holds its caption with its summaries ("Absence : Holiday (Minutes:
// 4500)"), which the grid paints across the row; the summaries stand under their columns too.
class GroupModel final : public QAbstractProxyModel {
    Q_OBJECT
public:
    explicit GroupModel(QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* source) override;

    // -1: flat.
    int groupColumn() const { return m_groupColumn; }
    void setGroupColumn(int sourceColumn);
    // The text of a group's value (empty: the source's display text), asked whenever a caption
    // is, so that it follows the lookup lists it reads.
    void setValueText(std::function<QString(const QVariant&)> valueText);
    // The view's description of each source column: its caption for the header and its group
    // summary (GridColumn::groupSummary) for the group rows.
    void setColumns(std::vector<GridColumn> bySourceColumn);

    bool isGroupRow(const QModelIndex& index) const {
        return grouped() && index.isValid() && index.internalId() == kTopLevel;
    }
    int groupCount() const { return int(m_groups.size()); }
    QVariant groupValue(int group) const { return m_groups.at(size_t(group)).value; }
    double groupSummary(int group, int column) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    // Inline: views ask for every row's index as they lay out, and index() asks these. A
    // dataset's model (final) answers them without a virtual call.
    int rowCount(const QModelIndex& parent = {}) const override {
        if (!parent.isValid())
            return grouped()         ? groupCount()
                   : m_dataSetSource ? m_dataSetSource->rowCount()
                                     : sourceRowCount();
        if (isGroupRow(parent) && parent.column() == 0)
            return int(m_groups[size_t(parent.row())].rows.size());
        return 0;
    }
    int columnCount(const QModelIndex& = {}) const override {
        return m_dataSetSource ? m_dataSetSource->columnCount() : sourceColumnCount();
    }
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    struct Group {
        QVariant value;
        std::vector<int> rows;
        std::vector<double> summaries;
    };

    // The internal id of a top-level row; a group's row holds its group's number + 1.
    static constexpr quintptr kTopLevel = 0;

    bool grouped() const { return m_groupColumn >= 0; }
    // The source row of a row that is not a group's.
    int sourceRowOf(const QModelIndex& proxyIndex) const {
        return grouped()
                   ? m_groups[size_t(proxyIndex.internalId() - 1)].rows[size_t(proxyIndex.row())]
                   : proxyIndex.row();
    }
    // Another source's answers, out of line so that a dataset's way stays short.
    Q_NEVER_INLINE int sourceRowCount() const;
    Q_NEVER_INLINE int sourceColumnCount() const;
    Q_NEVER_INLINE Qt::ItemFlags sourceFlags(const QModelIndex& index) const;
    QString caption(const Group& group) const;
    void regroup();
    // Regroups the same rows: persistent indexes follow their rows and groups.
    void regroupMovingRows();
    void buildGroups();
    int groupOf(const QVariant& value) const;
    // The group column's distinct values, each row's index into them.
    std::vector<QVariant> distinctValues(std::vector<int>& classOfRow) const;
    void summarise(Group& group) const;
    // Every group's summaries, in one walk of each summed column.
    void summariseGroups();
    void sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                           const QList<int>& roles);

    QAbstractItemModel* m_source = nullptr;        // sourceModel(), asked for every cell
    const DataSetModel* m_dataSetSource = nullptr; // the source when it is a dataset's model
    int m_groupColumn = -1;
    bool m_fetchingAll = false;
    std::function<QString(const QVariant&)> m_valueText;
    std::vector<GridColumn> m_columns;
    std::vector<Group> m_groups;
    std::vector<int> m_groupOfRow;
    std::vector<int> m_positionOfRow;
    std::vector<QMetaObject::Connection> m_connections;
};
