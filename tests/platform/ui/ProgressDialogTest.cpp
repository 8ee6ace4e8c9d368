/*
 * Runs a counting job on a ProgressToken under a ProgressDialog owned by a main window, while a
 * WhileRunning helper acts as the user once the dialog is visible and the token reports progress.
 * For each way of stopping (the Cancel button, Escape, closing), the helper records the label, the
 * bar text, the modality and the cursor, then stops the dialog. The checks after the dialog's
 * scope confirm that the token was cancelled, that the caller's wait cursor is back on top and
 * that no modal widget remains.
 */
#include "platform/ui/ProgressDialog.h"
#include "Screenshot.h"
#include "WhileRunning.h"
#include "platform/os/ProgressToken.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A run that counts until it is cancelled, with a deadline; the records it did.
int countUntilCancelled(ProgressToken& token) {
    // The 30-second deadline ends the loop even if cancelling never reaches the token; Start
    // supplies the unit, total and label that the test reads back from the dialog.
    QElapsedTimer since;
    since.start();
    constexpr int total = 1'000'000'000;
    token.Start(QStringLiteral("records"), total, QStringLiteral("Counting"));
    int done = 0;
    while (!token.Cancelled() && since.elapsed() < 30'000)
        token.Step(++done, total);
    return done;
}

} // namespace

TEST(ProgressDialog, ShowsHowFarModalToItsWindowAndTheUserStopsItAsHeLikes) {
    QMainWindow window;
    window.resize(600, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    struct Case {
        const char* how;
        std::function<void(QProgressDialog&)> stop;
    };
    const Case cases[] = {
        {"Cancel",
         [](QProgressDialog& d) {
             QTest::mouseClick(d.findChild<QPushButton*>(), Qt::LeftButton);
         }},
        {"Esc", [](QProgressDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"closing it", [](QProgressDialog& d) { d.close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ProgressToken token;
        // Pushed before the dialog exists; while it shows, the dialog must present an arrow and
        // then pop only its own cursor, leaving this one for restoreOverrideCursor below.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor); // the work's hourglass
        QString shown, counted;
        bool modal = false;
        Qt::CursorShape cursor = Qt::WaitCursor;
        {
            const ProgressDialog progress(&window, QStringLiteral("Printing"), token);
            QProgressDialog& d = progress.Dialog();
            // Waits until the dialog is visible and the token has counted at least once, then runs
            // the second lambda as the user; Acted confirms that it ran.
            WhileRunning user([&] { return d.isVisible() && token.Done() > 0; },
                              [&] {
                                  shown = d.labelText();
                                  counted = d.findChild<QProgressBar*>()->text();
                                  modal = d.windowModality() == Qt::WindowModal &&
                                          QApplication::activeModalWidget() == &d;
                                  cursor = QGuiApplication::overrideCursor()->shape();
                                  if (QString(c.how) == "Cancel")
                                      saveScreenshot(d);
                                  c.stop(d);
                              });
            countUntilCancelled(token);
            ASSERT_TRUE(user.Acted());
        }
        EXPECT_TRUE(token.Cancelled());
        EXPECT_EQ(shown, "Counting");
        // The bar text ends with the total and the unit given to Start.
        EXPECT_TRUE(counted.endsWith(" of 1000000000 records")) << qPrintable(counted);
        EXPECT_TRUE(modal);
        EXPECT_EQ(cursor, Qt::ArrowCursor) << "Cancel is plainly there to be pressed";
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QGuiApplication::restoreOverrideCursor();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}
