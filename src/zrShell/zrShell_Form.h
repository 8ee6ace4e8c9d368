#pragma once

#include "IWeekHost.h"
#include "IniFile.h"
#include "zrShell_Intf.h"

#include <QAction>
#include <QPointer>
#include <QWidget>

#include <functional>

class TzrShellAdvanced;

// The base of every screen. A screen is made unparented with the node's argument text, which its
// constructor reads as ini lines from ArgumentsIni, and is embedded in the main window's content
// panel the first time its node is activated.
class TzrShellForm : public QWidget, public IzrShell, public IWeekHost {
    Q_OBJECT
public:
    // The arguments are read before the derived screen's constructor runs.
    TzrShellForm(QWidget* Owner, const QString& Arguments);
    ~TzrShellForm() override;

    TzrShellAdvanced* ShellAdvanced = nullptr;
    int NodeID = 0;
    bool Embedded = false;
    QString Key;
    QStringList Arguments;
    IniFile ArgumentsIni;
    // The screen's keys; an embedded screen hears them from the shell before the focused control,
    // which does not get a key the handler accepts.
    TKeyEvent OnKeyDown;
    // The form-level action; a screen that shows one week makes it its refresh-all action.
    QPointer<QAction> Action;

    // IzrShell
    void ShowInPanel(QWidget* Parent, const QString& Key) override;
    BarManager* GetBarManager() override;
    void SetNodeID(int NodeID) override { this->NodeID = NodeID; }
    int GetNodeID() override { return NodeID; }
    BarPopupMenu* GetPopupMenu() override;
    void SetScreenVisible(bool Visible) override { setVisible(Visible); }
    void RefreshData() override {}
    QStringList GetArguments() override { return Arguments; }
    // ArgumentsIni keeps the lines the screen was made with.
    void SetArguments(const QStringList& Arguments) override { this->Arguments = Arguments; }
    // Gives up the arguments, which the screen no longer needs once the shell closes.
    bool CanClose() override;
    bool CanLeave() override { return true; }
    TKeyEvent GetKeyDownHandler() override { return OnKeyDown; }

    // IWeekHost: runs the form-level action, when there is one.
    void WeekChanged() override;

    void ConnectShell();

protected:
    // The question of a screen that is left with unsaved changes: true when the user wants them
    // saved.
    static bool AskSaveChanges();
    // The question before a record is deleted: true for Yes.
    static bool AskDeleteRecord();
    // Runs the work of a handler; an exception goes to the global handler.
    void Guarded(const std::function<void()>& work);
    // Runs the handler of something the user set off (a bar button, a menu item, a shortcut, a
    // dialog button), none of which takes the focus: the editor that has it writes what the user
    // typed first, as leaving it would, and a value it refuses stops the action. Guarded.
    void Execute(const std::function<void()>& Handler);
    // Makes Handler the action's, run by Execute whenever the action is triggered.
    void OnExecute(QAction* Action, std::function<void()> Handler);
    // Moves the user to the node of that name, among the top nodes, in one tree update. False
    // when there is no such node, or no shell.
    bool GoToNode(const QString& NodeName);
    void keyPressEvent(QKeyEvent* event) override;
};
