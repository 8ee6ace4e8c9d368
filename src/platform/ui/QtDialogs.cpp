/*
 * Implements the dialogs seam on Qt widgets. Most calls build their dialog on the stack over the
 * active window and run it with exec. The answers come back in the seam's own types: message
 * returns the DialogButton that was clicked, while saveFileName and printDialog return structs
 * that stay default when the user cancels. The file filter index is 1-based on both ways in and
 * out.
 */
#include "platform/ui/QtDialogs.h"

#include <QPrintDialog>
#include <QPrinter>

#include "platform/ui/ReconcileErrorDialog.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {
QMessageBox::Icon iconFor(DialogKind kind) {
    switch (kind) {
    case DialogKind::Warning:
        return QMessageBox::Warning;
    case DialogKind::Error:
        return QMessageBox::Critical;
    case DialogKind::Information:
        return QMessageBox::Information;
    case DialogKind::Confirmation:
        return QMessageBox::Question;
    case DialogKind::Custom:
        return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}

// The role decides where the style places the button in the box; buttons not listed here get
// ActionRole.
QMessageBox::ButtonRole roleFor(DialogButton button) {
    switch (button) {
    case DialogButton::Yes:
    case DialogButton::YesToAll:
    case DialogButton::All:
        return QMessageBox::YesRole;
    case DialogButton::No:
    case DialogButton::NoToAll:
        return QMessageBox::NoRole;
    case DialogButton::Ok:
        return QMessageBox::AcceptRole;
    case DialogButton::Cancel:
    case DialogButton::Abort:
        return QMessageBox::RejectRole;
    case DialogButton::Help:
        return QMessageBox::HelpRole;
    default:
        return QMessageBox::ActionRole;
    }
}
} // namespace

DialogButton QtDialogs::message(const MessageRequest& request) {
    QMessageBox box(iconFor(request.kind),
                    request.title.isEmpty() ? QApplication::applicationDisplayName()
                                            : request.title,
                    request.text, QMessageBox::NoButton, QApplication::activeWindow());
    // Pairs each created button with its DialogButton, because clickedButton gives back only the
    // widget.
    QList<QPair<QAbstractButton*, DialogButton>> map;
    const DialogButton preferred = defaultAnswer(request);
    // The preferred answer becomes the default button, which Enter presses.
    for (DialogButton b : buttonsInOrder(request.buttons)) {
        QPushButton* pb = box.addButton(buttonName(b), roleFor(b));
        map.append({pb, b});
        if (b == preferred)
            box.setDefaultButton(pb);
    }
    box.exec();
    for (const auto& [widget, button] : map)
        if (box.clickedButton() == widget)
            return button;
    // Closed with Escape or the window's close button.
    return request.buttons.testFlag(DialogButton::Cancel) ? DialogButton::Cancel : preferred;
}

ReconcileErrorAnswer QtDialogs::reconcileError(ReconcileErrorContent& content) {
    ReconcileErrorDialog dialog(content, QApplication::activeWindow());
    const bool accepted = dialog.exec() == QDialog::Accepted;
    return {accepted, dialog.selectedAction()};
}

void QtDialogs::beep() {
    QApplication::beep();
}

FileSaveAnswer QtDialogs::saveFileName(const FileSaveRequest& request) {
    QFileDialog dialog(QApplication::activeWindow(), request.title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(request.filters);
    // filterIndex counts from 1: 2 selects filters[1], while 0 or an index past the end leaves the
    // dialog's own choice.
    if (request.filterIndex >= 1 && request.filterIndex <= request.filters.size())
        dialog.selectNameFilter(request.filters[request.filterIndex - 1]);
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.selectFile(request.fileName);
    // A cancel, or an accept with no file, returns the default answer.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // The index goes back to counting from 1; a filter not in the list gives -1 from indexOf and
    // so 0 in the answer.
    return {true, dialog.selectedFiles().first(),
            int(request.filters.indexOf(dialog.selectedNameFilter())) + 1};
}

int QtDialogs::showModal(QObject& form) {
    auto* dialog = qobject_cast<QDialog*>(&form);
    return dialog ? dialog->exec() : QDialog::Rejected;
}

PrintAnswer QtDialogs::printDialog(const PrintRequest& request) {
    QPrinter printer;
    printer.setDocName(request.documentName);
    printer.setCopyCount(request.copies);
    printer.setCollateCopies(request.collate);
    // The range always starts at page 1 and ends at page 1 or later, even when the page count is 0
    // or negative.
    printer.setFromTo(1, std::max(1, request.pageCount));
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    QPrintDialog::PrintDialogOptions options =
        QPrintDialog::PrintPageRange | QPrintDialog::PrintCollateCopies;
    // Both file output and archive output need the print-to-file option; the answer tells them
    // apart by the file name afterwards.
    if (request.allowPrintToFile || request.allowPrintToArchive)
        options |= QPrintDialog::PrintToFile;
    dialog.setOptions(options);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    PrintAnswer answer;
    answer.accepted = true;
    answer.printerName = printer.printerName();
    answer.copies = printer.copyCount();
    answer.collate = printer.collateCopies();
    // The page bounds are filled only when the user chose a page range; otherwise they keep
    // PrintAnswer's defaults.
    if (printer.printRange() == QPrinter::PageRange) {
        answer.fromPage = printer.fromPage();
        answer.toPage = printer.toPage();
    }
    answer.fileName = printer.outputFileName();
    // A file ending in .raf is the report archive; any other file is a PDF.
    answer.toArchive = request.allowPrintToArchive &&
                       answer.fileName.endsWith(QLatin1String(".raf"), Qt::CaseInsensitive);
    // With no file name, which means printing to a printer, both toFile and toArchive stay false.
    answer.toFile = !answer.fileName.isEmpty() && !answer.toArchive;
    return answer;
}
