/*
 * Tests the weekly expense entry screen against the fixture database. It covers adding lines that
 * take a type's rate, count range and a new key; keeping each line's date inside the week; saving,
 * deleting, submitting and locking a week; and the save question before each way off unsaved
 * lines. Each test logs a user in, fixes the active year and builds the brief form, whose brief
 * panel and navigator the shown screen uses. Lines are read from cDS_Expense_detail, and stored
 * rows are counted with SQL on JOV_EXPENSE, so the checks cover both the grid and the database.
 * Dialog answers are queued before the step that asks.
 */
#include "screens/JOV_frmExpense_Entry_Unit.h"

#include "DataModuleFixture.h"
#include "GridClicks.h"
#include "SaveQuestionCases.h"
#include "Screenshot.h"
#include "WaitUntil.h"
#include "datamodule/JOV_DM_COM_Unit.h"
#include "platform/data/TField.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Grid.h"
#include "screens/JOV_frmEmpBriefDetail_Unit.h"
#include "screens/TEmpBriefPanel.h"
#include "screens/TSheetSubmitBox.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Builds a date-only TDateTime, so it compares equal to the date fields the lines hold.
TDateTime day(int y, int m, int d) {
    return TDateTime::encodeDate(y, m, d);
}

// Sean Kelly's week 51 of 2026 as he opens it on its Wednesday: no lines yet, none recurring for
// him; parking (12 a day, 1 to 5 of them) is among his types.
class ExpenseEntry : public DataModuleTest {
protected:
    // The same employee key the queries below filter on as EMP_HID = 2, and the EMP_HID a new line
    // takes.
    static constexpr int kKelly = 2;

    // Resets the record-deleted and data-changed flags. Tests that want leaving to check for
    // changes set them to true themselves. The brief form is built after the year is fixed.
    void SetUp() override {
        DataModuleTest::SetUp();
        if (IsSkipped())
            return;
        login("SKELLY");
        globals->RecordDeleted = false;
        globals->DataChanged_LeaveNode = false;
        globals->DataChanged_LeaveDetail = false;
        dm->Year_Active_Start = day(2026, 1, 1);
        dm->Year_Active_End = day(2026, 12, 31);
        brief = std::make_unique<TJOV_frmEmpBriefDetail>(*dm);
    }
    void TearDown() override {
        screen.reset();
        brief.reset();
        DataModuleTest::TearDown();
    }
    // Loads the user's settings and then grants Right_Enter_Timesheets, so the granted right holds
    // whatever the loaded settings said.
    void login(const char* user) {
        dm->SetGlobalUserSettingByUser(QString::fromLatin1(user));
        dm->Right_Enter_Timesheets = true;
    }
    // Returns only once the window is exposed, so later clicks and keys reach a visible screen. A
    // failed wait ends only this helper, not the calling test.
    void show() {
        screen = std::make_unique<TJOV_frmExpense_Entry>(nullptr, QString(), *dm);
        screen->resize(1000, 760);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    }
    TClientDataSet& lines() const { return com->cDS_Expense_detail; }
    // Joins the named fields' texts with single spaces, writing null for a null field, so a whole
    // line compares as one string; the first added line gives "1 0.45 1 0.45 2".
    QString line(const char* columns) const {
        QStringList values;
        for (const QString& name : QString::fromLatin1(columns).split(QLatin1Char(' '))) {
            const TField* f = lines().FieldByName(name);
            values << (f->IsNull() ? QStringLiteral("null") : f->AsString());
        }
        return values.join(QLatin1Char(' '));
    }
    // Counts JOV_EXPENSE rows that match a raw SQL condition pasted after where.
    int stored(const char* where) const {
        return count(
            QStringLiteral("select count(*) from JOV_EXPENSE where %1").arg(QLatin1String(where)));
    }
    Grid& grid() const { return *screen->dbGrid_EXPENSE; }
    // Picks the current line's type by its name in the list its cell drops down, and takes it
    // with Enter.
    void chooseType(const QString& name) {
        const QModelIndex cell = grid().cell(lines().currentRow(), QStringLiteral("TYPE_CODE"));
        auto* box = qobject_cast<QComboBox*>(openCell(grid(), cell));
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(waitUntil("the types drop down", [box] { return box->view()->isVisible(); }));
        // The keys go to whatever has focus, the open list, to jump to the name. The first Return
        // picks the entry and closes the list. The second Return commits the cell editor, and the
        // wait for the index widget to go confirms the grid took the value.
        QTest::keyClicks(QApplication::focusWidget(), name);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(waitUntil("the type picked", [box] { return !box->view()->isVisible(); }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(waitUntil("the type taken", [&] { return !grid().view()->indexWidget(cell); }));
    }
    // Types into the cell's editor over what it shows and stays there, as a user who goes on
    // from the editor; the editor.
    QWidget* typeAndStay(int row, const char* field, const QString& text) {
        // A missing editor is recorded as a failure and returned as null, so typeInto skips the
        // Return.
        QWidget* editor = typeOverCell(grid(), grid().cell(row, QString::fromLatin1(field)), text);
        EXPECT_NE(editor, nullptr) << field << " opens no editor";
        return editor;
    }
    // The same, then Enter.
    void typeInto(int row, const char* field, const QString& text) {
        if (QWidget* editor = typeAndStay(row, field, text))
            QTest::keyClick(editor, Qt::Key_Return);
        // Lets pending events run, so the commit and any refusal dialog have happened before the
        // caller checks the line.
        QCoreApplication::processEvents();
    }

    std::unique_ptr<TJOV_frmEmpBriefDetail> brief;
    std::unique_ptr<TJOV_frmExpense_Entry> screen;
};

} // namespace

// The first type by name has rate 0.45 and count 1, so its total is 0.45; Parking adds 12 × 1 =
// 12, and the footer reads 12.45. A new line is dated the week's Monday, while EXP_CREATED holds
// the day the screen opened.
TEST_F(ExpenseEntry, AnAddedLineTakesItsTypesRateCountAndAKeyOfItsOwn) {
    show();
    EXPECT_TRUE(lines().IsEmpty());
    EXPECT_EQ(brief->panEmpBriefDetails->parentWidget(), screen->panEmpBriefDetails);
    EXPECT_FALSE(screen->Delete_Expense->isEnabled());
    screen->Add_Expense->trigger();
    // The first type by name.
    EXPECT_EQ(line("TYPE_CODE EXP_RATE EXP_COUNT EXP_TOTAL EMP_HID"), "1 0.45 1 0.45 2");
    EXPECT_EQ(lines().FieldByName("EXP_DATE")->AsDateTime(), day(2026, 12, 14));
    const int first = lines().FieldByName("EXPENSE_CODE")->AsInteger();
    EXPECT_GT(first, 6);
    EXPECT_TRUE(screen->Delete_Expense->isEnabled());

    screen->Add_Expense->trigger();
    chooseType(QStringLiteral("Parking"));
    EXPECT_EQ(line("TYPE_CODE EXP_RATE EXP_COUNT EXP_TOTAL"), "4 12 1 12");
    EXPECT_EQ(lines().FieldByName("EXPENSE_CODE")->AsInteger(), first + 1);
    // CountLimits follow the current line's type: Parking allows 1 to 5.
    EXPECT_EQ(screen->CountLimits().Minimum, 1);
    EXPECT_EQ(screen->CountLimits().Maximum, 5);
    EXPECT_EQ(grid().footerText("EXP_TOTAL"), "12.45");
    saveScreenshot(*screen);

    screen->Save->trigger();
    EXPECT_EQ(stored("EMP_HID = 2 and EXP_CREATED = '2026-12-16 00:00:00.000'"), 2);
    EXPECT_EQ(lines().RecordCount(), 2);
}

// A count of 6 is above Parking's maximum of 5, so it is refused, the editor stays open and the
// line keeps 1; 5 is then taken, giving 5 × 12 = 60.
TEST_F(ExpenseEntry, ACountOutsideTheTypesRangeKeepsItsEditorOpen) {
    show();
    screen->Add_Expense->trigger();
    chooseType(QStringLiteral("Parking"));
    auto* editor = qobject_cast<QDoubleSpinBox*>(typeAndStay(0, "EXP_COUNT", QStringLiteral("6")));
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(waitUntil("the count refused", [this] { return !dialogs().asked().isEmpty(); }));
    EXPECT_EQ(dialogs().asked()[0].text, "Expense is out of range.");
    EXPECT_EQ(line("EXP_COUNT EXP_TOTAL"), "1 12");

    // The editor still has focus after the refusal, so the corrected count goes straight into it.
    typeOverFocused(QStringLiteral("5"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil("the count taken",
                          [this] { return lines().FieldByName("EXP_COUNT")->AsFloat() == 5; }));
    EXPECT_EQ(line("EXP_TOTAL"), "60");
    EXPECT_EQ(grid().footerText("EXP_TOTAL"), "60.00");
}

// Yes answers the question about a week not yet finished. Submitting stores both lines first and
// records 0.45 + 12 = 12.45 as week 51's total. It then locks the screen: no adding, no second
// submit, a read-only dataset, and a grid that only selects rows.
TEST_F(ExpenseEntry, ASubmittedWeekTotalsItsStoredLinesAndLocks) {
    show();
    screen->Add_Expense->trigger();
    screen->Add_Expense->trigger();
    chooseType(QStringLiteral("Parking"));
    // Not finished yet on its Wednesday: the employee goes on.
    dialogs().answerNext(DialogButton::Yes);
    QTest::mouseClick(screen->BtnSubmitWeek, Qt::LeftButton);
    EXPECT_EQ(stored("EMP_HID = 2 and EXP_DATE >= '2026-12-14'"), 2);
    EXPECT_EQ(db->value("select TOTAL_EXPENSE from JOV_EXPENSE_SHEETS where EMP_HID = 2 and "
                        "WEEK_NUM = 51")
                  .toDouble(),
              12.45);
    EXPECT_FALSE(screen->MaySubmitWeek());
    EXPECT_FALSE(screen->Add_Expense->isEnabled());
    EXPECT_FALSE(screen->BtnSubmitWeek->isEnabled());
    EXPECT_TRUE(lines().ReadOnly());
    EXPECT_EQ(grid().view()->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(grid().view()->selectionBehavior(), QAbstractItemView::SelectRows);
}

// With RecordDeleted false, as SetUp leaves it, deleting asks nothing and removes the stored row
// at once; with no line left, Delete is disabled.
TEST_F(ExpenseEntry, DeleteWithoutRecordDeletedRemovesAndSavesTheLine) {
    show();
    screen->Add_Expense->trigger();
    screen->Save->trigger();
    ASSERT_EQ(stored("EMP_HID = 2 and EXP_DATE >= '2026-12-14'"), 1);
    screen->Delete_Expense->trigger();
    EXPECT_TRUE(dialogs().asked().isEmpty());
    EXPECT_EQ(stored("EMP_HID = 2 and EXP_DATE >= '2026-12-14'"), 0);
    EXPECT_FALSE(screen->Delete_Expense->isEnabled());
}

// Answering No lets the screen be left, drops the added line and stores nothing.
TEST_F(ExpenseEntry, LeavingWithAnUnsavedLineAndAnsweringNoDiscardsIt) {
    show();
    globals->DataChanged_LeaveNode = true;
    screen->Add_Expense->trigger();
    dialogs().answerNext(DialogButton::No);
    EXPECT_TRUE(screen->CanLeave());
    ASSERT_EQ(dialogs().asked().size(), 1);
    EXPECT_EQ(dialogs().asked()[0].text, "Would you like to save changes?");
    EXPECT_TRUE(lines().IsEmpty());
    EXPECT_EQ(stored("EMP_HID = 2 and EXP_DATE >= '2026-12-14'"), 0);
}

// The other user's stored line in that week shows its type's name and a day/month/year date
// through the grid's delegate.
TEST_F(ExpenseEntry, MaryMurphyFindsHerPhoneAllowanceInTheWeekOfTheFirstOfDecember) {
    login("MMURPHY");
    dm->Week_Start = day(2026, 11, 30);
    dm->Week_End = day(2026, 12, 6);
    show();
    ASSERT_EQ(lines().RecordCount(), 1);
    EXPECT_EQ(grid().delegate()->textOf(grid().cell(0, QStringLiteral("TYPE_CODE"))),
              "Phone Allowance");
    EXPECT_EQ(grid().delegate()->textOf(grid().cell(0, QStringLiteral("EXP_DATE"))), "01/12/2026");
}

// An approved week loads its two lines with all four editing tools disabled and the approval
// caption shown, while the timesheets button stays usable.
TEST_F(ExpenseEntry, ALockedWeekShowsItsLinesReadOnly) {
    login("SKELLY");
    dm->Week_Start = day(2026, 11, 23);
    dm->Week_End = day(2026, 11, 29);
    show();
    EXPECT_EQ(lines().RecordCount(), 2);
    EXPECT_FALSE(screen->MaySubmitWeek());
    for (QAction* tool :
         {screen->Add_Expense, screen->Delete_Expense, screen->Refresh_List, screen->Save})
        EXPECT_FALSE(tool->isEnabled()) << tool->objectName().toStdString();
    EXPECT_EQ(screen->lbA_R->text(), "Week Approved by :");
    EXPECT_TRUE(screen->btnTimesheets->isEnabled());
    saveScreenshot(*screen);
}

// A date just before or just after the week is refused with a message giving the week's first and
// last day, and the line keeps its previous date, the week's Monday. Both ends of the week are
// accepted.
TEST_F(ExpenseEntry, ALinesDateStaysWithinItsWeek) {
    show();
    screen->Add_Expense->trigger();
    chooseType(QStringLiteral("Parking"));
    struct Case {
        const char* typed;
        std::optional<QString> refusal;
        TDateTime stored;
    };
    const Case cases[] = {
        {"21/12/2026",
         "21/12/2026 lies outside the week: a line's date is from 14/12/2026 to "
         "20/12/2026.",
         day(2026, 12, 14)},
        {"13/12/2026",
         "13/12/2026 lies outside the week: a line's date is from 14/12/2026 to "
         "20/12/2026.",
         day(2026, 12, 14)},
        {"20/12/2026", std::nullopt, day(2026, 12, 20)},
        {"16/12/2026", std::nullopt, day(2026, 12, 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const qsizetype before = dialogs().asked().size();
        typeInto(0, "EXP_DATE", QString::fromLatin1(c.typed));
        if (c.refusal) {
            ASSERT_EQ(dialogs().asked().size(), before + 1);
            EXPECT_EQ(dialogs().asked().last().text, *c.refusal);
            // Escape leaves the editor that stayed open after the refusal, dropping the typed
            // date.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else {
            EXPECT_EQ(dialogs().asked().size(), before);
        }
        EXPECT_EQ(lines().FieldByName("EXP_DATE")->AsDateTime(), c.stored);
    }
    saveScreenshot(*screen);
    screen->Save->trigger();
    EXPECT_EQ(stored("EMP_HID = 2 and EXP_DATE = '2026-12-16 00:00:00.000'"), 1);
}

// A line that came to the week with a date outside it, as the grid no longer lets one be typed:
// Save names it and stores nothing, and the week is not submitted with it.
TEST_F(ExpenseEntry, SaveNamesALineOutsideTheWeekAndStoresNothing) {
    show();
    screen->Add_Expense->trigger();
    screen->Add_Expense->trigger();
    chooseType(QStringLiteral("Parking"));
    // Editing the dataset directly skips the grid's date check, so the line can hold a date past
    // the week.
    lines().Edit();
    lines().FieldByName("EXP_DATE")->setAsDateTime(day(2026, 12, 21));
    lines().Post();
    screen->Save->trigger();
    ASSERT_EQ(dialogs().asked().size(), 1);
    EXPECT_EQ(dialogs().asked()[0].text,
              "Line 2 (Parking of 21/12/2026) lies outside the week from 14/12/2026 to "
              "20/12/2026.\r\nPlease change its date and save again.");
    EXPECT_EQ(stored("EMP_HID = 2 and EXP_DATE >= '2026-12-14'"), 0);
    // The grid moves to the offending line's date cell.
    EXPECT_EQ(grid().view()->currentIndex(), grid().cell(1, QStringLiteral("EXP_DATE")));

    QTest::mouseClick(screen->BtnSubmitWeek, Qt::LeftButton);
    EXPECT_EQ(dialogs().asked().size(), 2) << "the line again, and no question of submitting";
    EXPECT_EQ(count("select count(*) from JOV_EXPENSE_SHEETS where EMP_HID = 2 and WEEK_NUM = 51"),
              0);
    // Answering Yes to the save question runs the same check, which fails again.
    globals->DataChanged_LeaveNode = true;
    dialogs().answerNext(DialogButton::Yes);
    EXPECT_FALSE(screen->CanLeave()) << "the line stays in front of the user";
}

// Whatever takes the user from the week's lines asks first: leaving the screen, reading the week
// or its list again, and going to another week.
TEST_F(ExpenseEntry, ACountTypedIntoItsCellIsStoredOrDroppedAsTheUserAnswersBeforeTheWeekGoes) {
    // waysOffTheWeek gets the screen, the brief form and the list's Refresh as one more way. The
    // body receives each way with each answer, and Afresh is handed over with it.
    const QList<WayToGo> ways = waysOffTheWeek(
        screen, brief, {{"the list's Refresh", [this] { screen->Refresh_List->trigger(); }}});
    forEachWayAndAnswer(
        ways, [this] { Afresh(); },
        [this](const WayToGo& way, DialogButton answer) {
            globals->DataChanged_LeaveNode = true;
            globals->DataChanged_LeaveDetail = true;
            show();
            screen->Add_Expense->trigger();
            chooseType(QStringLiteral("Parking"));
            screen->Save->trigger();
            // The saved line holds count 1; 3 is then typed and left in the open editor, not
            // committed.
            ASSERT_EQ(stored("EMP_HID = 2 and TYPE_CODE = 4 and EXP_COUNT = 1"), 1);
            typeAndStay(0, "EXP_COUNT", QStringLiteral("3"));
            saveScreenshot(*screen);
            dialogs().answerNext(answer);
            way.go();
            EXPECT_EQ(textsOf(dialogs().asked()), QStringList{"Would you like to save changes?"});
            // Yes stores the typed 3 over the saved line, No keeps 1. Either way one Parking row
            // remains, so saving updates the row instead of adding one.
            EXPECT_EQ(stored(answer == DialogButton::Yes
                                 ? "EMP_HID = 2 and TYPE_CODE = 4 and EXP_COUNT = 3"
                                 : "EMP_HID = 2 and TYPE_CODE = 4 and EXP_COUNT = 1"),
                      1);
            EXPECT_EQ(stored("EMP_HID = 2 and TYPE_CODE = 4"), 1);
        });
}

// Both change flags are on, yet clicking cells, refreshing both lists and stepping the week
// forward and back ask nothing, because no value was edited.
TEST_F(ExpenseEntry, AWeekOnlyLookedAtAsksNothing) {
    login("MMURPHY");
    dm->Week_Start = day(2026, 11, 30);
    dm->Week_End = day(2026, 12, 6);
    globals->DataChanged_LeaveNode = true;
    globals->DataChanged_LeaveDetail = true;
    show();
    ASSERT_EQ(lines().RecordCount(), 1);
    for (const char* field : {"TYPE_CODE", "EXP_COUNT", "EXP_DATE", "EXP_TOTAL"})
        clickCell(grid(), 0, field);
    screen->Refresh_List->trigger();
    screen->Refresh_All->trigger();
    QTest::mouseClick(brief->spNext, Qt::LeftButton);
    QTest::mouseClick(brief->spPrev, Qt::LeftButton);
    saveScreenshot(*screen);
    EXPECT_TRUE(screen->CanLeave());
    EXPECT_TRUE(dialogs().asked().isEmpty()) << dialogs().asked().value(0).text.toStdString();
}
