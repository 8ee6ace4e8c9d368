#pragma once

#include "platform/ui/Grid.h"

#include <QApplication>
#include <QTest>

// A click on the cell, as the user picks its row.
inline void clickCell(Grid& grid, const QModelIndex& cell) {
    grid.view()->scrollTo(cell);
    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {},
                      grid.view()->visualRect(cell).center());
}

// A click on the cell of the grid's row under `field`, as the user picks the row.
inline void clickCell(Grid& grid, int row, const char* field) {
    clickCell(grid, grid.cell(row, QString::fromLatin1(field)));
}

// A double click on the cell, as the user opens its editor: the editor, which has the focus by
// then, or null when the cell opens none.
inline QWidget* openCell(Grid& grid, const QModelIndex& cell) {
    QTreeView& view = *grid.view();
    clickCell(grid, cell);
    const QPoint at = view.visualRect(cell).center();
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, at);
    QWidget* editor = view.indexWidget(cell);
    const QWidget* focused = QApplication::focusWidget();
    return editor && focused && (focused == editor || editor->isAncestorOf(focused)) ? editor
                                                                                     : nullptr;
}

// Types `text` over what the focused editor holds, as the user types over a value he mends.
inline void typeOverFocused(const QString& text) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), text);
}

// Opens the cell's editor and types `text` over what it shows, the user staying in the editor:
// the editor, or null when the cell opens none.
inline QWidget* typeOverCell(Grid& grid, const QModelIndex& cell, const QString& text) {
    QWidget* editor = openCell(grid, cell);
    if (editor)
        typeOverFocused(text);
    return editor;
}
