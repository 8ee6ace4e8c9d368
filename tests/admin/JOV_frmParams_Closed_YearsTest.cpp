/*
 * Drives the closed-years admin screen over the demo database with employee 2 focused, checking
 * how that employee's JOV_CLOSED_YEAR rows are added, edited, deleted and saved. The fixture's
 * helpers seed or clear rows straight in the table, show the screen, move the employee list and
 * wait for the screen's Timer to stop before the detail dataset is read. Assertions compare that
 * dataset and the screen's actions with what direct queries count in the table and with the
 * carry-forward that Calculate_Absence returns. The parameterised suite repeats the
 * leave-with-changes cases on each server deployment, restarting the fixture between cases so each
 * one starts from the single seeded row.
 */
#include "admin/JOV_frmParams_Closed_Year_Unit.h"

#include "RecordAbsenceBeside.h"
#include "ScreenOnDeployment.h"
#include "SetupScreens.h"
#include "datamodule/JOV_AbsenceSummary_Unit.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/TField.h"

#include <QAction>

#include <functional>
#include <vector>

namespace {

// Builds a TDateTime for one calendar day, so tests compare whole dates without writing out time
// parts.
TDateTime day(int year, int month, int dayOfMonth) {
    return TDateTime::encodeDate(year, month, dayOfMonth);
}

// The administrator on "Closed Years" over the demo database, Sean Kelly (employee 2, grade 1,
// started 3 September 2018) focused.
class ClosedYears : public SetupScreen<TJOV_frmParams_Closed_Years> {
protected:
    // EMP_HID that the helpers default to; the raw SQL in showKellys2025 and stored writes the
    // same 2 out literally, so both must change together.
    static constexpr int kKelly = 2;

    // Returns early when the base SetUp skipped the test, since nothing is then prepared. Both
    // flags are cleared so each test starts with deletes unconfirmed and no pending leave-detail
    // change; tests that need either one set it after SetUp.
    void SetUp() override {
        SetupScreen::SetUp();
        if (IsSkipped())
            return;
        globals->RecordDeleted = false;
        globals->DataChanged_LeaveDetail = false;
    }
    // Shows the screen at a fixed size and then moves the employee list, failing the test if that
    // employee is not listed.
    void show(int EMP_HID = kKelly) {
        SetupScreen::show({800, 560});
        focus(EMP_HID);
    }
    void focus(int EMP_HID) {
        // Moving the list's current record makes the screen load that employee's rows, hence the
        // wait that follows.
        ASSERT_TRUE(screen->EmployeeList().Locate(QStringLiteral("EMP_HID"), EMP_HID));
        waitForRows();
    }
    // The Timer going idle is taken as the sign that the detail rows were read; reading rows()
    // before that could still see the previous employee's rows.
    void waitForRows() const {
        ASSERT_TRUE(waitUntil("the employee's cache rows loaded",
                              [this] { return !screen->Timer->isActive(); }));
    }
    // A click on the employee's row of the list above.
    void click(int EMP_HID) {
        // Unlike focus, this goes through a grid cell, so the screen sees a user's click rather
        // than a dataset move.
        Grid& list = *screen->cxEmp_List;
        clickCell(list, rowOf(list, "EMP_HID", EMP_HID), "EMP_NUM");
        waitForRows();
    }
    // Sean Kelly's one cached year, 2025 with 7 days carried forward, as the screen shows it.
    void showKellys2025() {
        // Clearing first makes RecordCount exactly 1: the row with code 901 and carry 7 that
        // storedCarry reads back.
        db->exec(QStringLiteral("delete from JOV_CLOSED_YEAR where EMP_HID = 2"));
        db->exec("insert into JOV_CLOSED_YEAR (CLOSED_YEAR_CODE, EMP_HID, START_DATE, END_DATE, "
                 "CARRYFWD, CLOSED) values (901, 2, '2025-01-01 00:00:00.000', '2025-12-31 "
                 "00:00:00.000', 7, 'T')");
        show();
        ASSERT_EQ(rows().RecordCount(), 1);
    }
    // The detail dataset the screen edits, held by the data module rather than by the screen.
    TClientDataSet& rows() const { return dm->cDS_Closed_Year_Detail; }
    // Counts employee 2's stored rows that match a SQL condition pasted in as it is; stored("1 =
    // 1") counts all of them.
    int stored(const char* where) const {
        return count(QStringLiteral("select count(*) from JOV_CLOSED_YEAR where EMP_HID = 2 and %1")
                         .arg(QLatin1String(where)));
    }
    // A closed 2025 of Sean Kelly's typed into the focused row, and saved.
    void fill2025(double carry) const {
        // Edit is called only in browse state; after Add_TRANS the row is already being inserted
        // and must stay so.
        if (rows().State() == dsBrowse)
            rows().Edit();
        rows().FieldByName("START_DATE")->setAsDateTime(day(2025, 1, 1));
        rows().FieldByName("END_DATE")->setAsDateTime(day(2025, 12, 31));
        rows().FieldByName("CARRYFWD")->setAsFloat(carry);
        rows().FieldByName("CLOSED")->setAsString(QStringLiteral("T"));
        // The save goes through the screen's own action, so its save path posts the row and
        // applies it to the table.
        screen->Save->trigger();
    }
    void addClosed2025(double carry) const {
        screen->Add_TRANS->trigger();
        fill2025(carry);
    }
    // Runs the absence calculation for employee 2 on grade 1 over the year and returns its
    // CARRYFWD, or -1 when no summary comes back, so a missing result never equals an expected
    // carry such as 7 or 3.
    double carried2025() const {
        const auto s = dm->Calculate_Absence(kKelly, 1, day(2018, 9, 3), TDateTime(),
                                             day(2025, 1, 1), day(2025, 12, 31), day(2025, 12, 31));
        return s ? s->CARRYFWD : -1;
    }
    // The ways on from Sean Kelly's rows, each true when the user went on: leaving the screen as
    // the shell asks, a click on Mary Murphy, "&Refresh".
    std::vector<std::pair<const char*, std::function<bool()>>> waysOn() {
        // Each entry pairs a label for SCOPED_TRACE with an action; the parameterised tests run
        // every action against each of their cases.
        return {{"leaving", [this] { return screen->CanLeave(); }},
                {"another employee",
                 [this] {
                     // The click counts as going on only when the list really ended on employee 1,
                     // not when the screen held the focus on employee 2.
                     click(1);
                     return screen->EmployeeList()
                                .FieldByName(QStringLiteral("EMP_HID"))
                                ->AsInteger() == 1;
                 }},
                {"refreshing", [this] {
                     // Triggers the refresh and then returns whatever MayReload answers about
                     // reading the rows again.
                     screen->Refresh_ALL->trigger();
                     return screen->MayReload();
                 }}};
    }
    // Reads the carry of the row 901 seeded by showKellys2025; when that row is gone the empty
    // value converts to 0.
    double storedCarry() const {
        return db->value("select CARRYFWD from JOV_CLOSED_YEAR where CLOSED_YEAR_CODE = 901")
            .toDouble();
    }
};

// The screen's saves on each deployment.
class ClosedYearsSaves : public ScreenOnDeployment<ClosedYears> {};

} // namespace

// With no rows for employee 2, Add is the only one of these actions enabled.
TEST_F(ClosedYears, AnAddedRowIsSavedEditedAndReadByTheNextCalculation) {
    db->exec(QStringLiteral("delete from JOV_CLOSED_YEAR where EMP_HID = 2"));
    show();
    EXPECT_TRUE(rows().IsEmpty());
    EXPECT_FALSE(screen->Del_TRANS->isEnabled());
    EXPECT_TRUE(screen->Add_TRANS->isEnabled());
    EXPECT_FALSE(screen->Print->isEnabled());

    screen->Add_TRANS->trigger();
    // The key comes from the generator before anything is typed.
    EXPECT_GT(rows().FieldByName("CLOSED_YEAR_CODE")->AsInteger(), 0);
    EXPECT_EQ(rows().FieldByName("EMP_HID")->AsInteger(), kKelly);
    // Saving 7 must reach both the table and the calculation, and the edit below must do the same
    // with 3.
    fill2025(7);
    EXPECT_EQ(stored("CLOSED = 'T' and CARRYFWD = 7 and START_DATE = '2025-01-01 00:00:00.000'"),
              1);
    EXPECT_EQ(rows().RecordCount(), 1);
    EXPECT_TRUE(screen->Del_TRANS->isEnabled());
    EXPECT_DOUBLE_EQ(carried2025(), 7);
    saveScreenshot(*screen);

    rows().Edit();
    rows().FieldByName("CARRYFWD")->setAsFloat(3);
    screen->Save->trigger();
    EXPECT_EQ(stored("CARRYFWD = 3"), 1);
    EXPECT_DOUBLE_EQ(carried2025(), 3);
    // At least one audit row is expected once the saves are done.
    EXPECT_GT(count("select count(*) from JOV_AUDIT"), 0);
}

// Record Absence, open beside, keeps its order and the employee the user chose there while the
// user reads the list again and chooses other employees here.
TEST_F(ClosedYears, RecordAbsenceKeepsTheEmployeeChosenThere) {
    // Record Absence is opened on the same data module, so both screens share its datasets;
    // chooseEmployee(1) leaves it on its row 1.
    RecordAbsenceBeside record(*dm);
    const int chosen = record.chooseEmployee(1);
    // Shows and then clicks employees 1 or 2, each different from the one chosen there: for a
    // chosen 2 both moves go to 1, for a chosen 1 both go to 2.
    show(chosen == kKelly ? 1 : kKelly);
    click(chosen == 1 ? kKelly : 1);
    screen->Refresh_ALL->trigger();
    waitForRows();
    // Lets queued events reach Record Absence before waiting for it to settle.
    QCoreApplication::processEvents();
    ASSERT_TRUE(waitUntil("Record Absence settled", [&] { return record.settled(); }));
    EXPECT_EQ(record.screen.ShownEmployee(), chosen);
    EXPECT_EQ(record.row(), 1);
    EXPECT_EQ(record.screen.EmployeeList().FieldByName(QStringLiteral("EMP_HID"))->AsInteger(),
              chosen);
    // The shared list must also keep its EMP_NUM order after this screen read it again.
    EXPECT_EQ(record.screen.EmployeeList().IndexFieldNames(), QStringLiteral("EMP_NUM"));
}

TEST_F(ClosedYears, DeletingAsksByWhatIsPendingAndWithoutTheQuestionDeletesAtOnce) {
    db->exec(QStringLiteral("delete from JOV_CLOSED_YEAR where EMP_HID = 2"));
    show();
    addClosed2025(7);
    // recordDeleted is the global that decides whether a confirmation is asked; question is the
    // one text expected, and deleted says whether the table row is gone afterwards.
    struct Case {
        bool recordDeleted;
        bool pendingEdit;
        DialogButton answer;
        QString question; // empty: none asked
        bool deleted;
    };
    const QString sure = QStringLiteral(
        "You are about to delete a record.\r\nAre you sure you want to delete this record?");
    const QString save = QStringLiteral("Would you like to save changes?");
    // A pending edit turns the question into the save question, and a No to either question keeps
    // the row; with RecordDeleted off nothing is asked and the row goes at once.
    const Case cases[] = {{true, false, DialogButton::No, sure, false},
                          {true, true, DialogButton::No, save, false},
                          {true, false, DialogButton::Yes, sure, true},
                          {false, false, DialogButton::Yes, QString(), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question.toStdString() + (c.recordDeleted ? " asked" : " silent"));
        // The third case deletes the row, so the fourth adds it again before deleting it without a
        // question.
        if (rows().IsEmpty())
            addClosed2025(7);
        globals->RecordDeleted = c.recordDeleted;
        if (c.pendingEdit) {
            rows().Edit();
            rows().FieldByName("CARRYFWD")->setAsFloat(2);
        }
        // Clearing the recorded dialogs limits asked() to this case alone.
        dialogs().clear();
        dialogs().answerNext(c.answer);
        screen->Del_TRANS->trigger();
        if (c.question.isEmpty()) {
            EXPECT_TRUE(dialogs().asked().isEmpty());
        } else {
            ASSERT_EQ(dialogs().asked().size(), 1);
            EXPECT_EQ(dialogs().asked()[0].text, c.question);
        }
        // stored("1 = 1") is 1 while the row stays and 0 once it is gone, and Delete stays enabled
        // only while a row is left.
        EXPECT_EQ(stored("1 = 1"), c.deleted ? 0 : 1);
        EXPECT_EQ(screen->Del_TRANS->isEnabled(), !c.deleted);
        // Drops the unsaved carry of 2 from the pending-edit case, so the next case starts from
        // the saved row.
        if (rows().ChangeCount() > 0)
            rows().CancelUpdates();
    }
}

// With the leave-detail flag off from SetUp, moving to employee 1 drops the edit to 1 without a
// question: the table keeps 7, and leaving afterwards asks nothing either.
TEST_F(ClosedYears, MovingToAnotherEmployeeDropsUnsavedEditsWithoutAQuestion) {
    db->exec(QStringLiteral("delete from JOV_CLOSED_YEAR where EMP_HID = 2"));
    show();
    addClosed2025(7);
    rows().Edit();
    rows().FieldByName("CARRYFWD")->setAsFloat(1);
    focus(1);
    EXPECT_TRUE(dialogs().asked().isEmpty());
    EXPECT_EQ(stored("CARRYFWD = 7"), 1);
    ASSERT_TRUE(screen->CanLeave());
    EXPECT_TRUE(dialogs().asked().isEmpty());
}

// Two seeded years give the new row rows to sort among, so a premature post would move it.
TEST_F(ClosedYears, ANewRowBeingTypedStaysWhereItIsUntilItIsSavedAndKeepsTheFocus) {
    db->exec(QStringLiteral("delete from JOV_CLOSED_YEAR where EMP_HID = 2"));
    db->exec(QStringLiteral("insert into JOV_CLOSED_YEAR (CLOSED_YEAR_CODE, EMP_HID, START_DATE, "
                            "END_DATE) values (901, 2, '2024-01-01 00:00:00.000', '2024-12-31 "
                            "00:00:00.000'), (902, 2, '2025-01-01 00:00:00.000', '2025-12-31 "
                            "00:00:00.000')"));
    show();
    Grid& grid = *screen->cxGRID_CLOSED_LIST;
    const int before = rows().RecordCount();
    ASSERT_GT(before, 0) << "Sean Kelly's cached years sort before the new one";
    screen->Add_TRANS->trigger();
    const int added = grid.model()->currentRow();
    // Add must put the current cell on the new row's START_DATE, so typing goes straight into it.
    ASSERT_EQ(grid.view()->currentIndex(), grid.cell(added, "START_DATE"));
    // Each key where the focus is by then; the row's first year sorts before the others.
    const auto type = [](const QString& text) {
        // Each character goes to whatever widget has the focus at that moment rather than to one
        // widget captured once.
        for (const QChar key : text)
            QTest::keyClicks(QApplication::focusWidget(), QString(key));
    };
    type("01/01/2019");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Return ends the cell edit but must not post the row, which would sort it ahead of the seeded
    // years that start later.
    EXPECT_EQ(rows().State(), dsInsert) << "the row is not posted by its date";
    EXPECT_EQ(grid.model()->currentRow(), added) << "nor does it move";
    // sourceRow maps the view's index back to the model row, so view and model are checked to
    // agree on the new row.
    EXPECT_EQ(GridDelegate::sourceRow(grid.view()->currentIndex()), added);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(grid.view()->currentIndex(), grid.cell(added, "END_DATE"));
    type("31/12/2019");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(grid.model()->currentRow(), added);
    // Only the explicit Save posts the row; the stored dates show the typed text read as
    // day/month/year.
    screen->Save->trigger();
    EXPECT_EQ(stored("START_DATE = '2019-01-01 00:00:00.000' and END_DATE = '2019-12-31 "
                     "00:00:00.000'"),
              1);
    // Saved, the row takes its place among the years, and the grid stays on it.
    EXPECT_EQ(rows().FieldByName("START_DATE")->AsDateTime(), day(2019, 1, 1));
    EXPECT_EQ(GridDelegate::sourceRow(grid.view()->currentIndex()), grid.model()->currentRow());
}

// Two changes are left pending, an edit of the saved row to 4 and a new row with 2, and then the
// table rows are deleted so the save fails.
TEST_F(ClosedYears, ASaveTheServerRefusesKeepsTheCorrectionsToSaveAgain) {
    db->exec(QStringLiteral("delete from JOV_CLOSED_YEAR where EMP_HID = 2"));
    show();
    addClosed2025(7);
    // The key is kept so the row can be put back later under the same code.
    const int code2025 = rows().FieldByName("CLOSED_YEAR_CODE")->AsInteger();
    rows().Edit();
    rows().FieldByName("CARRYFWD")->setAsFloat(4);
    screen->Add_TRANS->trigger();
    rows().FieldByName("START_DATE")->setAsDateTime(day(2024, 1, 1));
    rows().FieldByName("END_DATE")->setAsDateTime(day(2024, 12, 31));
    rows().FieldByName("CARRYFWD")->setAsFloat(2);
    db->exec("delete from JOV_CLOSED_YEAR where EMP_HID = 2"); // someone else was quicker
    screen->Save->trigger();
    // One reconcile error is shown and nothing for employee 2 is in the table, not even the new
    // row.
    EXPECT_EQ(dialogs().reconcileErrorsShown().size(), 1);
    EXPECT_EQ(stored("1 = 1"), 0);
    // Not read again over the corrections: both rows stand as typed.
    EXPECT_GT(rows().ChangeCount(), 0);
    ASSERT_EQ(rows().RecordCount(), 2);
    ASSERT_TRUE(rows().Locate(QStringLiteral("START_DATE"), day(2024, 1, 1)));
    EXPECT_DOUBLE_EQ(rows().FieldByName("CARRYFWD")->AsFloat(), 2);
    ASSERT_TRUE(rows().Locate(QStringLiteral("START_DATE"), day(2025, 1, 1)));
    EXPECT_DOUBLE_EQ(rows().FieldByName("CARRYFWD")->AsFloat(), 4);

    // The year back as it was read, the same corrections are saved and read again.
    db->exec("insert into JOV_CLOSED_YEAR (CLOSED_YEAR_CODE, EMP_HID, START_DATE, END_DATE, "
             "CARRYFWD, CLOSED) values (?, 2, '2025-01-01 00:00:00.000', '2025-12-31 "
             "00:00:00.000', 7, 'T')",
             {code2025});
    // With the old row back under its code, the second Save applies both changes, and ChangeCount
    // 0 shows the dataset holds nothing pending.
    dialogs().clear();
    screen->Save->trigger();
    EXPECT_TRUE(dialogs().reconcileErrorsShown().isEmpty());
    EXPECT_EQ(rows().ChangeCount(), 0);
    EXPECT_EQ(stored("CARRYFWD = 2 and START_DATE = '2024-01-01 00:00:00.000'"), 1);
    EXPECT_EQ(stored("CARRYFWD = 4 and START_DATE = '2025-01-01 00:00:00.000'"), 1);
}

TEST_P(ClosedYearsSaves,
       TheSaveQuestionComesAfterTheUsersOwnChangeAndItsAnswerDecidesWhatIsStored) {
    // stored is the carry expected in the table afterwards: 3 only when 3 was typed and the answer
    // was Yes, otherwise the seeded 7.
    struct Case {
        const char* typed; // nullptr: the rows only looked at
        DialogButton answer;
        double stored;
    };
    // A box closed without an answer is a No, as the real one's Escape.
    const Case cases[] = {{nullptr, DialogButton::None, 7},
                          {"3", DialogButton::Yes, 3},
                          {"3", DialogButton::No, 7},
                          {"3", DialogButton::Cancel, 7}};
    // Three ways on times four cases gives twelve runs, each from a fresh fixture.
    for (const auto& [way, goOn] : waysOn())
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(way) + " " + (c.typed ? "typed" : "untouched") + " " +
                         buttonName(c.answer).toStdString());
            // TearDown then SetUp restarts the fixture inside the loop; SetUp clears the
            // leave-detail flag, hence setting it again afterwards.
            TearDown();
            SetUp();
            globals->DataChanged_LeaveDetail = true;
            showKellys2025();
            if (c.typed)
                typeInto(*screen->cxGRID_CLOSED_LIST, 0, "CARRYFWD", QString::fromLatin1(c.typed));
            // goOnAnswering is given the answer and the action; every answer, Cancel included,
            // must let the user go on.
            goOnAnswering(c.answer, [&goOn = goOn] { EXPECT_TRUE(goOn()); });
            EXPECT_DOUBLE_EQ(storedCarry(), c.stored);
        }
}

// The typed 3 is answered Yes but the table rows were deleted, so the save fails; each way on must
// then report false, keep the list on employee 2 and keep the 3 as a pending change.
TEST_P(ClosedYearsSaves, AYesTheServerRefusesKeepsTheUserWithHisCorrections) {
    for (const auto& [way, goOn] : waysOn()) {
        SCOPED_TRACE(way);
        TearDown();
        SetUp();
        globals->DataChanged_LeaveDetail = true;
        showKellys2025();
        typeInto(*screen->cxGRID_CLOSED_LIST, 0, "CARRYFWD", QStringLiteral("3"));
        db->exec("delete from JOV_CLOSED_YEAR where EMP_HID = 2"); // someone else was quicker
        dialogs().answerNext(DialogButton::Yes);
        EXPECT_FALSE(goOn());
        saveScreenshot(*screen);
        EXPECT_EQ(dialogs().reconcileErrorsShown().size(), 1);
        EXPECT_EQ(screen->EmployeeList().FieldByName(QStringLiteral("EMP_HID"))->AsInteger(),
                  kKelly);
        ASSERT_EQ(rows().RecordCount(), 1);
        EXPECT_DOUBLE_EQ(rows().FieldByName("CARRYFWD")->AsFloat(), 3);
        EXPECT_GT(rows().ChangeCount(), 0);
    }
}

// One instantiation per server deployment from serverDeployments, each named by
// serverDeploymentName.
INSTANTIATE_TEST_SUITE_P(Deployments, ClosedYearsSaves, serverDeployments(), serverDeploymentName);
