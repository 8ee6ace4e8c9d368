#include "GridHeaderView.h"

#include <algorithm>

GridHeaderView::GridHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

void GridHeaderView::setHeight(int pixels) {
    m_height = pixels;
    updateGeometry();
}

QSize GridHeaderView::sizeHint() const {
    QSize size = QHeaderView::sizeHint();
    size.setHeight(std::max(size.height(), m_height));
    return size;
}
