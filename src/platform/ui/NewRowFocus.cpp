/*
 * Notes each visible grid's current new row when made. follow then focuses the first grid, in the
 * order found, that is still visible and enabled and whose current new row is now set (0 or more)
 * and differs from the noted one.
 */
#include "platform/ui/NewRowFocus.h"

#include "platform/ui/Grid.h"

NewRowFocus::NewRowFocus(QWidget* area) {
    if (!area)
        return;
    for (Grid* grid : area->findChildren<Grid*>())
        if (grid->isVisible())
            m_before.append({grid, grid->currentNewRow()});
}

void NewRowFocus::follow() const {
    for (const Shown& shown : m_before) {
        Grid* grid = shown.grid;
        if (!grid || !grid->isVisible() || !grid->isEnabled())
            continue;
        const int row = grid->currentNewRow();
        if (row >= 0 && row != shown.newRow) {
            grid->focusCurrentRow();
            return;
        }
    }
}
