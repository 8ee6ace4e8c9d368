#pragma once

#include <QString>
#include <functional>

class Grid;

// The grid's own insert and delete of rows: Insert starts a new row, Ctrl+Del deletes the focused
// one once the grid's question is answered yes. What either does to the data is the screen's.
class GridRowKeys {
public:
    static const QString DeleteQuestion; // "Delete record?"

    static void Watch(Grid& grid, std::function<void()> insert, std::function<void()> remove);
};
