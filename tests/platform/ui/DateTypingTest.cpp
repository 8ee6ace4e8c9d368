/*
 * Checks how date and time fields take typed and picked values, both in the DBDateEdit and
 * DBTimeEdit editors and in grid cells over a DataSetModel. The fixture fixes today at 16 December
 * 2026 and replaces the dialogs with a ScriptedDialogs that records warnings. It creates one
 * booking row holding 21 December 2026 at 10:15 and a start of 08:00. Table-driven tests feed each
 * entry of kDates and kTimes, left by Tab or Enter. They expect either the stored value, or one
 * warning with the old value kept; restore resets the row between entries. Other tests cover empty
 * dates, the calendar popup, clicking into part of a date and typing into a new grid row.
 */
#include "FixedClock.h"
#include "Screenshot.h"
#include "WaitUntil.h"
#include "platform/data/TField.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBTimeEdit.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridTreeView.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Where the typing ends: the key the user leaves the editor with.
enum class Leave { Tab, Enter };

// In kDates short input is completed from today: "5" gives 5 December 2026, "1712" and "17/12"
// take the current year, and "171226" and "3/1/27" read their two-digit years as 2026 and 2027; a
// three-digit year, five bare digits or 31 February are refused.
struct TypedDate {
    const char* typed;           // over what the editor shows, selected
    std::optional<QDate> stored; // nullopt: refused, the field keeps 21/12/2026
    const char* refusal = nullptr;
};

// 16 December 2026 is today; the field holds 21 December 2026 at 10:15.
const TypedDate kDates[] = {
    {"17/12/2026", QDate(2026, 12, 17)},
    {"17-12-26", QDate(2026, 12, 17)},
    {"17.12.2026", QDate(2026, 12, 17)},
    {"17122026", QDate(2026, 12, 17)},
    {"171226", QDate(2026, 12, 17)},
    {"17/12", QDate(2026, 12, 17)},
    {"1712", QDate(2026, 12, 17)},
    {"5", QDate(2026, 12, 5)},
    {"3/1/27", QDate(2027, 1, 3)},
    {"29/2/2028", QDate(2028, 2, 29)},
    {"31/02/2026", std::nullopt, "'31/02/2026' is not a valid date"},
    {"21/12/202", std::nullopt, "'21/12/202' is not a valid date"},
    {"12345", std::nullopt, "'12345' is not a valid date"},
    {"tomorrow", std::nullopt, "'tomorrow' is not a valid date"},
};

// In kTimes "9" is 09:00, three digits such as "930" read as hour then minutes, and "9:5" is
// 09:05; "960" is refused for its minute 60 and "25:00" for its hour.
struct TypedTime {
    const char* typed;
    std::optional<QTime> stored; // nullopt: refused
    const char* refusal = nullptr;
};

const TypedTime kTimes[] = {
    {"9", QTime(9, 0)},
    {"930", QTime(9, 30)},
    {"0930", QTime(9, 30)},
    {"09:30", QTime(9, 30)},
    {"9:5", QTime(9, 5)},
    {"17.45", QTime(17, 45)},
    {"2359", QTime(23, 59)},
    {"25:00", std::nullopt, "'25:00' is not a valid time"},
    {"960", std::nullopt, "'960' is not a valid time"},
};

// One row of a day's booking: its date and time of day, as a field editor and a grid show it.
class DateTyping : public ::testing::Test {
protected:
    void SetUp() override {
        // Today is fixed so that dates completed from it, and the calendar's default day, do not
        // depend on when the tests run.
        Clock::install(std::make_unique<FixedClock>(TDateTime::encodeDate(2026, 12, 16) + 0.5));
        auto scripted = std::make_unique<ScriptedDialogs>();
        // The raw pointer is taken before ownership moves to Dialogs, so tests can read the
        // recorded warnings.
        dialogs = scripted.get();
        Dialogs::install(std::move(scripted));
        booking.FieldDefs() = {{"DAY", ftDateTime}, {"START", ftDateTime}, {"NOTE", ftString, 20}};
        booking.CreateDataSet();
        booking.Append();
        booking.FieldByName("DAY")->setAsDateTime(held());
        booking.FieldByName("START")->setAsDateTime(TDateTime::encodeTime(8, 0));
        booking.Post();
        // Merging the change log makes the appended row the base state, so CancelUpdates in
        // restore returns to it instead of removing it.
        booking.MergeChangeLog();
        window.setLayout(new QVBoxLayout);
    }
    void TearDown() override {
        // Uninstalling keeps this fixture's clock and dialogs from reaching later tests.
        Dialogs::install(nullptr);
        Clock::install(nullptr);
    }
    void show() {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // The grid over the booking, its date and time columns in the product's formats.
    Grid& grid() {
        // The grid is parented to the window and the model to the grid, so both go with the
        // window; "hh:nn" shows hours and minutes.
        auto* g = new Grid(&window);
        window.layout()->addWidget(g);
        GridView view("booking");
        GridColumn day("DAY", "Day", GridColumnKind::DateTime);
        day.displayFormat = "dd/mm/yyyy";
        GridColumn start("START", "Start", GridColumnKind::DateTime);
        start.displayFormat = "hh:nn";
        view.columns << day << start << GridColumn("NOTE", "Note");
        g->addView(view);
        g->setModel(new DataSetModel(&booking, g));
        return *g;
    }
    // Opens the cell's editor as F2 does; the editor has the focus, its text selected.
    static QWidget* openCell(Grid& grid, const char* field) {
        const QModelIndex cell = grid.cell(0, QString::fromLatin1(field));
        grid.view()->setCurrentIndex(cell);
        grid.view()->setFocus();
        QTest::keyClick(grid.view(), Qt::Key_F2);
        // The index widget is the editor F2 opened on the cell, or null if none opened.
        return grid.view()->indexWidget(cell);
    }
    // Types as the keyboard does: each key to the widget that has the focus by then.
    static void typeKeys(const QString& text) {
        // Keys go one at a time because the first key can open an editor and move the focus; later
        // keys then reach that editor.
        for (const QChar c : text)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
    }
    static void leave(QWidget* editor, Leave how) {
        QTest::keyClick(editor, how == Leave::Tab ? Qt::Key_Tab : Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    static TDateTime held() {
        // This is the exact value a refused date must leave in place, and its 10:15 is the time an
        // accepted date must keep.
        return TDateTime::fromDayAndMSecs(TDateTime::encodeDate(2026, 12, 21).dayNumber(),
                                          TDateTime::encodeTime(10, 15).msecsOfDay());
    }
    TDateTime stored(const char* field) const { return booking.FieldByName(field)->AsDateTime(); }
    // Each case starts from the stored row: any open edit is cancelled, changes since the merge
    // are undone, and recorded warnings are forgotten.
    void restore() {
        booking.Cancel();
        booking.CancelUpdates();
        dialogs->clear();
    }

    ScriptedDialogs* dialogs = nullptr;
    TClientDataSet booking{nullptr, "booking"};
    TDataSource source{nullptr, "dsBooking", &booking};
    QWidget window;
};

} // namespace

TEST_F(DateTyping, ADateTypedIntoTheEditorIsStoredOrRefusedWithTheEditorKept) {
    auto* day = new DBDateEdit("DAY", &window);
    window.layout()->addWidget(day);
    // Only day is bound to the data source; next gives Tab a widget to move to and Backtab a place
    // to start from.
    auto* next = new DBDateEdit("START", &window); // where Tab goes
    window.layout()->addWidget(next);
    day->setDataSource(&source);
    show();
    for (const Leave how : {Leave::Tab, Leave::Enter}) {
        for (const TypedDate& c : kDates) {
            SCOPED_TRACE(std::string(c.typed) + (how == Leave::Tab ? ", Tab" : ", Enter"));
            restore();
            next->setFocus();
            // Entering by Backtab rather than setFocus is what selects the whole date, so the
            // typed text replaces it.
            QTest::keyClick(next, Qt::Key_Backtab); // focus by the keyboard selects the date
            ASSERT_EQ(QApplication::focusWidget(), day);
            EXPECT_EQ(day->selectedText(), "21/12/2026");
            QTest::keyClicks(day, QString::fromLatin1(c.typed));
            leave(day, how);
            if (c.stored) {
                EXPECT_TRUE(dialogs->asked().isEmpty());
                EXPECT_EQ(stored("DAY").toDate(), *c.stored);
                // Only the date part is replaced; the 10:15 from held stays.
                EXPECT_EQ(stored("DAY").toDateTime().time(), QTime(10, 15)) << "its time kept";
                EXPECT_EQ(day->text(), c.stored->toString("dd/MM/yyyy"));
                if (how == Leave::Tab) {
                    EXPECT_EQ(QApplication::focusWidget(), next) << "Tab leaves the field";
                }
            } else {
                ASSERT_EQ(dialogs->asked().size(), 1);
                EXPECT_EQ(dialogs->asked()[0].text, c.refusal);
                EXPECT_EQ(dialogs->asked()[0].kind, DialogKind::Warning);
                EXPECT_EQ(stored("DAY"), held());
                // After a refusal the focus and the typed text stay in place.
                EXPECT_EQ(QApplication::focusWidget(), day) << "the user stays to mend it";
                EXPECT_EQ(day->text(), c.typed);
            }
        }
    }
    saveScreenshot(window);
}

TEST_F(DateTyping, ADateTypedIntoAGridCellIsStoredOrRefusedWithTheCellKeptOpen) {
    Grid& g = grid();
    show();
    for (const Leave how : {Leave::Tab, Leave::Enter}) {
        for (const TypedDate& c : kDates) {
            SCOPED_TRACE(std::string(c.typed) + (how == Leave::Tab ? ", Tab" : ", Enter"));
            restore();
            QWidget* editor = openCell(g, "DAY");
            ASSERT_NE(editor, nullptr);
            QTest::keyClicks(editor, QString::fromLatin1(c.typed));
            leave(editor, how);
            if (c.stored) {
                // The cell has its date; Enter closes its editor.
                EXPECT_EQ(stored("DAY").toDate(), *c.stored);
                if (how == Leave::Enter) {
                    EXPECT_EQ(g.view()->indexWidget(g.cell(0, "DAY")), nullptr);
                }
                // CheckBrowseMode posts any edit still pending; the date must survive that, with
                // no warning raised.
                booking.CheckBrowseMode();
                EXPECT_TRUE(dialogs->asked().isEmpty());
                EXPECT_EQ(stored("DAY").toDate(), *c.stored);
                EXPECT_EQ(g.delegate()->textOf(g.cell(0, "DAY")), c.stored->toString("dd/MM/yyyy"));
            } else {
                ASSERT_EQ(dialogs->asked().size(), 1);
                EXPECT_EQ(dialogs->asked()[0].text, c.refusal);
                // A refused entry keeps the same editor open on the cell; Escape closes it so the
                // next case opens a fresh one.
                EXPECT_EQ(g.view()->indexWidget(g.cell(0, "DAY")), editor) << "the cell stays open";
                EXPECT_EQ(stored("DAY"), held());
                QTest::keyClick(editor, Qt::Key_Escape);
            }
        }
    }
}

TEST_F(DateTyping, ATimeTypedIntoTheEditorOrAGridCellIsStoredOrRefused) {
    auto* start = new DBTimeEdit("START", &window);
    window.layout()->addWidget(start);
    start->setDataSource(&source);
    Grid& g = grid();
    show();
    // Each time entry is tried first in the stand-alone editor, then in the grid cell.
    for (const bool inGrid : {false, true}) {
        for (const TypedTime& c : kTimes) {
            SCOPED_TRACE(std::string(c.typed) + (inGrid ? ", grid cell" : ", editor"));
            restore();
            QWidget* editor = start;
            if (inGrid) {
                editor = openCell(g, "START");
            } else {
                g.view()->setFocus();
                // The time editor sits before the grid in the layout, so Backtab from the grid
                // lands on it with its text selected.
                QTest::keyClick(g.view(), Qt::Key_Backtab);
                ASSERT_EQ(QApplication::focusWidget(), start);
            }
            QTest::keyClicks(editor, QString::fromLatin1(c.typed));
            leave(editor, Leave::Enter);
            if (c.stored) {
                booking.CheckBrowseMode();
                EXPECT_TRUE(dialogs->asked().isEmpty());
                // START holds a bare time of day, so it is compared with TDateTime::fromTime.
                EXPECT_EQ(stored("START"), TDateTime::fromTime(*c.stored));
            } else {
                ASSERT_EQ(dialogs->asked().size(), 1);
                EXPECT_EQ(dialogs->asked()[0].text, c.refusal);
                // After a refusal the 08:00 set in SetUp is still stored.
                EXPECT_EQ(stored("START"), TDateTime::encodeTime(8, 0));
                QTest::keyClick(editor, Qt::Key_Escape);
            }
        }
    }
}

TEST_F(DateTyping, AnEmptyCellStaysEmptyUntilADateIsTypedOrPicked) {
    booking.Edit();
    booking.FieldByName("DAY")->Clear();
    booking.Post();
    Grid& g = grid();
    show();
    QWidget* editor = openCell(g, "DAY");
    auto* date = qobject_cast<DateTimeEdit*>(editor);
    ASSERT_NE(date, nullptr);
    // An empty field opens as an empty editor, not with a default date.
    EXPECT_EQ(date->text(), "");
    leave(editor, Leave::Tab);
    booking.CheckBrowseMode();
    EXPECT_TRUE(booking.FieldByName("DAY")->IsNull()) << "no day of the editor's own";

    // The calendar drops down from the cell's editor; a day clicked is the date.
    date = qobject_cast<DateTimeEdit*>(openCell(g, "DAY"));
    ASSERT_NE(date, nullptr);
    // F4 drops down the calendar, found below as a child of the editor.
    QTest::keyClick(date, Qt::Key_F4);
    auto* calendar = date->findChild<QCalendarWidget*>();
    ASSERT_NE(calendar, nullptr);
    waitUntil("the calendar is shown", [&] { return calendar->isVisible(); });
    // With no date held, the calendar starts on today from the fixed clock.
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 12, 16)) << "today, for an empty date";
    saveScreenshot(*calendar->window(), "calendar");
    calendar->setSelectedDate(QDate(2026, 12, 24));
    // The clicked signal carries the day; the popup closes and the editor takes that date.
    emit calendar->clicked(QDate(2026, 12, 24));
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(date->text(), "24/12/2026");
    leave(date, Leave::Enter);
    booking.CheckBrowseMode();
    // A picked date carries no time, so the stored value equals the bare date.
    EXPECT_EQ(stored("DAY"), TDateTime::encodeDate(2026, 12, 24));

    // Emptied, the cell stores no date.
    date = qobject_cast<DateTimeEdit*>(openCell(g, "DAY"));
    // The editor opens with its text selected, so one Backspace empties it, and posting stores
    // null without a warning.
    QTest::keyClick(date, Qt::Key_Backspace);
    leave(date, Leave::Enter);
    booking.CheckBrowseMode();
    EXPECT_TRUE(booking.FieldByName("DAY")->IsNull());
    EXPECT_TRUE(dialogs->asked().isEmpty());
}

TEST_F(DateTyping, AClickSelectsTheNumberUnderItSoThatTypingReplacesThatPart) {
    auto* day = new DBDateEdit("DAY", &window);
    window.layout()->addWidget(day);
    day->setDataSource(&source);
    show();
    const QFontMetrics metrics = day->fontMetrics();
    // The frame width plus 2 pixels stands for where the text starts; adding the width of
    // "21/12/20" places the click inside the year digits.
    const int margin = day->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 2;
    const QPoint year(margin + metrics.horizontalAdvance("21/12/20"), day->height() / 2);
    QTest::mouseClick(day, Qt::LeftButton, {}, year);
    EXPECT_EQ(day->selectedText(), "2026");
    // Only the selected year is replaced, giving 21 December 2027.
    QTest::keyClicks(day, "2027");
    leave(day, Leave::Enter);
    EXPECT_EQ(stored("DAY").toDate(), QDate(2027, 12, 21));
}

TEST_F(DateTyping, ADateProposedAsTheUserClicksIntoAnEmptyEditorIsTypedOverWhole) {
    booking.Edit();
    booking.FieldByName("DAY")->Clear();
    booking.Post();
    // Where the user was before: the field above.
    auto* above = new QLineEdit(&window);
    window.layout()->addWidget(above);
    auto* day = new DBDateEdit("DAY", &window);
    window.layout()->addWidget(day);
    day->setDataSource(&source);
    // As a screen's enter handler does: an empty date becomes today's as the user enters it.
    struct ProposeToday : QObject {
        TClientDataSet* rows;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::FocusIn && rows->FieldByName("DAY")->IsNull()) {
                rows->Edit();
                rows->FieldByName("DAY")->setAsDateTime(TDateTime::encodeDate(2026, 12, 16));
            }
            return false;
        }
    } propose;
    propose.rows = &booking;
    day->installEventFilter(&propose);
    show();
    // Focus starts in the line edit above, so the date editor is entered by the mouse.
    QTest::mouseClick(above, Qt::LeftButton);
    ASSERT_TRUE(booking.FieldByName("DAY")->IsNull());
    // The click lands 40 pixels from the right end, yet the proposed date is selected whole rather
    // than the part under the pointer, so typing replaces all of it.
    QTest::mouseClick(day, Qt::LeftButton, {}, QPoint(day->width() - 40, day->height() / 2));
    EXPECT_EQ(day->selectedText(), "16/12/2026");
    QTest::keyClicks(day, "28/12/2026");
    leave(day, Leave::Tab);
    EXPECT_EQ(stored("DAY").toDate(), QDate(2026, 12, 28));
    EXPECT_TRUE(dialogs->asked().isEmpty());
    // The window owns day and outlives the local propose, so the filter is removed before propose
    // is destroyed.
    day->removeEventFilter(&propose);
}

TEST_F(DateTyping, ANewRowTakesTypingAtOnceAndTabGoesOnAlongTheRow) {
    Grid& g = grid();
    show();
    // As a screen's Add leaves it: a new row, its first cell current, the grid with the focus.
    booking.Append();
    g.view()->setFocus();
    g.view()->setCurrentIndex(g.cell(1, "DAY"));
    // The first key, with the grid focused, opens the cell's editor and the rest go to it.
    typeKeys("24/12/2026");
    QWidget* day = g.view()->indexWidget(g.cell(1, "DAY"));
    ASSERT_NE(day, nullptr) << "typing opened the cell's editor";
    EXPECT_EQ(static_cast<QLineEdit*>(day)->text(), "24/12/2026");
    QTest::keyClick(day, Qt::Key_Tab);
    EXPECT_EQ(g.view()->currentIndex(), g.cell(1, "START")) << "the next cell of the same row";
    EXPECT_EQ(booking.State(), dsInsert) << "the row is not posted on the way";
    QWidget* start = g.view()->indexWidget(g.cell(1, "START"));
    ASSERT_NE(start, nullptr);
    // "930" reads as 09:30, as in kTimes.
    QTest::keyClicks(start, "930");
    QTest::keyClick(start, Qt::Key_Tab);
    EXPECT_EQ(g.view()->currentIndex(), g.cell(1, "NOTE"));
    QTest::keyClicks(g.view()->indexWidget(g.cell(1, "NOTE")), "Carol service");
    // Return in the Note editor ends the typing; CheckBrowseMode then posts the row, and the reads
    // below come from that new current record.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    booking.CheckBrowseMode();
    EXPECT_EQ(booking.RecordCount(), 2);
    EXPECT_EQ(stored("DAY"), TDateTime::encodeDate(2026, 12, 24));
    EXPECT_EQ(stored("START"), TDateTime::encodeTime(9, 30));
    EXPECT_EQ(booking.FieldByName("NOTE")->AsString(), "Carol service");

    // On a row already stored, typing searches the column rather than editing it.
    g.view()->setCurrentIndex(g.cell(0, "NOTE"));
    // A single key on a stored row must open no editor.
    QTest::keyClicks(g.view(), "x");
    EXPECT_EQ(g.view()->indexWidget(g.cell(0, "NOTE")), nullptr);
}
