/*
 * Shows a source table flat or grouped by the values of one source column. Flat, each source row
 * is a top-level row of the same number; grouped, each top-level row is a group, sorted by its
 * value, whose children are its source rows in source order. buildGroups fetches every source row,
 * groups them and fills m_groupOfRow and m_positionOfRow, which mapFromSource reads; each group
 * keeps a summary per column, recomputed when data changes. Source row signals are passed on when
 * flat and regroup when grouped; a child's internal id is its group's row plus one.
 */
#include "platform/ui/GroupModel.h"

#include "platform/ui/GridSummary.h"

#include <QDate>
#include <QFont>
#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace {
// Nulls first, then the values' own order; values that do not compare fall back to their text.
struct ValueLess {
    bool operator()(const QVariant& a, const QVariant& b) const {
        // Two nulls are equal: neither is less.
        if (a.isNull() || b.isNull())
            return a.isNull() && !b.isNull();
        const QPartialOrdering order = QVariant::compare(a, b);
        // Values of types that do not compare, such as a number and a text, order by their text.
        if (order == QPartialOrdering::Unordered)
            return a.toString() < b.toString();
        return order == QPartialOrdering::Less;
    }
};

// Equal values hash equal: numbers by their value, texts and dates by theirs, the rest by text.
struct ValueHash {
    size_t operator()(const QVariant& v) const {
        // Int, LongLong and Bool hash as the same integer, so 1 of any of them hashes alike.
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Bool:
            return qHash(v.toLongLong());
        case QMetaType::Double:
            return qHash(v.toDouble());
        case QMetaType::QString:
            return qHash(v.toString());
        case QMetaType::QDate:
            return qHash(v.toDate().toJulianDay());
        default:
            // Every null hashes to 0.
            return v.isNull() ? 0 : qHash(v.toString());
        }
    }
};
} // namespace

GroupModel::GroupModel(QObject* parent) : QAbstractProxyModel(parent) {}

void GroupModel::setSourceModel(QAbstractItemModel* source) {
    // The old source's connections are cut first, so it no longer drives this model.
    beginResetModel();
    for (const auto& c : m_connections)
        disconnect(c);
    m_connections.clear();
    QAbstractProxyModel::setSourceModel(source);
    m_source = source;
    // Null when the source is no DataSetModel; the fast paths below test it.
    m_dataSetSource = qobject_cast<const DataSetModel*>(source);
    if (source) {
        // Flat, the rows pass through one to one; grouped, any change of rows regroups.
        m_connections = {
            connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
                    [this](const QModelIndex&, int first, int last) {
                        // Flat, proxy rows are the source rows, so the same range is passed on.
                        if (!grouped())
                            beginInsertRows({}, first, last);
                    }),
            connect(source, &QAbstractItemModel::rowsInserted, this,
                    [this] {
                        // Rows that arrive while buildGroups fetches are grouped by it, not
                        // regrouped here.
                        if (!grouped())
                            endInsertRows();
                        else if (!m_fetchingAll)
                            regroup();
                    }),
            connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                    [this](const QModelIndex&, int first, int last) {
                        if (!grouped())
                            beginRemoveRows({}, first, last);
                    }),
            connect(source, &QAbstractItemModel::rowsRemoved, this,
                    [this] { grouped() ? regroup() : endRemoveRows(); }),
            connect(source, &QAbstractItemModel::modelAboutToBeReset, this,
                    [this] { beginResetModel(); }),
            connect(source, &QAbstractItemModel::modelReset, this,
                    [this] {
                        // The groups are rebuilt inside the reset the source announced.
                        buildGroups();
                        endResetModel();
                        // A model cannot fetch while it tells of its reset: the rest after it.
                        QMetaObject::invokeMethod(
                            this,
                            [this] {
                                // Regroups once more if the source still has rows to fetch.
                                if (grouped() && m_source && m_source->canFetchMore({}))
                                    regroup();
                            },
                            Qt::QueuedConnection);
                    }),
            connect(source, &QAbstractItemModel::layoutChanged, this, &GroupModel::regroup),
            connect(source, &QAbstractItemModel::dataChanged, this, &GroupModel::sourceDataChanged),
            connect(source, &QAbstractItemModel::headerDataChanged, this,
                    &QAbstractItemModel::headerDataChanged),
        };
    }
    buildGroups();
    endResetModel();
}

void GroupModel::setGroupColumn(int sourceColumn) {
    // The same column keeps the groups as they are.
    if (sourceColumn == m_groupColumn)
        return;
    m_groupColumn = sourceColumn;
    regroup();
}

void GroupModel::setValueText(std::function<QString(const QVariant&)> valueText) {
    m_valueText = std::move(valueText);
}

void GroupModel::setColumns(std::vector<GridColumn> bySourceColumn) {
    const auto summaries = [](const std::vector<GridColumn>& columns) {
        std::vector<GridSummaryKind> kinds;
        for (const GridColumn& c : columns)
            kinds.push_back(c.groupSummary);
        return kinds;
    };
    // Sums are worked out again only when the group summary kinds change; captions and summary
    // texts are repainted either way.
    const bool resummarise = summaries(bySourceColumn) != summaries(m_columns);
    m_columns = std::move(bySourceColumn);
    if (resummarise && grouped())
        summariseGroups();
    // Repaints every group row; child rows are not included.
    if (grouped() && !m_groups.empty())
        emit dataChanged(index(0, 0), index(groupCount() - 1, columnCount() - 1));
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void GroupModel::regroup() {
    beginResetModel();
    buildGroups();
    endResetModel();
}

void GroupModel::regroupMovingRows() {
    // A layout change instead of a reset keeps the selection and current cell on the same rows and
    // groups.
    emit layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    // A group is known again by its value, a row by its source row.
    struct Place {
        QVariant groupValue;
        int sourceRow;
        int column;
    };
    std::vector<Place> places;
    places.reserve(size_t(before.size()));
    for (const QModelIndex& index : before)
        places.push_back(isGroupRow(index) ? Place{groupValue(index.row()), -1, index.column()}
                                           : Place{{}, mapToSource(index).row(), index.column()});
    buildGroups();
    QModelIndexList after;
    after.reserve(before.size());
    for (const Place& place : places) {
        if (place.sourceRow >= 0) {
            after << mapFromSource(m_source->index(place.sourceRow, place.column));
        } else {
            const int group = groupOf(place.groupValue);
            // A group whose value no longer exists maps to an invalid index.
            after << (group >= 0 ? index(group, place.column) : QModelIndex());
        }
    }
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

int GroupModel::groupOf(const QVariant& value) const {
    // Found by QVariant equality, one group after another.
    for (size_t g = 0; g < m_groups.size(); ++g)
        if (m_groups[g].value == value)
            return int(g);
    return -1;
}

std::vector<QVariant> GroupModel::distinctValues(std::vector<int>& classOfRow) const {
    if (m_dataSetSource)
        return m_dataSetSource->distinctValues(m_groupColumn, classOfRow);
    const int rows = m_source->rowCount();
    classOfRow.resize(size_t(rows));
    std::vector<QVariant> values;
    std::unordered_map<QVariant, int, ValueHash> classOfValue;
    for (int row = 0; row < rows; ++row) {
        QVariant value = m_source->index(row, m_groupColumn).data(Qt::EditRole);
        // try_emplace keeps the first number given to a value: A, B, A give classes 0, 1, 0 and
        // values {A, B}.
        const auto [it, added] = classOfValue.try_emplace(std::move(value), int(values.size()));
        if (added)
            values.push_back(it->first);
        classOfRow[size_t(row)] = it->second;
    }
    return values;
}

void GroupModel::buildGroups() {
    m_groups.clear();
    m_groupOfRow.clear();
    m_positionOfRow.clear();
    QAbstractItemModel* source = sourceModel();
    // Not grouped, no source, or a group column past the source's columns: no groups, and both row
    // maps stay empty.
    if (!grouped() || !source || m_groupColumn >= source->columnCount())
        return;
    // The rows that come in are grouped below, not one packet at a time.
    m_fetchingAll = true;
    // Fetches until the source has no more; m_fetchingAll keeps rowsInserted from regrouping
    // meanwhile.
    while (source->canFetchMore({}))
        source->fetchMore({});
    m_fetchingAll = false;
    const int rows = source->rowCount();
    // One pass over the column sorts the rows into classes of equal values, numbered as first
    // met; classes whose edit values are equal make one group, and only the groups are sorted.
    std::vector<int> classOfRow;
    const std::vector<QVariant> values = distinctValues(classOfRow);
    // No values, as with no rows: no groups.
    if (values.empty())
        return;
    // Rows not classed by the source's distinctValues fall into class 0.
    classOfRow.resize(size_t(rows), 0);
    std::vector<int> groupOfClass(values.size(), -1);
    std::unordered_map<QVariant, int, ValueHash> groupOfValue;
    std::vector<Group> firstMet;
    for (size_t c = 0; c < values.size(); ++c) {
        // Classes whose values hash and compare equal merge into one group, numbered as first met.
        const auto [it, added] = groupOfValue.try_emplace(values[c], int(firstMet.size()));
        if (added)
            firstMet.push_back({values[c], {}, {}});
        groupOfClass[c] = it->second;
    }
    std::vector<int> order(firstMet.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable: groups that sort as equal keep first-met order. Example: first met 3, null, 1 gives
    // order 1, 2, 0, shown as null, 1, 3.
    std::stable_sort(order.begin(), order.end(), [&firstMet](int a, int b) {
        return ValueLess()(firstMet[size_t(a)].value, firstMet[size_t(b)].value);
    });
    // placeOf turns a first-met number into the group's sorted place.
    std::vector<int> placeOf(order.size());
    for (size_t g = 0; g < order.size(); ++g) {
        placeOf[size_t(order[g])] = int(g);
        m_groups.push_back(std::move(firstMet[size_t(order[g])]));
    }
    std::vector<int> sizes(m_groups.size(), 0);
    for (int& g : groupOfClass)
        g = placeOf[size_t(g)];
    // Counting the sizes first lets each group reserve its rows once.
    for (const int c : classOfRow)
        ++sizes[size_t(groupOfClass[size_t(c)])];
    for (size_t g = 0; g < m_groups.size(); ++g)
        m_groups[g].rows.reserve(size_t(sizes[g]));
    m_groupOfRow.resize(size_t(rows));
    m_positionOfRow.resize(size_t(rows));
    // Rows are appended in source order, so positions within a group rise with the source row.
    for (int row = 0; row < rows; ++row) {
        const int g = groupOfClass[size_t(classOfRow[size_t(row)])];
        std::vector<int>& members = m_groups[size_t(g)].rows;
        m_groupOfRow[size_t(row)] = g;
        m_positionOfRow[size_t(row)] = int(members.size());
        members.push_back(row);
    }
    summariseGroups();
}

void GroupModel::summariseGroups() {
    if (m_groups.empty() || !sourceModel())
        return;
    std::vector<int> sizes;
    sizes.reserve(m_groups.size());
    for (Group& g : m_groups) {
        // Every group gets one summary per column, 0 for columns without one.
        g.summaries.assign(m_columns.size(), 0.0);
        sizes.push_back(int(g.rows.size()));
    }
    for (size_t c = 0; c < m_columns.size(); ++c) {
        if (m_columns[c].groupSummary == GridSummaryKind::None)
            continue;
        // One call per column covers all groups in a single walk.
        const std::vector<double> sums = GridSummary::overGroups(
            m_columns[c].groupSummary, *sourceModel(), int(c), m_groupOfRow, sizes);
        for (size_t g = 0; g < m_groups.size(); ++g)
            m_groups[g].summaries[c] = sums[g];
    }
}

// Recomputes one group from its own row list, for a change to its rows.
void GroupModel::summarise(Group& group) const {
    group.summaries.assign(m_columns.size(), 0.0);
    for (size_t c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].groupSummary != GridSummaryKind::None)
            group.summaries[c] =
                GridSummary::over(m_columns[c].groupSummary, *sourceModel(), int(c), group.rows);
}

void GroupModel::sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                   const QList<int>& roles) {
    // Flat, the changed cells map one to one.
    if (!grouped()) {
        emit dataChanged(mapFromSource(topLeft), mapFromSource(bottomRight), roles);
        return;
    }
    if (m_groupColumn >= topLeft.column() && m_groupColumn <= bottomRight.column()) {
        // A row that changes its group moves. Others stay where they are.
        for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
            // A row past the maps is new to the groups: everything is rebuilt.
            if (size_t(row) >= m_groupOfRow.size()) {
                regroup();
                return;
            }
            // The row's value no longer matches its group: the groups are rebuilt keeping
            // persistent indexes.
            if (sourceModel()->index(row, m_groupColumn).data(Qt::EditRole) !=
                m_groups[size_t(m_groupOfRow[size_t(row)])].value) {
                regroupMovingRows();
                return;
            }
        }
    }
    // Otherwise each changed row's group is summarised again, and both the group row and the
    // changed cells are reported; a group with several changed rows is summarised once per row.
    for (int row = topLeft.row(); row <= bottomRight.row() && size_t(row) < m_groupOfRow.size();
         ++row) {
        const int g = m_groupOfRow[size_t(row)];
        summarise(m_groups[size_t(g)]);
        emit dataChanged(index(g, 0), index(g, columnCount() - 1));
        emit dataChanged(mapFromSource(sourceModel()->index(row, topLeft.column())),
                         mapFromSource(sourceModel()->index(row, bottomRight.column())), roles);
    }
}

double GroupModel::groupSummary(int group, int column) const {
    // at throws for a group out of range; a column without a summary gives 0.
    const auto& summaries = m_groups.at(size_t(group)).summaries;
    return size_t(column) < summaries.size() ? summaries[size_t(column)] : 0.0;
}

QModelIndex GroupModel::index(int row, int column, const QModelIndex& parent) const {
    // Bounds are checked against the parent's own row count.
    if (row < 0 || column < 0 || column >= columnCount() || row >= rowCount(parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, column, kTopLevel);
    // A child carries its group's row plus one as its id, which parent() reads back.
    return createIndex(row, column, quintptr(parent.row()) + 1);
}

QModelIndex GroupModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == kTopLevel)
        return {};
    // The parent is the group row, at column 0.
    return createIndex(int(child.internalId() - 1), 0, kTopLevel);
}

bool GroupModel::hasChildren(const QModelIndex& parent) const {
    return rowCount(parent) > 0;
}

QVariant GroupModel::data(const QModelIndex& index, int role) const {
    // A source row's data comes from the source cell it maps to.
    if (!isGroupRow(index))
        return m_source ? m_source->data(mapToSource(index), role) : QVariant();
    const Group& g = m_groups[size_t(index.row())];
    if (role == Qt::FontRole) {
        // Group rows are bold.
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    if (role != Qt::DisplayRole)
        return {};
    // Column 0 holds the caption; another column shows its group summary when it has one.
    if (index.column() == 0)
        return caption(g);
    const size_t c = size_t(index.column());
    if (c < m_columns.size() && m_columns[c].groupSummary != GridSummaryKind::None)
        return GridSummary::text(m_columns[c], g.summaries[c]);
    return {};
}

QString GroupModel::caption(const Group& group) const {
    // Example: header "City", value "Paris" and a Sum column "Amount" of 12 give "City : Paris
    // (Amount: 12)". Without a value text, the first row's display text stands for the value.
    QString value = m_valueText ? m_valueText(group.value) : QString();
    if (value.isEmpty() && !group.rows.empty())
        value = m_source->index(group.rows.front(), m_groupColumn).data().toString();
    QString text =
        QStringLiteral("%1 : %2").arg(headerData(m_groupColumn, Qt::Horizontal).toString(), value);
    QStringList summaries;
    for (size_t c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].groupSummary != GridSummaryKind::None)
            summaries << QStringLiteral("%1: %2").arg(
                headerData(int(c), Qt::Horizontal).toString(),
                GridSummary::text(m_columns[c], group.summaries[c]));
    if (!summaries.isEmpty())
        text += QStringLiteral(" (%1)").arg(summaries.join(QStringLiteral(", ")));
    return text;
}

QVariant GroupModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // No vertical headers.
    if (!sourceModel() || orientation == Qt::Vertical)
        return {};
    const size_t c = size_t(section);
    // A column's own caption replaces the source's.
    if (role == Qt::DisplayRole && c < m_columns.size() && !m_columns[c].caption.isEmpty())
        return m_columns[c].caption;
    return sourceModel()->headerData(section, orientation, role);
}

Qt::ItemFlags GroupModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || !m_source)
        return Qt::NoItemFlags;
    // Group rows are enabled only: neither selectable nor editable.
    if (isGroupRow(index))
        return Qt::ItemIsEnabled;
    // Views ask this of every row as they lay out: a dataset's cells have their column's.
    if (m_dataSetSource)
        return m_dataSetSource->columnFlags(index.column()) | Qt::ItemNeverHasChildren;
    return sourceFlags(index);
}

int GroupModel::sourceRowCount() const {
    return m_source ? m_source->rowCount() : 0;
}

int GroupModel::sourceColumnCount() const {
    return m_source ? m_source->columnCount() : 0;
}

Qt::ItemFlags GroupModel::sourceFlags(const QModelIndex& index) const {
    return m_source->flags(mapToSource(index)) | Qt::ItemNeverHasChildren;
}

QModelIndex GroupModel::mapToSource(const QModelIndex& proxyIndex) const {
    // A group row has no source cell.
    if (!proxyIndex.isValid() || !m_source || isGroupRow(proxyIndex))
        return {};
    const int row = sourceRowOf(proxyIndex);
    return m_dataSetSource ? m_dataSetSource->index(row, proxyIndex.column())
                           : m_source->index(row, proxyIndex.column());
}

QModelIndex GroupModel::mapFromSource(const QModelIndex& sourceIndex) const {
    if (!sourceIndex.isValid())
        return {};
    // Flat: the same row and column at the top level.
    if (!grouped())
        return createIndex(sourceIndex.row(), sourceIndex.column(), kTopLevel);
    const size_t row = size_t(sourceIndex.row());
    if (row >= m_groupOfRow.size())
        return {};
    // Grouped: the row's place within its group, under that group.
    return createIndex(m_positionOfRow[row], sourceIndex.column(), quintptr(m_groupOfRow[row]) + 1);
}

bool GroupModel::canFetchMore(const QModelIndex& parent) const {
    // Grouped, buildGroups has fetched every row already, so the view never asks for more.
    return !grouped() && !parent.isValid() && sourceModel() && sourceModel()->canFetchMore({});
}

void GroupModel::fetchMore(const QModelIndex& parent) {
    if (canFetchMore(parent))
        sourceModel()->fetchMore({});
}
