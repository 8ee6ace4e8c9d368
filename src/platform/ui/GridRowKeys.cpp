/*
 * Adds row keys to a grid through its key hook. Insert with no modifiers runs the insert callback.
 * Ctrl+Delete asks for confirmation and runs the remove callback on Yes.
 */
#include "platform/ui/GridRowKeys.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"

#include <QKeyEvent>

const QString GridRowKeys::DeleteQuestion = QStringLiteral("Delete record?");

void GridRowKeys::Watch(Grid& grid, std::function<void()> insert, std::function<void()> remove) {
    // The view hears keys only while no cell is being edited.
    grid.setKeyHook([insert = std::move(insert), remove = std::move(remove)](QKeyEvent* event) {
        // The keypad flag is ignored, so keypad Insert and Delete behave like the main keys.
        const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
        if (event->key() == Qt::Key_Insert && modifiers == Qt::NoModifier) {
            insert();
            return true;
        }
        if (event->key() == Qt::Key_Delete && modifiers == Qt::ControlModifier) {
            if (Dialogs::messageDlg(DeleteQuestion, DialogKind::Confirmation,
                                    DialogButton::Yes | DialogButton::No) == DialogButton::Yes)
                remove();
            // The key counts as handled even when the answer is No, so the grid takes no other
            // action on it.
            return true;
        }
        // Every other key returns false and goes on to the grid unchanged.
        return false;
    });
}
