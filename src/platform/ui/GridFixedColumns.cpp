/*
 * Keeps chosen columns pinned to the left or right edge of a grid while the rest scroll sideways.
 * Each pinned band is a second GridTreeView laid over the grid's view. It shares the grid's model
 * and selection model, and its vertical scrolling and expanded groups are mirrored both ways.
 * place() does all the layout: it copies column visibility, sizes and order from the grid's header
 * and positions each band. It runs again whenever the header changes, the grid scrolls sideways,
 * the grid view is resized or shown, or the model resets. The edges are made lazily by
 * setColumns().
 */
#include "platform/ui/GridFixedColumns.h"

#include "platform/ui/GridDelegate.h"
#include "platform/ui/GridTreeView.h"
#include "platform/ui/GroupModel.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>

// The object is parented to the view, so it goes away with it. Horizontal scrolling is watched
// because the right band's position depends on where its first column currently stands.
GridFixedColumns::GridFixedColumns(GridTreeView* view, GridDelegate* delegate)
    : QObject(view), m_view(view), m_delegate(delegate) {
    view->installEventFilter(this);
    QHeaderView* header = view->header();
    const auto replace = [this] { place(); };
    connect(header, &QHeaderView::sectionResized, this, replace);
    connect(header, &QHeaderView::sectionMoved, this, replace);
    connect(header, &QHeaderView::geometriesChanged, this, replace);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, replace);
    connect(view->horizontalScrollBar(), &QScrollBar::rangeChanged, this, replace);
}

// Builds one band without scroll bars, frame or focus, so the grid's own view keeps the keyboard
// and the scroll bars. Its columns can't be moved from the band itself; their order follows the
// grid's.
GridTreeView* GridFixedColumns::makeEdge() {
    auto* edge = new GridTreeView(m_delegate, m_view);
    m_delegate->setSearch(&m_view->search()); // the grid's own view keeps the search
    edge->setModel(m_view->model());
    edge->setSelectionModel(m_view->selectionModel());
    edge->setUniformRowHeights(true);
    edge->setSelectionBehavior(m_view->selectionBehavior());
    edge->setSelectionMode(m_view->selectionMode());
    edge->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edge->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edge->setFrameShape(QFrame::NoFrame);
    edge->setFocusPolicy(Qt::NoFocus);
    edge->header()->setSectionsMovable(false);
    edge->header()->setStretchLastSection(false);
    QScrollBar* rows = m_view->verticalScrollBar();
    // The two-way link stops after one round trip, because QScrollBar::setValue emits valueChanged
    // only when the value actually changes.
    connect(rows, &QScrollBar::valueChanged, edge->verticalScrollBar(), &QScrollBar::setValue);
    connect(edge->verticalScrollBar(), &QScrollBar::valueChanged, rows, &QScrollBar::setValue);
    connect(m_view, &QTreeView::expanded, edge, &QTreeView::expand);
    connect(m_view, &QTreeView::collapsed, edge, &QTreeView::collapse);
    connect(edge, &QTreeView::expanded, m_view, &QTreeView::expand);
    connect(edge, &QTreeView::collapsed, m_view, &QTreeView::collapse);
    // The lambda runs with the edge as its context object, so the connection is dropped when that
    // edge is destroyed.
    connect(m_view->model(), &QAbstractItemModel::modelReset, edge, [this, edge] {
        // The grid view notes its expanded groups after the reset; the edge follows them.
        const auto* groups = qobject_cast<const GroupModel*>(m_view->model());
        for (int g = 0; groups && g < groups->groupCount(); ++g) {
            const QModelIndex group = groups->index(g, 0);
            edge->setExpanded(group, m_view->isExpanded(group));
        }
        place();
    });
    emit edgeMade();
    return edge;
}

// Edges are created on first need and kept afterwards. Passing an empty list later does not delete
// the edge; place() hides it instead, because its width comes out as zero.
void GridFixedColumns::setColumns(std::vector<int> left, std::vector<int> right) {
    m_leftColumns = std::move(left);
    m_rightColumns = std::move(right);
    if (!m_leftColumns.empty() && !m_left)
        m_left = makeEdge();
    if (!m_rightColumns.empty() && !m_right) {
        m_right = makeEdge();
        // Group captions are drawn once, by the left band or the grid itself, rather than repeated
        // at the right edge.
        m_right->setShowsGroupCaptions(false);
    }
    place();
}

GridTreeView* GridFixedColumns::edgeView(Edge edge) const {
    return edge == Edge::Left ? m_left.data() : m_right.data();
}

// Sums the grid header's current sizes of the given columns, and hidden columns add nothing. For
// example, columns of 80 and 120 with the 120 one hidden give 80.
int GridFixedColumns::widthOf(const std::vector<int>& columns) const {
    int width = 0;
    for (int logical : columns)
        if (!m_view->header()->isSectionHidden(logical))
            width += m_view->header()->sectionSize(logical);
    return width;
}

// Only a visible edge counts, so a column pinned to a hidden edge reports nullopt as if it
// scrolls. The x position is the edge's own x plus the column's position inside the edge's header.
std::optional<int> GridFixedColumns::fixedLeft(int logical) const {
    for (const auto& [edge, columns] :
         {std::pair{m_left.data(), &m_leftColumns}, {m_right.data(), &m_rightColumns}})
        if (edge && !edge->isHidden() &&
            std::find(columns->begin(), columns->end(), logical) != columns->end())
            return edge->x() + edge->header()->sectionViewportPosition(logical);
    return std::nullopt;
}

void GridFixedColumns::place() {
    const QHeaderView* header = m_view->header();
    const QRect viewport = m_view->viewport()->geometry();
    const int top = header->isVisible() ? header->geometry().top() : viewport.top();
    // Syncs one band and places it at x. It hides the band when none of its columns are visible.
    const auto show = [&](GridTreeView* edge, const std::vector<int>& columns, int x) {
        if (!edge)
            return;
        const int width = widthOf(columns);
        edge->setVisible(width > 0);
        if (width == 0)
            return;
        // In the band, every column except the pinned ones is hidden, and pinned columns hidden in
        // the grid stay hidden. Pinned columns take their width from the grid.
        for (int logical = 0; logical < header->count(); ++logical) {
            const bool fixedHere =
                std::find(columns.begin(), columns.end(), logical) != columns.end();
            edge->header()->setSectionHidden(logical,
                                             !fixedHere || header->isSectionHidden(logical));
            if (fixedHere)
                edge->header()->resizeSection(logical, header->sectionSize(logical));
        }
        // Walks the grid's visual order and moves each logical column into the same visual slot in
        // the band, so after the loop both headers list columns in the same order.
        for (int visual = 0; visual < header->count(); ++visual)
            edge->header()->moveSection(edge->header()->visualIndex(header->logicalIndex(visual)),
                                        visual);
        edge->setTreePosition(m_view->treePosition());
        edge->setRootIsDecorated(m_view->rootIsDecorated());
        edge->setHeaderHeight(header->height());
        // The band starts at the header's top, or at the viewport's top when the header is hidden,
        // so it covers its own header as well as the rows.
        edge->setGeometry(x, top, width, viewport.bottom() - top + 1);
        edge->verticalScrollBar()->setValue(m_view->verticalScrollBar()->value());
        // Raised above the grid's viewport so the pinned cells paint over the scrolling ones.
        edge->raise();
    };
    show(m_left, m_leftColumns, viewport.left());
    if (!m_rightColumns.empty()) {
        // At the right edge, or where the columns stand when every column fits.
        const int natural =
            viewport.left() + header->sectionViewportPosition(m_rightColumns.front());
        // For example, take a viewport from 0 to 799 and right columns 150 wide: the right edge
        // would sit at 650. If every column fits and the first right column naturally stands at
        // 500, the min picks 500 and the band sits exactly where that column already is.
        show(m_right, m_rightColumns,
             std::min(viewport.right() + 1 - widthOf(m_rightColumns), natural));
    }
    emit placed();
}

// The event is passed on unchanged, so the grid view still handles its own resize and show.
bool GridFixedColumns::eventFilter(QObject* object, QEvent* event) {
    if (object == m_view && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        place();
    return QObject::eventFilter(object, event);
}
