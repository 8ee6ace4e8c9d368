#pragma once

#include "platform/ui/Grid.h"

#include <QTest>

// A click on the cell of the grid's row under `field`, as the user picks the row.
inline void clickCell(Grid& grid, int row, const char* field) {
    const QModelIndex cell = grid.cell(row, QString::fromLatin1(field));
    grid.view()->scrollTo(cell);
    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {},
                      grid.view()->visualRect(cell).center());
}
