/*
 * Shows one group of shortcut entries as a vertical icon list. Each entry's image index, data text
 * and tag are kept in item roles, so the list items are the only store of entries. entry and
 * entries read them back as Item values, which saveTo writes to a registry key and loadFrom reads
 * from one. Drops of the accepted mime type are passed out unchanged through itemDropped, and the
 * popup menu removes the row it was opened over.
 */
#include "platform/ui/SideBar.h"

#include "platform/os/RegistryKey.h"
#include "platform/ui/IconList.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>

namespace {
constexpr int kLargeImage = 32;
// Roles past Qt::UserRole hold the entry's own values; the caption is held as the item text.
const int DataRole = Qt::UserRole;
const int TagRole = Qt::UserRole + 1;
const int ImageRole = Qt::UserRole + 2;

// Builds the registry value name for one field of one entry: index 3 and "Caption" give
// "Item3Caption".
QString itemValue(int index, const char* name) {
    return QStringLiteral("Item%1%2").arg(index).arg(QLatin1String(name));
}
} // namespace

SideBar::SideBar(const QString& acceptedMimeType, QWidget* parent)
    : QListWidget(parent), m_mimeType(acceptedMimeType),
      m_removeAction(new QAction(QStringLiteral("Remove from Outlook Bar"), this)),
      m_popup(new QMenu(this)) {
    m_popup->addAction(m_removeAction);
    setViewMode(QListView::IconMode);
    setFlow(QListView::TopToBottom);
    setWrapping(false);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setWordWrap(true);
    setSpacing(4);
    setIconSize(QSize(kLargeImage, kLargeImage));
    // After the view mode, which takes the drops away from a list whose items stay in place.
    setDragDropMode(QAbstractItemView::DropOnly);
    // Drops arrive at the viewport, not at the list widget itself, so the viewport must accept
    // them too.
    viewport()->setAcceptDrops(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The click is reported as the full Item, rebuilt from the clicked row's roles.
    connect(this, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* clicked) { emit entryClicked(entry(row(clicked))); });
    // The row is read from the last popup and then reset to -1, so a later trigger without a fresh
    // popup removes nothing.
    connect(m_removeAction, &QAction::triggered, this, [this] {
        if (m_popupRow >= 0)
            removeEntry(m_popupRow);
        m_popupRow = -1;
    });
}

// The image is drawn from the current icon list and the size hint is set for the current width, so
// an added entry matches those already there.
void SideBar::addEntry(const Item& item) {
    auto* added = new QListWidgetItem(item.caption, this);
    added->setData(DataRole, item.data);
    added->setData(TagRole, item.tag);
    added->setData(ImageRole, item.imageIndex);
    drawImage(*added);
    fit(*added);
}

// Every entry is redrawn because icons are resolved from the image index only when drawn.
void SideBar::setImages(const IconList* images) {
    m_images = images;
    for (int i = 0; i < count(); ++i)
        drawImage(*item(i));
}

// With no icon list the entry shows an empty icon, but its image index stays in the role for a
// later setImages.
void SideBar::drawImage(QListWidgetItem& shown) const {
    shown.setIcon(m_images ? m_images->icon(shown.data(ImageRole).toInt()) : QIcon());
}

// A row outside the list gives a default Item: empty caption and data, image index and tag 0.
SideBar::Item SideBar::entry(int row) const {
    const QListWidgetItem* shown = item(row);
    if (!shown)
        return {};
    return {shown->text(), shown->data(ImageRole).toInt(), shown->data(DataRole).toString(),
            shown->data(TagRole).toInt()};
}

QList<SideBar::Item> SideBar::entries() const {
    QList<Item> all;
    for (int i = 0; i < count(); ++i)
        all << entry(i);
    return all;
}

void SideBar::removeEntry(int row) {
    delete takeItem(row);
}

void SideBar::loadFrom(const RegistryKey& key) {
    clear();
    // A missing GroupCaption gives a single space, like a new bar. A missing ItemCount gives an
    // empty bar, and any other missing value gives empty text or 0.
    groupCaption = key.readString(QStringLiteral("GroupCaption")).value_or(QStringLiteral(" "));
    const int stored = key.readInteger(QStringLiteral("ItemCount")).value_or(0);
    for (int i = 0; i < stored; ++i)
        addEntry({key.readString(itemValue(i, "Caption")).value_or(QString()),
                  key.readInteger(itemValue(i, "Image")).value_or(0),
                  key.readString(itemValue(i, "Data")).value_or(QString()),
                  key.readInteger(itemValue(i, "Tag")).value_or(0)});
}

void SideBar::saveTo(RegistryKey& key) const {
    // Every value under the key is deleted first, so entries past the new count do not remain.
    // Shrinking from 5 entries to 3 removes the Item3 and Item4 values.
    for (const QString& name : key.valueNames())
        key.deleteValue(name);
    key.writeString(QStringLiteral("GroupCaption"), groupCaption);
    const QList<Item> all = entries();
    key.writeInteger(QStringLiteral("ItemCount"), int(all.size()));
    for (int i = 0; i < all.size(); ++i) {
        key.writeString(itemValue(i, "Caption"), all[i].caption);
        key.writeInteger(itemValue(i, "Image"), all[i].imageIndex);
        key.writeString(itemValue(i, "Data"), all[i].data);
        key.writeInteger(itemValue(i, "Tag"), all[i].tag);
    }
}

void SideBar::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasFormat(m_mimeType))
        event->acceptProposedAction();
    else
        event->ignore();
}

void SideBar::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasFormat(m_mimeType))
        event->acceptProposedAction();
    else
        event->ignore();
}

void SideBar::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasFormat(m_mimeType)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit itemDropped(*event->mimeData());
}

void SideBar::contextMenuEvent(QContextMenuEvent* event) {
    // The row under the pointer is kept for the remove action, and the menu opens only when that
    // row is 0 or more.
    m_popupRow = row(itemAt(event->pos()));
    if (m_popupRow >= 0)
        m_popup->popup(event->globalPos());
}

void SideBar::resizeEvent(QResizeEvent* event) {
    // The base resize runs first, so the viewport already has its new width when each entry's size
    // hint is recomputed.
    QListWidget::resizeEvent(event);
    for (int i = 0; i < count(); ++i)
        fit(*item(i));
}

// Each item spans the bar, its picture centred above a caption of up to two lines.
void SideBar::fit(QListWidgetItem& shown) const {
    // With a 200-pixel viewport, spacing 4 and 16-pixel lines, an entry is 192 wide and 32 + 32 =
    // 64 tall.
    const int line = fontMetrics().height();
    shown.setSizeHint(QSize(viewport()->width() - 2 * spacing(), kLargeImage + 2 * line));
}
