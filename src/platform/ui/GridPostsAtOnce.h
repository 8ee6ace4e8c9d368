#pragma once

#include <QStringList>

class Grid;

// Columns whose edits are posted as soon as their editor closes: the row leaves edit state
// with the new value, while the other columns' edits wait for the row to be left or saved.
class GridPostsAtOnce {
public:
    static void Watch(Grid& grid, QStringList fieldNames);
};
