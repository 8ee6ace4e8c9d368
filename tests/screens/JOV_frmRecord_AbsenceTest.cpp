/*
 * Tests of the absence-recording screen run against the demo database fixture. The fixture builds
 * the screen with the detail timer interval at zero and waits until employee 1's detail has
 * settled. Helpers then move the absence list, book calendar ranges through the popup menu, or
 * type into grid cells as a user would. Each test checks the list's fields, the rows in
 * JOV_TRANSACT and JOV_AUDIT, the summary labels, or the questions the dialog recorder collected.
 * Tests that repeat a case per way of leaving call TearDown and SetUp themselves, so each case
 * starts from a new fixture.
 */
#include "screens/JOV_frmRecord_Absence_Unit.h"

#include "DataModuleFixture.h"
#include "MasterReportPreview.h"
#include "SaveQuestionCases.h"
#include "Screenshot.h"
#include "WaitUntil.h"
#include "app/RegisterScreenClasses.h"
#include "framework/settings/zrGlobals.h"
#include "platform/ui/ColumnPopupMenu.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Grid.h"
#include "platform/ui/MonthCalendar.h"
#include "screens/TAbsenceSummaryPage.h"
#include "zrShell/TzrScreenRegistry.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

#include <memory>

namespace {

// Keeps the booking and field checks short by building date-only values from their three parts.
TDateTime day(int year, int month, int dayOfMonth) {
    return TDateTime::encodeDate(year, month, dayOfMonth);
}

// The screen over the demo database as an administrator opens it: Mary Murphy (employee 1, the
// first by number, on a Monday-to-Friday scheme) is shown once the detail timer fires.
class RecordAbsence : public DataModuleTest {
protected:
    // If the base fixture skipped, the early return leaves screen empty and the test body does not
    // run.
    void SetUp() override {
        DataModuleTest::SetUp();
        if (IsSkipped())
            return;
        // Both globals are set before the screen is constructed, so whatever it reads while being
        // built already sees them; a zero interval lets the detail timer fire on the next pass of
        // the event loop.
        dm->Right_Modify_Parameters = true;
        globals->TimerInterval = 0;
        screen = std::make_unique<TJOV_frmRecord_Absence>(nullptr, QString(), *dm);
    }
    // The screen is released before the base teardown because it was given *dm by reference.
    void TearDown() override {
        screen.reset();
        DataModuleTest::TearDown();
    }

    // The fixed size gives screenshots and width checks a known geometry. An ASSERT inside a
    // helper only returns from the helper, so the calling test goes on after a failed wait.
    void show() {
        screen->resize(1100, 720);
        screen->show();
        ASSERT_TRUE(waitUntil("Mary Murphy's detail shown", [this] {
            return screen->ShownEmployee() == 1 && !screen->Timer->isActive();
        }));
    }
    // The dataset behind cxTrans_List: grid rows are found through its currentRow(), and most
    // tests read and edit it directly rather than through the grid.
    TClientDataSet& list() const { return dm->cDS_TRANSACT_List; }
    // Moves the absence list to the row of the key.
    void focus(int TRANS_HID) const {
        // A missing key fails the test, and the current row is then left where it was.
        ASSERT_TRUE(list().Locate(QStringLiteral("TRANS_HID"), TRANS_HID));
    }
    // An edit of the absence's comments, left unsaved.
    void comment(int TRANS_HID, const QString& text) const {
        focus(TRANS_HID);
        list().Edit();
        list().FieldByName(QStringLiteral("COMMENTS"))->setAsString(text);
        list().Post();
    }
    // Selects the range on the calendar, then triggers the popup action whose data equals the type
    // code. Separators are passed over even if their data matches. If no item matches, the test is
    // marked failed but goes on with nothing booked.
    void book(int TRANS_CODE, TDateTime from, TDateTime to) const {
        screen->Calendar->selectRange(from.toDate(), to.toDate());
        for (QAction* item : screen->popupCal->items())
            if (item->data().toInt() == TRANS_CODE && !item->isSeparator()) {
                item->trigger();
                return;
            }
        ADD_FAILURE() << "no menu item for type " << TRANS_CODE;
    }
    // Orla Gallagher (employee 10) keeps her absences in hours: one of Annual Leave (36:00) and
    // one of Time in Lieu (09:00) this year.
    void showHoursEmployee() {
        show();
        ASSERT_TRUE(screen->EmployeeList().Locate(QStringLiteral("EMP_HID"), 10));
        ASSERT_TRUE(waitUntil("Orla Gallagher's detail shown", [this] {
            return screen->ShownEmployee() == 10 && !screen->Timer->isActive();
        }));
    }
    // Each top-level row of the grid's view model is one type group, and its first column carries
    // the caption, such as "Absence : Annual Leave (Minutes: 2160)".
    QStringList groupCaptions() const {
        const QAbstractItemModel* groups = screen->cxTrans_List->view()->model();
        QStringList captions;
        for (int g = 0; g < groups->rowCount(); ++g)
            captions << groups->index(g, 0).data().toString();
        return captions;
    }
    // The column is found through row 0's cell, so this gives false when the list has no rows or
    // the field has no column, as well as when the section is hidden.
    bool columnShown(const char* field) const {
        const QModelIndex any = screen->cxTrans_List->cell(0, QString::fromLatin1(field));
        return any.isValid() &&
               !screen->cxTrans_List->view()->header()->isSectionHidden(any.column());
    }
    // The text of the summary page's label for the field, as the user reads it.
    QString summaryText(const char* field) const {
        return screen->SummaryDays->Amount(QString::fromLatin1(field))->text();
    }
    // Types over the absence's cell and stays in its editor, as a user who goes on from there.
    void typeAndStay(int TRANS_HID, const char* field, const char* text) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        focus(TRANS_HID);
        Grid& grid = *screen->cxTrans_List;
        const QModelIndex cell = grid.cell(list().currentRow(), QString::fromLatin1(field));
        grid.view()->setFocus();
        grid.view()->setCurrentIndex(cell);
        grid.view()->edit(cell);
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, grid.view());
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QString::fromLatin1(text));
    }
    // What takes the user from the absences shown, each as he does it.
    QList<WayToGo> waysToGo() {
        return {
            {"leaving", [this] { screen->CanLeave(); }},
            {"Refresh", [this] { screen->Refresh_ALL->trigger(); }},
            {"another employee",
             [this] {
                 Grid& employees = *screen->cxEmp_List;
                 employees.view()->setCurrentIndex(employees.cell(1, QStringLiteral("EMP_NUM")));
                 QTest::qWait(0);
             }},
            {"another year", [this] {
                 QComboBox& years = *screen->cxActive_Year;
                 const int next = years.findText(QStringLiteral("2027"));
                 ASSERT_GE(next, 0);
                 years.setFocus();
                 QTest::keyClick(&years, next > years.currentIndex() ? Qt::Key_Down : Qt::Key_Up);
             }}};
    }
    // The "another year" way and the year tests need this second row; it is added after each
    // SetUp.
    void addYear2027() const {
        db->exec("insert into JOV_YEARS (YEAR_CODE, DESCRIPT, YEAR_START, YEAR_END) values (2, "
                 "'2027', '2027-01-01 00:00:00.000', '2027-12-31 00:00:00.000')");
    }
    // Texts of every dialog asked so far, in the order they were asked.
    QStringList questions() const { return textsOf(dialogs().asked()); }

    std::unique_ptr<TJOV_frmRecord_Absence> screen;
};

} // namespace

// Employee 1 starts with two stored absences and OTHERNEG at 10. A cached JOV_CLOSED_YEAR row
// exists before the booking.
TEST_F(RecordAbsence, BookingARangeRecordsATakenAbsenceAndTheSummaryFollowsTheSave) {
    show();
    ASSERT_NE(screen->Summary(), nullptr);
    EXPECT_EQ(screen->Summary()->OTHERNEG, 10); // the July fortnight
    EXPECT_GT(count("select count(*) from JOV_CLOSED_YEAR where EMP_HID = 1 and CACHED = 'T'"), 0);

    book(1, day(2026, 3, 3), day(2026, 3, 7)); // Tuesday to Saturday
    TField* start = list().FieldByName(QStringLiteral("START_DATE"));
    EXPECT_EQ(start->AsDateTime(), day(2026, 3, 3));
    EXPECT_EQ(list().FieldByName(QStringLiteral("END_DATE"))->AsDateTime(), day(2026, 3, 7));
    EXPECT_EQ(list().FieldByName(QStringLiteral("TAKEN"))->AsString(), "Y");
    EXPECT_EQ(list().FieldByName(QStringLiteral("EMP_HID"))->AsInteger(), 1);
    // Tuesday 3 to Saturday 7 is five days; Saturday is off, so DURATION is 4.
    EXPECT_EQ(list().FieldByName(QStringLiteral("DURATION"))->AsFloat(), 4);    // Saturday is off
    EXPECT_EQ(count("select count(*) from JOV_TRANSACT where EMP_HID = 1"), 2); // not saved yet

    // The cache row of the year would still hold the old balance: the booking ends before the
    // row was calculated.
    screen->Save->trigger();
    // The END_DATE < '2026-03-08' bound admits any time on the 7th.
    EXPECT_EQ(count("select count(*) from JOV_TRANSACT where EMP_HID = 1 and TAKEN = 'Y' and "
                    "TRANS_CODE = 1 and DURATION = 4 and START_DATE >= '2026-03-03' and "
                    "END_DATE < '2026-03-08'"),
              1);
    EXPECT_EQ(list().ChangeCount(), 0);
    ASSERT_NE(screen->Summary(), nullptr);
    // OTHERNEG was 10 and the save adds the 4 days booked: 10 + 4 = 14, both in the summary object
    // and on its label.
    EXPECT_EQ(screen->Summary()->OTHERNEG, 14);
    EXPECT_EQ(summaryText("OTHERNEG"), "14");
    EXPECT_TRUE(dialogs().asked().isEmpty());
}

// Absence 2 gets an unsaved comment, and the Delete on absence 1 asks to save first. The queued
// Yes stores both the comment and the deletion, writes one audit row, and leaves one row in the
// list.
TEST_F(RecordAbsence, DeleteRemovesTheFocusedAbsenceAndKeepsTheOtherEdit) {
    show();
    comment(2, QStringLiteral("Christmas week"));
    focus(1);
    dialogs().answerNext(DialogButton::Yes);
    screen->Del_TRANS->trigger();

    ASSERT_EQ(dialogs().asked().size(), 1);
    EXPECT_EQ(dialogs().asked()[0].text, "Would you like to save changes?");
    EXPECT_EQ(count("select count(*) from JOV_TRANSACT where TRANS_HID = 1"), 0);
    EXPECT_EQ(db->value("select COMMENTS from JOV_TRANSACT where TRANS_HID = 2").toString(),
              "Christmas week");
    EXPECT_EQ(count("select count(*) from JOV_AUDIT where AACTION = 'Delete' and ADESC = "
                    "'Delete - Transaction'"),
              1);
    EXPECT_EQ(list().RecordCount(), 1);
}

TEST_F(RecordAbsence, ARefusedSaveKeepsTheEditsOnScreen) {
    show();
    comment(1, QStringLiteral("Two weeks"));
    // With the row gone, the save of its comment has nothing to update and ends in a reconcile
    // error.
    db->exec("delete from JOV_TRANSACT where TRANS_HID = 1"); // someone else was quicker
    screen->Save->trigger();

    EXPECT_EQ(dialogs().reconcileErrorsShown().size(), 1);
    EXPECT_GT(list().ChangeCount(), 0);
    focus(1);
    EXPECT_EQ(list().FieldByName(QStringLiteral("COMMENTS"))->AsString(), "Two weeks");
    // Neither a refresh nor moving to another employee reads the list again over the edit.
    dialogs().answerNext(DialogButton::Yes);
    screen->Refresh_ALL->trigger();
    EXPECT_GT(list().ChangeCount(), 0);
    dialogs().answerNext(DialogButton::Yes);
    screen->EmployeeList().Next();
    QTest::qWait(0);
    EXPECT_GT(list().ChangeCount(), 0);
    EXPECT_EQ(screen->ShownEmployee(), 1);
}

// An added row posted with nothing filled in fails the mandatory check on its type. While it
// stands, the screen refuses both a reload and leaving, and nothing reaches the database.
TEST_F(RecordAbsence, AMissingValueStopsTheSaveAndTheLeave) {
    show();
    screen->Add_TRANS->trigger();
    list().Post();
    screen->Save->trigger();
    ASSERT_FALSE(dialogs().asked().isEmpty());
    EXPECT_EQ(dialogs().asked().last().text,
              "Absence is a mandatory field. You may have left this field blank.\r\nPlease enter "
              "your Absence and try again.");
    EXPECT_FALSE(screen->MayReload());
    EXPECT_FALSE(screen->CanLeave());
    EXPECT_EQ(count("select count(*) from JOV_TRANSACT where EMP_HID = 1"), 2);
}

// "Cancel" is the last popup item and deletes only an absence whose range matches the selection
// exactly. Absence 1 runs 13 to 24 July, so the selection to 23 July leaves it and the selection
// to 24 July removes it.
TEST_F(RecordAbsence, CancelDeletesOnlyTheAbsenceOfExactlyTheRange) {
    globals->RecordDeleted = false;
    show();
    book(1, day(2026, 3, 10), day(2026, 3, 11));
    screen->Calendar->selectRange(QDate(2026, 7, 13), QDate(2026, 7, 23));
    screen->popupCal->items().last()->trigger(); // "Cancel" on a range no absence has
    EXPECT_EQ(count("select count(*) from JOV_TRANSACT where TRANS_HID = 1"), 1);
    screen->Calendar->selectRange(QDate(2026, 7, 13), QDate(2026, 7, 24));
    screen->popupCal->items().last()->trigger();
    EXPECT_EQ(count("select count(*) from JOV_TRANSACT where TRANS_HID = 1"), 0);
    // The booking was saved with the deletion.
    EXPECT_EQ(count("select count(*) from JOV_TRANSACT where EMP_HID = 1"), 2);
}

// activated is emitted by hand because setCurrentIndex alone does not emit it in Qt, and the
// screen reloads on that signal. For a year with no absences, the summary is zeroed, Start-End
// shows the employee's start date with an open end, and Delete is disabled.
TEST_F(RecordAbsence, AYearNotYetBegunShowsAnEmptySummaryWithTheEmployeesDates) {
    db->exec("insert into JOV_YEARS (YEAR_CODE, DESCRIPT, YEAR_START, YEAR_END) values (2, "
             "'2027', '2027-01-01 00:00:00.000', '2027-12-31 00:00:00.000')");
    show();
    const int next = screen->cxActive_Year->findText(QStringLiteral("2027"));
    ASSERT_GE(next, 0);
    screen->cxActive_Year->setCurrentIndex(next);
    emit screen->cxActive_Year->activated(next);

    ASSERT_NE(screen->Summary(), nullptr);
    EXPECT_EQ(screen->Summary()->REMAINING, 0);
    EXPECT_EQ(screen->Summary()->CALC_DATE, 0);
    EXPECT_EQ(summaryText("Start-End"), "01/03/2012-");
    EXPECT_EQ(summaryText("Option"), "none");
    EXPECT_EQ(summaryText("ANNUAL"), "0");
    EXPECT_EQ(list().RecordCount(), 0);
    EXPECT_FALSE(screen->Del_TRANS->isEnabled());
}

// Checks the detail as a days employee sees it: the hours toggle and the hours summary tab are
// hidden, and the calendar menu has a single column. The employee list holds 19 rows, against 20
// when ex-employees are included.
TEST_F(RecordAbsence, ShowsTheEmployeeCalendarAndSummary) {
    show();
    EXPECT_EQ(screen->lb_FullName->text(), "Murphy Mary");
    EXPECT_FALSE(screen->act_HRS_MIN->isVisible()); // a days employee
    EXPECT_FALSE(screen->PC_PERSON->isTabVisible(screen->PC_PERSON->indexOf(screen->tsSummaryHrs)));
    EXPECT_EQ(screen->popupCal->columnCount(), 1);
    EXPECT_EQ(screen->popupCal->items().first()->text(), "Book Annual Leave");
    EXPECT_EQ(screen->cxEmp_List->model()->rowCount(), 19); // Eimear Daly has left
    EXPECT_TRUE(screen->Calendar->dayStates().contains(QDate(2026, 7, 13)));
    screen->PC_PERSON->setCurrentWidget(screen->tsCalendar);
    screen->Calendar->selectRange(QDate(2026, 12, 14), QDate(2026, 12, 18));
    QCoreApplication::processEvents(); // the tool bar lays itself out again
    saveScreenshot(*screen);
}

TEST_F(RecordAbsence, ShowsTheLeaveSummaryOfTheYear) {
    show();
    // The summary page is the tab shown first.
    EXPECT_EQ(screen->PC_PERSON->currentWidget(), screen->tsSummary);
    EXPECT_EQ(summaryText("ANNUAL"), "25");
    EXPECT_EQ(summaryText("OTHERNEG"), "10");
    EXPECT_EQ(summaryText("PLANNED"), "4");
    EXPECT_EQ(summaryText("Start-End"), "01/01/2026-31/12/2026");
    // Nothing left is drawn in red.
    const QLabel* remaining = screen->SummaryDays->Amount(QStringLiteral("REMAINING"));
    EXPECT_NE(remaining->palette().color(QPalette::WindowText), QColor(Qt::red));
    saveScreenshot(*screen->PC_PERSON);
}

// Employee 10 is an hours employee. The grid switches to the hours view, and the hours summary tab
// shows.
TEST_F(RecordAbsence, HoursEmployeesBookMinutesFromTheirScheme) {
    show();
    ASSERT_TRUE(screen->EmployeeList().Locate(QStringLiteral("EMP_HID"), 10)); // Orla Gallagher
    ASSERT_TRUE(waitUntil("Orla Gallagher's detail shown", [this] {
        return screen->ShownEmployee() == 10 && !screen->Timer->isActive();
    }));
    EXPECT_EQ(screen->cxTrans_List->activeView()->name, "cxTRAN_LIST_TV_HRS");
    EXPECT_TRUE(screen->PC_PERSON->isTabVisible(screen->PC_PERSON->indexOf(screen->tsSummaryHrs)));
    book(1, day(2026, 3, 2), day(2026, 3, 6)); // Monday to Thursday, 9 hours each
    // Four working days in the range at 9 hours each give 4 × 9 × 60 = 2160 minutes, shown as
    // 36:00.
    EXPECT_EQ(list().FieldByName(QStringLiteral("HOURS"))->AsInteger(), 4 * 9 * 60);
    EXPECT_EQ(list().FieldByName(QStringLiteral("HRS_VIEW"))->AsString(), "36:00");
    // Typed hours fill the minutes.
    list().Edit();
    list().FieldByName(QStringLiteral("HRS_VIEW"))->setAsString(QStringLiteral("8"));
    EXPECT_EQ(list().FieldByName(QStringLiteral("HRS_VIEW"))->AsString(), "08:00");
    // "8" is read as hours: 8 × 60 = 480 minutes, shown padded as 08:00.
    EXPECT_EQ(list().FieldByName(QStringLiteral("HOURS"))->AsInteger(), 480);
}

// The scope guard unregisters the class when the test ends, so later tests find the registry as
// before. The node row in the SQLite server database must name a class the registry can resolve.
TEST(RecordAbsenceNode, TheRecordAbsenceNodeOpensTheScreen) {
    RegisterScreenClasses();
    const auto unregister = qScopeGuard(
        [] { TzrScreenRegistry::Unregister(QStringLiteral("TJOV_frmRecord_Absence")); });
    ServerTestDatabase db(ServerTestDatabase::Engine::SQLite);
    const QString formClass =
        db.value("select FormClass from SysNodeList where NodeName = 'Record Absence'").toString();
    EXPECT_EQ(formClass, "TJOV_frmRecord_Absence");
    EXPECT_NE(TzrScreenRegistry::Find(formClass), nullptr);
}

// validate returns the refusal message, or nullopt when the value passes. MayReload follows the
// outcome of the last check: false while a refusal stands, true again after a value passes.
TEST_F(RecordAbsence, CellChecksRefuseAnEndBeforeTheStartAndHoursUnderAMinute) {
    show();
    focus(1); // 13 to 24 July
    const GridView* days = screen->cxTrans_List->activeView();
    const int row = list().currentRow();
    const auto refusal = [&](const char* field, const QVariant& value) {
        return days->column(QString::fromLatin1(field))->validate(value, row);
    };
    EXPECT_EQ(refusal("END_DATE", QDate(2026, 7, 12)),
              QString("Transaction End Date must be greater than Start Date."));
    EXPECT_FALSE(screen->MayReload());
    EXPECT_EQ(refusal("END_DATE", QDate(2026, 7, 13)), std::nullopt); // the same day passes
    EXPECT_TRUE(screen->MayReload());
    // Absence 1 ends on 24 July, so a start on the 25th is refused and the 24th is accepted.
    EXPECT_TRUE(refusal("START_DATE", QDate(2026, 7, 25)).has_value());
    EXPECT_EQ(refusal("START_DATE", QDate(2026, 7, 24)), std::nullopt);

    // The hours view has its own HRS_VIEW column, and its check refuses a zero duration.
    screen->cxTrans_List->setActiveView(QStringLiteral("cxTRAN_LIST_TV_HRS"));
    const GridColumn* hours =
        screen->cxTrans_List->activeView()->column(QStringLiteral("HRS_VIEW"));
    EXPECT_EQ(hours->validate(QStringLiteral("0"), row),
              QString("Duration of your request must be grater than zero."));
    EXPECT_FALSE(screen->MayReload());
    EXPECT_EQ(hours->validate(QStringLiteral("8"), row), std::nullopt);
    EXPECT_TRUE(screen->MayReload());
}

// With the flag set before the screen is built, the leaver appears as the 20th row, at index 19.
TEST_F(RecordAbsence, WithExEmployeesIncludedTheLeaverIsListed) {
    globals->IncludeEx_Employees = true;
    show();
    EXPECT_EQ(screen->cxEmp_List->model()->rowCount(), 20);
    EXPECT_EQ(screen->cxEmp_List->cell(19, QStringLiteral("SURNAME")).data().toString(), "Daly");
}

// The captions give minutes per type: 2160 is 36:00 of Annual Leave and 540 is 09:00 of Time in
// Lieu.
TEST_F(RecordAbsence, AnAbsenceAddedInTheHoursViewIsFilledInThereAndSavedUnderItsTypesName) {
    showHoursEmployee();
    EXPECT_EQ(groupCaptions(), QStringList({"Absence : Annual Leave (Minutes: 2160)",
                                            "Absence : Time in Lieu (Minutes: 540)"}));
    screen->Add_TRANS->trigger();
    Grid& grid = *screen->cxTrans_List;
    const auto cell = [&](const char* field) {
        return grid.cell(list().currentRow(), QString::fromLatin1(field));
    };
    const QModelIndex type = cell("TRANS_CODE");
    ASSERT_TRUE(type.isValid());
    EXPECT_TRUE(columnShown("TRANS_CODE"));
    EXPECT_TRUE(type.flags() & Qt::ItemIsEditable);
    QCoreApplication::processEvents();
    saveScreenshot(*screen->pan_Detail, "AfterAdd");

    grid.view()->setCurrentIndex(type);
    grid.view()->edit(type);
    // The type editor is a combo box placed on the cell; Return commits it, and the wait covers a
    // commit handled later.
    auto* combo = qobject_cast<QComboBox*>(grid.view()->indexWidget(type));
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(combo->findText(QStringLiteral("Annual Leave")));
    QTest::keyClick(combo, Qt::Key_Return);
    ASSERT_TRUE(waitUntil("the type is taken", [&] {
        return list().FieldByName(QStringLiteral("TRANS_CODE"))->AsInteger() == 1;
    }));
    // The row went to its type's group and stays the current one there.
    EXPECT_EQ(GridDelegate::sourceRow(grid.view()->currentIndex()), list().currentRow());
    EXPECT_TRUE(grid.view()->model()->setData(cell("START_DATE"), QDate(2026, 3, 2)));
    EXPECT_TRUE(grid.view()->model()->setData(cell("END_DATE"), QDate(2026, 3, 3)));
    grid.view()->setCurrentIndex(cell("HOURS")); // leaving the date works out the minutes
    // 2 March to 3 March is two days at 9 hours: 2 × 9 × 60 = 1080 minutes.
    EXPECT_EQ(list().FieldByName(QStringLiteral("HOURS"))->AsInteger(), 2 * 9 * 60);

    screen->Save->trigger();
    EXPECT_TRUE(dialogs().asked().isEmpty());
    EXPECT_EQ(count("select count(*) from JOV_TRANSACT where EMP_HID = 10 and TRANS_CODE = 1 and "
                    "HOURS = 1080 and HRS_VIEW = '18:00'"),
              1);
    // Annual Leave grows by the saved 1080 minutes: 2160 + 1080 = 3240.
    EXPECT_EQ(groupCaptions(), QStringList({"Absence : Annual Leave (Minutes: 3240)",
                                            "Absence : Time in Lieu (Minutes: 540)"}));
    QCoreApplication::processEvents();
    saveScreenshot(*screen->pan_Detail, "AfterSave");
}

// Both columns show at first. The first trigger hides HOURS and keeps HRS_VIEW, and each later
// trigger swaps the two.
TEST_F(RecordAbsence, HoursMinutesHidesTheMinutesFirstAndKeepsItsChoiceOverReloads) {
    showHoursEmployee();
    ASSERT_TRUE(columnShown("HOURS"));
    ASSERT_TRUE(columnShown("HRS_VIEW"));
    screen->act_HRS_MIN->trigger();
    EXPECT_FALSE(columnShown("HOURS"));
    EXPECT_TRUE(columnShown("HRS_VIEW"));
    // Reading the list again, and a row moving to another group, leave the choice as it was.
    screen->Show_Detail();
    // Changing absence 19 to type 1 merges the two groups into one. The regrouping and the earlier
    // Show_Detail reload must both leave the chosen columns as they were.
    focus(19);
    list().Edit();
    list().FieldByName(QStringLiteral("TRANS_CODE"))->setAsInteger(1);
    list().Post();
    EXPECT_EQ(groupCaptions().size(), 1);
    EXPECT_FALSE(columnShown("HOURS"));
    EXPECT_TRUE(columnShown("HRS_VIEW"));
    screen->act_HRS_MIN->trigger();
    EXPECT_TRUE(columnShown("HOURS"));
    EXPECT_FALSE(columnShown("HRS_VIEW"));
    screen->act_HRS_MIN->trigger();
    EXPECT_FALSE(columnShown("HOURS"));
    EXPECT_TRUE(columnShown("HRS_VIEW"));
}

TEST_F(RecordAbsence, DurationsShowTwoDecimalsAndTheTypesListTheirWorkDays) {
    show();
    focus(1);
    Grid& grid = *screen->cxTrans_List;
    const QModelIndex duration = grid.cell(list().currentRow(), QStringLiteral("DURATION"));
    // Absence 1's DURATION of 10 is drawn with two decimals.
    EXPECT_EQ(grid.delegate()->textOf(duration), "10.00");

    const QModelIndex type = grid.cell(list().currentRow(), QStringLiteral("TRANS_CODE"));
    grid.view()->setCurrentIndex(type);
    grid.view()->edit(type);
    auto* combo = qobject_cast<QComboBox*>(grid.view()->indexWidget(type));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), "Annual Leave");
    const auto* types = qobject_cast<QTreeView*>(combo->view());
    ASSERT_NE(types, nullptr);
    // This local named list hides the fixture's list() for the rest of the test.
    const QAbstractItemModel* list = types->model();
    QStringList shown;
    // Walks the header in visual order and keeps only the visible sections, so the result lists
    // the columns the user sees, in their order.
    for (int visual = 0; visual < types->header()->count(); ++visual)
        if (const int column = types->header()->logicalIndex(visual);
            !types->header()->isSectionHidden(column))
            shown << list->headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(shown, QStringList({"DESCRIPT", "WORKDAYS"}));
    const int lateArrival = combo->findText(QStringLiteral("Late Arrival"));
    ASSERT_GE(lateArrival, 0);
    // Column 2 of the types' model carries the raw value checked here, read by the same row index
    // the combo gives.
    EXPECT_EQ(list->index(lateArrival, 2).data().toString(), "F");
    combo->showPopup();
    ASSERT_TRUE(waitUntil("the types' list open", [&] { return types->isVisible(); }));
    saveScreenshot(*types->window());
    combo->hidePopup();
}

TEST_F(RecordAbsence, TheYearSelectorIsAsWideAsItsTextWithinItsBounds) {
    db->exec("insert into JOV_YEARS (YEAR_CODE, DESCRIPT, YEAR_START, YEAR_END) values (2, "
             "'1 January 2027 to 31 December 2027', "
             "'2027-01-01 00:00:00.000', '2027-12-31 00:00:00.000')");
    show();
    QCoreApplication::processEvents();
    // The short "2026" text keeps the selector at 150, and the panel stays at its size hint
    // instead of stretching.
    EXPECT_EQ(screen->cxActive_Year->width(), 150);                           // "2026"
    EXPECT_EQ(screen->panYear->width(), screen->panYear->sizeHint().width()); // not stretched
    const int next =
        screen->cxActive_Year->findText(QStringLiteral("1 January 2027 to 31 December 2027"));
    ASSERT_GE(next, 0);
    screen->cxActive_Year->setCurrentIndex(next);
    emit screen->cxActive_Year->activated(next);
    QCoreApplication::processEvents();
    // The long description widens the selector to at least its text width, kept within the 150 to
    // 550 bounds.
    const int width = screen->cxActive_Year->width();
    EXPECT_GE(width, TGlobals::TextWidth(screen->cxActive_Year->currentText()));
    EXPECT_GT(width, 150);
    EXPECT_LE(width, 550);
    EXPECT_EQ(screen->panYear->width(), screen->panYear->sizeHint().width());
    saveScreenshot(*screen->pan_Detail);
}

TEST_F(RecordAbsence, PrintPreviewsTheShownEmployeesMasterReport) {
    // The preview stand must exist and expect its report before Print triggers it. The report then
    // shows employee 10's number padded to four digits, and a value with a colon for the hours.
    MasterReportPreview master(dialogs());
    showHoursEmployee();
    master.expect("RecordAbsence_MasterReport");
    screen->Print->trigger();
    EXPECT_TRUE(dialogs().asked().isEmpty());
    EXPECT_EQ(master.texts("txtEmpNum"), QStringList{"0010"});     // Orla Gallagher
    EXPECT_TRUE(master.texts("lblValue2").value(0).contains(':')); // her hours
}

// forEachWayAndAnswer runs the body once for each way and answer, resetting the fixture in
// between. The typed end date sits uncommitted in the editor, so each way must commit it and ask
// before it goes. Yes stores 23 July; any other answer leaves the stored 24 July.
TEST_F(RecordAbsence, AnEndDateTypedIntoItsCellIsStoredOrDroppedAsTheUserAnswersBeforeItGoes) {
    forEachWayAndAnswer(
        waysToGo(),
        [this] {
            TearDown();
            SetUp();
        },
        [this](const WayToGo& way, DialogButton answer) {
            addYear2027();
            show();
            typeAndStay(1, "END_DATE", "23/07/2026");
            QCoreApplication::processEvents(); // the tool bar lays itself out again
            saveScreenshot(*screen);
            dialogs().answerNext(answer);
            way.go();
            EXPECT_EQ(questions(), QStringList{"Would you like to save changes?"});
            EXPECT_EQ(db->value("select END_DATE from JOV_TRANSACT where TRANS_HID = 1")
                          .toString()
                          .left(10),
                      answer == DialogButton::Yes ? "2026-07-23" : "2026-07-24");
        });
}

// An added row without a type makes the Yes fail on the mandatory check. Whatever the way, the
// user then stays on employee 1 in the employee grid's first row and on the same year, with the
// list still active and the new row as its only change.
TEST_F(RecordAbsence, AYesThatCannotSaveKeepsTheUserWithTheAbsenceToMend) {
    for (const WayToGo& way : waysToGo()) {
        SCOPED_TRACE(way.name);
        // The fixture's own SetUp has already run, so each pass, the first included, rebuilds the
        // screen.
        TearDown();
        SetUp();
        addYear2027();
        show();
        screen->Add_TRANS->trigger();
        const int year = screen->cxActive_Year->currentIndex();
        dialogs().answerNext(DialogButton::Yes);
        way.go();
        EXPECT_EQ(questions(), QStringList({"Would you like to save changes?",
                                            "Absence is a mandatory field. You may have left this "
                                            "field blank.\r\nPlease enter your Absence and try "
                                            "again."}));
        EXPECT_EQ(screen->ShownEmployee(), 1);
        EXPECT_EQ(screen->EmployeeList().FieldByName(QStringLiteral("EMP_HID"))->AsInteger(), 1);
        EXPECT_EQ(GridDelegate::sourceRow(screen->cxEmp_List->view()->currentIndex()), 0);
        EXPECT_EQ(screen->cxActive_Year->currentIndex(), year);
        EXPECT_TRUE(list().Active());
        EXPECT_EQ(list().ChangeCount(), 1) << "the new absence is still there to mend";
        QCoreApplication::processEvents(); // the tool bar lays itself out again
        saveScreenshot(*screen);
        EXPECT_FALSE(screen->CanLeave());
        EXPECT_EQ(count("select count(*) from JOV_TRANSACT where EMP_HID = 1"), 2);
    }
}

// Durations the screen works out again as the user moves across the cells are its own.
TEST_F(RecordAbsence, AbsencesOnlyLookedAtAskNothing) {
    // Absence 1 is stored with 9 days while its range works out to 10. Visiting every cell of rows
    // 1, 2 and 1 again makes the screen recalculate it. That recalculation is not a user change,
    // so no way of leaving asks, and the stored 9 survives.
    db->exec("update JOV_TRANSACT set DURATION = 9 where TRANS_HID = 1");
    addYear2027();
    globals->RecordChanged = true;
    show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    Grid& absences = *screen->cxTrans_List;
    absences.view()->setFocus();
    for (const int TRANS_HID : {1, 2, 1}) {
        focus(TRANS_HID);
        for (const char* field : {"TRANS_CODE", "START_DATE", "END_DATE", "DURATION"})
            absences.view()->setCurrentIndex(
                absences.cell(list().currentRow(), QString::fromLatin1(field)));
        QTest::qWait(0);
    }
    EXPECT_EQ(list().FieldByName(QStringLiteral("DURATION"))->AsFloat(), 10) << "worked out";
    saveScreenshot(*screen);
    for (const WayToGo& way : waysToGo())
        way.go();
    EXPECT_TRUE(dialogs().asked().isEmpty()) << questions().join(u'|').toStdString();
    EXPECT_EQ(db->value("select DURATION from JOV_TRANSACT where TRANS_HID = 1").toInt(), 9);
}

// A question of its own: No keeps the change for a later save.
TEST_F(RecordAbsence, MovingToAnotherAbsenceOffersToSaveNowAndNoKeepsTheChangeForLater) {
    // Each answer runs on a new fixture.
    for (const DialogButton answer : {DialogButton::Yes, DialogButton::No}) {
        SCOPED_TRACE(answer == DialogButton::Yes ? "Yes" : "No");
        TearDown();
        SetUp();
        globals->RecordChanged = true;
        show();
        typeAndStay(1, "END_DATE", "23/07/2026");
        dialogs().answerNext(answer);
        const TField& key = *list().FieldByName(QStringLiteral("TRANS_HID"));
        // Finds the grid row that holds key 2; the loop relies on that row being loaded.
        int other = 0;
        while (list().valueAt(other, key).toInt() != 2)
            ++other;
        Grid& absences = *screen->cxTrans_List;
        absences.view()->setCurrentIndex(absences.cell(other, QStringLiteral("TRANS_CODE")));
        ASSERT_TRUE(waitUntil("the question", [this] { return !dialogs().asked().isEmpty(); }));
        EXPECT_EQ(questions(), QStringList{"Would you like to save changes now?\r\n(You will able "
                                           "to save changes latter)"});
        const auto end = [this] {
            return db->value("select END_DATE from JOV_TRANSACT where TRANS_HID = 1")
                .toString()
                .left(10);
        };
        // Yes saves at once and clears the change log. No keeps the edit as one pending change, so
        // the final Save stores 23 July in both cases.
        EXPECT_EQ(end(), answer == DialogButton::Yes ? "2026-07-23" : "2026-07-24");
        EXPECT_EQ(list().ChangeCount(), answer == DialogButton::Yes ? 0 : 1);
        saveScreenshot(*screen);
        screen->Save->trigger();
        EXPECT_EQ(end(), "2026-07-23");
    }
}

TEST_F(RecordAbsence, AnAbsenceAddedIsTypedAlongItsRowAndStoredByTheSaveButton) {
    show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    // The user came from the employee list.
    Grid& employees = *screen->cxEmp_List;
    // The click on the employee grid puts the focus where a user coming from that list would have
    // it.
    QTest::mouseClick(employees.view()->viewport(), Qt::LeftButton, {},
                      employees.view()->visualRect(employees.cell(0, "EMP_NUM")).center());
    const auto click = [this](QAction* action) {
        QTest::mouseClick(screen->tbDetail->widgetForAction(action), Qt::LeftButton);
    };
    click(screen->Add_TRANS);
    // Each key goes where the focus is by then, as the keyboard sends it.
    for (const QChar key : QStringLiteral("Ann\t30/12/2026\t31/12/2026\t2\t"))
        QTest::keyClicks(QApplication::focusWidget(), QString(key));
    saveScreenshot(*screen);
    click(screen->Save);
    EXPECT_EQ(textsOf(dialogs().asked()), QStringList());
    EXPECT_EQ(db->value("select count(*) from JOV_TRANSACT where EMP_HID = 1 and TRANS_CODE = 1 "
                        "and START_DATE = '2026-12-30 00:00:00.000' and END_DATE = "
                        "'2026-12-31 00:00:00.000'")
                  .toInt(),
              1);
}
