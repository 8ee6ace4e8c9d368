/*
 * Exercises the e-mail templates screen over the demo database, where one memo edits the request,
 * granted or refused text chosen in cbFormat and one Save writes all three columns. choose selects
 * a format and calls FormatChosen so the memo shows that text, type replaces the memo's content
 * with keystrokes, and stored reads a column straight from JOV_EMAIL_FORMAT for licence 5. The
 * tests compare the memo and those columns before and after saving, switching formats or leaving.
 */
#include "admin/JOV_frmParams_Email_Format_Unit.h"

#include "SetupScreens.h"
#include "platform/data/TField.h"
#include "platform/ui/DBMemo.h"

#include <QAction>
#include <QComboBox>

namespace {

// The e-mail templates screen over the demo database, whose default row holds all three texts.
class EmailFormat : public SetupScreen<TJOV_frmParams_Email_Format> {
protected:
    void choose(int format) {
        screen->cbFormat->setCurrentIndex(format);
        // Called after the index change so the memo is switched to that format's text.
        screen->FormatChosen();
    }
    void type(const QString& text) {
        screen->memFormat->selectAll();
        QTest::keyClicks(screen->memFormat, text);
    }
    // The default row is the one without EMP_HID; where may name an employee's row instead.
    QString stored(const char* column, const char* where = "EMP_HID is null") const {
        return db
            ->value(QStringLiteral("select %1 from JOV_EMAIL_FORMAT where %2 and "
                                   "LICENCE_CODE = 5")
                        .arg(QLatin1String(column), QLatin1String(where)))
            .toString();
    }
};

} // namespace

TEST_F(EmailFormat, EditsOfAllThreeTemplatesAreSavedByOneSave) {
    show({800, 500});
    EXPECT_EQ(screen->memFormat->toPlainText(), stored("REQFORMAT"));
    saveScreenshot(*screen);
    const std::pair<int, const char*> edits[] = {
        {0, "Request by <<Surname>>"}, {1, "Granted: <<Start Date>>"}, {2, "Refused"}};
    for (const auto& [format, text] : edits) {
        choose(format);
        type(QString::fromLatin1(text));
    }
    // Switching formats neither posts to the server nor loses a text.
    EXPECT_EQ(stored("ACCFORMAT").contains("Granted"), false);
    choose(0);
    // Going back to format 0 shows the request text typed earlier, still unsaved.
    EXPECT_EQ(screen->memFormat->toPlainText(), "Request by <<Surname>>");
    screen->Save->trigger();
    EXPECT_EQ(stored("REQFORMAT"), "Request by <<Surname>>");
    EXPECT_EQ(stored("ACCFORMAT"), "Granted: <<Start Date>>");
    EXPECT_EQ(stored("REFFORMAT"), "Refused");
    // The save is also expected to write an audit row mentioning the e-mail format.
    EXPECT_GT(count("select count(*) from JOV_AUDIT where ADESC like '%Email format%'"), 0);
}

TEST_F(EmailFormat, AvailableFieldsAreThoseOfTheAbsenceModuleAndOfNone) {
    db->exec("insert into JOV_EMFIELD (EMFIELD_CODE, FIELD_NAME, DESCRIPT, LICENCE_CODE) values "
             "(20, 'ANY', 'Any Module', null), (21, 'OTHER', 'Other Module', 7)");
    show();
    QStringList shown;
    // rows and cell read the grid as it is shown, so the check covers what the user sees.
    for (int row = 0; row < rows(*screen->cxGrid_Fields); ++row)
        shown << cell(*screen->cxGrid_Fields, row, "DESCRIPT");
    EXPECT_TRUE(shown.contains("Any Module"));
    EXPECT_FALSE(shown.contains("Other Module"));
    // Licence-5 fields plus the one with no licence are listed, while the inserted licence-7 field
    // is left out.
    EXPECT_EQ(shown.size(), count("select count(*) from JOV_EMFIELD where LICENCE_CODE = 5") + 1);
    QStringList sorted = shown;
    sorted.sort();
    // The list must already be in alphabetic order of DESCRIPT.
    EXPECT_EQ(shown, sorted);
}

TEST_F(EmailFormat, TypingWithoutADefaultRowStartsIt) {
    // An employee's own row is not the default one.
    db->exec("update JOV_EMAIL_FORMAT set EMP_HID = 1 where EMP_HID is null");
    show();
    EXPECT_TRUE(screen->memFormat->toPlainText().isEmpty());
    type(QStringLiteral("New request <<Surname>>"));
    screen->Save->trigger();
    EXPECT_EQ(stored("REQFORMAT"), "New request <<Surname>>");
    // The save creates a single new default row and leaves employee 1's row untouched.
    EXPECT_EQ(count("select count(*) from JOV_EMAIL_FORMAT where EMP_HID is null"), 1);
    EXPECT_EQ(stored("REQFORMAT", "EMP_HID = 1").contains("New request"), false);
}

TEST_F(EmailFormat, LeavingWithChangesAsksAndYesSaves) {
    show();
    type(QStringLiteral("Changed"));
    dialogs().answerNext(DialogButton::Yes);
    // CanLeave asks exactly once and, on Yes, saves the change before returning true.
    EXPECT_TRUE(screen->CanLeave());
    ASSERT_EQ(dialogs().asked().size(), 1);
    EXPECT_EQ(stored("REQFORMAT"), "Changed");
}
