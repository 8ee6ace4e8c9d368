/*
 * Tests the dialog layer three ways: ScriptedDialogs records each request and answers from a
 * queue, the static Dialogs helpers pass calls to whichever implementation is installed, and
 * QtDialogs shows real Qt message boxes and forms. A test that installs an implementation installs
 * nullptr at its end, so the next test runs headless again. The QtDialogs tests drive the modal
 * boxes with a zero-delay timer, which fires inside the dialog's own event loop once the dialog is
 * up.
 */
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtDialogs.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

TEST(ScriptedDialogs, RecordsQuestionsAndAnswersFromTheScriptThenTheDefault) {
    ScriptedDialogs dialogs;
    dialogs.answerNext(DialogButton::No);
    MessageRequest q;
    q.kind = DialogKind::Confirmation;
    q.text = "Would you like to save changes?";
    q.buttons = DialogButton::Yes | DialogButton::No | DialogButton::Cancel;
    EXPECT_EQ(dialogs.message(q), DialogButton::No);
    EXPECT_EQ(dialogs.message(q), DialogButton::Yes); // first button once the script is spent
    q.defaultButton = DialogButton::Cancel;
    // With a default button set, the spent script returns that button instead of the first one
    // offered.
    EXPECT_EQ(dialogs.message(q), DialogButton::Cancel);
    // All three calls are recorded, whether the script answered them or not.
    ASSERT_EQ(dialogs.asked().size(), 3);
    EXPECT_EQ(dialogs.asked()[0].text, "Would you like to save changes?");
}

TEST(Dialogs, InstalledImplementationServesTheStaticHelpers) {
    auto scripted = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs* seen = scripted.get();
    // Dialogs takes ownership; the raw pointer stays usable until install(nullptr) replaces the
    // implementation.
    Dialogs::install(std::move(scripted));
    Dialogs::showMessage("hello");
    EXPECT_EQ(
        Dialogs::messageDlg("sure?", DialogKind::Warning, DialogButton::Ok | DialogButton::Help, 7),
        DialogButton::Ok);
    ASSERT_EQ(seen->asked().size(), 2);
    // The second entry is messageDlg's request, since showMessage recorded the first; the help
    // context passed in reaches it unchanged.
    EXPECT_EQ(seen->asked()[1].helpContext, 7);
    Dialogs::install(nullptr);
}

TEST(QtDialogs, ShowsTheButtonsAskedForAndReturnsTheOneClicked) {
    QtDialogs dialogs;
    QStringList captions;
    // The timer fires only once the message box's modal loop runs, so the active modal widget is
    // then the box.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // The captions are collected first, because clicking a button closes the box.
        for (QAbstractButton* b : box->buttons())
            captions << b->text();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == "Help")
                b->click();
    });
    MessageRequest q;
    q.kind = DialogKind::Warning;
    q.text = "Year is overlapping.";
    q.buttons = DialogButton::Ok | DialogButton::Help;
    EXPECT_EQ(dialogs.message(q), DialogButton::Help);
    // Sorted, because the order of buttons in a QMessageBox depends on the platform style.
    captions.sort();
    EXPECT_EQ(captions, QStringList({"Help", "OK"}));
}

TEST(Dialogs, ModalFormsRunTheirOwnWayOrAsTheScriptSays) {
    QDialog form;
    form.setObjectName("frmChoice");
    QTimer::singleShot(0, &form, [&form] { form.accept(); });
    // A fresh QtDialogs runs the form's own modal loop, which the timer ends by accepting.
    EXPECT_EQ(QtDialogs().showModal(form), QDialog::Accepted);

    // With nothing installed, modal shows nothing and answers Rejected.
    EXPECT_EQ(Dialogs::modal(form), QDialog::Rejected) << "headless: cancelled";
    auto scripted = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs* seen = scripted.get();
    Dialogs::install(std::move(scripted));
    // The scripted answer is handed the form itself, so it can fill the form in before it returns
    // the result.
    seen->answerModalNext([](QObject& shown) {
        shown.setProperty("filled", true);
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(Dialogs::modal(form), QDialog::Accepted);
    EXPECT_TRUE(form.property("filled").toBool());
    EXPECT_EQ(Dialogs::modal(form), QDialog::Rejected) << "the script is spent";
    // Each modal call is recorded by the form's object name, including the one made after the
    // script ran out.
    EXPECT_EQ(seen->modalsShown(), QStringList({"frmChoice", "frmChoice"}));
    Dialogs::install(nullptr);
}
