#pragma once

#include "platform/ui/IncrementalSearch.h"

#include <QPointer>
#include <QTreeView>
#include <functional>

class GridDelegate;
class QKeyEvent;

// Sees a key before the grid does; true when it consumed it.
using GridKeyHook = std::function<bool(QKeyEvent* event)>;

// The tree view a grid shows its rows in: it keeps an editor open while its value is refused
// (the reason shown through Dialogs), passes keys to the screen's hook and searches as the user
// types.
class GridTreeView : public QTreeView {
    Q_OBJECT
public:
    explicit GridTreeView(GridDelegate* delegate, QWidget* parent = nullptr);

    void setKeyHook(GridKeyHook hook) { m_keyHook = std::move(hook); }
    // The cells in which typing starts the editor at once (a new row's), rather than searching.
    void setTypingEdits(std::function<bool(const QModelIndex& cell)> edits) {
        m_typingEdits = std::move(edits);
    }
    // 0: as high as the captions need; never less.
    void setHeaderHeight(int pixels);
    void setIncrementalSearch(bool on);
    // A group row's caption runs across the row from the first shown column; a view beside the
    // one that shows it shows the group's summaries under their columns instead.
    void setShowsGroupCaptions(bool on) { m_groupCaptions = on; }
    bool showsGroupCaptions() const { return m_groupCaptions; }
    const IncrementalSearch& search() const { return m_search; }
    // The cell editor open in the view; null when none is.
    QWidget* openEditor() const;
    // Writes what the open cell editor holds into its cell, as leaving the cell would, and closes
    // the editor; false when the value is refused: the reason is shown (again, when asked to)
    // and the editor stays.
    bool commitEditor(bool askAgain = true);
    // Every row, in groups too, whatever columns are hidden or moved (Ctrl+A).
    void selectAll() override;

protected:
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Tab goes on to the next cell of the row (back with Shift+Tab), as in a sheet, and from the
    // row's last cell to the next row.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    bool searchKey(QKeyEvent* event);
    // Opens the current cell's editor with the key typed; false when it does not edit.
    bool typeIntoCell(QKeyEvent* event);
    void keepEditing(QWidget* editor);
    // Shows why the editor's value is refused, once per value unless `always`; false when it is
    // not refused.
    bool refuse(QWidget* editor, bool always);

    GridDelegate* m_delegate;
    GridKeyHook m_keyHook;
    std::function<bool(const QModelIndex&)> m_typingEdits;
    IncrementalSearch m_search;
    bool m_searchEnabled = true;
    bool m_groupCaptions = true;
    bool m_searching = false;
    // While the reason of a refusal is showing, its box has the focus: the editor stays.
    bool m_refusing = false;
    bool m_committingEditor = false;
    QPointer<QWidget> m_refusedEditor;
    QString m_refusedValue; // one box per refused value, however many ways it is left
};
