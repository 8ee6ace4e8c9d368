#pragma once

#include <QEvent>
#include <QHeaderView>

// A grid's column header: as high as the view asks, or as its captions need when that is more.
// With dragging out on, a caption pulled up or down out of the header is told of while it moves
// and where it is let go, for the grid's group-by panel; moving it along the header still moves
// the column.
class GridHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit GridHeaderView(QWidget* parent = nullptr);

    // 0: as high as the captions need.
    void setHeight(int pixels);
    int askedHeight() const { return m_height; }
    QSize sizeHint() const override;

    void setDragOut(bool on) { m_dragOut = on; }

signals:
    void sectionDraggedOut(int logicalIndex, const QPoint& globalPos);
    // Let go outside the header; the column stays where it was.
    void sectionDroppedOut(int logicalIndex, const QPoint& globalPos);
    // Back in the header, or let go there.
    void sectionDragEnded();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool onSectionEdge(const QPoint& pos) const;
    bool outside(const QPoint& pos) const;
    // Hands the header the press point again, so that the column falls back into its place.
    void moveBack(QMouseEvent* event, QEvent::Type type);

    int m_height = 0;
    bool m_dragOut = false;
    int m_pressed = -1; // the section a drag out may start from
    QPoint m_pressPos;
    bool m_out = false;
};
