/*
 * Drives a MonthCalendar through its day grid with synthetic mouse events and checks the selected
 * range, the per-day text formats and the context-menu signal, then checks ColumnPopupMenu's
 * column layout, triggering and ampersand handling. The fixture opens March 2026, waits for the
 * window to be exposed and finds the grid's item view, which every helper needs. at() turns a day
 * number into the centre of its cell, and press, release and dragTo send events at that point to
 * the view's viewport. range() and march() build pairs of the same shape, so one EXPECT_EQ
 * compares both ends.
 */
#include "platform/ui/MonthCalendar.h"
#include "Screenshot.h"
#include "platform/ui/ColumnPopupMenu.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTextCharFormat>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class MonthCalendarTest : public ::testing::Test {
protected:
    // Setting the selected date picks the month the grid shows, so the day numbers the helpers
    // look for are March days.
    void SetUp() override {
        calendar.setSelectedDate(QDate(2026, 3, 1));
        calendar.resize(320, 260);
        calendar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&calendar));
        days = calendar.findChild<QAbstractItemView*>();
        ASSERT_NE(days, nullptr);
    }
    // Days 10 to 20 appear once in a month's page.
    QPoint at(int day) const {
        // Scans from the model's second row and returns the first cell whose data equals the day;
        // on a miss it records a failure and returns a null point instead of aborting the test.
        QAbstractItemModel* model = days->model();
        for (int row = 1; row < model->rowCount(); ++row)
            for (int column = 0; column < model->columnCount(); ++column)
                if (model->index(row, column).data().toInt() == day)
                    return days->visualRect(model->index(row, column)).center();
        ADD_FAILURE() << "no cell for day " << day;
        return {};
    }
    void press(int day, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = {}) {
        QTest::mousePress(days->viewport(), button, modifiers, at(day));
    }
    void release(int day, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseRelease(days->viewport(), button, {}, at(day));
    }
    void dragTo(int day) {
        // Built by hand so the move reports the left button as held, which makes it a drag;
        // sendEvent delivers it at once, before release() runs.
        QMouseEvent move(QEvent::MouseMove, at(day), days->viewport()->mapToGlobal(at(day)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(days->viewport(), &move);
    }
    std::pair<QDate, QDate> range() const {
        return {calendar.firstSelectedDate(), calendar.lastSelectedDate()};
    }
    static std::pair<QDate, QDate> march(int first, int last) {
        return {QDate(2026, 3, first), QDate(2026, 3, last)};
    }

    MonthCalendar calendar;
    QAbstractItemView* days = nullptr;
};

} // namespace

// A plain click gives a one-day range, a shift-click stretches it from 12 to 16, and a fresh press
// starts a new range that replaces 12..16.
TEST_F(MonthCalendarTest, ClicksShiftClicksAndDragsHighlightARange) {
    press(12);
    release(12);
    EXPECT_EQ(range(), march(12, 12));
    press(16, Qt::LeftButton, Qt::ShiftModifier);
    release(16);
    EXPECT_EQ(range(), march(12, 16));
    // Dragging backwards from the 18th: the range runs from the earlier day.
    press(18);
    dragTo(13);
    release(13);
    EXPECT_EQ(range(), march(13, 18));
    // Days inside the range get a background brush and days outside keep none: 15 lies within
    // 13..18, 19 does not.
    EXPECT_TRUE(calendar.dateTextFormat(QDate(2026, 3, 15)).background().style() != Qt::NoBrush);
    EXPECT_TRUE(calendar.dateTextFormat(QDate(2026, 3, 19)).background().style() == Qt::NoBrush);
}

TEST_F(MonthCalendarTest, ARightClickKeepsTheRangeAndAsksForTheMenu) {
    // The ends are given in reverse, and the range comes back ordered as 3 to 7.
    calendar.selectRange(QDate(2026, 3, 7), QDate(2026, 3, 3));
    EXPECT_EQ(range(), march(3, 7));
    QSignalSpy menu(&calendar, &QWidget::customContextMenuRequested);
    press(11, Qt::RightButton);
    release(11, Qt::RightButton);
    // Pressing and releasing the right button leaves the range alone; the context-menu event sent
    // next must come out as the calendar's own customContextMenuRequested for the spy to count
    // one.
    QContextMenuEvent context(QContextMenuEvent::Mouse, at(11),
                              days->viewport()->mapToGlobal(at(11)));
    QApplication::sendEvent(days->viewport(), &context);
    EXPECT_EQ(range(), march(3, 7));
    EXPECT_EQ(menu.count(), 1);
}

TEST_F(MonthCalendarTest, DaysWithAStateAreBold) {
    // Bold follows only the day states: 18 is both stated and selected, 19 is selected without a
    // state and is not bold, and an empty state list takes bold off again.
    calendar.setDayStates({QDate(2026, 3, 17), QDate(2026, 3, 18)});
    calendar.selectRange(QDate(2026, 3, 18), QDate(2026, 3, 19));
    EXPECT_EQ(calendar.dateTextFormat(QDate(2026, 3, 17)).fontWeight(), QFont::Bold);
    EXPECT_EQ(calendar.dateTextFormat(QDate(2026, 3, 18)).fontWeight(), QFont::Bold);
    EXPECT_NE(calendar.dateTextFormat(QDate(2026, 3, 19)).fontWeight(), QFont::Bold);
    saveScreenshot(calendar);
    calendar.setDayStates({});
    EXPECT_NE(calendar.dateTextFormat(QDate(2026, 3, 17)).fontWeight(), QFont::Bold);
}

TEST(ColumnPopupMenu, ItemsThatStartAColumnShowBesideTheOthers) {
    ColumnPopupMenu menu;
    QList<QAction*> items;
    // The second argument is true for items 15 and 30, so they start columns: items 0-14 go in
    // column 0, 15-29 in column 1 and 30-39 in column 2.
    for (int i = 0; i < 40; ++i)
        items << menu.addAction(QStringLiteral("Book Type %1").arg(i + 1), i > 0 && i % 15 == 0);
    menu.addSeparator();
    QAction* cancel = menu.addAction(QStringLiteral("Cancel"));
    // 42 counts the 40 items, the separator and Cancel; Cancel starts no column, so it stays in
    // the last one.
    EXPECT_EQ(menu.items().size(), 42);
    EXPECT_EQ(menu.columnCount(), 3);
    EXPECT_EQ(menu.columnOf(items[14]), 0);
    EXPECT_EQ(menu.columnOf(items[15]), 1);
    EXPECT_EQ(menu.columnOf(items[30]), 2);
    EXPECT_EQ(menu.columnOf(cancel), 2);
    EXPECT_TRUE(menu.startsColumn(items[30]));

    menu.popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    saveScreenshot(menu);
    const auto buttonOf = [&menu](QAction* action) {
        for (QToolButton* button : menu.findChildren<QToolButton*>())
            if (button->defaultAction() == action)
                return button;
        return static_cast<QToolButton*>(nullptr);
    };
    ASSERT_NE(buttonOf(items[0]), nullptr);
    // Items in one column share an x, later columns lie further right, and items within a column
    // run downwards.
    EXPECT_EQ(buttonOf(items[0])->x(), buttonOf(items[14])->x());
    EXPECT_LT(buttonOf(items[14])->x(), buttonOf(items[15])->x());
    EXPECT_LT(buttonOf(items[15])->x(), buttonOf(items[30])->x());
    EXPECT_LT(buttonOf(items[1])->y(), buttonOf(items[2])->y());

    QSignalSpy chosen(items[16], &QAction::triggered);
    // Clicking an item's button triggers its action once and closes the menu.
    QTest::mouseClick(buttonOf(items[16]), Qt::LeftButton);
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_FALSE(menu.isVisible());

    menu.clear();
    EXPECT_EQ(menu.columnCount(), 0);
}

TEST(ColumnPopupMenu, AnAmpersandDoubledShowsAsItIs) {
    ColumnPopupMenu menu;
    // A doubled ampersand stays on the button as typed and creates no mnemonic shortcut.
    menu.addAction(QStringLiteral("Book R&&D"));
    menu.popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    const QToolButton* button = menu.findChild<QToolButton*>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Book R&&D");
    EXPECT_TRUE(button->shortcut().isEmpty());
}
