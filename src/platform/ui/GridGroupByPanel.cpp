/*
 * Draws and handles the group-by panel. When it is ungrouped it shows a hint text. When grouped,
 * the caption is painted as a raised header section that can be dragged off the panel. Releasing
 * that drag outside the panel emits ungroupRequested. The drop marking is set from outside while a
 * header caption is dragged over the panel, which is checked with covers().
 */
#include "platform/ui/GridGroupByPanel.h"

#include "platform/ui/GridStyleSheet.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>

namespace {
// The inset of the caption box from the panel's edges.
constexpr int kMargin = 4;
// The horizontal room around the caption text inside its box.
constexpr int kPadding = 8;
} // namespace

GridGroupByPanel::GridGroupByPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("groupByPanel"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The panel's own background uses the Dark palette role. paintEvent only fills over it while a
    // drop is marked.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Dark);
}

QString GridGroupByPanel::hintText() {
    return tr("Drag a column header here to group by that column");
}

void GridGroupByPanel::setGroupCaption(const QString& caption) {
    m_caption = caption;
    // The size hint depends on the caption's width, so the layout has to ask again.
    updateGeometry();
    update();
}

bool GridGroupByPanel::covers(const QPoint& globalPos) const {
    // A hidden panel never counts as a drop target.
    return isVisible() && rect().contains(mapFromGlobal(globalPos));
}

void GridGroupByPanel::setDropMarked(bool on) {
    // Skipping the no-change case avoids repainting on every mouse move of a drag.
    if (m_marked == on)
        return;
    m_marked = on;
    update();
}

QRect GridGroupByPanel::captionRect() const {
    if (m_caption.isEmpty())
        return {};
    const int width = fontMetrics().horizontalAdvance(m_caption) + 2 * kPadding;
    // For example, a caption 100 pixels wide gives a box at (4, 4) that is 116 wide and as tall as
    // the panel less 8.
    return {kMargin, kMargin, width, height() - 2 * kMargin};
}

QSize GridGroupByPanel::sizeHint() const {
    const int text = fontMetrics().horizontalAdvance(m_caption.isEmpty() ? hintText() : m_caption);
    // The width fits whichever text is shown; the height is the font height plus 16.
    return {text + 2 * (kMargin + kPadding), fontMetrics().height() + 2 * kMargin + kPadding};
}

QSize GridGroupByPanel::minimumSizeHint() const {
    // A width of zero lets a layout squeeze the panel to any width while keeping its fixed height.
    return {0, sizeHint().height()};
}

void GridGroupByPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor background = palette().color(backgroundRole());
    if (m_marked) {
        background = palette().color(QPalette::Highlight).lighter(160);
        painter.fillRect(rect(), background);
    }
    if (m_caption.isEmpty()) {
        // The text colour is picked against whichever background is showing, marked or not.
        painter.setPen(readableTextOn(background));
        painter.drawText(rect().adjusted(kMargin + kPadding, 0, 0, 0),
                         Qt::AlignLeft | Qt::AlignVCenter, hintText());
        return;
    }
    QStyleOptionHeader option;
    option.initFrom(this);
    option.rect = captionRect();
    option.text = m_caption;
    option.textAlignment = Qt::AlignCenter;
    option.state |= QStyle::State_Raised | QStyle::State_Horizontal;
    if (m_draggingCaption)
        option.state |= QStyle::State_Sunken;
    style()->drawControl(QStyle::CE_Header, &option, &painter, this);
}

void GridGroupByPanel::mousePressEvent(QMouseEvent* event) {
    // A drag of the caption starts only with a left press inside the caption box.
    m_draggingCaption =
        event->button() == Qt::LeftButton && captionRect().contains(event->position().toPoint());
    update();
    QWidget::mousePressEvent(event);
}

void GridGroupByPanel::mouseMoveEvent(QMouseEvent* event) {
    if (m_draggingCaption)
        setCursor(rect().contains(event->position().toPoint()) ? Qt::ArrowCursor
                                                               : Qt::ForbiddenCursor);
    QWidget::mouseMoveEvent(event);
}

void GridGroupByPanel::mouseReleaseEvent(QMouseEvent* event) {
    const bool dragged = m_draggingCaption;
    m_draggingCaption = false;
    unsetCursor();
    update();
    // Ungrouping needs the drag to have started on the caption and to end with a left release
    // outside the panel. A release back inside does nothing.
    if (dragged && event->button() == Qt::LeftButton &&
        !rect().contains(event->position().toPoint()))
        emit ungroupRequested();
    QWidget::mouseReleaseEvent(event);
}
