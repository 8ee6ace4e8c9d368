/*
 * Shows a DataSetModel in a tree view through a chain of models: the dataset model, then a
 * GridFilterModel while anything filters or sorts, then a GroupModel that groups by one column.
 * rows() says which model feeds the grouping, and routeRows rebuilds the chain whenever filters()
 * changes. The active GridView sets the order, width and visibility of the columns, their bands,
 * fixed edges and footer summaries, all applied in layOutColumns. The dataset's current row and
 * the view's current index follow each other through followCursor and moveCursor, with m_following
 * stopping the echo. Widening columns and settling the cursor after resets are queued so that each
 * runs once, after the events at hand.
 */
#include "platform/ui/Grid.h"

#include "platform/os/RegistryKey.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/GridBandHeader.h"
#include "platform/ui/GridFilterModel.h"
#include "platform/ui/GridFilterRow.h"
#include "platform/ui/GridFixedColumns.h"
#include "platform/ui/GridFooter.h"
#include "platform/ui/GridGroupByPanel.h"
#include "platform/ui/GridHeaderView.h"
#include "platform/ui/GridSummary.h"
#include "platform/ui/GroupModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

Grid::Grid(QWidget* parent)
    : QWidget(parent), m_groups(new GroupModel(this)), m_delegate(new GridDelegate(this)),
      m_view(new GridTreeView(m_delegate, this)), m_bands(new GridBandHeader(m_view, this)),
      m_footer(new GridFooter(m_view, this)), m_fixed(new GridFixedColumns(m_view, m_delegate)),
      m_filter(new GridFilterModel(this)), m_filterRow(new GridFilterRow(m_view, this)),
      m_groupBy(new GridGroupByPanel(this)) {
    // The view always shows m_groups, the end of the chain; only what feeds m_groups changes.
    m_view->setModel(m_groups);
    m_view->setUniformRowHeights(true);
    m_view->setRootIsDecorated(false);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->header()->setStretchLastSection(false);
    m_view->header()->setSectionsMovable(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_groupBy);
    layout->addWidget(m_bands);
    layout->addWidget(m_filterRow);
    layout->addWidget(m_view);
    layout->addWidget(m_footer);
    // Every strip starts hidden. layOutColumns, setFilterEnabled and setGroupByPanelVisible show
    // them as needed.
    m_groupBy->hide();
    m_bands->hide();
    m_filterRow->hide();
    m_footer->hide();
    // The footer asks for its texts through this callback; refreshFooter only marks them stale.
    m_footer->setTexts([this] { return footerTexts(); });
    for (GridHeaderStrip* strip :
         {static_cast<GridHeaderStrip*>(m_bands), static_cast<GridHeaderStrip*>(m_filterRow),
          static_cast<GridHeaderStrip*>(m_footer)}) {
        // Each strip asks m_fixed where a fixed column stands so it can paint in line with the
        // edge views, and repaints when they are placed again.
        strip->setFixedPlaces([this](int logical) { return m_fixed->fixedLeft(logical); });
        connect(m_fixed, &GridFixedColumns::placed, strip, qOverload<>(&QWidget::update));
    }
    connect(m_fixed, &GridFixedColumns::placed, m_filterRow, &GridFilterRow::place);

    // Filter texts are matched against the text the delegate shows. They do not apply until
    // setFilterEnabled(true).
    m_filter->setTextOf([this](const QModelIndex& cell) { return m_delegate->textOf(cell); });
    m_filter->setColumnOf([this](const QString& fieldName) { return sourceColumn(fieldName); });
    m_filter->setTextsApply(false);
    // Sorting compares the edit values, not the shown texts.
    m_filter->setSortRole(Qt::EditRole);
    // Rows read again are sorted again; a row being typed stays where it is till then.
    connect(m_filter, &QAbstractItemModel::modelReset, this, &Grid::applySort);
    connect(m_filterRow, &GridFilterRow::textEdited, this, &Grid::setFilterText);
    connectGroupDrags(m_view->header());
    connect(m_groupBy, &GridGroupByPanel::ungroupRequested, this,
            [this] { setGroupField(QString()); });

    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &Grid::moveCursor);
    connect(m_groups, &QAbstractItemModel::modelReset, this, [this] {
        layOutColumns();
        restoreExpansion();
        refreshFooter();
        // m_rowsRead is set only by the dataset's own reset (see setModel), so columns fit their
        // contents when new rows are read, not when the rows are filtered or grouped anew; the
        // flag is cleared after each reset.
        if (m_fitsColumns && m_rowsRead)
            fitColumnsToContent();
        m_rowsRead = false;
        widenColumnsLater();
    });
    // Captions are measured in the header's font, which a style may change after the columns
    // were sized.
    m_view->header()->installEventFilter(this);
    followCursorAfterReset();
    // Connecting again puts this handler after those of a newly made edge view.
    connect(m_fixed, &GridFixedColumns::edgeMade, this, &Grid::followCursorAfterReset);
    // A new row's cell (being inserted, or added and not stored yet) takes what is typed at
    // once; other rows search as the user types.
    m_view->setTypingEdits(
        [this](const QModelIndex& cell) { return isNewRow(GridDelegate::sourceRow(cell)); });
    // A row that changed its group has moved into it; a new group opens as the others did.
    connect(m_groups, &QAbstractItemModel::layoutChanged, this, [this] {
        restoreExpansion();
        refreshFooter();
    });
    const auto rowsChanged = [this] {
        refreshFooter();
        if (m_fitsColumns)
            widenColumnsLater();
    };
    connect(m_groups, &QAbstractItemModel::rowsInserted, this, rowsChanged);
    connect(m_groups, &QAbstractItemModel::rowsRemoved, this, rowsChanged);
    connect(m_groups, &QAbstractItemModel::dataChanged, this, rowsChanged);
    connect(m_view, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        // Collapsed groups are remembered by their values, not their indexes, so they stay
        // collapsed across resets until the grouping changes.
        if (m_groups->isGroupRow(index) && !m_collapsed.contains(m_groups->groupValue(index.row())))
            m_collapsed << m_groups->groupValue(index.row());
    });
    connect(m_view, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        if (m_groups->isGroupRow(index))
            m_collapsed.removeAll(m_groups->groupValue(index.row()));
    });
}

Grid::~Grid() = default;

void Grid::setModel(DataSetModel* model) {
    // Old connections go first, so a model replaced earlier no longer moves the cursor.
    for (const auto& c : m_modelConnections)
        disconnect(c);
    m_modelConnections.clear();
    if (auto* before = qobject_cast<DataSetModel*>(m_committedModel.data()))
        before->removeEditorCommit(this);
    m_model = model;
    m_committedModel = model;
    if (model) {
        // The model is given commitEditors as this grid's editor commit, and the previous model's
        // is removed above.
        model->setEditorCommit(this, [this] { return commitEditors(); });
        m_modelConnections << connect(model, &DataSetModel::currentRowChanged, this,
                                      [this](int row) { followCursor(row); });
        // Not a change of the filter or the grouping: the columns may fit the rows again.
        m_modelConnections << connect(model, &QAbstractItemModel::modelAboutToBeReset, this,
                                      [this] { m_rowsRead = true; });
    }
    // The filter holds the model only while something filters or sorts; otherwise the groups read
    // the model directly.
    m_filter->setSourceModel(filters() ? model : nullptr);
    m_groups->setSourceModel(rows());
    showView();
    applySort();
}

bool Grid::commitEditors() {
    // The edge views come first, then the main view; an edge that is not made gives null and is
    // skipped.
    for (GridTreeView* view : {m_fixed->edgeView(GridFixedColumns::Edge::Left),
                               m_fixed->edgeView(GridFixedColumns::Edge::Right), m_view}) {
        QWidget* editor = view ? view->openEditor() : nullptr;
        // An editor left open on another row (its value refused) is not the row's to post.
        if (!editor ||
            GridDelegate::sourceRow(GridDelegate::indexOf(editor)) != m_model->currentRow())
            continue;
        // The first refusal stops the loop and returns false; with no open editor on the current
        // row the result is true.
        if (!view->commitEditor(false))
            return false;
    }
    return true;
}

QAbstractItemModel* Grid::rows() const {
    return filters() && m_model ? static_cast<QAbstractItemModel*>(m_filter)
                                : static_cast<QAbstractItemModel*>(m_model);
}

QModelIndex Grid::viewIndex(const QModelIndex& modelIndex) const {
    // A dataset index is mapped through the filter, when it is in the chain, and then through the
    // groups.
    return m_groups->mapFromSource(filters() ? m_filter->mapFromSource(modelIndex) : modelIndex);
}

void Grid::setFilterEnabled(bool on) {
    if (on == m_filtering)
        return;
    m_filtering = on;
    // Every row is fetched first, so the filter sees all rows and not only those fetched so far.
    if (on && m_model)
        while (m_model->canFetchMore({}))
            m_model->fetchMore({});
    m_filter->setTextsApply(on);
    m_filterRow->setVisible(on);
    routeRows();
}

void Grid::setRowCondition(std::function<bool(int sourceRow)> condition) {
    const bool had = filters();
    m_filter->setRowCondition(std::move(condition));
    // The chain is rebuilt only when adding or removing the condition changes whether anything
    // filters.
    if (filters() != had)
        routeRows();
}

void Grid::setSortField(const QString& fieldName, Qt::SortOrder order) {
    const bool had = filters();
    m_sortField = fieldName;
    m_sortOrder = order;
    // Sorting as values change would move the row being typed; the condition is then heard at
    // the next read too.
    m_filter->setDynamicSortFilter(fieldName.isEmpty());
    // sort(-1) gives back the dataset's own order.
    if (fieldName.isEmpty())
        m_filter->sort(-1);
    // With a sort field, rows are sorted on each reset (see the constructor) and here, not as
    // values change.
    if (filters() != had)
        routeRows();
    applySort();
}

void Grid::applySort() {
    const int column = sourceColumn(m_sortField);
    // Does nothing when the field is unknown or the filter is not in the chain.
    if (column < 0 || !filters())
        return;
    // The cursor row is taken before sorting, since the sort moves rows and the view's current
    // index.
    const int current = m_model->currentRow();
    m_filter->sort(column, m_sortOrder);
    followCursor(current);
}

bool Grid::filters() const {
    // For example, only a sort field set is still enough to put the filter in the chain.
    return m_filtering || m_filter->hasRowCondition() || !m_sortField.isEmpty();
}

void Grid::routeRows() {
    // The dataset row is taken before the models are swapped, since the reset clears the view's
    // current index.
    const int current = m_model ? m_model->currentRow() : -1;
    m_filter->setSourceModel(filters() ? m_model : nullptr);
    m_groups->setSourceModel(rows());
    showView();
    followCursor(current);
}

void Grid::setFilterText(const QString& fieldName, const QString& text) {
    m_filter->setFilterText(fieldName, text);
    // The box is written only when its text differs, so a text typed there is not set again under
    // the user; a text set in code shows in its box.
    if (QLineEdit* box = m_filterRow->editor(fieldName); box && box->text() != text)
        box->setText(text);
    refreshFooter();
}

QString Grid::filterText(const QString& fieldName) const {
    return m_filter->filterText(fieldName);
}

void Grid::setGroupByPanelVisible(bool visible) {
    m_groupBy->setVisible(visible);
    // This covers every GridHeaderView under the grid, the fixed edges' headers included.
    for (auto* header : findChildren<GridHeaderView*>())
        header->setDragOut(visible);
}

// A caption dragged out of any of the grid's headers (the fixed edges have their own) groups
// when it is let go over the panel.
void Grid::connectGroupDrags(QHeaderView* header) {
    auto* columns = qobject_cast<GridHeaderView*>(header);
    // The property marks a header already wired, so the repeated calls from layOutColumns connect
    // it once.
    if (!columns || columns->property("groupDrags").toBool())
        return;
    columns->setProperty("groupDrags", true);
    columns->setDragOut(m_groupBy->isVisibleTo(this));
    connect(columns, &GridHeaderView::sectionDraggedOut, this,
            [this](int, const QPoint& at) { m_groupBy->setDropMarked(m_groupBy->covers(at)); });
    connect(columns, &GridHeaderView::sectionDragEnded, this,
            [this] { m_groupBy->setDropMarked(false); });
    connect(columns, &GridHeaderView::sectionDroppedOut, this,
            [this](int logical, const QPoint& at) {
                m_groupBy->setDropMarked(false);
                // The bound check guards against a logical index past the model's columns.
                if (m_groupBy->covers(at) && m_model && logical < m_model->columnCount())
                    setGroupField(m_model->fieldAt(logical)->FieldName());
            });
}

void Grid::showGroupCaption() {
    const int column = m_groups->groupColumn();
    m_groupBy->setGroupCaption(column >= 0 ? m_groups->headerData(column, Qt::Horizontal).toString()
                                           : QString());
}

void Grid::addView(GridView view) {
    // A view with a name already present replaces it in place and is shown again only if it is the
    // active one; the first view added becomes active.
    for (int i = 0; i < m_views.size(); ++i)
        if (m_views[i].name == view.name) {
            m_views[i] = std::move(view);
            if (i == m_active)
                showView();
            return;
        }
    m_views << std::move(view);
    if (m_active < 0)
        setActiveView(m_views.last().name);
}

void Grid::setActiveView(const QString& name) {
    // An unknown name leaves the active view unchanged.
    for (int i = 0; i < m_views.size(); ++i)
        if (m_views[i].name == name) {
            m_active = i;
            showView();
            return;
        }
}

const GridView* Grid::activeView() const {
    return m_active >= 0 ? &m_views[m_active] : nullptr;
}

int Grid::sourceColumn(const QString& fieldName) const {
    // Gives -1 for an empty name or with no model.
    return m_model && !fieldName.isEmpty() ? m_model->columnOf(fieldName) : -1;
}

void Grid::showView() {
    const GridView* v = activeView();
    // A read-only view gets no edit triggers, which also makes currentNewRow return -1.
    m_view->setEditTriggers(v && v->readOnly ? QAbstractItemView::NoEditTriggers
                                             : QAbstractItemView::DoubleClicked |
                                                   QAbstractItemView::EditKeyPressed |
                                                   QAbstractItemView::SelectedClicked);
    m_view->setHeaderHeight(v ? v->headerHeight : 0);
    layOutColumns();
    refreshFooter();
}

void Grid::layOutColumns() {
    if (!m_model)
        return;
    const GridView* v = activeView();
    const int count = m_model->columnCount();
    std::vector<GridColumn> columns(static_cast<size_t>(count));
    std::vector<int> bandOfColumn(static_cast<size_t>(count), -1);
    bool footer = false;
    for (int logical = 0; logical < count; ++logical) {
        const QString name = m_model->fieldAt(logical)->FieldName();
        const GridColumn* c = v ? v->column(name) : nullptr;
        GridColumn& column = columns[size_t(logical)];
        // A column the view names takes the view's settings. One it does not name is hidden when
        // there is a view, and shown when there is none.
        if (c) {
            column = *c;
        } else {
            column.fieldName = name;
            column.visible = !v; // a view shows only the columns it names
        }
        bandOfColumn[size_t(logical)] = column.band;
        footer = footer || column.footerSummary != GridSummaryKind::None;
    }
    QHeaderView* header = m_view->header();
    // Each named column moves to the next visual place in the view's order; the rest end up after
    // them. A width of 0 or less keeps the current width.
    if (v) {
        int visual = 0;
        for (const GridColumn& c : v->columns)
            if (const int logical = sourceColumn(c.fieldName); logical >= 0) {
                header->moveSection(header->visualIndex(logical), visual++);
                if (c.width > 0)
                    header->resizeSection(logical, c.width);
            }
    }
    for (int logical = 0; logical < count; ++logical)
        header->setSectionHidden(logical,
                                 !columns[size_t(logical)].visible || hidesAsGroupColumn(logical));
    // The expand buttons go into the first column shown.
    for (int visual = 0; visual < count; ++visual)
        if (const int logical = header->logicalIndex(visual); !header->isSectionHidden(logical)) {
            m_view->setTreePosition(logical);
            break;
        }
    std::vector<int> left, right;
    // Columns shown on fixed bands are collected in visual order, one list for each edge.
    for (int visual = 0; v && visual < count; ++visual) {
        const int logical = header->logicalIndex(visual);
        const GridBandFix fix = v->fixOf(bandOfColumn[size_t(logical)]);
        if (fix != GridBandFix::None && !header->isSectionHidden(logical))
            (fix == GridBandFix::Left ? left : right).push_back(logical);
    }
    m_fixed->setColumns(std::move(left), std::move(right));
    // Edge views may be made by setColumns, so their headers are wired here; headers already wired
    // are skipped.
    for (const auto edge : {GridFixedColumns::Edge::Left, GridFixedColumns::Edge::Right})
        if (GridTreeView* fixed = m_fixed->edgeView(edge))
            connectGroupDrags(fixed->header());
    QStringList fields;
    for (int logical = 0; logical < count; ++logical)
        fields << m_model->fieldAt(logical)->FieldName();
    m_filterRow->setFields(fields);
    m_bands->setBands(v ? v->bands : QStringList(), bandOfColumn);
    m_bands->setVisible(v && v->banded());
    m_footer->setVisible(footer);
    m_delegate->setColumns(columns);
    // The delegate gets a copy and the groups take the list last, since it is moved.
    m_groups->setColumns(std::move(columns));
    showGroupCaption();
    // A column shown just now was sized, if at all, while it was hidden.
    widenColumns();
}

void Grid::refreshFooter() {
    m_footer->invalidate();
}

std::vector<QString> Grid::footerTexts() const {
    const GridView* v = activeView();
    if (!m_model || !v)
        return {};
    const int count = m_model->columnCount();
    std::vector<QString> texts(static_cast<size_t>(count));
    for (int logical = 0; logical < count; ++logical) {
        const GridColumn* c = v->column(m_model->fieldAt(logical)->FieldName());
        // Summaries run over rows(), so they count only the rows left after filtering; columns
        // with no summary keep an empty text.
        if (c && c->footerSummary != GridSummaryKind::None)
            texts[size_t(logical)] =
                GridSummary::text(*c, GridSummary::overAll(c->footerSummary, *rows(), logical));
    }
    return texts;
}

bool Grid::hidesAsGroupColumn(int logical) const {
    const GridView* v = activeView();
    return logical == m_groups->groupColumn() && !(v && v->showsGroupColumn);
}

void Grid::setGroupField(const QString& fieldName) {
    m_groupField = fieldName;
    // The groups change with the field, so the collapsed values are forgotten.
    m_collapsed.clear();
    const int column = sourceColumn(fieldName);
    m_groups->setValueText([this](const QVariant& value) {
        // m_groupField is read when the text is asked for, so a later group field is used as well.
        return m_delegate->valueText(sourceColumn(m_groupField), value);
    });
    m_view->setRootIsDecorated(column >= 0);
    // Worked out before setGroupColumn: grouping again by the same column leaves the tree column
    // as it is.
    m_fitsTreeColumn = column >= 0 && column != m_groups->groupColumn();
    m_groups->setGroupColumn(column);
}

// The first column shown makes room for the group's indent rather than cut its texts.
void Grid::fitTreeColumn() {
    // std::exchange clears the flag, so the fit runs once for each change of the grouping.
    if (!std::exchange(m_fitsTreeColumn, false) || m_groups->groupColumn() < 0)
        return;
    const int tree = m_view->treePosition();
    QHeaderView* header = m_view->header();
    const int before = header->sectionSize(tree);
    m_view->resizeColumnToContents(tree);
    // The column may only grow here, never shrink below its width before the fit.
    if (header->sectionSize(tree) < before)
        header->resizeSection(tree, before);
}

void Grid::restoreExpansion() {
    if (m_groups->groupColumn() < 0)
        return;
    // Right after the reset the view only notes what is expanded and lays its rows out once,
    // when it is next shown.
    for (int g = 0; g < m_groups->groupCount(); ++g)
        if (!m_collapsed.contains(m_groups->groupValue(g)))
            m_view->expand(m_groups->index(g, 0));
}

void Grid::setGroupExpanded(int group, bool expanded) {
    m_view->setExpanded(m_groups->index(group, 0), expanded);
}

bool Grid::isGroupExpanded(int group) const {
    return m_view->isExpanded(m_groups->index(group, 0));
}

void Grid::setRowStyleHook(GridRowStyleHook hook) {
    m_delegate->setRowStyleHook(std::move(hook));
    m_view->viewport()->update();
}

void Grid::setKeyHook(GridKeyHook hook) {
    m_view->setKeyHook(std::move(hook));
}

void Grid::setIncrementalSearch(bool on) {
    m_view->setIncrementalSearch(on);
}

void Grid::applyStyles(const GridStyleSheet& styles) {
    m_delegate->setStyles(styles);
    QPalette palette = m_view->palette();
    const auto set = [&palette](QPalette::ColorGroup group, QPalette::ColorRole back,
                                QPalette::ColorRole text, const GridElementStyle& style) {
        if (style.color)
            palette.setColor(group, back, *style.color);
        if (style.textColor)
            palette.setColor(group, text, *style.textColor);
    };
    // Only colors the style gives are set. The background applies to all three color groups; the
    // selection to Active and the inactive selection to Inactive.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        set(group, QPalette::Base, QPalette::Text, styles.background);
    set(QPalette::Active, QPalette::Highlight, QPalette::HighlightedText, styles.selection);
    set(QPalette::Inactive, QPalette::Highlight, QPalette::HighlightedText,
        styles.inactiveSelection);
    m_view->setPalette(palette);
    if (styles.content.font)
        m_view->setFont(*styles.content.font);

    QHeaderView* header = m_view->header();
    QPalette headerPalette = header->palette();
    // The footer and the band header paint with the header's palette.
    const std::optional<QColor> headerText =
        styles.header.textColor ? styles.header.textColor
        : styles.header.color   ? std::optional(readableTextOn(*styles.header.color))
                                : std::nullopt;
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        if (styles.header.color)
            headerPalette.setColor(group, QPalette::Button, *styles.header.color);
        if (headerText)
            headerPalette.setColor(group, QPalette::ButtonText, *headerText);
    }
    header->setPalette(headerPalette);
    if (styles.header.font)
        header->setFont(*styles.header.font);
    // The header font may have changed, and with it the height of the bands and the footer.
    m_bands->updateGeometry();
    m_footer->updateGeometry();
    m_bands->update();
    m_footer->update();
    m_view->viewport()->update();
}

void Grid::fitColumnToContent(const QString& fieldName) {
    if (const int column = sourceColumn(fieldName); column >= 0)
        m_view->resizeColumnToContents(column);
}

void Grid::fitColumnsToContent() {
    const GridView* v = activeView();
    if (!v || !m_model)
        return;
    // Only the active view's columns are fitted, then the bands are widened.
    for (const GridColumn& column : v->columns)
        fitColumnToContent(column.fieldName);
    widenBands();
}

void Grid::setFitsColumnsToContent(bool on) {
    m_fitsColumns = on;
    if (on)
        widenColumnsLater();
}

void Grid::widenColumns() {
    // Clearing the flag makes a widen already queued do nothing.
    m_widenPending = false;
    if (!m_model)
        return;
    QHeaderView* header = m_view->header();
    for (int logical = 0; logical < header->count(); ++logical) {
        if (header->isSectionHidden(logical))
            continue;
        // A hidden header asks for no width; column contents count only while columns fit their
        // contents. A column only ever grows here.
        int needed = header->isHidden() ? 0 : header->sectionSizeHint(logical);
        // The tree view's own measure is protected; the item view's is the same, public.
        if (m_fitsColumns)
            needed = std::max(
                needed, static_cast<const QAbstractItemView*>(m_view)->sizeHintForColumn(logical));
        if (header->sectionSize(logical) < needed)
            header->resizeSection(logical, needed);
    }
    widenBands();
}

void Grid::widenColumnsLater() {
    // Several requests within one pass of the event loop end in a single widen.
    if (m_widenPending)
        return;
    m_widenPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_widenPending)
                widenColumns();
        },
        Qt::QueuedConnection);
}

bool Grid::eventFilter(QObject* watched, QEvent* event) {
    // Font, style and polish events change how wide the captions measure.
    if (watched == m_view->header() &&
        (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
         event->type() == QEvent::Polish))
        widenColumnsLater();
    return QWidget::eventFilter(watched, event);
}

void Grid::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    widenColumns();
}

// A band's caption needs its columns' room too: the last of them takes what is missing.
void Grid::widenBands() {
    const GridView* v = activeView();
    if (!v || !m_model)
        return;
    QHeaderView* header = m_view->header();
    // The margin is the header's margin on both sides plus 8 pixels. A caption needing 120 pixels
    // over columns of 50 and 40 adds 30 to the last one.
    const int margin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 8;
    for (int band = 0; band < v->bands.size(); ++band) {
        int width = 0;
        int last = -1;
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            const GridColumn* c = v->column(m_model->fieldAt(logical)->FieldName());
            // A band's width sums its columns that are shown; the last one in visual order takes
            // the shortfall.
            if (c && c->band == band && !header->isSectionHidden(logical)) {
                width += header->sectionSize(logical);
                last = logical;
            }
        }
        const int needed = header->fontMetrics().horizontalAdvance(v->bands[band]) + margin;
        if (last >= 0 && width < needed)
            header->resizeSection(last, header->sectionSize(last) + needed - width);
    }
}

void Grid::setColumnVisible(const QString& fieldName, bool visible) {
    if (m_active < 0)
        return;
    for (GridColumn& c : m_views[m_active].columns)
        if (c.fieldName.compare(fieldName, Qt::CaseInsensitive) == 0 && c.visible != visible) {
            c.visible = visible;
            layOutColumns();
        }
}

void Grid::saveLayout(RegistryKey& key) const {
    const GridView* v = activeView();
    if (!v || !m_model)
        return;
    const QHeaderView* header = m_view->header();
    QStringList entries;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        const QString name = m_model->fieldAt(logical)->FieldName();
        const GridColumn* c = v->column(name);
        if (!c)
            continue;
        // The group column is hidden only while it groups.
        const bool shown =
            hidesAsGroupColumn(logical) ? c->visible : !header->isSectionHidden(logical);
        const int width =
            header->isSectionHidden(logical) ? c->width : header->sectionSize(logical);
        // Entries read "name:width:shown", joined by commas under the view's name, for example
        // "Code:80:1,Name:120:0". A hidden column keeps the view's width.
        entries << QStringLiteral("%1:%2:%3").arg(name).arg(width).arg(shown ? 1 : 0);
    }
    key.writeString(v->name, entries.join(u','));
}

void Grid::restoreLayout(const RegistryKey& key) {
    if (m_active < 0)
        return;
    GridView& v = m_views[m_active];
    const std::optional<QString> text = key.readString(v.name);
    if (!text)
        return;
    QList<GridColumn> rest = v.columns;
    QList<GridColumn> ordered;
    for (const QString& entry : text->split(u',', Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(u':');
        // Malformed entries are skipped. A field not in the view, or named a second time, finds no
        // column left in rest and is ignored.
        if (parts.size() != 3)
            continue;
        for (qsizetype i = 0; i < rest.size(); ++i)
            if (rest[i].fieldName.compare(parts[0], Qt::CaseInsensitive) == 0) {
                GridColumn c = rest.takeAt(i);
                // A width of 0 or one that does not read as a number keeps the view's width; only
                // "1" means shown.
                if (const int width = parts[1].toInt(); width > 0)
                    c.width = width;
                c.visible = parts[2] == u'1';
                ordered << c;
                break;
            }
    }
    v.columns =
        ordered + rest; // columns the saved layout does not know keep their place at the end
    showView();
}

QModelIndex Grid::cell(int row, const QString& fieldName) const {
    const int column = sourceColumn(fieldName);
    if (column < 0)
        return {};
    // row is a dataset row; the result is a view index mapped through the chain.
    return viewIndex(m_model->index(row, column));
}

bool Grid::isNewRow(int row) const {
    const TClientDataSet* rows = m_model ? m_model->dataSet() : nullptr;
    // A row counts as new while it is being inserted, or once it is stored with status usInserted.
    return rows && row >= 0 && (row == rows->insertingRow() || rows->statusAt(row) == usInserted);
}

int Grid::currentNewRow() const {
    if (!m_model || m_view->editTriggers() == QAbstractItemView::NoEditTriggers)
        return -1;
    const int row = m_model->currentRow();
    return isNewRow(row) ? row : -1;
}

void Grid::focusCurrentRow() {
    const QWidget* focused = QApplication::focusWidget();
    // Nothing happens when the focus is already inside the grid.
    if (!m_model || (focused && isAncestorOf(focused)))
        return;
    const int row = m_model->currentRow();
    QModelIndex target;
    const QModelIndex current = m_view->currentIndex();
    if (current.isValid() && !m_view->isColumnHidden(current.column()))
        target = current;
    // The current cell is kept if it lies on the dataset's row, is shown and is editable.
    // Otherwise the first shown, editable cell in visual order is taken. The view takes the focus
    // even when no cell is found.
    if (!target.isValid() || GridDelegate::sourceRow(target) != row ||
        !(target.flags() & Qt::ItemIsEditable)) {
        target = {};
        const QHeaderView* header = m_view->header();
        for (int visual = 0; visual < header->count() && !target.isValid(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (header->isSectionHidden(logical))
                continue;
            const QModelIndex cellThere = viewIndex(m_model->index(row, logical));
            if (cellThere.isValid() && (cellThere.flags() & Qt::ItemIsEditable))
                target = cellThere;
        }
    }
    if (target.isValid())
        m_view->setCurrentIndex(target);
    m_view->setFocus(Qt::OtherFocusReason);
}

QString Grid::footerText(const QString& fieldName) const {
    return m_footer->text(sourceColumn(fieldName));
}

void Grid::followCursor(int row, bool keepsCollapsed) {
    // m_following stops the call that moveCursor's own change would start again.
    if (m_following || row < 0 || !m_model)
        return;
    const QModelIndex current = m_view->currentIndex();
    if (GridDelegate::sourceRow(current) == row)
        return;
    // The current column is kept; with none, the first column shown is used, and column 0 when
    // none is shown.
    int column = current.isValid() ? current.column() : -1;
    for (int visual = 0; column < 0 && visual < m_groups->columnCount(); ++visual)
        if (!m_view->header()->isSectionHidden(m_view->header()->logicalIndex(visual)))
            column = m_view->header()->logicalIndex(visual);
    m_following = true;
    m_model->setFollowingCursor(true);
    const QModelIndex target = viewIndex(m_model->index(row, std::max(column, 0)));
    // Scrolling to a row opens its group.
    const bool scrolls = m_view->hasAutoScroll();
    // With keepsCollapsed, auto-scroll is turned off for this move, so moving onto a row in a
    // collapsed group leaves the group closed; the old setting comes back below.
    if (keepsCollapsed && target.parent().isValid() && !m_view->isExpanded(target.parent()))
        m_view->setAutoScroll(false);
    // Where the user chooses several rows, the row the cursor stands on is no choice of his.
    const auto mode = m_view->selectionMode();
    if (mode == QAbstractItemView::ExtendedSelection || mode == QAbstractItemView::MultiSelection)
        m_view->selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
    else
        m_view->setCurrentIndex(target);
    m_view->setAutoScroll(scrolls);
    m_model->setFollowingCursor(false);
    m_following = false;
}

// Rows read, filtered or grouped anew show where the dataset's cursor stands. Every view that
// shares the selection clears it in its own reset, the fixed edges and their headers too, so this
// runs after theirs.
void Grid::followCursorAfterReset() {
    // Only one connection is kept, always made last, so this handler runs after the others.
    disconnect(m_followAfterReset);
    m_followAfterReset = connect(m_groups, &QAbstractItemModel::modelReset, this, [this] {
        // Both ask a shown tree where its rows are, which lays every grouped row out: once the
        // events at hand are done, so that resets in a row lay them out once, as a paint would.
        if (m_groups->groupColumn() < 0 || !m_view->isVisible()) {
            settleRows();
            return;
        }
        if (std::exchange(m_settlePending, true))
            return;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // A direct settleRows in between clears the flag, so this queued call then does
                // nothing.
                if (std::exchange(m_settlePending, false))
                    settleRows();
            },
            Qt::QueuedConnection);
    });
}

// What was collapsed since the rows were grouped stays so.
void Grid::settleRows() {
    m_settlePending = false;
    fitTreeColumn();
    // Passing true keeps collapsed groups closed while the cursor is placed.
    if (m_model)
        followCursor(m_model->currentRow(), true);
}

void Grid::moveCursor(const QModelIndex& current) {
    // A negative row is ignored, as is a change made while the grid itself moves the cursor.
    const int row = GridDelegate::sourceRow(current);
    if (m_following || row < 0 || !m_model)
        return;
    m_following = true;
    m_model->setCurrentRow(row);
    m_following = false;
}
