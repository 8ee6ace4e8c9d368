#pragma once

#include <QListWidget>

class IconList;

// A list of large icons that follows the mouse: the item under the pointer shows its image's
// highlighted variant (a fixed number of places further on in the image list) and is announced,
// and Enter or a click on an item chooses it.
class HoverIconList : public QListWidget {
    Q_OBJECT
public:
    explicit HoverIconList(QWidget* parent = nullptr);

    // The list is not this one's.
    void setImages(const IconList* images, int highlightOffset);
    QListWidgetItem* addIconItem(const QString& caption, int imageIndex, const QString& info);
    static QString infoOf(const QListWidgetItem* item);
    // The image the item shows now, the highlighted one while it is hovered.
    static int imageIndexOf(const QListWidgetItem* item);

    QListWidgetItem* hoveredItem() const { return m_hovered; }
    // Moves the highlight to the item; null takes it off.
    void setHoveredItem(QListWidgetItem* item);

signals:
    void hoveredChanged(QListWidgetItem* item);
    void itemChosen(QListWidgetItem* item);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void showImage(QListWidgetItem* item, int index);

    const IconList* m_images = nullptr;
    int m_offset = 0;
    QListWidgetItem* m_hovered = nullptr;
};
