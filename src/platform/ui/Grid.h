#pragma once

#include "platform/ui/GridDelegate.h"
#include "platform/ui/GridStyleSheet.h"
#include "platform/ui/GridTreeView.h"
#include "platform/ui/GridView.h"

#include <QList>
#include <QPointer>
#include <QVariantList>
#include <QWidget>

class DataSetModel;
class GridBandHeader;
class GridFilterModel;
class GridFilterRow;
class GridFixedColumns;
class GridFooter;
class GridGroupByPanel;
class GroupModel;
class QHeaderView;
class RegistryKey;

// A dataset's grid as screens configure it: views (column sets, bands) of one DataSetModel, of
// which one shows at a time, grouping by a column (also through a group-by panel), the user's
// filter, a footer of summaries, styles and hooks. The rows go, through the filter while it is
// on, into a GroupModel and a tree view; the dataset's cursor follows the current row and the
// current row follows the cursor.
class Grid : public QWidget {
    Q_OBJECT
public:
    explicit Grid(QWidget* parent = nullptr);
    ~Grid() override;

    DataSetModel* model() const { return m_model; }
    void setModel(DataSetModel* model);

    // A view of a name the grid has already takes its place (columns built anew at run time).
    void addView(GridView view);
    // Shows the view of that name; the first one added shows until then.
    void setActiveView(const QString& name);
    const GridView* activeView() const;

    // Groups the rows by the field's values; an empty name ungroups. The group column is hidden
    // while it groups, unless the view shows it (GridView::showsGroupColumn).
    void setGroupField(const QString& fieldName);
    const QString& groupField() const { return m_groupField; }
    void setGroupExpanded(int group, bool expanded);
    bool isGroupExpanded(int group) const;
    // The panel above the columns onto which the user drags a column header to group by it.
    void setGroupByPanelVisible(bool visible);

    // The user's filter: a row of boxes over the columns in which the texts typed keep the rows
    // whose shown text contains them. Turning it on fetches every row first; off, the grid shows
    // every row again and the boxes keep their texts for the next time.
    void setFilterEnabled(bool on);
    bool filterEnabled() const { return m_filtering; }
    void setFilterText(const QString& fieldName, const QString& text);
    QString filterText(const QString& fieldName) const;
    // A screen's own rule of which of the dataset's rows (by source row) its grid lists, under
    // the user's filter. The dataset keeps every row, so a list other screens share stays whole.
    // Empty: every row.
    void setRowCondition(std::function<bool(int sourceRow)> condition);
    // Lists the rows in the order of the field's values, the dataset's order staying as it is
    // (an empty name: the dataset's order). Rows are put in that order as they are read; a row
    // being typed stays where it is, and a row condition is applied as rows are read.
    void setSortField(const QString& fieldName, Qt::SortOrder order = Qt::AscendingOrder);

    void setRowStyleHook(GridRowStyleHook hook);
    void setKeyHook(GridKeyHook hook);
    void setIncrementalSearch(bool on);
    void applyStyles(const GridStyleSheet& styles);
    void fitColumnToContent(const QString& fieldName);
    // Every column of the active view, so that no caption or value is cut off.
    void fitColumnsToContent();
    // Fits them again whenever the rows are read again, and widens them whenever the values
    // shown or the columns shown change.
    void setFitsColumnsToContent(bool on);
    // Widens every column shown that is narrower than its caption (a band's caption included)
    // or, while the grid fits its columns, than the values shown; it never narrows one. The grid
    // does it itself whenever its view, its columns, its fonts or its rows change.
    void widenColumns();
    // Shows or hides a column of the active view; the view keeps it so, over reloads too.
    void setColumnVisible(const QString& fieldName, bool visible);

    // The active view's layout as the user left it (column order, widths, the columns shown),
    // kept under the key in one value named after the view; restoring it makes it the view's.
    void saveLayout(RegistryKey& key) const;
    void restoreLayout(const RegistryKey& key);

    // The view's cell of a source row's field.
    QModelIndex cell(int row, const QString& fieldName) const;
    // The dataset's current row when it is a new one (being inserted, or added and not stored
    // yet) that the user may type into here; -1 otherwise.
    int currentNewRow() const;
    // Puts the focus on the current row, in the current column or else the first one the user
    // can edit, unless the focus is in the grid already.
    void focusCurrentRow();
    QString footerText(const QString& fieldName) const;

    GridTreeView* view() const { return m_view; }
    GroupModel* groupModel() const { return m_groups; }
    GridDelegate* delegate() const { return m_delegate; }
    GridBandHeader* bandHeader() const { return m_bands; }
    GridFooter* footer() const { return m_footer; }
    GridFixedColumns* fixedColumns() const { return m_fixed; }
    GridFilterRow* filterRow() const { return m_filterRow; }
    GridGroupByPanel* groupByPanel() const { return m_groupBy; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // widenColumns once the events at hand are done (a reset, a burst of changes).
    void widenColumnsLater();
    void widenBands();
    bool isNewRow(int row) const;
    // The open cell editors write what they hold; false when one refuses its value.
    bool commitEditors();
    void showView();
    void layOutColumns();
    void refreshFooter();
    std::vector<QString> footerTexts() const;
    void restoreExpansion();
    // A row in a collapsed group opens it, unless keepsCollapsed.
    void followCursor(int row, bool keepsCollapsed = false);
    void followCursorAfterReset();
    // After the rows were read, filtered or grouped anew: the current row is shown and, after a
    // new grouping, the first column makes room for the groups' indent.
    void settleRows();
    void fitTreeColumn();
    void moveCursor(const QModelIndex& current);
    int sourceColumn(const QString& fieldName) const;
    bool hidesAsGroupColumn(int logical) const;
    // The rows the grid groups and shows: the filter's while it is on or a row condition holds.
    QAbstractItemModel* rows() const;
    bool filters() const;
    // Routes the rows through the filter or past it, keeping the current row.
    void routeRows();
    void applySort();
    QModelIndex viewIndex(const QModelIndex& modelIndex) const;
    void connectGroupDrags(QHeaderView* header);
    void showGroupCaption();

    DataSetModel* m_model = nullptr;
    QPointer<QObject> m_committedModel; // the model asking the grid to commit its editors
    GroupModel* m_groups;
    GridDelegate* m_delegate;
    GridTreeView* m_view;
    GridBandHeader* m_bands;
    GridFooter* m_footer;
    GridFixedColumns* m_fixed;
    GridFilterModel* m_filter;
    GridFilterRow* m_filterRow;
    GridGroupByPanel* m_groupBy;
    bool m_filtering = false;
    QString m_sortField;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_fitsColumns = false;
    bool m_rowsRead = false; // the model is being read again
    bool m_widenPending = false;
    QList<GridView> m_views;
    int m_active = -1;
    QString m_groupField;
    QVariantList m_collapsed; // group values the user collapsed
    bool m_following = false;
    bool m_settlePending = false;
    bool m_fitsTreeColumn = false; // grouped anew
    QMetaObject::Connection m_followAfterReset;
    QList<QMetaObject::Connection> m_modelConnections;
};
