#pragma once

#include <QWidget>
#include <functional>
#include <optional>

class QHeaderView;
class QTreeView;

// A strip above or below a grid's rows whose cells line up with the column header's sections,
// following their sizes, moves and the horizontal scrolling.
class GridHeaderStrip : public QWidget {
    Q_OBJECT
public:
    explicit GridHeaderStrip(QTreeView* view, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // Where the columns of fixed bands start, in the view's coordinates (nullopt: it scrolls).
    void setFixedPlaces(std::function<std::optional<int>(int logicalIndex)> places);

protected:
    // The columns were resized, moved or scrolled.
    virtual void columnsChanged() { update(); }
    QHeaderView* header() const;
    // Where the section stands in this strip; empty for a hidden section.
    QRect sectionRect(int logicalIndex) const;
    bool isFixed(int logicalIndex) const { return m_fixed && m_fixed(logicalIndex); }
    // The strip between the columns fixed at its edges, where the other columns show.
    QRect scrollingArea() const;
    // Paints one cell of the strip like a header section.
    void paintCell(QPainter& painter, const QRect& rect, const QString& text,
                   Qt::Alignment alignment) const;

private:
    QTreeView* m_view;
    std::function<std::optional<int>(int)> m_fixed;
};
