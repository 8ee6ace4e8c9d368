/*
 * Shows a grid's rows and guards its cell editors: every commit goes through refuse, which asks
 * the delegate whether the editor's value is refused and shows the reason through Dialogs once per
 * value, while closeEditor and keepEditing leave the editor open and give it the focus back.
 * m_refusing and m_committingEditor stop commits and closes from re-entering while the message box
 * is up or a commit runs. Keys go first to the screen's hook, then to typing into a cell, then to
 * the incremental search, and last to QTreeView; the search reads cells through the delegate.
 */
#include "platform/ui/GridTreeView.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/EditorCommit.h"
#include "platform/ui/GridDelegate.h"
#include "platform/ui/GridHeaderView.h"

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <functional>

GridTreeView::GridTreeView(GridDelegate* delegate, QWidget* parent)
    : QTreeView(parent), m_delegate(delegate) {
    setHeader(new GridHeaderView(this));
    setItemDelegate(delegate);
    // The search matches each cell's text as the delegate shows it.
    m_search.setTextOf([delegate](const QModelIndex& index) { return delegate->textOf(index); });
    delegate->setSearch(&m_search);
    // Registers commitEditor with EditorCommit for this view.
    EditorCommit::install(this, [this] { return commitEditor(); });
}

void GridTreeView::setHeaderHeight(int pixels) {
    auto* columns = static_cast<GridHeaderView*>(header());
    // An unchanged height lays nothing out again.
    if (columns->askedHeight() == pixels)
        return;
    columns->setHeight(pixels);
    if (isVisible())
        updateGeometries(); // the rows start below the header's size hint
}

void GridTreeView::setIncrementalSearch(bool on) {
    m_searchEnabled = on;
    // Switching either way drops any text already typed into the search.
    m_search.clear();
}

bool GridTreeView::refuse(QWidget* editor, bool always) {
    const auto reason = m_delegate->refusal(editor);
    if (!reason)
        return false;
    const QString value = m_delegate->editorValue(editor).toString();
    // Example: leaving the same editor twice with "abc" shows the box once; a changed value,
    // another editor or `always` shows it again. The editor and value are remembered even when the
    // box is skipped.
    const bool shown = !always && editor == m_refusedEditor && value == m_refusedValue;
    m_refusedEditor = editor;
    m_refusedValue = value;
    if (!shown) {
        // While the modal box has the focus, commitData and closeEditor see this flag and leave
        // the editor alone.
        m_refusing = true;
        Dialogs::messageDlg(*reason, DialogKind::Warning, DialogButton::Ok);
        m_refusing = false;
    }
    return true;
}

void GridTreeView::commitData(QWidget* editor) {
    // A refused value never reaches the model; the editor stays open.
    if (m_refusing || refuse(editor, false))
        return;
    // Once a value is taken, a later refusal of the same text shows its box again.
    m_refusedEditor = nullptr;
    QTreeView::commitData(editor);
}

QWidget* GridTreeView::openEditor() const {
    if (state() != EditingState)
        return nullptr;
    // The editor is the viewport child that the view itself holds as its cell's widget.
    for (QWidget* child : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QModelIndex cell = GridDelegate::indexOf(child);
        if (cell.isValid() && indexWidget(cell) == child)
            return child;
    }
    return nullptr;
}

bool GridTreeView::commitEditor(bool askAgain) {
    // Re-entered while a box shows or a commit runs: nothing more to do, reported as done.
    if (m_refusing || m_committingEditor)
        return true;
    // The QPointer turns null if committing destroys the editor, which is checked before closing
    // it.
    const QPointer<QWidget> editor = openEditor();
    if (!editor)
        return true;
    // Reset to false on every return below.
    const QScopedValueRollback committing(m_committingEditor, true);
    if (refuse(editor, askAgain)) {
        keepEditing(editor);
        return false;
    }
    m_refusedEditor = nullptr;
    QTreeView::commitData(editor);
    if (editor)
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

void GridTreeView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    if (hint == QAbstractItemDelegate::RevertModelCache && !m_refusing)
        m_refusedEditor = nullptr; // Escape drops the refused value with the editor
    // Enter takes the cell's value and Escape drops it; either way the row stays being edited,
    // where it is, with what the user put into its other cells, until the row is left.
    const bool sameRow = editor && GridDelegate::indexOf(editor).row() == currentIndex().row() &&
                         GridDelegate::indexOf(editor).parent() == currentIndex().parent();
    // Example: Enter in a cell of the current row gives SubmitModelCache, turned into NoHint, so
    // the row's cache is neither submitted nor reverted by this close.
    if (sameRow && (hint == QAbstractItemDelegate::SubmitModelCache ||
                    hint == QAbstractItemDelegate::RevertModelCache))
        hint = QAbstractItemDelegate::NoHint;
    // A refused editor is not closed; keepEditing hands the focus back to it.
    if (m_refusing || (editor && editor == m_refusedEditor)) {
        keepEditing(editor);
        return;
    }
    QTreeView::closeEditor(editor, hint);
}

void GridTreeView::keepEditing(QWidget* editor) {
    // A persistent index still points at the cell if rows move before the queued call runs.
    const QPersistentModelIndex cell = GridDelegate::indexOf(editor);
    // Leaving the cell by the mouse or the keyboard moved the current cell already: back to it,
    // once the move is done.
    QMetaObject::invokeMethod(
        this,
        [this, cell, editor = QPointer<QWidget>(editor)] {
            // Queued, so it runs after the move that left the cell; an invalid index means the row
            // is gone.
            if (cell.isValid() && currentIndex() != cell)
                setCurrentIndex(cell);
            if (editor)
                editor->setFocus();
        },
        Qt::QueuedConnection);
}

void GridTreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // Moving the cursor ends the search; the search's own moves, made under m_searching, keep the
    // typed text.
    if (!m_searching)
        m_search.clear();
    QTreeView::currentChanged(current, previous);
}

void GridTreeView::keyPressEvent(QKeyEvent* event) {
    // While an editor is open none of the three below sees the key; it goes straight to QTreeView.
    if (m_keyHook && state() != EditingState && m_keyHook(event))
        return;
    if (state() != EditingState && typeIntoCell(event))
        return;
    if (m_searchEnabled && state() != EditingState && searchKey(event))
        return;
    QTreeView::keyPressEvent(event);
}

bool GridTreeView::typeIntoCell(QKeyEvent* event) {
    const QModelIndex current = currentIndex();
    const QString text = event->text();
    const bool typing =
        !text.isEmpty() && text.at(0).isPrint() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Only a printable key without Ctrl, Alt or Meta, in an editable cell that m_typingEdits
    // approves; with no m_typingEdits set, typing never opens an editor here.
    if (!typing || !current.isValid() || !(current.flags() & Qt::ItemIsEditable) ||
        !m_typingEdits || !m_typingEdits(current))
        return false;
    edit(current);
    QWidget* editor = indexWidget(current);
    // No editor opened: the key falls through to the search and the default handling.
    if (!editor)
        return false;
    // What the cell held is replaced by what is typed.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(editor))
        spin->selectAll();
    // A compound editor takes keys in its focus proxy.
    QWidget* target = editor->focusProxy() ? editor->focusProxy() : editor;
    // The same key and text are sent again, so the first character lands in the new editor.
    QKeyEvent typed(QEvent::KeyPress, event->key(), event->modifiers(), text);
    QCoreApplication::sendEvent(target, &typed);
    return true;
}

void GridTreeView::selectAll() {
    const SelectionMode mode = selectionMode();
    QAbstractItemModel* rows = model();
    // Selecting everything only means something in extended or multi selection.
    if (!rows || !selectionModel() || (mode != ExtendedSelection && mode != MultiSelection))
        return;
    // The view's own walks its columns in shown order from the first to the last column, which
    // finds none when those two are hidden or moved apart.
    QItemSelection all;
    // Selects each parent's whole block of rows and columns, then goes down into every row that
    // has children.
    const std::function<void(const QModelIndex&)> under = [&](const QModelIndex& parent) {
        const int count = rows->rowCount(parent);
        const int columns = rows->columnCount(parent);
        if (count == 0 || columns == 0)
            return;
        all.select(rows->index(0, 0, parent), rows->index(count - 1, columns - 1, parent));
        for (int r = 0; r < count; ++r)
            if (rows->hasChildren(rows->index(r, 0, parent)))
                under(rows->index(r, 0, parent));
    };
    under(rootIndex());
    // Rows widens each range to whole rows.
    selectionModel()->select(all, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QModelIndex GridTreeView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = currentIndex();
    if ((action == MoveNext || action == MovePrevious) && current.isValid()) {
        const QHeaderView* columns = header();
        const int step = action == MoveNext ? 1 : -1;
        // Walks the header's shown order from the current column; at either end of the row it
        // falls to QTreeView's own move.
        for (int visual = columns->visualIndex(current.column()) + step;
             visual >= 0 && visual < columns->count(); visual += step) {
            const int logical = columns->logicalIndex(visual);
            // A column hidden in the header or in the view is stepped over.
            if (!columns->isSectionHidden(logical) && !isColumnHidden(logical))
                return current.siblingAtColumn(logical);
        }
    }
    return QTreeView::moveCursor(action, modifiers);
}

bool GridTreeView::searchKey(QKeyEvent* event) {
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return false;
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Backspace) {
        // With no text typed, Escape and Backspace pass on.
        if (m_search.text().isEmpty())
            return false;
        event->key() == Qt::Key_Escape ? m_search.clear() : m_search.backspace();
        viewport()->update();
        return true;
    }
    const QString text = event->text();
    const bool typing =
        !text.isEmpty() && text.at(0).isPrint() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const GridColumn* column = m_delegate->column(current);
    // A CheckBox column does not search: the key passes on.
    if (!typing || (column && column->kind == GridColumnKind::CheckBox))
        return false;
    // The key is used up whether or not a cell matches.
    const QModelIndex found = m_search.type(text, current);
    if (found.isValid()) {
        // Keeps currentChanged from clearing the search for this move.
        m_searching = true;
        setCurrentIndex(found);
        scrollTo(found);
        m_searching = false;
    }
    viewport()->update();
    return true;
}
