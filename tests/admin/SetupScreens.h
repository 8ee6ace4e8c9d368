#pragma once

#include "DataModuleFixture.h"
#include "GridClicks.h"
#include "Screenshot.h"
#include "WaitUntil.h"
#include "app/RegisterScreenClasses.h"
#include "platform/data/TField.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridDelegate.h"
#include "platform/ui/GridTreeView.h"
#include "zrShell/TzrScreenRegistry.h"

#include <QApplication>
#include <QScopeGuard>
#include <QTest>

#include <functional>
#include <memory>

// A set-up screen over the demo database as the administrator opens it: every question asked,
// details shown as soon as the row changes.
template <typename TScreen> class SetupScreen : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        if (IsSkipped())
            return;
        dm->Right_Modify_Parameters = true;
        globals->TimerInterval = 0;
        globals->DataChanged_LeaveDetail = true;
        globals->DataChanged_LeaveNode = true;
        globals->RecordDeleted = true;
        screen = std::make_unique<TScreen>(nullptr, QString(), *dm);
    }
    void TearDown() override {
        screen.reset();
        DataModuleTest::TearDown();
    }

    void show(QSize size = {900, 600}) {
        screen->resize(size);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    }
    static QString cell(const Grid& grid, int row, const char* field) {
        return grid.delegate()->textOf(grid.cell(row, QString::fromLatin1(field)));
    }
    static int rows(const Grid& grid) { return grid.view()->model()->rowCount(); }
    // The grid's row whose field holds `value`; -1 when none does.
    static int rowOf(const Grid& grid, const char* field, int value) {
        const TClientDataSet& shown = *grid.model()->dataSet();
        const TField& key = *shown.FieldByName(QString::fromLatin1(field));
        for (int row = 0; row < grid.model()->rowCount(); ++row)
            if (shown.valueAt(row, key).toInt() == value)
                return row;
        ADD_FAILURE() << "no row with " << field << " " << value;
        return -1;
    }
    // Types `text` into the cell's editor over what it shows, then presses Enter.
    static void typeInto(Grid& grid, int row, const char* field, const QString& text) {
        const QModelIndex index = grid.cell(row, QString::fromLatin1(field));
        grid.view()->setCurrentIndex(index);
        grid.view()->edit(index);
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(editor, grid.view());
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // The user goes on with `answer` ready for the save question (DialogButton::None: he is not
    // to be asked), the screen pictured before: the question comes once, or without an answer
    // not at all.
    void goOnAnswering(DialogButton answer, const std::function<void()>& goOn) {
        if (answer != DialogButton::None)
            this->dialogs().answerNext(answer);
        saveScreenshot(*screen);
        goOn();
        if (answer == DialogButton::None) {
            EXPECT_TRUE(this->dialogs().asked().isEmpty());
        } else {
            ASSERT_EQ(this->dialogs().asked().size(), 1);
            EXPECT_EQ(this->dialogs().asked()[0].text, "Would you like to save changes?");
        }
    }
    std::unique_ptr<TScreen> screen;
};
