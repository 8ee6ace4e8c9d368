/*
 * Icon list whose hovered item shows a highlighted picture. Mouse moves, a change of current item
 * and the pointer leaving all go through setHoveredItem, which moves the old item's image index
 * back by the offset and the new item's forward. Each item keeps the index it shows under
 * ImageRole and its info text under InfoRole, so the shift needs no other state and can be undone
 * from the item alone.
 */
#include "platform/ui/HoverIconList.h"

#include "platform/ui/IconList.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

constexpr int ImageRole = Qt::UserRole;
constexpr int InfoRole = Qt::UserRole + 1;

} // namespace

HoverIconList::HoverIconList(QWidget* parent) : QListWidget(parent) {
    setViewMode(QListView::IconMode);
    setIconSize({32, 32});
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setWordWrap(true);
    setMouseTracking(true);
    // Keyboard moves of the current item move the highlight too, so the arrows and the mouse share
    // one highlight.
    connect(this, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* current) { setHoveredItem(current); });
    // A deleted item may be the hovered one.
    connect(model(), &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) {
                // Only the pointer is dropped, so a later setHoveredItem does not touch the
                // removed item.
                if (m_hovered && row(m_hovered) >= first && row(m_hovered) <= last)
                    m_hovered = nullptr;
            });
}

void HoverIconList::setImages(const IconList* images, int highlightOffset) {
    m_images = images;
    m_offset = highlightOffset;
    // Re-shows each item's stored index from the new list; a hovered item keeps its shifted index,
    // so it stays highlighted.
    for (int i = 0; i < count(); ++i)
        showImage(item(i), imageIndexOf(item(i)));
}

QListWidgetItem* HoverIconList::addIconItem(const QString& caption, int imageIndex,
                                            const QString& info) {
    auto* added = new QListWidgetItem(caption, this);
    added->setData(InfoRole, info);
    added->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    showImage(added, imageIndex);
    return added;
}

QString HoverIconList::infoOf(const QListWidgetItem* item) {
    return item ? item->data(InfoRole).toString() : QString();
}

int HoverIconList::imageIndexOf(const QListWidgetItem* item) {
    return item ? item->data(ImageRole).toInt() : -1;
}

void HoverIconList::showImage(QListWidgetItem* item, int index) {
    item->setData(ImageRole, index);
    item->setIcon(m_images ? m_images->icon(index) : QIcon());
}

void HoverIconList::setHoveredItem(QListWidgetItem* item) {
    if (item == m_hovered)
        return;
    // With an offset of 10, an item showing image 3 shows 13 while hovered and 3 again once the
    // pointer leaves it.
    if (m_hovered)
        showImage(m_hovered, imageIndexOf(m_hovered) - m_offset);
    m_hovered = item;
    if (m_hovered)
        showImage(m_hovered, imageIndexOf(m_hovered) + m_offset);
    emit hoveredChanged(m_hovered);
}

void HoverIconList::mouseMoveEvent(QMouseEvent* event) {
    QListWidget::mouseMoveEvent(event);
    setHoveredItem(itemAt(event->position().toPoint()));
}

void HoverIconList::mouseReleaseEvent(QMouseEvent* event) {
    QListWidget::mouseReleaseEvent(event);
    // A release over empty space chooses nothing.
    if (QListWidgetItem* under = itemAt(event->position().toPoint()))
        emit itemChosen(under);
}

void HoverIconList::keyPressEvent(QKeyEvent* event) {
    // Return and Enter are handled here and never reach the list's own key handling; every other
    // key does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
        emit itemChosen(currentItem());
        return;
    }
    QListWidget::keyPressEvent(event);
}

void HoverIconList::leaveEvent(QEvent* event) {
    QListWidget::leaveEvent(event);
    setHoveredItem(nullptr);
}
