/*
 * Holds the process-wide Dialogs implementation, which is HeadlessDialogs until one is installed,
 * and the helpers that order buttons and pick the default answer. messageDlg and showMessage build
 * a MessageRequest and pass it to whatever is installed. The base class's other virtuals answer at
 * once without showing anything: accepted with the first action, cancelled, or rejected.
 */
#include "platform/ui/Dialogs.h"

#include <QTextStream>

namespace {
std::unique_ptr<Dialogs>& installed() {
    // A function-local static is made on first use, so instance() works before any install() call.
    static std::unique_ptr<Dialogs> dialogs = std::make_unique<HeadlessDialogs>();
    return dialogs;
}

// The order a box lists its buttons in, whatever their bit values; None is absent, so it never
// appears in a list.
constexpr DialogButton kOrder[] = {
    DialogButton::Yes,     DialogButton::No,       DialogButton::Ok,     DialogButton::Cancel,
    DialogButton::Abort,   DialogButton::Retry,    DialogButton::Ignore, DialogButton::All,
    DialogButton::NoToAll, DialogButton::YesToAll, DialogButton::Help,
};
} // namespace

QList<DialogButton> buttonsInOrder(DialogButtons buttons) {
    QList<DialogButton> result;
    // Ok|Cancel|Yes gives Yes, Ok, Cancel.
    for (DialogButton b : kOrder)
        if (buttons.testFlag(b))
            result.append(b);
    return result;
}

QString buttonName(DialogButton button) {
    switch (button) {
    case DialogButton::None:
        return QStringLiteral("None");
    case DialogButton::Yes:
        return QStringLiteral("Yes");
    case DialogButton::No:
        return QStringLiteral("No");
    case DialogButton::Ok:
        return QStringLiteral("OK");
    case DialogButton::Cancel:
        return QStringLiteral("Cancel");
    case DialogButton::Abort:
        return QStringLiteral("Abort");
    case DialogButton::Retry:
        return QStringLiteral("Retry");
    case DialogButton::Ignore:
        return QStringLiteral("Ignore");
    case DialogButton::All:
        return QStringLiteral("All");
    case DialogButton::NoToAll:
        return QStringLiteral("No to All");
    case DialogButton::YesToAll:
        return QStringLiteral("Yes to All");
    case DialogButton::Help:
        return QStringLiteral("Help");
    }
    // Reached only for a value that is none of the enumerators.
    return {};
}

DialogButton defaultAnswer(const MessageRequest& request) {
    // The requested default counts only when it is among the buttons. Cancel asked with Yes|No
    // gives Yes, and no buttons at all give None.
    if (request.defaultButton != DialogButton::None &&
        request.buttons.testFlag(request.defaultButton))
        return request.defaultButton;
    const auto order = buttonsInOrder(request.buttons);
    return order.isEmpty() ? DialogButton::None : order.first();
}

ReconcileErrorAnswer Dialogs::reconcileError(ReconcileErrorContent& content) {
    const QStringList actions = content.actionNames();
    // With no actions, the answer is OK with an empty action.
    return {true, actions.isEmpty() ? QString() : actions.first()};
}

FileSaveAnswer Dialogs::saveFileName(const FileSaveRequest&) {
    return {};
}

int Dialogs::showModal(QObject&) {
    return 0;
}

Dialogs& Dialogs::instance() {
    return *installed();
}

void Dialogs::install(std::unique_ptr<Dialogs> dialogs) {
    // The previous implementation is destroyed here, so a reference returned by instance() must
    // not be kept across install().
    installed() = dialogs ? std::move(dialogs) : std::make_unique<HeadlessDialogs>();
}

DialogButton Dialogs::messageDlg(const QString& text, DialogKind kind, DialogButtons buttons,
                                 int helpContext) {
    MessageRequest request;
    request.kind = kind;
    request.text = text;
    request.buttons = buttons;
    request.helpContext = helpContext;
    // Title, default button and help file keep their defaults, so the first button in kOrder order
    // is the default.
    return instance().message(request);
}

void Dialogs::showMessage(const QString& text) {
    messageDlg(text, DialogKind::Information, DialogButton::Ok);
}

DialogButton HeadlessDialogs::message(const MessageRequest& request) {
    // Qt::endl flushes, so the text shows even if the process stops right after.
    QTextStream(stderr) << request.text << Qt::endl;
    return defaultAnswer(request);
}

PrintAnswer Dialogs::printDialog(const PrintRequest&) {
    return {};
}
