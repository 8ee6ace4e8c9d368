/*
 * Base for strips that run alongside a grid's rows, such as the footer. Each cell is placed over
 * the matching header section and repainted whenever the header's sections change or the view
 * scrolls sideways. Subclasses paint with sectionRect() and paintCell(). An optional callback
 * gives fixed x positions for pinned columns, which then stay put while the others scroll.
 */
#include "platform/ui/GridHeaderStrip.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTreeView>
#include <algorithm>

// Subclasses can override columnsChanged() to do more than repaint when these fire.
GridHeaderStrip::GridHeaderStrip(QTreeView* view, QWidget* parent) : QWidget(parent), m_view(view) {
    QHeaderView* columns = view->header();
    const auto repaint = [this] { columnsChanged(); };
    connect(columns, &QHeaderView::sectionResized, this, repaint);
    connect(columns, &QHeaderView::sectionMoved, this, repaint);
    connect(columns, &QHeaderView::geometriesChanged, this, repaint);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize GridHeaderStrip::sizeHint() const {
    // Only the height matters, because the size policy fixes it: the header font's height plus 8.
    return {100, header()->fontMetrics().height() + 8};
}

void GridHeaderStrip::setFixedPlaces(std::function<std::optional<int>(int)> places) {
    m_fixed = std::move(places);
    update();
}

// A fixed column ahead of every scrolling one is fixed at the left; after them, at the right,
// wherever that edge stands when all columns fit.
QRect GridHeaderStrip::scrollingArea() const {
    QRect area = rect();
    const QHeaderView* columns = header();
    int firstScrolling = columns->count();
    // firstScrolling becomes the lowest visual index among the visible scrolling columns, or the
    // column count when there are none.
    for (int logical = 0; logical < columns->count(); ++logical)
        if (!columns->isSectionHidden(logical) && !isFixed(logical))
            firstScrolling = std::min(firstScrolling, columns->visualIndex(logical));
    for (int logical = 0; logical < columns->count(); ++logical)
        if (isFixed(logical)) {
            const QRect r = sectionRect(logical);
            if (columns->visualIndex(logical) < firstScrolling)
                area.setLeft(std::max(area.left(), r.right() + 1));
            else
                area.setRight(std::min(area.right(), r.left() - 1));
        }
    return area;
}

QHeaderView* GridHeaderStrip::header() const {
    return m_view->header();
}

QRect GridHeaderStrip::sectionRect(int logicalIndex) const {
    if (header()->isSectionHidden(logicalIndex))
        return {};
    const std::optional<int> fixed = m_fixed ? m_fixed(logicalIndex) : std::nullopt;
    const int left =
        fixed ? *fixed : m_view->frameWidth() + header()->sectionViewportPosition(logicalIndex);
    return {left, 0, header()->sectionSize(logicalIndex), height()};
}

void GridHeaderStrip::paintCell(QPainter& painter, const QRect& rect, const QString& text,
                                Qt::Alignment alignment) const {
    QStyleOptionHeader option;
    // State, palette and direction come from the header, so the cell looks like a header section.
    option.initFrom(header());
    option.rect = rect;
    option.text = text;
    option.textAlignment = alignment;
    option.state |= QStyle::State_Raised | QStyle::State_Horizontal;
    painter.setFont(header()->font());
    style()->drawControl(QStyle::CE_Header, &option, &painter, this);
}
