/*
 * Tests the work-schemes setup screen through two client datasets in the data module: the scheme
 * list, and the day rows that follow the focused scheme once the screen's timer stops. The
 * fixture's helpers show the screen and wait until the detail matches a scheme code. They also
 * move the list cursor with Locate and count stored rows in the database. Each test drives the
 * screen through its actions, typed grid cells and scripted dialog answers. It then checks the
 * grids, the dataset state and the database. Tests with several cases rerun TearDown and SetUp so
 * that each case starts from the seeded data.
 */
#include "admin/JOV_frmParams_Work_Shemes_Unit.h"

#include "SetupScreens.h"
#include "platform/data/TField.h"

#include <QAction>
#include <QSplitter>

namespace {

// The demo's two schemes: "Monday to Friday, 7.5 hours" (five days of 7.5 hours, two of none)
// and "Monday to Thursday, 9 hours" (four of 9, three of none).
class WorkSchemes : public SetupScreen<TJOV_frmParams_Work_Shemes> {
protected:
    // The list opens on its first scheme, code 1, so the first detail load is awaited for that
    // code.
    void showSchemes() {
        show();
        waitForDetail(1);
    }
    // All four conditions must hold together, so a scheme with no day rows would never satisfy
    // this wait. Only the seeded schemes, which have days, are passed here.
    void waitForDetail(int scheme) {
        ASSERT_TRUE(waitUntil("the scheme's days shown", [this, scheme] {
            const TClientDataSet& days = dm->cDS_SCHEMEDT_list;
            return !screen->Timer->isActive() && days.Active() && !days.IsEmpty() &&
                   days.FieldByName(QStringLiteral("SCHEME_CODE"))->AsInteger() == scheme;
        }));
    }
    void focusScheme(int scheme) {
        // Locate moves the list cursor, which is what makes the detail reload. An unknown code
        // fails the test at once.
        ASSERT_TRUE(schemes().Locate(QStringLiteral("SCHEME_CODE"), scheme));
    }
    TClientDataSet& schemes() const { return dm->cDS_SCHEMES_list; }
    TClientDataSet& days() const { return dm->cDS_SCHEMEDT_list; }
    // The table name is spliced into the SQL and the scheme is bound as a parameter. For example,
    // stored("JOV_SCHEMEDT", 2) counts scheme 2's day rows, which is 2 in the seed.
    int stored(const char* table, int scheme) const {
        return count(QStringLiteral("select count(*) from %1 where SCHEME_CODE = ?")
                         .arg(QString::fromLatin1(table)),
                     {scheme});
    }
    QString storedName(int scheme) const {
        return db->value("select DESCRIPT from JOV_SCHEMES where SCHEME_CODE = ?", {scheme})
            .toString();
    }
};

} // namespace

TEST_F(WorkSchemes, ShowsTheCurrentSchemesAndTheFocusedSchemesDays) {
    showSchemes();
    const Grid& list = *screen->cxGrid_Schemes;
    ASSERT_EQ(rows(list), 2);
    EXPECT_EQ(cell(list, 0, "DESCRIPT"), "Monday to Friday, 7.5 hours");
    EXPECT_EQ(cell(list, 0, "EFECTIVE"), "Monday");
    const Grid& detail = *screen->cxGrid_SchemeDT;
    ASSERT_EQ(rows(detail), 2);
    EXPECT_EQ(cell(detail, 0, "NO_DAYS"), "5");
    EXPECT_EQ(cell(detail, 0, "HRSPERDAY"), "7.5");
    EXPECT_TRUE(screen->DEL_SCHEME->isEnabled());
    EXPECT_TRUE(screen->DEL_SCHEMEDT->isEnabled());
    // The detail panel takes 40 % of the height.
    const QList<int> sizes = screen->cxSplitter1->sizes();
    // sizes[1] is the lower, detail pane. For example, 240 of 600 pixels gives 0.4, and the
    // tolerance accepts anything from 0.35 to 0.45.
    EXPECT_NEAR(double(sizes[1]) / (sizes[0] + sizes[1]), 0.4, 0.05);
    saveScreenshot(*screen);

    // Switching to scheme 2 and waiting proves that the detail follows the list; its first row's
    // hours change from 7.5 to 9.
    focusScheme(2);
    waitForDetail(2);
    EXPECT_EQ(cell(detail, 0, "HRSPERDAY"), "9");
}

TEST_F(WorkSchemes, ANewSchemeStartsOnTheFirstDayAndKeepsItsDays) {
    // The new scheme's EFECTIVE day is expected to come from this global. Its code, 3, follows the
    // two seeded codes.
    globals->First_Day = 3;
    showSchemes();
    screen->ADD_SCHEME->trigger();
    EXPECT_EQ(schemes().FieldByName(QStringLiteral("EFECTIVE"))->AsInteger(), 3);
    const int code = schemes().FieldByName(QStringLiteral("SCHEME_CODE"))->AsInteger();
    EXPECT_EQ(code, 3);
    EXPECT_TRUE(days().IsEmpty());
    // A new day row is expected to take the focused scheme's code, with defaults of 1 day and 1.0
    // hour.
    screen->ADD_SCHEMEDT->trigger();
    EXPECT_EQ(days().FieldByName(QStringLiteral("SCHEME_CODE"))->AsInteger(), code);
    EXPECT_EQ(days().FieldByName(QStringLiteral("NO_DAYS"))->AsInteger(), 1);
    EXPECT_EQ(days().FieldByName(QStringLiteral("HRSPERDAY"))->AsFloat(), 1.0);
    // RecNo counts from 1 and grid rows from 0, hence the minus one.
    typeInto(*screen->cxGrid_Schemes, schemes().RecNo() - 1, "DESCRIPT", "Weekends");
    screen->Save_ALL->trigger();
    EXPECT_EQ(storedName(code), "Weekends");
    EXPECT_EQ(stored("JOV_SCHEMEDT", code), 1);
    // The pattern matches any audit description ending in " - Scheme"; the test only requires that
    // at least one was written.
    EXPECT_GT(count("select count(*) from JOV_AUDIT where ADESC like '% - Scheme'"), 0);
}

TEST_F(WorkSchemes, DeletingASchemeTakesItsDaysInTheSameSave) {
    // With this global cleared, the test expects the delete to go through with no question and to
    // reach the database straight away.
    globals->RecordDeleted = false;
    showSchemes();
    screen->DEL_SCHEME->trigger();
    EXPECT_TRUE(dialogs().asked().isEmpty());
    EXPECT_EQ(stored("JOV_SCHEMES", 1), 0);
    EXPECT_EQ(stored("JOV_SCHEMEDT", 1), 0);
    EXPECT_EQ(stored("JOV_SCHEMEDT", 2), 2) << "the other scheme keeps its days";
    EXPECT_EQ(rows(*screen->cxGrid_Schemes), 1);
    EXPECT_EQ(days().FieldByName(QStringLiteral("SCHEME_CODE"))->AsInteger(), 2);
}

TEST_F(WorkSchemes, TheDeleteQuestionDependsOnPendingSchemeEdits) {
    struct Case {
        bool edited;
        DialogButton answer;
        const char* question;
        bool deleted;
        const char* name; // stored afterwards
    };
    // Without a pending edit the plain delete question is asked. With one, the save question is
    // asked instead, and Yes stores both the delete and the edit.
    const Case cases[] = {
        {false, DialogButton::Yes, "You are about to delete", true, ""},
        {false, DialogButton::No, "You are about to delete", false, "Monday to Friday, 7.5 hours"},
        {true, DialogButton::Yes, "Would you like to save changes?", true, ""},
        {true, DialogButton::No, "Would you like to save changes?", false,
         "Monday to Friday, 7.5 hours"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.question << " answered " << int(c.answer));
        // Tearing down and setting up again resets the database and the screen, so the cases
        // cannot affect each other.
        TearDown();
        SetUp();
        showSchemes();
        if (c.edited) {
            // Moving off the edited scheme keeps its edit pending without a question.
            globals->DataChanged_LeaveDetail = false;
            // Grid row 1 is scheme 2. It is renamed and posted, then the focus returns to scheme
            // 1, which is the one the delete targets.
            typeInto(*screen->cxGrid_Schemes, 1, "DESCRIPT", "Renamed");
            schemes().Post();
            focusScheme(1);
        }
        dialogs().answerNext(c.answer);
        screen->DEL_SCHEME->trigger();
        ASSERT_EQ(dialogs().asked().size(), 1);
        EXPECT_TRUE(dialogs().asked()[0].text.startsWith(QString::fromLatin1(c.question)));
        EXPECT_EQ(stored("JOV_SCHEMES", 1), c.deleted ? 0 : 1);
        EXPECT_EQ(stored("JOV_SCHEMEDT", 1), c.deleted ? 0 : 2);
        EXPECT_EQ(storedName(1), QString::fromLatin1(c.name));
        // Yes saves the pending edit of the other scheme together with the delete.
        EXPECT_EQ(storedName(2), c.edited && c.deleted ? "Renamed" : "Monday to Thursday, 9 hours");
    }
}

TEST_F(WorkSchemes, DayRowsTakeOnlyTheirRangesAndKeepFractionalHours) {
    showSchemes();
    Grid& detail = *screen->cxGrid_SchemeDT;
    struct Case {
        const char* field;
        const char* typed;
        double kept;
    };
    // Each expected value is what the field holds after typing. "8" and "0" days are not taken and
    // leave the 5 restored by the previous pass, while "7" days is accepted.
    const Case cases[] = {
        {"HRSPERDAY", "7.5", 7.5}, {"HRSPERDAY", "25", 2}, {"HRSPERDAY", "0", 0},
        {"NO_DAYS", "8", 5},       {"NO_DAYS", "0", 5},    {"NO_DAYS", "7", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.field << " " << c.typed);
        typeInto(detail, 0, c.field, QString::fromLatin1(c.typed));
        days().First();
        EXPECT_EQ(days().State(), dsBrowse) << "posted at once";
        EXPECT_DOUBLE_EQ(days().FieldByName(QString::fromLatin1(c.field))->AsFloat(), c.kept);
        // Restoring 5 days before the next case gives every NO_DAYS case the same starting value.
        typeInto(detail, 0, "NO_DAYS", "5");
    }
    // The last hours case left 0 in the first day row, so 0.0 is what the save must store for day
    // row 1.
    screen->SAVE_SCHEMEDT->trigger();
    EXPECT_EQ(db->value("select HRSPERDAY from JOV_SCHEMEDT where SCHEMEDT_CODE = 1").toDouble(),
              0.0);
}

TEST_F(WorkSchemes, MovingOffASchemeWithUnsavedDaysAsksWhenTheSettingSaysSo) {
    struct Case {
        bool leaveDetail;
        DialogButton answer;
        int asked;
        int storedDays; // of the first run afterwards
    };
    // With the setting on, the question is asked: Yes stores the typed 4, and No leaves the stored
    // 5. With the setting off, no question is asked and the stored value stays 5.
    const Case cases[] = {
        {true, DialogButton::Yes, 1, 4},
        {true, DialogButton::No, 1, 5},
        {false, DialogButton::Yes, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.leaveDetail << " " << int(c.answer));
        TearDown();
        SetUp();
        globals->DataChanged_LeaveDetail = c.leaveDetail;
        showSchemes();
        typeInto(*screen->cxGrid_SchemeDT, 0, "NO_DAYS", "4");
        dialogs().answerNext(c.answer);
        focusScheme(2);
        waitForDetail(2);
        EXPECT_EQ(dialogs().asked().size(), c.asked);
        EXPECT_EQ(db->value("select NO_DAYS from JOV_SCHEMEDT where SCHEMEDT_CODE = 1").toInt(),
                  c.storedDays);
    }
}

TEST_F(WorkSchemes, CalculateFullTogglesTheDayRowDelete) {
    showSchemes();
    // Full calculation starts checked, with the day-row delete enabled. Each trigger flips both.
    EXPECT_TRUE(screen->CalculateFull->isChecked());
    EXPECT_TRUE(screen->DEL_SCHEMEDT->isEnabled());
    screen->CalculateFull->trigger();
    EXPECT_FALSE(screen->DEL_SCHEMEDT->isEnabled());
    EXPECT_FALSE(screen->btnDeleteDetail->isEnabled());
    screen->CalculateFull->trigger();
    EXPECT_TRUE(screen->DEL_SCHEMEDT->isEnabled());
}

TEST_F(WorkSchemes, LeavingWithUnsavedChangesAsksAndNoDiscardsThem) {
    showSchemes();
    typeInto(*screen->cxGrid_Schemes, 0, "DESCRIPT", "Renamed");
    dialogs().answerNext(DialogButton::No);
    // Answering No still lets the screen close. The pending rename is cancelled rather than saved,
    // and the grid is detached from its dataset.
    EXPECT_TRUE(screen->CanLeave());
    ASSERT_EQ(dialogs().asked().size(), 1);
    EXPECT_EQ(schemes().ChangeCount(), 0);
    EXPECT_EQ(storedName(1), "Monday to Friday, 7.5 hours");
    EXPECT_EQ(screen->cxGrid_Schemes->model()->dataSet(), nullptr);
}
