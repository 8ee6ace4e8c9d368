/*
 * Tests the navigator, whose button actions move and edit a dataset through its source. The
 * fixture installs ScriptedDialogs in place of real dialogs, so each question gets a scripted
 * answer and is recorded. It then fills three surnames and binds the navigator last, so the
 * navigator starts on row 1 of 3 in browse state; TearDown removes the scripted dialogs. The tests
 * check the cursor, the record text and the enabled buttons after each press, that Delete asks
 * before deleting, and that a post refused by BeforePost is shown and leaves the edit open.
 */
#include "platform/ui/DBNavigator.h"
#include "platform/data/Exception.h"
#include "platform/data/TField.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QAction>
#include <gtest/gtest.h>

namespace {

using B = DBNavigator;

// Three people, and a navigator over them.
class Navigator : public ::testing::Test {
protected:
    void SetUp() override {
        auto scripted = std::make_unique<ScriptedDialogs>();
        // The pointer is kept before ownership moves into Dialogs::install, so the test can script
        // answers and read the questions asked.
        dialogs = scripted.get();
        Dialogs::install(std::move(scripted));
        people.FieldDefs() = {{"SURNAME", ftString, 30}};
        people.CreateDataSet();
        for (const char* name : {"Murphy", "Kelly", "Walsh"}) {
            people.Append();
            people.FieldByName("SURNAME")->setAsString(QString::fromLatin1(name));
            people.Post();
        }
        // Merging makes the three rows saved data, so Cancel and the button states start from
        // browse with nothing pending.
        people.MergeChangeLog();
        people.First();
        navigator.setDataSource(&source);
    }
    void TearDown() override { Dialogs::install(nullptr); }

    QString surname() const { return people.FieldByName("SURNAME")->AsString(); }
    // The buttons enabled, in the navigator's order.
    QList<DBNavigator::Button> enabled() const {
        // Walks every index from 0 to ButtonCount, so the list comes out in enum order, and each
        // expected list has to be written in that same order.
        QList<DBNavigator::Button> on;
        for (int index = 0; index < DBNavigator::ButtonCount; ++index)
            if (navigator.action(DBNavigator::Button(index))->isEnabled())
                on << DBNavigator::Button(index);
        return on;
    }

    TClientDataSet people{nullptr, "people"};
    TDataSource source{nullptr, "dsPeople", &people};
    DBNavigator navigator;
    ScriptedDialogs* dialogs = nullptr;
};

} // namespace

TEST_F(Navigator, MovesTheCursorAndEnablesOnlyWhatCanAct) {
    struct Step {
        DBNavigator::Button pressed;
        const char* surname;
        const char* info;
        QList<DBNavigator::Button> enabled;
    };
    // Each step starts from the row the previous one left. On row 1 First and Prior are off, on
    // row 3 Next and Last are off, and while editing Edit is off and Post and Cancel are on.
    const Step steps[] = {
        {B::nbNext,
         "Kelly",
         "Record 2 of 3",
         {B::nbFirst, B::nbPrior, B::nbNext, B::nbLast, B::nbInsert, B::nbDelete, B::nbEdit}},
        {B::nbLast,
         "Walsh",
         "Record 3 of 3",
         {B::nbFirst, B::nbPrior, B::nbInsert, B::nbDelete, B::nbEdit}},
        {B::nbPrior,
         "Kelly",
         "Record 2 of 3",
         {B::nbFirst, B::nbPrior, B::nbNext, B::nbLast, B::nbInsert, B::nbDelete, B::nbEdit}},
        {B::nbFirst,
         "Murphy",
         "Record 1 of 3",
         {B::nbNext, B::nbLast, B::nbInsert, B::nbDelete, B::nbEdit}},
        {B::nbEdit,
         "Murphy",
         "Record 1 of 3",
         {B::nbNext, B::nbLast, B::nbInsert, B::nbDelete, B::nbPost, B::nbCancel}},
        {B::nbCancel,
         "Murphy",
         "Record 1 of 3",
         {B::nbNext, B::nbLast, B::nbInsert, B::nbDelete, B::nbEdit}},
    };
    EXPECT_EQ(navigator.recordInfo(), "Record 1 of 3");
    for (const Step& step : steps) {
        SCOPED_TRACE(navigator.action(step.pressed)->text().toStdString());
        navigator.action(step.pressed)->trigger();
        EXPECT_EQ(surname(), step.surname);
        EXPECT_EQ(navigator.recordInfo(), step.info);
        EXPECT_EQ(enabled(), step.enabled);
    }

    // A read-only dataset leaves only moves, and on row 1 those are Next and Last.
    people.setReadOnly(true);
    EXPECT_EQ(enabled(), (QList<B::Button>{B::nbNext, B::nbLast}));
    // A disabled source turns off every button and blanks the record text.
    source.setEnabled(false);
    EXPECT_TRUE(enabled().isEmpty());
    EXPECT_TRUE(navigator.recordInfo().isEmpty());
    source.setEnabled(true);
    people.Close();
    EXPECT_TRUE(enabled().isEmpty());
}

TEST_F(Navigator, InsertsPostsAndDeletesOnlyWhenTheQuestionIsAnswered) {
    navigator.action(B::nbInsert)->trigger();
    ASSERT_EQ(people.State(), dsInsert);
    people.FieldByName("SURNAME")->setAsString(QStringLiteral("Byrne"));
    navigator.action(B::nbPost)->trigger();
    EXPECT_EQ(people.State(), dsBrowse);
    EXPECT_EQ(people.RecordCount(), 4);
    EXPECT_EQ(surname(), "Byrne");

    // Delete asks "Delete record?". When the answer is Cancel, the row count stays at 4; when it
    // is Ok, Byrne is gone.
    dialogs->answerNext(DialogButton::Cancel);
    navigator.action(B::nbDelete)->trigger();
    ASSERT_EQ(dialogs->asked().size(), 1);
    EXPECT_EQ(dialogs->asked().front().text, "Delete record?");
    EXPECT_EQ(people.RecordCount(), 4);
    dialogs->answerNext(DialogButton::Ok);
    navigator.action(B::nbDelete)->trigger();
    EXPECT_EQ(people.RecordCount(), 3);
    EXPECT_FALSE(people.Locate("SURNAME", Variant(QStringLiteral("Byrne"))));
}

TEST_F(Navigator, ARefusedPostIsShownAndKeepsTheEdit) {
    // Every post throws, so the navigator must catch the error, show its message through the
    // dialogs and leave the dataset in dsEdit.
    people.BeforePost = [](TClientDataSet&) { throw Exception(QStringLiteral("Name too short")); };
    navigator.action(B::nbEdit)->trigger();
    people.FieldByName("SURNAME")->setAsString(QStringLiteral("M"));
    navigator.action(B::nbPost)->trigger();
    ASSERT_EQ(dialogs->asked().size(), 1);
    EXPECT_EQ(dialogs->asked().front().text, "Name too short");
    EXPECT_EQ(people.State(), dsEdit);
    EXPECT_TRUE(navigator.action(B::nbPost)->isEnabled());
}
