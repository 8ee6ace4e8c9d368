/*
 * Extends QHeaderView with an adjustable minimum height and with dragging a caption out of the
 * header. A left press on a section body arms the drag. Once the pointer leaves the header
 * vertically by more than the drag distance, the base header is told the pointer returned to the
 * press point so the column snaps back. After that, positions go out as signals instead. Coming
 * back in hands the move back to the header.
 */
#include "platform/ui/GridHeaderView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyle>
#include <algorithm>

GridHeaderView::GridHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

void GridHeaderView::setHeight(int pixels) {
    m_height = pixels;
    // Makes the layout ask for the new size hint.
    updateGeometry();
}

QSize GridHeaderView::sizeHint() const {
    QSize size = QHeaderView::sizeHint();
    size.setHeight(std::max(size.height(), m_height));
    return size;
}

// A press there resizes the column.
bool GridHeaderView::onSectionEdge(const QPoint& pos) const {
    const int logical = logicalIndexAt(pos);
    // No section under the point counts as an edge, so no drag out can start from empty header
    // space.
    if (logical < 0)
        return true;
    const int margin = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
    const int left = sectionViewportPosition(logical);
    const int right = left + sectionSize(logical);
    // For example, with a section at 100, 80 wide and a grip margin of 4, presses below 104 or
    // above 176 count as resizing.
    return pos.x() < left + margin || pos.x() > right - margin;
}

bool GridHeaderView::outside(const QPoint& pos) const {
    const int reach = QApplication::startDragDistance();
    // The start-drag distance of slack means a small vertical wobble during a column move doesn't
    // count as leaving.
    return pos.y() < -reach || pos.y() > viewport()->height() + reach;
}

void GridHeaderView::moveBack(QMouseEvent* event, QEvent::Type type) {
    QMouseEvent back(type, QPointF(m_pressPos), event->globalPosition(), event->button(),
                     event->buttons(), event->modifiers());
    type == QEvent::MouseMove ? QHeaderView::mouseMoveEvent(&back)
                              : QHeaderView::mouseReleaseEvent(&back);
}

void GridHeaderView::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    m_out = false;
    // Only a left press on a section body, with dragging out on, arms a drag. The press point is
    // still passed to the base class, so moving and resizing work as usual.
    m_pressed = m_dragOut && event->button() == Qt::LeftButton && !onSectionEdge(pos)
                    ? logicalIndexAt(pos)
                    : -1;
    m_pressPos = pos;
    QHeaderView::mousePressEvent(event);
}

void GridHeaderView::mouseMoveEvent(QMouseEvent* event) {
    if (m_pressed < 0 || !(event->buttons() & Qt::LeftButton)) {
        QHeaderView::mouseMoveEvent(event);
        return;
    }
    const bool out = outside(event->position().toPoint());
    if (out != m_out) {
        m_out = out;
        // On leaving, the header gets a move to the press point so the column falls back. On
        // coming back, listeners are told the drag out ended and the base takes the real moves
        // again.
        if (out)
            moveBack(event, QEvent::MouseMove);
        else
            emit sectionDragEnded();
    }
    if (out)
        emit sectionDraggedOut(m_pressed, event->globalPosition().toPoint());
    else
        QHeaderView::mouseMoveEvent(event);
}

void GridHeaderView::mouseReleaseEvent(QMouseEvent* event) {
    const int pressed = m_pressed;
    const bool out = m_out;
    // The state is cleared before any signals, so handlers see a finished drag.
    m_pressed = -1;
    m_out = false;
    if (pressed < 0 || !out) {
        QHeaderView::mouseReleaseEvent(event);
        if (pressed >= 0)
            emit sectionDragEnded();
        return;
    }
    // The base class gets its release at the press point, so the column ends where it started.
    moveBack(event, QEvent::MouseButtonRelease);
    emit sectionDroppedOut(pressed, event->globalPosition().toPoint());
}
