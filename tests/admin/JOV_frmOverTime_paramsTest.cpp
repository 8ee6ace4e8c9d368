/*
 * Tests the overtime rate screen over the demo database. A tree of four kinds (working week,
 * Saturday, Sunday and bank holiday) chooses which bands the grid shows, and toolbar actions or
 * grid keys add, save and delete bands. Results are checked in the grid, in JOV_OVERTIME_RATE, and
 * through the rate look-up Get_Overtime_Rate, which must find each band just saved. The helpers
 * show the screen, switch kinds and add a band by writing its fields straight into the data set
 * before saving.
 */
#include "admin/JOV_frmOverTime_params_Unit.h"

#include "SetupScreens.h"
#include "platform/data/TField.h"

#include <QAction>
#include <QTreeWidget>

namespace {

// The demo's bands: two of the working week (to 01:00 at 1.25, to 23:59 at 1.5), one each of
// Saturday, Sunday and bank holidays.
class OvertimeBands : public SetupScreen<TJOV_frmOverTime_params> {
protected:
    void showBands() {
        show({700, 400});
        // The screen opens on the working week kind.
        ASSERT_EQ(screen->Kind(), TJOV_frmOverTime_params::Week);
    }
    void choose(int kind) {
        // Kinds are the tree's top-level items in enum order, so a kind's number is its row.
        screen->TView->setCurrentItem(screen->TView->topLevelItem(kind));
        ASSERT_EQ(screen->Kind(), kind);
    }
    // A band added on the screen, from 00:00 or from `from`, and saved.
    void addBand(TDateTime to, double rate, std::optional<TDateTime> from = std::nullopt) {
        screen->New_OT->trigger();
        TClientDataSet& bands = dm->cDS_OverTime;
        // If adding left the data set browsing, it is put into edit before its fields are written.
        if (bands.State() == dsBrowse)
            bands.Edit();
        // Without from, the band keeps the start the new record was given.
        if (from)
            bands.FieldByName(QStringLiteral("FROMH_TS"))->setAsDateTime(*from);
        bands.FieldByName(QStringLiteral("TOH_TS"))->setAsDateTime(to);
        bands.FieldByName(QStringLiteral("RATE"))->setAsFloat(rate);
        screen->Save_OT->trigger();
    }
    static TDateTime at(int hour, int minute = 0) { return TDateTime::encodeTime(hour, minute); }
    // Counts bands of every kind together; the demo holds five.
    int bands() const { return count(QStringLiteral("select count(*) from JOV_OVERTIME_RATE")); }
    // The ends of the kind's bands as the grid shows them, in order.
    QStringList tosShown() const {
        QStringList ends;
        for (int row = 0; row < rows(*screen->cxGrid_OverTime); ++row)
            ends << cell(*screen->cxGrid_OverTime, row, "TOH_TS");
        // Sorted, so the result does not depend on the grid's row order.
        ends.sort();
        return ends;
    }
};

} // namespace

TEST_F(OvertimeBands, ShowsTheWeeksBandsFirst) {
    showBands();
    const Grid& grid = *screen->cxGrid_OverTime;
    ASSERT_EQ(rows(grid), 2);
    EXPECT_EQ(cell(grid, 0, "FROMH_TS"), "00:00");
    EXPECT_EQ(cell(grid, 0, "TOH_TS"), "01:00");
    EXPECT_EQ(cell(grid, 1, "FROMH_TS"), "01:00");
    EXPECT_EQ(cell(grid, 1, "TOH_TS"), "23:59");
    EXPECT_EQ(screen->TView->topLevelItemCount(), 4);
    EXPECT_TRUE(screen->CanLeave());
    saveScreenshot(*screen);
}

// Starting with no bands, each kind gets one band to 02:00 at rate 2 plus the kind's number. The
// test checks the stored DAY_OF_WEEK (null for week and bank holiday) and the BANK_HOLIDAY flag.
// It also checks that a look-up at 01:00 on a matching day finds that band's rate.
TEST_F(OvertimeBands, ANewBandOfEachKindIsFoundByTheRateLookUp) {
    db->exec("delete from JOV_OVERTIME_RATE");
    showBands();
    struct Case {
        int kind;
        std::optional<int> dayOfWeek;
        const char* bankHoliday;
        int dayCode; // the day the look-up is asked for: 1 Sunday .. 7 Saturday
        bool onBankHoliday;
    };
    const Case cases[] = {
        {TJOV_frmOverTime_params::Week, std::nullopt, "F", 2, false},
        {TJOV_frmOverTime_params::Saturday, 7, "F", 7, false},
        {TJOV_frmOverTime_params::Sunday, 1, "F", 1, false},
        {TJOV_frmOverTime_params::BankHoliday, std::nullopt, "T", 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        choose(c.kind);
        EXPECT_FALSE(screen->Delete_OT->isEnabled()) << "nothing to delete in an empty kind";
        addBand(at(2), 2 + c.kind);
        ASSERT_EQ(rows(*screen->cxGrid_OverTime), 1);
        const int code =
            dm->cDS_OverTime.FieldByName(QStringLiteral("OVERTIME_IDCODE"))->AsInteger();
        const QVariant day = db->value(
            "select DAY_OF_WEEK from JOV_OVERTIME_RATE where OVERTIME_IDCODE = ?", {code});
        EXPECT_EQ(day.isNull() ? std::nullopt : std::optional(day.toInt()), c.dayOfWeek);
        EXPECT_EQ(db->value("select BANK_HOLIDAY from JOV_OVERTIME_RATE where OVERTIME_IDCODE = ?",
                            {code})
                      .toString(),
                  c.bankHoliday);
        EXPECT_DOUBLE_EQ(com->Get_Overtime_Rate(c.dayCode, c.onBankHoliday, at(1)), 2 + c.kind);
    }
    EXPECT_EQ(bands(), 4);
}

// Two adjacent bands, to 02:00 at rate 2 and 02:00 to 04:00 at rate 3. Exactly 02:00 gets 2 and
// one minute later gets 3, so a band's end time belongs to that band.
TEST_F(OvertimeBands, AnAmountAtABandsEndTakesThatBandsRate) {
    db->exec("delete from JOV_OVERTIME_RATE");
    showBands();
    addBand(at(2), 2);
    addBand(at(4), 3, at(2));
    EXPECT_DOUBLE_EQ(com->Get_Overtime_Rate(2, false, at(2)), 2);
    EXPECT_DOUBLE_EQ(com->Get_Overtime_Rate(2, false, at(2, 1)), 3);
}

TEST_F(OvertimeBands, SavingAnEmptyKindStoresNothing) {
    // Removing Saturday's band leaves four, and saving the empty Saturday kind must not add a
    // fifth.
    db->exec("delete from JOV_OVERTIME_RATE where DAY_OF_WEEK = 7");
    showBands();
    choose(TJOV_frmOverTime_params::Saturday);
    EXPECT_FALSE(screen->Delete_OT->isEnabled());
    screen->Save_OTExecute();
    EXPECT_EQ(bands(), 4);
}

// A new band left unsaved is dropped when the kind changes: the week shows its two bands again, no
// question is asked, and the table keeps its five.
TEST_F(OvertimeBands, SwitchingTheKindLosesUnsavedBandsWithoutAQuestion) {
    showBands();
    screen->New_OT->trigger();
    choose(TJOV_frmOverTime_params::Sunday);
    choose(TJOV_frmOverTime_params::Week);
    EXPECT_TRUE(dialogs().asked().isEmpty());
    EXPECT_EQ(rows(*screen->cxGrid_OverTime), 2);
    EXPECT_EQ(bands(), 5);
}

TEST_F(OvertimeBands, ADeleteIsSavedAtOnceAndAsksOnlyWhenTheSettingSaysSo) {
    struct Case {
        bool recordDeleted;
        DialogButton answer;
        int asked;
        int left;
    };
    // Without RecordDeleted the current band is deleted at once with no question (five to four);
    // with it, No keeps all five and Yes leaves four.
    for (const Case c : {Case{false, DialogButton::Yes, 0, 4}, Case{true, DialogButton::No, 1, 5},
                         Case{true, DialogButton::Yes, 1, 4}}) {
        SCOPED_TRACE(testing::Message() << c.recordDeleted << " " << int(c.answer));
        // TearDown and SetUp by hand give each case a fresh database and screen.
        TearDown();
        SetUp();
        globals->RecordDeleted = c.recordDeleted;
        showBands();
        dialogs().answerNext(c.answer);
        screen->Delete_OT->trigger();
        EXPECT_EQ(dialogs().asked().size(), c.asked);
        EXPECT_EQ(bands(), c.left);
    }
}

// A new band with its end typed, then a delete answered No: the band being typed is saved anyway,
// so after a refresh the week shows 02:00 between the demo's two ends.
TEST_F(OvertimeBands, ADeleteAnsweredNoStillSavesTheBandBeingTyped) {
    showBands();
    screen->New_OT->trigger();
    const int row = screen->cxGrid_OverTime->model()->currentRow();
    typeInto(*screen->cxGrid_OverTime, row, "TOH_TS", QStringLiteral("02:00"));
    dialogs().answerNext(DialogButton::No);
    screen->Delete_OT->trigger();
    ASSERT_EQ(dialogs().asked().size(), 1);
    EXPECT_EQ(dialogs().asked()[0].text, TSetupScreen::DeleteQuestion);
    EXPECT_EQ(bands(), 6) << "the five of the demo and the new one";
    screen->Refresh_ALL->trigger();
    EXPECT_EQ(tosShown(), QStringList({"01:00", "02:00", "23:59"}));
}

// The grid's own keys: Insert starts a band as "Add Record" does, Ctrl+Del deletes the focused
// one after the grid's question and saves at once.
TEST_F(OvertimeBands, TheGridInsertsWithInsertAndDeletesWithCtrlDel) {
    showBands();
    QAbstractItemView& view = *screen->cxGrid_OverTime->view();
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Insert);
    TClientDataSet& list = dm->cDS_OverTime;
    // Insert adds a third row that already has rate 1 and an id code.
    ASSERT_EQ(rows(*screen->cxGrid_OverTime), 3);
    EXPECT_EQ(list.FieldByName(QStringLiteral("RATE"))->AsFloat(), 1);
    EXPECT_FALSE(list.FieldByName(QStringLiteral("OVERTIME_IDCODE"))->IsNull());
    const int row = screen->cxGrid_OverTime->model()->currentRow();
    typeInto(*screen->cxGrid_OverTime, row, "TOH_TS", QStringLiteral("03:00"));
    screen->Save_OT->trigger();
    ASSERT_EQ(bands(), 6);

    screen->Refresh_ALL->trigger();
    ASSERT_EQ(tosShown(), QStringList({"01:00", "03:00", "23:59"}));
    int third = 0;
    // Finds the row whose end is 03:00 rather than relying on its position after the refresh.
    while (cell(*screen->cxGrid_OverTime, third, "TOH_TS") != "03:00")
        ++third;
    view.setCurrentIndex(screen->cxGrid_OverTime->cell(third, "RATE"));
    view.setFocus();
    dialogs().answerNext(DialogButton::No);
    // Ctrl+Del asks the grid's own question; No leaves all six bands.
    QTest::keyClick(&view, Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(dialogs().asked().size(), 1);
    EXPECT_EQ(dialogs().asked()[0].text, "Delete record?");
    EXPECT_EQ(bands(), 6);
    dialogs().answerNext(DialogButton::Yes);
    QTest::keyClick(&view, Qt::Key_Delete, Qt::ControlModifier);
    // Yes deletes and saves at once, and the screen's own delete question is not asked as well.
    EXPECT_EQ(dialogs().asked().size(), 2) << "the grid's question only";
    EXPECT_EQ(bands(), 5);
    screen->Refresh_ALL->trigger();
    EXPECT_EQ(tosShown(), QStringList({"01:00", "23:59"}));
}

TEST_F(OvertimeBands, ANewBandDeletedBeforeItIsSavedIsNeverStored) {
    // With RecordDeleted off nothing is asked, and deleting the unsaved new row only removes it
    // from the grid.
    globals->RecordDeleted = false;
    showBands();
    screen->New_OT->trigger();
    ASSERT_EQ(rows(*screen->cxGrid_OverTime), 3);
    screen->Delete_OT->trigger();
    EXPECT_EQ(rows(*screen->cxGrid_OverTime), 2);
    EXPECT_EQ(bands(), 5) << "the band the user dropped is not saved blank";
}
