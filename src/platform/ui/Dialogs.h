#pragma once

#include <QFlags>
#include <QList>
#include <QString>
#include <memory>

// Every message box and question of the program goes through here. The GUI installs QtDialogs;
// tests install ScriptedDialogs, which records each question and answers it.

enum class DialogKind { Warning, Error, Information, Confirmation, Custom };

enum class DialogButton {
    None = 0,
    Yes = 1 << 0,
    No = 1 << 1,
    Ok = 1 << 2,
    Cancel = 1 << 3,
    Abort = 1 << 4,
    Retry = 1 << 5,
    Ignore = 1 << 6,
    All = 1 << 7,
    NoToAll = 1 << 8,
    YesToAll = 1 << 9,
    Help = 1 << 10,
};
Q_DECLARE_FLAGS(DialogButtons, DialogButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(DialogButtons)

struct MessageRequest {
    DialogKind kind = DialogKind::Information;
    QString title; // empty: the application's title
    QString text;
    DialogButtons buttons = DialogButton::Ok;
    DialogButton defaultButton = DialogButton::None; // None: the first of the buttons
    int helpContext = 0;
    QString helpFile;
};

// The buttons in the order a box shows them, for defaults and for tests.
QList<DialogButton> buttonsInOrder(DialogButtons buttons);
QString buttonName(DialogButton button);

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Shows the box modally and returns the button chosen.
    virtual DialogButton message(const MessageRequest& request) = 0;

    static Dialogs& instance();
    // Installs the implementation for the whole process; null puts the headless one back.
    static void install(std::unique_ptr<Dialogs> dialogs);

    // A box with the given kind and buttons.
    static DialogButton messageDlg(const QString& text, DialogKind kind, DialogButtons buttons,
                                   int helpContext = 0);
    // A plain information box with OK.
    static void showMessage(const QString& text);
};

// Used when no GUI is installed: writes the text to standard error and takes the default button.
class HeadlessDialogs : public Dialogs {
public:
    DialogButton message(const MessageRequest& request) override;
};

DialogButton defaultAnswer(const MessageRequest& request);
