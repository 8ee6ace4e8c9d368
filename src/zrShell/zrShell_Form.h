#pragma once

#include "platform/os/IniFile.h"
#include "zrShell/IWeekHost.h"
#include "zrShell/TAskToSave.h"
#include "zrShell/zrShell_Intf.h"

#include <QAction>
#include <QPointer>
#include <QWidget>

#include <functional>

class QShowEvent;
class QTimer;
class TClientDataSet;
class TDM;
class TzrShellAdvanced;

// The base of every screen. A screen is made unparented with the node's argument text, which its
// constructor reads as ini lines from ArgumentsIni, and is embedded in the main window's content
// panel the first time its node is activated.
//
// Every screen lives the same life, which this class runs; a screen says only what is its own:
// - FormShow: each time the program shows it (not when the window system shows it again);
// - BindSources / UnbindSources: its controls on the data module's datasets, and off them;
// - PendingChanges: the datasets the user edits on it, the record first, each detail with its
//   save; IsModified is true when the user changed one of them (what the screen filled in by
//   itself is no change of his);
// - SaveChanges: the record's save; false keeps the user on the screen (a mandatory field left
//   empty, a save the server refused).
// AskToSave commits the editor the user is in, asks "Would you like to save changes?" under the
// [Message] switches and saves or drops his changes; CanLeave is AskToSave for the departure.
class TzrShellForm : public QWidget, public IzrShell, public IWeekHost {
    Q_OBJECT
public:
    // The arguments are read before the derived screen's constructor runs; the screen reads and
    // saves through the data module it is given.
    TzrShellForm(QWidget* Owner, const QString& Arguments, TDM& DataModule);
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
    // The user may leave: the focused editor took its value, and his changes, if any, were
    // saved or dropped as he answered; then what the screen itself does as he goes (MayLeave).
    bool CanLeave() override;
    TKeyEvent GetKeyDownHandler() override { return OnKeyDown; }

    // IWeekHost: runs the form-level action, when there is one.
    void WeekChanged() override;

    void ConnectShell();

    // The user changed something on the screen that is not saved yet.
    bool IsModified() const;
    // False while what the user saved was refused (a mandatory field left empty, a date that
    // overlaps): the screen keeps him until he puts it right or it is shown again.
    bool MayReload() const { return m_mayReload; }
    // The coded message of a mandatory field left empty, naming the field.
    static QString MandatoryMessage(const QString& FieldName);
    // "You are about to delete a record. ..."
    static const QString DeleteQuestion;
    // The dataset is being edited (an edit or an insert), and holds changes not applied yet.
    static bool IsEditing(const TClientDataSet& DataSet) { return TAskToSave::IsEditing(DataSet); }
    static bool HasChanges(const TClientDataSet& DataSet) {
        return TAskToSave::HasChanges(DataSet);
    }

protected:
    TDM& m_dm;

    virtual void FormShow() {}
    virtual void BindSources() {}
    virtual void UnbindSources() {}
    virtual QList<TAskToSave::TPending> PendingChanges() const { return {}; }
    virtual bool SaveChanges() { return true; }
    // Leaving without the question: what the screen does as the user goes; true by default.
    virtual bool MayLeave() { return true; }

    // The editor the user is in writes its value, then the save question for the caller runs:
    // true when the screen may go on (reload, move to another row, be left).
    // MayReload: what the question answers when only details were saved.
    bool AskToSave(TAskToSave::TCaller Caller, bool MayReload = true);
    // The user moved `List` off row `Shown`, whose details are on screen: the save question for
    // them. A Yes that could not save moves the list back to `Shown`, with `Following` off
    // meanwhile so that the move back is not taken for the user's. True when he goes on.
    bool MayChangeRow(TClientDataSet& List, int Shown, bool& Following);
    // The list's current row changed: unless the form is not Following or the list is still on
    // Shown, MayChangeRow asks (BeforeAsking first); when the user goes on, Shown becomes the
    // list's row and Detail, which shows it, starts again. Guarded; m_mayReload holds the answer.
    void FollowRow(TClientDataSet& List, int& Shown, bool& Following, QTimer& Detail,
                   const std::function<void()>& BeforeAsking = {});
    // What No does: the user's changes of every pending dataset are dropped.
    void DiscardChanges();
    // The save question alone: true when the user wants his changes saved.
    static bool AskSaveChanges();

    bool m_mayReload = true;
    // The question before a record is deleted: true for Yes.
    static bool AskDeleteRecord();
    // True when a row of the dataset may go: at once with the [Message] switch off, otherwise
    // when the user says yes; with changes pending the question is the save question, whose yes
    // saves them with the delete.
    static bool MayDelete(const TClientDataSet& DataSet);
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
    void showEvent(QShowEvent* event) override;
};
