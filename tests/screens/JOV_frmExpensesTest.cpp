/*
 * Drives the expense-frequency and expense-type catalogue screens over the demo database, checking
 * both what the screens show and what reaches the tables. The CatalogueScreen<Screen> template
 * holds the shared steps. SetUp signs in and turns the three global switches off. show() builds
 * and exposes a new screen. pick() moves the grid's current index to a row found by its displayed
 * text. stored() reads one value back from the database. typeAndGo() replays one typing scenario
 * for every way of leaving the row and every answer to the save question. Between runs it tears
 * the fixture down and sets it up again, so each run starts from the demo's own rows.
 */
#include "screens/JOV_frmExpenses_Types_Unit.h"
#include "screens/JOV_frmExpenses_Unit.h"

#include "SaveQuestionCases.h"
#include "Screenshot.h"
#include "TimeSheetScreens.h"
#include "WaitUntil.h"
#include "datamodule/JOV_DM_COM_Unit.h"
#include "platform/data/TField.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Grid.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include <functional>

namespace {

// The administrator's catalogue screens over the demo: four frequencies and five types.
template <class Screen> class CatalogueScreen : public TimeSheetScreens {
protected:
    // Each test starts with the delete question and both save-question switches off; tests that
    // want a question set the switch themselves before acting.
    void SetUp() override {
        TimeSheetScreens::SetUp();
        actAs(1, "Murphy Mary", "( -1 )");
        globals->RecordDeleted = false;
        globals->DataChanged_LeaveDetail = false;
        globals->DataChanged_LeaveNode = false;
    }
    // Destroys the screen the fixture owns; resetting an empty unique_ptr does nothing, so this
    // also holds when show() was never called.
    void closeScreens() override { screen.reset(); }
    // Builds a new screen on each call, destroying any earlier one, and waits until its window is
    // exposed. The ASSERT leaves only this helper, so a caller goes on even if the window never
    // appeared.
    void show() {
        screen = std::make_unique<Screen>(nullptr, QString(), *dm);
        screen->resize(700, 620);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    }
    // Moves the list to the row of that description, as a click on it does.
    void pick(Grid& grid, const QString& description, const char* field) {
        // Compares the delegate's display text, not the model's raw data, so formatted and lookup
        // cells match what the user sees. The first matching row wins, so with duplicate
        // descriptions the topmost is picked.
        for (int row = 0; row < grid.view()->model()->rowCount(); ++row) {
            const QModelIndex cell = grid.cell(row, QString::fromLatin1(field));
            if (grid.delegate()->textOf(cell) == description) {
                grid.view()->setCurrentIndex(cell);
                return;
            }
        }
        // A non-fatal failure: the test goes on with the current row unchanged.
        ADD_FAILURE() << "no row " << description.toStdString() << " in " << field;
    }
    QString stored(const QString& sql) const {
        // SQL null comes back as the word "null", so an expected string can tell a null column
        // from an empty one.
        const QVariant value = db->value(sql);
        return value.isNull() ? QStringLiteral("null") : value.toString();
    }
    // Types over what the editor shows and stays there, as a user who goes on from the editor.
    void typeAndStay(QLineEdit* editor, const char* text) {
        // Waiting for the active window first lets setFocus take effect; selectAll makes the
        // keystrokes replace the shown value instead of adding to it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        editor->setFocus();
        editor->selectAll();
        // No focus-out follows, so the edit is still in the editor when the way to go runs.
        QTest::keyClicks(editor, QString::fromLatin1(text));
    }
    // What takes the user from the row he is typing, each as he does it.
    QList<WayToGo> waysToGo(const char* otherRow, const char* field) {
        // Three ways: CanLeave as a navigation away calls it, the Refresh action, and picking
        // another row in the same column. otherRow and field are captured as pointers, so they
        // must outlive the returned list, as string literals do.
        return {{"leaving", [this] { EXPECT_TRUE(screen->CanLeave()); }},
                {"Refresh", [this] { screen->refresh_All->trigger(); }},
                {"another row", [this, otherRow, field] {
                     pick(*screen->cxExpenseGrid, QString::fromLatin1(otherRow), field);
                 }}};
    }
    // For every way to go and answer: a screen shown afresh with the save question on, on the
    // row of that description, `type` what the user types there, then his way and answer.
    void typeAndGo(const char* row, const char* field, const std::function<void()>& type,
                   const char* otherRow, const std::function<void(DialogButton)>& check) {
        // The reset lambda tears the fixture down and sets it up again. Without it, a Yes run's
        // saved value would be the starting value of the next run.
        forEachWayAndAnswer(
            waysToGo(otherRow, field),
            [this] {
                this->TearDown();
                this->SetUp();
            },
            [&](const WayToGo& way, DialogButton answer) {
                // Turned on only after the reset, since SetUp switches them off.
                globals->DataChanged_LeaveDetail = true;
                globals->DataChanged_LeaveNode = true;
                show();
                pick(*screen->cxExpenseGrid, QString::fromLatin1(row), field);
                type();
                saveScreenshot(*screen);
                // Queued before the way runs, so the question is answered as soon as it is asked.
                dialogs().answerNext(answer);
                way.go();
                // Exactly one question, the save question, whatever the way and the answer.
                EXPECT_EQ(textsOf(dialogs().asked()),
                          QStringList{"Would you like to save changes?"});
                check(answer);
            });
    }

    // Null until show().
    std::unique_ptr<Screen> screen;
};

class ExpenseFrequencies : public CatalogueScreen<TJOV_frmExpenses_Type> {
protected:
    // Runs one query per space-separated column and joins the answers with spaces, with nulls as
    // "null". For example, frequency(4, "FREQ_DESC FREQ_PERIOD FREQ_DATE") gives "Every 14 days T
    // 14". The column names are spliced into the SQL, so only column names may be passed.
    QString frequency(int code, const char* columns) const {
        QStringList values;
        for (const QString& column : QString::fromLatin1(columns).split(QLatin1Char(' ')))
            values << stored(QStringLiteral("select %1 from JOV_EXP_FREQUENCY where FREQ_CODE = %2")
                                 .arg(column)
                                 .arg(code));
        return values.join(QLatin1Char(' '));
    }
};

class ExpenseTypes : public CatalogueScreen<TJOV_frmExpenses> {
protected:
    void showDetails() {
        // The tests take an inactive detail timer to mean the picked row's details are loaded.
        waitUntil("the details of the row", [this] { return !screen->Timer->isActive(); });
    }
};

} // namespace

TEST_F(ExpenseFrequencies, EachFrequencyShowsItsKindPageAndSummary) {
    show();
    // One row per frequency: the radio button that must be checked, the page shown and the summary
    // label text.
    const struct {
        const char* description;
        QRadioButton* button;
        QWidget* page;
        const char* summary;
    } cases[] = {
        {"Weekly on Monday", screen->rWeekly, screen->tab_Weekly_biWeekly,
         "every Monday once in a week."},
        {"Every 14 days", screen->rPeriod, screen->tab_period, " in every 14 days "},
        {"Monthly on the 1st", screen->rMonthly, screen->tab_monthly, "at 1-th in a month."},
        {"Last Friday of the month", screen->rMonthly, screen->tab_monthly,
         "last Friday in a month."},
    };
    for (const auto& c : cases) {
        pick(*screen->cxExpenseGrid, QString::fromLatin1(c.description), "FREQ_DESC");
        EXPECT_TRUE(c.button->isChecked()) << c.description;
        EXPECT_EQ(screen->pcFrequency->currentWidget(), c.page) << c.description;
        EXPECT_EQ(screen->lbl_STRING->text(), QString::fromLatin1(c.summary)) << c.description;
    }
    // The last case is still current after the loop, so these check its monthly-by-weekday
    // controls.
    EXPECT_TRUE(screen->rDays->isChecked());
    EXPECT_EQ(screen->dxmonthweek->currentText(), "last");
    saveScreenshot(*screen);
}

TEST_F(ExpenseFrequencies, LookingAtAFrequencyAndMovingOnAsksNothing) {
    // Both save-question switches are on, so any change that browsing made would raise the
    // question.
    globals->DataChanged_LeaveDetail = true;
    globals->DataChanged_LeaveNode = true;
    show();
    // Read before browsing so the final comparison shows that displaying rows writes nothing.
    const QString before = frequency(3, "FREQ_DATE FREQ_DAYS FREQ_MONTH_WEEK");
    // The same row is visited twice with other kinds in between, so a screen that rewrote fields
    // while showing them would fail the checks below.
    for (const char* shown : {"Last Friday of the month", "Monthly on the 1st",
                              "Last Friday of the month", "Weekly on Monday"})
        pick(*screen->cxExpenseGrid, QString::fromLatin1(shown), "FREQ_DESC");
    screen->refresh_All->trigger();
    EXPECT_TRUE(screen->CanLeave());
    EXPECT_TRUE(dialogs().asked().isEmpty()) << dialogs().asked().value(0).text.toStdString();
    EXPECT_EQ(frequency(3, "FREQ_DATE FREQ_DAYS FREQ_MONTH_WEEK"), before);
}

TEST_F(ExpenseFrequencies, ADescriptionTypedIsStoredOrDroppedAsTheUserAnswersBeforeItGoes) {
    typeAndGo(
        "Every 14 days", "FREQ_DESC", [this] { typeAndStay(screen->dbEXP_DESC, "Fortnightly"); },
        "Weekly on Monday",
        [this](DialogButton answer) {
            // Yes stores the typed description and No keeps the demo's; the period flag and the 14
            // show the rest of the row is untouched.
            EXPECT_EQ(frequency(4, "FREQ_DESC FREQ_PERIOD FREQ_DATE"),
                      answer == DialogButton::Yes ? "Fortnightly T 14" : "Every 14 days T 14");
        });
}

TEST_F(ExpenseFrequencies, ANewFrequencyIsSavedMonthlyByDate) {
    show();
    screen->act_new_freq->trigger();
    // Called directly as the description editor's enter handler, as focus entering it would.
    screen->dbEXP_DESCEnter();
    // A new frequency starts as weekly.
    EXPECT_TRUE(screen->rWeekly->isChecked());
    screen->dbEXP_DESC->setFocus();
    QTest::keyClicks(screen->dbEXP_DESC, "Quarterly review");
    screen->rMonthly->click();
    EXPECT_EQ(screen->pcFrequency->currentWidget(), screen->tab_monthly);
    screen->rDate->click();
    EXPECT_EQ(screen->lbl_STRING->text(), "at 1-th in a month.");
    screen->action_save->trigger();
    // The new row takes code 5 after the demo's four. Traced column by column: the description,
    // then WEEK F, BIWEEK F, MONTH T, PERIOD F, DAYS null and DATE 1, which is monthly by date on
    // day 1.
    EXPECT_EQ(frequency(5, "FREQ_DESC FREQ_WEEK FREQ_BIWEEK FREQ_MONTH FREQ_PERIOD FREQ_DAYS "
                           "FREQ_DATE"),
              "Quarterly review F F T F null 1");
    // The save writes at least one audit row.
    EXPECT_GT(count("select count(*) from JOV_AUDIT where ADESC like '% - Modify Expense type'"),
              0);
}

TEST_F(ExpenseFrequencies, SavedByWeekdayAMonthlyFrequencyLosesItsDate) {
    show();
    pick(*screen->cxExpenseGrid, QStringLiteral("Monthly on the 1st"), "FREQ_DESC");
    // Switching the monthly frequency from date to weekday shows the first weekday in the summary.
    screen->rDays->click();
    EXPECT_EQ(screen->lbl_STRING->text(), "first Sunday in a month.");
    screen->action_save->trigger();
    // MONTH stays T, DAYS becomes 1 and DATE is cleared to null.
    EXPECT_EQ(frequency(1, "FREQ_MONTH FREQ_DAYS FREQ_DATE"), "T 1 null");
    EXPECT_TRUE(screen->rDays->isChecked());
}

TEST_F(ExpenseFrequencies, DeleteAsksOnlyWhileRecordDeletedIsOn) {
    show();
    pick(*screen->cxExpenseGrid, QStringLiteral("Every 14 days"), "FREQ_DESC");
    globals->RecordDeleted = true;
    // The first delete is asked and refused, so frequency 4 stays.
    dialogs().answerNext(DialogButton::No);
    screen->act_delete_freq->trigger();
    ASSERT_EQ(dialogs().asked().size(), 1);
    EXPECT_EQ(dialogs().asked()[0].text,
              "You are about to delete a record.\r\nAre you sure you want to delete this record?");
    EXPECT_EQ(count("select count(*) from JOV_EXP_FREQUENCY where FREQ_CODE = 4"), 1);

    globals->RecordDeleted = false;
    // With the switch off the delete runs without a second question, so the asked list still holds
    // only the first one.
    screen->act_delete_freq->trigger();
    EXPECT_EQ(dialogs().asked().size(), 1);
    EXPECT_EQ(count("select count(*) from JOV_EXP_FREQUENCY where FREQ_CODE = 4"), 0);
    // Three of the demo's four frequencies remain, and deleting stays possible.
    EXPECT_EQ(screen->cxExpenseGrid->view()->model()->rowCount(), 3);
    EXPECT_TRUE(screen->act_delete_freq->isEnabled());
}

TEST_F(ExpenseTypes, ShowsTheTypeOfTheRowOnItsGeneralPage) {
    show();
    pick(*screen->cxExpenseGrid, QStringLiteral("Travel Pass"), "TYPE_DESC");
    // The details load on the timer after the pick, so the editors are read only once it has
    // stopped.
    showDetails();
    EXPECT_EQ(screen->dbTYPE_DESC->text(), "Travel Pass");
    EXPECT_EQ(screen->dbTYPE_RATE->text(), "40");
    EXPECT_EQ(screen->dbTYPE_START->text(), "01/01/2026");
    // The first detail tab is the general page, and the detail tabs are visible.
    EXPECT_EQ(screen->pcDetail->tabText(0), "General");
    EXPECT_TRUE(screen->pcDetail->isVisible());
    saveScreenshot(*screen);
}

TEST_F(ExpenseTypes, ANewTypeIsOfferedToEveryEmployee) {
    show();
    screen->Add_Expense->trigger();
    // Typed straight into the new record's editors, without selecting, then stored by Save.
    for (const auto& [editor, text] :
         {std::pair{screen->dbTYPE_DESC, "Broadband"}, std::pair{screen->dbTYPE_RATE, "25.5"},
          std::pair{screen->dbTYPE_COUNT, "1"}}) {
        editor->setFocus();
        QTest::keyClicks(editor, text);
    }
    screen->Save->trigger();
    // Code 6 follows the demo's five types. "FF" is the two flags joined with no separator, both
    // off.
    EXPECT_EQ(stored("select TYPE_DESC || ' ' || TYPE_RATE || ' ' || TYP_HAS_SEC || "
                     "TYP_HAS_FREQ from JOV_EXP_TYPE where TYPE_CODE = 6"),
              "Broadband 25.5 FF");
    TClientDataSet& offered = com->cds_Exp_lookup;
    // Reading the expense-entry lookup for kKelly over the week from monday(51) must now offer the
    // new type, though it was never granted.
    com->Get_Expense_Entry_Data(kKelly, 2, monday(51), monday(51) + 6);
    EXPECT_TRUE(offered.Locate(QStringLiteral("TYPE_DESC"), QStringLiteral("Broadband")));
    // The screen's own list also holds the new code after the save.
    EXPECT_TRUE(screen->cxExpenseGrid->model()->dataSet()->Locate(QStringLiteral("TYPE_CODE"), 6));
}

TEST_F(ExpenseTypes, TheGrantsAreSavedBeforeTheType) {
    show();
    pick(*screen->cxExpenseGrid, QStringLiteral("Subsistence"), "TYPE_DESC");
    showDetails();
    // Appends and posts one grant row for type 2 straight into a data-module dataset, as the
    // screen's grant lists would.
    const auto grant = [this](TClientDataSet& grants, const char* key, int code, const char* group,
                              int item) {
        grants.Append();
        grants.FieldByName(QLatin1String(key))->setAsInteger(code);
        grants.FieldByName(QStringLiteral("TYPE_CODE"))->setAsInteger(2);
        grants.FieldByName(QStringLiteral("ISGROUP"))->setAsString(QLatin1String(group));
        grants.FieldByName(QStringLiteral("ITEM_ID"))->setAsInteger(item);
        grants.Post();
    };
    // A user grant (ISGROUP F) for kKelly and a group grant (ISGROUP T) for item 2, both pending
    // when Save runs.
    grant(dm->cDS_SEC_ITEMS_U, "SECITEM_CODE", 30, "F", kKelly);
    grant(dm->cDS_FREQ_ITEMS_G, "FREQITEM_CODE", 31, "T", 2);
    screen->dbTYPE_RATE->setFocus();
    screen->dbTYPE_RATE->selectAll();
    QTest::keyClicks(screen->dbTYPE_RATE, "36");
    screen->Save->trigger();

    QStringList order;
    // Takes the first audit id for each caption; the test reads rising ids as the order the rows
    // were written. A caption with no audit row reads "null", which toInt turns into 0.
    for (const char* caption : {"Security(User)", "Frequency(Group)", "Update Expense type"}) {
        order << stored(QStringLiteral("select min(AUDITID) from JOV_AUDIT where ADESC like '%%1'")
                            .arg(QLatin1String(caption)));
    }
    ASSERT_EQ(order.size(), 3);
    EXPECT_LT(order[0].toInt(), order[1].toInt());
    EXPECT_LT(order[1].toInt(), order[2].toInt());
    EXPECT_EQ(stored("select TYPE_RATE from JOV_EXP_TYPE where TYPE_CODE = 2"), "36");
    // Both grants reached their tables along with the new rate.
    EXPECT_EQ(count("select count(*) from JOV_SEC_ITEMS where SECITEM_CODE = 30"), 1);
    EXPECT_EQ(count("select count(*) from JOV_FREQ_ITEMS where FREQITEM_CODE = 31"), 1);
}

TEST_F(ExpenseTypes, DeleteWithoutRecordDeletedRemovesTheTypeAtOnce) {
    show();
    pick(*screen->cxExpenseGrid, QStringLiteral("Mileage (km)"), "TYPE_DESC");
    showDetails();
    screen->Delete_Expense->trigger();
    // The delete question is off from SetUp, so the type goes without a dialog.
    EXPECT_TRUE(dialogs().asked().isEmpty());
    EXPECT_EQ(count("select count(*) from JOV_EXP_TYPE where TYPE_CODE = 1"), 0);
    // Four of the demo's five types remain listed.
    EXPECT_EQ(screen->cxExpenseGrid->view()->model()->rowCount(), 4);
}

TEST_F(ExpenseTypes, ARateTypedIsStoredOrDroppedAsTheUserAnswersBeforeItGoes) {
    typeAndGo(
        "Parking", "TYPE_DESC",
        [this] {
            // The details must be loaded before typing, or the load would overwrite the rate
            // typed.
            showDetails();
            typeAndStay(screen->dbTYPE_RATE, "99");
        },
        "Travel Pass",
        [this](DialogButton answer) {
            showDetails();
            // Type 4 is the Parking row; Yes stores 99 and No keeps its demo rate of 12.
            EXPECT_EQ(stored("select TYPE_RATE from JOV_EXP_TYPE where TYPE_CODE = 4"),
                      answer == DialogButton::Yes ? "99" : "12");
        });
}

TEST_F(ExpenseTypes, TypesOnlyLookedAtAskNothing) {
    // Both switches on, so a change made while browsing would raise the save question.
    globals->DataChanged_LeaveDetail = true;
    globals->DataChanged_LeaveNode = true;
    show();
    for (const char* shown : {"Parking", "Travel Pass", "Subsistence", "Parking"}) {
        pick(*screen->cxExpenseGrid, QString::fromLatin1(shown), "TYPE_DESC");
        // Waiting after each pick lets every row's details load completely before the next move.
        showDetails();
    }
    screen->refresh_All->trigger();
    showDetails();
    EXPECT_TRUE(screen->CanLeave());
    EXPECT_TRUE(dialogs().asked().isEmpty()) << textsOf(dialogs().asked()).join(u'|').toStdString();
}

// Only the detail switch is on here, and it alone makes the refresh ask.
TEST_F(ExpenseTypes, DecliningToSaveOnRefreshDiscardsTheTypesChanges) {
    globals->DataChanged_LeaveDetail = true;
    show();
    pick(*screen->cxExpenseGrid, QStringLiteral("Parking"), "TYPE_DESC");
    showDetails();
    screen->dbTYPE_RATE->setFocus();
    screen->dbTYPE_RATE->selectAll();
    QTest::keyClicks(screen->dbTYPE_RATE, "99");
    // The keystrokes reach the details dataset before any focus-out or save.
    ASSERT_EQ(dm->cDS_EXP_TYPE_DETAILS.FieldByName("TYPE_RATE")->AsFloat(), 99);
    dialogs().answerNext(DialogButton::No);
    screen->refresh_All->trigger();
    ASSERT_EQ(dialogs().asked().size(), 1);
    EXPECT_EQ(dialogs().asked()[0].text, "Would you like to save changes?");
    EXPECT_EQ(stored("select TYPE_RATE from JOV_EXP_TYPE where TYPE_CODE = 4"), "12");
    // No discards the change in the client dataset as well as in the database.
    EXPECT_EQ(dm->cDS_EXP_TYPE_DETAILS.ChangeCount(), 0);
    // The refresh re-reads all five types.
    EXPECT_EQ(screen->cxExpenseGrid->view()->model()->rowCount(), 5);
}
