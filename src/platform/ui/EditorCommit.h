#pragma once

#include <QObject>
#include <functional>

class QWidget;

// What an editor does when it is left, done while it keeps the focus: it writes the value the
// user typed into its field and runs what follows its being left. Bar buttons, menu items and
// shortcuts take no focus, so no editor is left before their action runs: the action dispatch
// commits the editor with the focus first, and a value the editor refuses stops the action.
class EditorCommit : public QObject {
    Q_OBJECT
public:
    // False: the value was refused, and the user has been told why.
    using TCommit = std::function<bool()>;

    // Makes `commit` the editor's, in place of one it had; it lives as long as the editor.
    static void install(QWidget* editor, TCommit commit);
    static void remove(QWidget* editor);
    // Commits the editor with the focus, or else the nearest widget around it that has a commit;
    // true when none refuses its value, and when there is none.
    static bool commitFocused();

private:
    EditorCommit(QWidget* editor, TCommit commit);

    TCommit m_commit;
    bool m_committing = false;
};
