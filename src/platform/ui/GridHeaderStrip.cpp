#include "GridHeaderStrip.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTreeView>

GridHeaderStrip::GridHeaderStrip(QTreeView* view, QWidget* parent) : QWidget(parent), m_view(view) {
    QHeaderView* columns = view->header();
    const auto repaint = [this] { update(); };
    connect(columns, &QHeaderView::sectionResized, this, repaint);
    connect(columns, &QHeaderView::sectionMoved, this, repaint);
    connect(columns, &QHeaderView::geometriesChanged, this, repaint);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize GridHeaderStrip::sizeHint() const {
    return {100, header()->fontMetrics().height() + 8};
}

QHeaderView* GridHeaderStrip::header() const {
    return m_view->header();
}

QRect GridHeaderStrip::sectionRect(int logicalIndex) const {
    if (header()->isSectionHidden(logicalIndex))
        return {};
    const int left = m_view->frameWidth() + header()->sectionViewportPosition(logicalIndex);
    return {left, 0, header()->sectionSize(logicalIndex), height()};
}

void GridHeaderStrip::paintCell(QPainter& painter, const QRect& rect, const QString& text,
                                Qt::Alignment alignment) const {
    QStyleOptionHeader option;
    option.initFrom(header());
    option.rect = rect;
    option.text = text;
    option.textAlignment = alignment;
    option.state |= QStyle::State_Raised | QStyle::State_Horizontal;
    painter.setFont(header()->font());
    style()->drawControl(QStyle::CE_Header, &option, &painter, this);
}
