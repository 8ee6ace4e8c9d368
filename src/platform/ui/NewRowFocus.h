#pragma once

#include <QList>
#include <QPointer>

class Grid;
class QWidget;

// What an action that adds a row leaves to the user: bar buttons take no focus, so without this
// the focus stays where it was (often the navigation tree) and what he types next goes there.
// Made before the action, it notes the new rows the grids of an area show; after it, a grid
// whose current row has become a new one takes the focus on it.
class NewRowFocus {
public:
    explicit NewRowFocus(QWidget* area);
    void follow() const;

private:
    struct Shown {
        QPointer<Grid> grid;
        int newRow;
    };
    QList<Shown> m_before;
};
