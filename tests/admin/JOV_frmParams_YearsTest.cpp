/*
 * Tests the leave-years screen over dm->cDS_Years. SetUp adds a year 2027 after the seeded 2026
 * and moves the generator on, so the next added year gets code 3. The tests check the order the
 * grid shows, the refusals CheckYear returns, and how a refused date holds the screen through
 * MayReload and CanLeave. They also check that adding and deleting years are saved.
 */
#include "admin/JOV_frmParams_Years_Unit.h"

#include "SetupScreens.h"
#include "platform/data/TField.h"

#include <QAction>

namespace {

// The seed's year 2026 and a year 2027 after it; the list comes latest first.
class LeaveYears : public SetupScreen<TJOV_frmParams_Years> {
protected:
    void SetUp() override {
        SetupScreen::SetUp();
        // When the base fixture has skipped, there is no database to insert into, so the extra
        // year is not added.
        if (IsSkipped())
            return;
        db->exec("insert into JOV_YEARS (YEAR_CODE, DESCRIPT, YEAR_START, YEAR_END) values (2, "
                 "'2027', '2027-01-01 00:00:00.000', '2027-12-31 00:00:00.000')");
        // With the generator at 2, the next year added on screen gets YEAR_CODE 3, which the add
        // test reads back.
        db->exec("update SysGenerators set GeneratorValue = 2 where GeneratorName = "
                 "'JOV_YEARS_G_NEW_REC'");
    }
    void showYears() {
        show({700, 400});
        ASSERT_EQ(rows(*screen->cxGrid_Years), 2);
    }
    // Types the date into the cell's editor over what it shows, then presses Enter.
    void enterDate(int row, const char* field, QDate day) {
        // Dates are typed day first. For example, 2 January 2027 becomes "02/01/2027".
        typeInto(*screen->cxGrid_Years, row, field, day.toString(QStringLiteral("dd/MM/yyyy")));
    }
    int years() const { return count(QStringLiteral("select count(*) from JOV_YEARS")); }
};

} // namespace

TEST_F(LeaveYears, TheYearsAreListedFromTheEarliestStart) {
    db->exec("insert into JOV_YEARS (YEAR_CODE, DESCRIPT, YEAR_START, YEAR_END) values (3, "
             "'2025', '2025-01-01 00:00:00.000', '2025-12-31 00:00:00.000')");
    show({700, 400});
    // Reading the view's model gives the order on screen, earliest start first, while the dataset
    // itself keeps latest first.
    const QAbstractItemModel& shown = *screen->cxGrid_Years->view()->model();
    const int column = screen->cxGrid_Years->cell(0, "DESCRIPT").column();
    QStringList listed;
    for (int row = 0; row < shown.rowCount(); ++row)
        listed << shown.index(row, column).data().toString().trimmed();
    EXPECT_EQ(listed, QStringList({"2025", "2026", "2027"}));
    saveScreenshot(*screen);

    // Refreshed, they keep that order; the data module's list keeps its own, latest first.
    screen->Refresh_ALL->trigger();
    listed.clear();
    for (int row = 0; row < shown.rowCount(); ++row)
        listed << shown.index(row, column).data().toString().trimmed();
    EXPECT_EQ(listed, QStringList({"2025", "2026", "2027"}));
    dm->cDS_Years.First();
    EXPECT_EQ(dm->cDS_Years.FieldByName("DESCRIPT")->AsString().trimmed(), "2027");
}

TEST_F(LeaveYears, ADateMayNotMakeAYearOverlapAnotherNorEndBeforeItStarts) {
    showYears();
    struct Case {
        const char* what;
        const char* field;
        QDate day;
        std::optional<QString> refusal;
    };
    // The refusal carries a code before the bar and the message after it. For a clash, the
    // clashing year's description follows, as in "2026 ".
    const QString overlap = QStringLiteral("10010|Year is overlapping.\r\n");
    // Row 0 is 2027, because the dataset lists the latest first. Starting it on 2026-12-31 shares
    // a day with 2026, and starting it on 2028-06-01 puts its start after its end of 2027-12-31,
    // which is refused with the bare message. After each check, MayReload reflects whether that
    // date was refused.
    const Case cases[] = {
        {"a shared boundary day", "YEAR_START", {2026, 12, 31}, overlap + "2026 "},
        {"an enclosing year", "YEAR_START", {2025, 6, 1}, overlap + "2026 "},
        {"a disjoint year", "YEAR_END", {2027, 6, 30}, std::nullopt},
        {"its own dates retyped", "YEAR_START", {2027, 1, 1}, std::nullopt},
        {"a reversed year", "YEAR_START", {2028, 6, 1}, overlap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(screen->CheckYear(0, QString::fromLatin1(c.field), TDateTime::fromDate(c.day)),
                  c.refusal);
        EXPECT_EQ(screen->MayReload(), !c.refusal.has_value());
    }

    // A new year with only its start is not checked until its end is there.
    screen->Add_Year->trigger();
    // RecNo counts from 1, so subtracting one gives the new year's row index for CheckYear.
    const int added = dm->cDS_Years.RecNo() - 1;
    EXPECT_EQ(
        screen->CheckYear(added, QStringLiteral("YEAR_END"), TDateTime::encodeDate(2026, 6, 1)),
        std::nullopt);
}

TEST_F(LeaveYears, ARefusedDateHoldsTheScreenUntilADateIsAccepted) {
    showYears();
    enterDate(0, "YEAR_START", {2026, 12, 31});
    ASSERT_EQ(dialogs().asked().size(), 1);
    // The dialog shows only the message part, without the code and bar that CheckYear returns.
    EXPECT_EQ(dialogs().asked()[0].text, "Year is overlapping.\r\n2026 ");
    // While the refused date stands, the screen may not be left.
    EXPECT_FALSE(screen->CanLeave());
    saveScreenshot(*screen);
    // Escape on the cell's editor abandons the refused value before a good date is typed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

    enterDate(0, "YEAR_START", {2027, 1, 2});
    EXPECT_TRUE(screen->MayReload());
    // The question raised on leaving is answered Yes, so the accepted start date is saved.
    dialogs().answerNext(DialogButton::Yes);
    EXPECT_TRUE(screen->CanLeave());
    EXPECT_TRUE(db->value("select YEAR_START from JOV_YEARS where YEAR_CODE = 2")
                    .toString()
                    .startsWith("2027-01-02"));
}

TEST_F(LeaveYears, NextYearIsAddedAndAYearIsDeletedAtOnce) {
    showYears();
    screen->Add_Year->trigger();
    TClientDataSet& list = dm->cDS_Years;
    // Add_Year may leave the dataset browsing, and fields can only be set once it is editing.
    if (list.State() == dsBrowse)
        list.Edit();
    list.FieldByName(QStringLiteral("DESCRIPT"))->setAsString(QStringLiteral("2028"));
    list.FieldByName(QStringLiteral("YEAR_START"))
        ->setAsDateTime(TDateTime::encodeDate(2028, 1, 1));
    list.FieldByName(QStringLiteral("YEAR_END"))
        ->setAsDateTime(TDateTime::encodeDate(2028, 12, 31));
    screen->Save->trigger();
    EXPECT_EQ(years(), 3);
    EXPECT_EQ(db->value("select DESCRIPT from JOV_YEARS where YEAR_CODE = 3").toString(), "2028");

    // With this global cleared, the delete is expected to happen with no question and to be stored
    // at once.
    globals->RecordDeleted = false;
    ASSERT_TRUE(list.Locate(QStringLiteral("YEAR_CODE"), 3));
    screen->Delete_Year->trigger();
    EXPECT_TRUE(dialogs().asked().isEmpty());
    EXPECT_EQ(years(), 2);
}
