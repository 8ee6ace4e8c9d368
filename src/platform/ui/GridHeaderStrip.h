#pragma once

#include <QWidget>

class QHeaderView;
class QTreeView;

// A strip above or below a grid's rows whose cells line up with the column header's sections,
// following their sizes, moves and the horizontal scrolling.
class GridHeaderStrip : public QWidget {
    Q_OBJECT
public:
    explicit GridHeaderStrip(QTreeView* view, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    QHeaderView* header() const;
    // Where the section stands in this strip; empty for a hidden section.
    QRect sectionRect(int logicalIndex) const;
    // Paints one cell of the strip like a header section.
    void paintCell(QPainter& painter, const QRect& rect, const QString& text,
                   Qt::Alignment alignment) const;

private:
    QTreeView* m_view;
};
