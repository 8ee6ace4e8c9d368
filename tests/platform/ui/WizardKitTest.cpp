/*
 * Tests for the UI kit widgets. They check that WizardFrame shows its buttons by page, asks its
 * canGoNext hook before moving on and emits its signals, and that FlatTabBar replaces its tabs
 * whole. They check that RowDragList reports chosen rows and that other widgets can take dropped
 * rows, and that Grid paints cells from their rows' data and writes Booleans through check boxes.
 * The RowLists fixture builds a three-row dataset, a DataSetModel over it and a shown RowDragList,
 * and its tests drive these with simulated mouse and key events or with drag events sent directly.
 */
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FlatTabBar.h"
#include "platform/ui/Grid.h"
#include "platform/ui/RowDragList.h"
#include "platform/ui/WizardFrame.h"

#include <QDragEnterEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

// With three pages, the first shows only Next. The middle page shows Back, Next and the extra
// button given to page 1, and the last page shows Back and Finish but no Next.
TEST(WizardFrame, ShowsBackNextAndFinishByThePageAndAsksBeforeGoingOn) {
    WizardFrame frame;
    for (int i = 0; i < 3; ++i)
        frame.addPage(new QWidget);
    auto* extra = new QPushButton(QStringLiteral("Extra"));
    frame.addPageButton(1, extra);
    frame.show();
    // The spies are made after show(), so anything emitted while showing is not counted.
    QSignalSpy shown(&frame, &WizardFrame::pageShown);
    QSignalSpy finished(&frame, &WizardFrame::finishClicked);
    QSignalSpy closed(&frame, &WizardFrame::closeClicked);

    struct Buttons {
        bool back, next, finish, extra;
    };
    // isVisible() is true only for a shown widget whose parents are shown, so this needs the frame
    // shown first.
    const auto buttons = [&] {
        return Buttons{frame.btnBack->isVisible(), frame.btnNext->isVisible(),
                       frame.btnFinish->isVisible(), extra->isVisible()};
    };
    // Each flag is compared on its own so that a failure names the wrong button.
    const auto expect = [&](Buttons b) {
        const Buttons now = buttons();
        EXPECT_EQ(now.back, b.back);
        EXPECT_EQ(now.next, b.next);
        EXPECT_EQ(now.finish, b.finish);
        EXPECT_EQ(now.extra, b.extra);
    };
    expect({false, true, false, false});
    frame.btnNext->click();
    EXPECT_EQ(frame.currentPage(), 1);
    expect({true, true, false, true});

    // It starts at -1, so finding 1 afterwards proves the hook was called and was given the
    // current page.
    int asked = -1;
    frame.canGoNext = [&](int page) {
        asked = page;
        return false;
    };
    frame.btnNext->click();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(frame.currentPage(), 1) << "refused";
    // With the hook cleared to nullptr, Next moves on without asking.
    frame.canGoNext = nullptr;
    frame.btnNext->click();
    EXPECT_EQ(frame.currentPage(), 2);
    expect({true, false, true, false});
    // Finish and Close each emit their own signal exactly once.
    frame.btnFinish->click();
    frame.btnClose->click();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(closed.count(), 1);

    frame.btnBack->click();
    frame.btnBack->click();
    EXPECT_EQ(frame.currentPage(), 0);
    // There are four page changes: 0→1, 1→2, 2→1 and 1→0. The refused Next shows no page.
    EXPECT_EQ(shown.count(), 4);
}

TEST(FlatTabBar, TabsAreReplacedWholeAndTheFirstIsSelected) {
    FlatTabBar bar;
    QSignalSpy current(&bar, &QTabBar::currentChanged);
    bar.setTabs({"a", "b", "c"});
    EXPECT_EQ(bar.tabTexts(), QStringList({"a", "b", "c"}));
    EXPECT_EQ(bar.currentIndex(), 0);
    // currentChanged fires once, as the selection goes from no tab to the new first tab.
    ASSERT_EQ(current.count(), 1) << "once, for the new first tab";
    // Selecting index 2 before cutting the tabs down to one checks that the selection returns to 0
    // rather than staying out of range.
    bar.setCurrentIndex(2);
    bar.setTabs({"x"});
    EXPECT_EQ(bar.tabTexts(), QStringList({"x"}));
    EXPECT_EQ(bar.currentIndex(), 0);
    bar.setTabs({});
    EXPECT_EQ(bar.count(), 0);
}

// Three people by name.
class RowLists : public ::testing::Test {
protected:
    // The rows are ID 7 Ann, 8 Bob and 9 Cid, in that order. The list shows the model's NAME
    // column.
    void SetUp() override {
        people.FieldDefs() = {{"ID", ftInteger}, {"NAME", ftString, 20}};
        people.CreateDataSet();
        for (const auto& [id, name] : {std::pair{7, "Ann"}, {8, "Bob"}, {9, "Cid"}}) {
            people.Append();
            people.FieldByName("ID")->setAsInteger(id);
            people.FieldByName("NAME")->setAsString(name);
            people.Post();
        }
        model.setDataSet(&people);
        list.setModel(&model, "NAME");
        list.show();
        // The tests need a laid-out window, because visualRect and simulated clicks hit items by
        // their place on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }

    // Members are destroyed in reverse order, so the list and the model go before the dataset they
    // point at.
    TClientDataSet people{nullptr, "people"};
    DataSetModel model;
    RowDragList list;
};

// The single click alone must not emit. The double click on row 2 (Cid) emits rowChosen(2), and
// Return on row 0 emits rowChosen(0), so exactly two signals arrive in that order.
TEST_F(RowLists, ARowIsChosenByDoubleClickOrEnter) {
    QSignalSpy chosen(&list, &RowDragList::rowChosen);
    EXPECT_EQ(list.model()->index(1, list.modelColumn()).data().toString(), "Bob");
    // This is the centre of row 2's item, in viewport coordinates, which is what QTest mouse
    // events on the viewport expect.
    const QPoint at = list.visualRect(list.model()->index(2, list.modelColumn())).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    list.setCurrentIndex(list.model()->index(0, list.modelColumn()));
    QTest::keyClick(&list, Qt::Key_Return);
    ASSERT_EQ(chosen.count(), 2);
    EXPECT_EQ(chosen[0][0].toInt(), 2);
    EXPECT_EQ(chosen[1][0].toInt(), 0);
}

TEST_F(RowLists, AWidgetTakesADroppedRowAndNothingElse) {
    QLineEdit target;
    int dropped = -1;
    // acceptRowDrops turns on drops for any widget and calls back with the row number carried by a
    // drag.
    RowDragList::acceptRowDrops(&target, [&](int row) { dropped = row; });
    EXPECT_TRUE(target.acceptDrops());

    QMimeData text;
    text.setText("plain text");
    QDragEnterEvent refused(QPoint(1, 1), Qt::CopyAction, &text, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&target, &refused);
    // The check passes if the enter is refused or no row was reported. Plain text alone must never
    // produce a row, whatever QLineEdit does with the text itself.
    EXPECT_FALSE(refused.isAccepted() && dropped >= 0);

    QMimeData row;
    // The payload is the row number as text, so the drop reports row 1.
    row.setData(RowDragList::MimeType, "1");
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &row, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPoint(1, 1), Qt::CopyAction, &row, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&target, &drop);
    EXPECT_EQ(dropped, 1);
    // The line edit's own text drop did not run, so its text stays empty.
    EXPECT_TRUE(target.text().isEmpty()) << "the row, not its text, is what arrives";
}

TEST_F(RowLists, CellsArePaintedFromTheirRowsDataAndBooleansAreCheckBoxes) {
    // CreateDataSet after Close starts the dataset empty with the added AWAY column. Row 0 is
    // "Away" (true) and row 1 is "Here" (false), and ID is left unset.
    people.Close();
    people.FieldDefs().append({"AWAY", ftBoolean});
    people.CreateDataSet();
    for (const bool away : {true, false}) {
        people.Append();
        people.FieldByName("NAME")->setAsString(away ? "Away" : "Here");
        people.FieldByName("AWAY")->setAsBoolean(away);
        people.Post();
    }
    DataSetModel rows(&people);
    Grid grid;
    GridView view("people");
    GridColumn name("NAME");
    // The style is asked for by row number. It reads AWAY at that row through valueAt rather than
    // at the current record, so painting does not move or depend on the cursor. The test reads the
    // colour back as the cell's background.
    name.cellStyle = [&](int row) {
        GridElementStyle style;
        if (people.valueAt(row, *people.FieldByName("AWAY")).toBool())
            style.color = QColor(Qt::red);
        return style;
    };
    view.columns = {name, GridColumn("AWAY", "Away", GridColumnKind::CheckBox)};
    grid.addView(view);
    grid.setModel(&rows);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    // Making row 1 current leaves row 0 painted with its own style instead of the grid's
    // highlight.
    people.Last(); // the current row keeps the grid's own colours
    // This grabs the NAME cell's pixels and samples (2,2), inside the cell and clear of its text.
    const auto background = [&](int row) {
        return grid.view()
            ->viewport()
            ->grab(grid.view()->visualRect(grid.cell(row, "NAME")))
            .toImage()
            .pixelColor(2, 2);
    };
    EXPECT_EQ(background(0), QColor(Qt::red));
    EXPECT_NE(background(1), QColor(Qt::red));

    // Row 1 has AWAY false, so one click on its check box cell should tick it.
    const QModelIndex away = grid.cell(1, "AWAY");
    const QPoint at = grid.view()->visualRect(away).center();
    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, at);
    // CheckBrowseMode posts the edit the click started before the value is read. Last() then
    // returns to row 1, since posting may move the cursor.
    people.CheckBrowseMode();
    people.Last();
    EXPECT_TRUE(people.FieldByName("AWAY")->AsBoolean()) << "a Boolean is ticked, not written T";
}
