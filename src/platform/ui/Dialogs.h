#pragma once

#include <QFlags>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QObject;

// Every message box, question and modal form of the program goes through here. The GUI installs
// QtDialogs; tests install ScriptedDialogs, which records each question and answers it.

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

// One row of the update-error dialog's grid: the field whose values it shows and one text per
// column.
struct ReconcileErrorRow {
    int fieldIndex = -1; // -1: the "<No Records>" row
    QStringList cells;
};

// What the update-error dialog shows and how it reacts. The caller decides the texts, columns,
// actions and filters; the dialog only displays them and hands edits back.
class ReconcileErrorContent {
public:
    virtual ~ReconcileErrorContent() = default;
    virtual QString formName() const = 0; // the form object's name
    virtual QString caption() const = 0;
    virtual QString updateKindName() const = 0;
    virtual QString errorText() const = 0;
    virtual QStringList columnTitles() const = 0;
    virtual QStringList actionNames() const = 0; // the first is selected at first
    virtual bool conflictsOnlyEnabled() const = 0;
    virtual bool conflictsOnlyChecked() const = 0; // at first
    virtual bool changedOnlyEnabled() const = 0;
    // The grid for an action and the two check boxes.
    virtual QList<ReconcileErrorRow> rows(const QString& action, bool conflictsOnly,
                                          bool changedOnly) const = 0;
    virtual bool isEditable(int column, const QString& action) const = 0;
    virtual void setEditValue(int fieldIndex, const QString& text) = 0;
};

struct ReconcileErrorAnswer {
    bool accepted = false; // closed with OK
    QString action;        // the action selected when it closed
};

// A file-save question: the title, the file offered, the filters ("HTML (*.html)") with the one
// selected at first (1-based, as the product counts them) and the suffix added to a bare name.
struct FileSaveRequest {
    QString title;
    QString fileName;
    QStringList filters;
    int filterIndex = 1;
    QString defaultSuffix;
};

struct FileSaveAnswer {
    bool accepted = false;
    QString fileName;
    int filterIndex = 0;
};

// The print dialog: what the report offers and what the user chose. Printing to a file or to a
// report archive is offered only when allowed.
struct PrintRequest {
    QString documentName;
    int pageCount = 0;
    int copies = 1;
    bool collate = false;
    bool allowPrintToFile = false;
    bool allowPrintToArchive = false;
};

struct PrintAnswer {
    bool accepted = false;
    QString printerName;
    int copies = 1;
    bool collate = false;
    int fromPage = 0; // 0: every page
    int toPage = 0;
    bool toFile = false;    // fileName is the file
    bool toArchive = false; // fileName is the archive
    QString fileName;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Shows the box modally and returns the button chosen.
    virtual DialogButton message(const MessageRequest& request) = 0;
    // Shows the update-error dialog modally. Without a GUI: OK with the first action.
    virtual ReconcileErrorAnswer reconcileError(ReconcileErrorContent& content);
    // Asks for a file to save to. Without a GUI: cancelled.
    virtual FileSaveAnswer saveFileName(const FileSaveRequest& request);
    // Asks where and how to print. Without a GUI: cancelled.
    virtual PrintAnswer printDialog(const PrintRequest& request);
    // Shows a form (a QDialog) modally and returns its result (QDialog::Accepted is 1). Without a
    // GUI: rejected (0), never shown.
    virtual int showModal(QObject& form);
    // The system's warning sound. Without a GUI: none.
    virtual void beep() {}

    static Dialogs& instance();
    // Installs the implementation for the whole process; null puts the headless one back.
    static void install(std::unique_ptr<Dialogs> dialogs);

    // A box with the given kind and buttons.
    static DialogButton messageDlg(const QString& text, DialogKind kind, DialogButtons buttons,
                                   int helpContext = 0);
    // A plain information box with OK.
    static void showMessage(const QString& text);
    // The installed implementation's showModal().
    static int modal(QObject& form) { return instance().showModal(form); }
};

// Used when no GUI is installed: writes the text to standard error and takes the default button.
class HeadlessDialogs : public Dialogs {
public:
    DialogButton message(const MessageRequest& request) override;
};

DialogButton defaultAnswer(const MessageRequest& request);
