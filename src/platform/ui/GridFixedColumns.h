#pragma once

#include <QObject>
#include <QPointer>
#include <optional>
#include <vector>

class GridDelegate;
class GridTreeView;

// The columns of fixed bands that stay at the left or right edge of a grid while its rows scroll
// sideways: each edge is a view of the same rows laid over the grid's view, showing only its
// columns, sharing the grid's selection, scrolling and expanded groups.
class GridFixedColumns : public QObject {
    Q_OBJECT
public:
    GridFixedColumns(GridTreeView* view, GridDelegate* delegate);

    enum class Edge { Left, Right };
    // The logical columns fixed at each edge; none hides the edge.
    void setColumns(std::vector<int> left, std::vector<int> right);
    // Where a fixed column starts, in the grid view's coordinates; nullopt for a column that
    // scrolls.
    std::optional<int> fixedLeft(int logical) const;
    GridTreeView* edgeView(Edge edge) const;

signals:
    void placed();
    // A fixed edge view now shows the grid's rows and shares its selection.
    void edgeMade();

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    GridTreeView* makeEdge();
    void place();
    int widthOf(const std::vector<int>& columns) const;

    GridTreeView* m_view;
    GridDelegate* m_delegate;
    QPointer<GridTreeView> m_left;
    QPointer<GridTreeView> m_right;
    std::vector<int> m_leftColumns;
    std::vector<int> m_rightColumns;
};
