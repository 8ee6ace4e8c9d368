#pragma once

#include <QListWidget>

class IconList;
class QMenu;
class QMimeData;
class RegistryKey;

// A bar of shortcuts in one group: each item has a caption, an image index, a data text and a
// tag. It accepts drops of one mime type and hands them to its owner, who decides what item they
// become; its popup menu removes the item under it. It stores its group and items under a
// registry key.
// The item under the popup menu is the one its remove action takes away.
class SideBar : public QListWidget {
    Q_OBJECT
public:
    struct Item {
        QString caption;
        int imageIndex = 0;
        QString data;
        int tag = 0;
        bool operator==(const Item&) const = default;
    };

    SideBar(const QString& acceptedMimeType, QWidget* parent = nullptr);

    QString groupCaption = QStringLiteral(" ");

    void addEntry(const Item& item);
    Item entry(int row) const;
    QList<Item> entries() const;
    void removeEntry(int row);
    QAction* removeAction() const { return m_removeAction; }

    // Replaces the items by those stored under the key; a key without them leaves the bar empty.
    void loadFrom(const RegistryKey& key);
    void saveTo(RegistryKey& key) const;

    // The pictures its items draw, large, above their captions; null draws none. The list is not
    // the bar's.
    void setImages(const IconList* images);

signals:
    void itemDropped(const QMimeData& data);
    void entryClicked(const SideBar::Item& item);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void drawImage(QListWidgetItem& shown) const;
    void fit(QListWidgetItem& shown) const;

    QString m_mimeType;
    const IconList* m_images = nullptr;
    QAction* m_removeAction;
    QMenu* m_popup;
    int m_popupRow = -1;
};
