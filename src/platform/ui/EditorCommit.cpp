#include "platform/ui/EditorCommit.h"

#include <QApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QWidget>

EditorCommit::EditorCommit(QWidget* editor, TCommit commit)
    : QObject(editor), m_commit(std::move(commit)) {}

void EditorCommit::install(QWidget* editor, TCommit commit) {
    remove(editor);
    new EditorCommit(editor, std::move(commit));
}

void EditorCommit::remove(QWidget* editor) {
    delete editor->findChild<EditorCommit*>(QString(), Qt::FindDirectChildrenOnly);
}

bool EditorCommit::commitFocused() {
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        const QPointer<EditorCommit> commit =
            w->findChild<EditorCommit*>(QString(), Qt::FindDirectChildrenOnly);
        if (!commit)
            continue;
        // The refusal's message box takes the focus from the editor, which would commit again.
        if (commit->m_committing)
            return false;
        commit->m_committing = true;
        const auto done = qScopeGuard([commit] {
            if (commit)
                commit->m_committing = false;
        });
        // The editor may go while it commits (a row refreshed after its write).
        const TCommit run = commit->m_commit;
        return run();
    }
    return true;
}
