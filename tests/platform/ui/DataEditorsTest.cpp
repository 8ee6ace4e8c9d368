/*
 * Tests more data-aware editors over a single working-day row: a time edit with a validate hook, a
 * memo, lookup combos over a jobs list, and a spin box, inspector row and grid cell whose typed
 * text must reach the field before the dataset posts or moves. The fixture installs
 * ScriptedDialogs, so warnings are recorded instead of shown. It fills the day row and merges its
 * change log, so every test starts in browse state, and it fills a jobs list with codes 1 to 3 for
 * the lookups. TearDown removes the scripted dialogs.
 */
#include "platform/data/TField.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBSpinEdit.h"
#include "platform/ui/DBTimeEdit.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridTreeView.h"
#include "platform/ui/Inspector.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Builds a TDateTime that holds only a time of day.
TDateTime at(int hour, int minute) {
    return TDateTime::encodeTime(hour, minute);
}

// One working day: a start and an end time, a job type and a note.
class DataEditors : public ::testing::Test {
protected:
    void SetUp() override {
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        Dialogs::install(std::move(scripted));
        day.FieldDefs() = {{"START", ftDateTime},
                           {"FINISH", ftDateTime},
                           {"JOB", ftInteger},
                           {"NOTE", ftString, 255}};
        day.CreateDataSet();
        day.Append();
        day.FieldByName("START")->setAsDateTime(at(9, 0));
        day.FieldByName("FINISH")->setAsDateTime(at(17, 0));
        day.FieldByName("JOB")->setAsInteger(2);
        day.FieldByName("NOTE")->setAsString("on site");
        day.Post();
        day.MergeChangeLog();

        jobs.FieldDefs() = {{"CODE", ftInteger}, {"NAME", ftString, 15}};
        jobs.CreateDataSet();
        for (const auto& [code, name] : {std::pair{1, "Normal"}, {2, "Training"}, {3, "Travel"}}) {
            jobs.Append();
            jobs.FieldByName("CODE")->setAsInteger(code);
            jobs.FieldByName("NAME")->setAsString(name);
            jobs.Post();
        }
    }
    void TearDown() override { Dialogs::install(nullptr); }

    TField& value(const char* name) const { return *day.FieldByName(name); }

    TClientDataSet day{nullptr, "day"};
    TDataSource source{nullptr, "dsDay", &day};
    TClientDataSet jobs{nullptr, "jobs"};
    TDataSource jobSource{nullptr, "dsJobs", &jobs};
    ScriptedDialogs* dialogs = nullptr;
};

} // namespace

TEST_F(DataEditors, ATimeGoesInWhenTheEditorIsLeftUnlessTheHookRefusesIt) {
    DBTimeEdit finish(QStringLiteral("FINISH"));
    // Returning a message refuses the typed time and nullopt accepts it; the check reads START
    // from the current row, which is 09:00 here.
    finish.validate = [this](TDateTime typed) -> std::optional<QString> {
        if (typed < value("START").AsDateTime())
            return QStringLiteral("End before start.");
        return std::nullopt;
    };
    finish.setDataSource(&source);
    QSignalSpy changed(&finish, &DBTimeEdit::changed);
    EXPECT_EQ(finish.time(), QTime(17, 0));
    EXPECT_EQ(finish.text(), "17:00");
    EXPECT_FALSE(finish.isReadOnly());

    // Enter with nothing changed writes nothing, so the dataset stays in browse state.
    QTest::keyClick(&finish, Qt::Key_Enter); // nothing typed: nothing written
    EXPECT_EQ(day.State(), dsBrowse);
    finish.setTime(QTime(15, 30));
    QTest::keyClick(&finish, Qt::Key_Enter);
    EXPECT_EQ(value("FINISH").AsDateTime(), at(15, 30));
    EXPECT_EQ(changed.count(), 1);

    // 08:00 is before the 09:00 start, so the hook refuses it: commit returns false, a warning is
    // recorded, and the field keeps 15:30.
    finish.setTime(QTime(8, 0));
    EXPECT_FALSE(finish.commit());
    ASSERT_EQ(dialogs->asked().size(), 1);
    EXPECT_EQ(dialogs->asked()[0].text, "End before start.");
    EXPECT_EQ(dialogs->asked()[0].kind, DialogKind::Warning);
    EXPECT_EQ(value("FINISH").AsDateTime(), at(15, 30));
    EXPECT_EQ(finish.time(), QTime(8, 0)) << "the refused time stays to be corrected";
    EXPECT_EQ(changed.count(), 1);

    // Cancel returns the row to 17:00, and the editor follows.
    day.Cancel();
    EXPECT_EQ(finish.time(), QTime(17, 0)) << "follows the row";
    // A click into the minutes lets the digits typed replace them.
    finish.show();
    QLineEdit* text = &finish;
    // The x position is three pixels past the width of "17:3", which lands the click inside the
    // minutes of "17:00", so typing "45" replaces them.
    const QPoint minutes(text->fontMetrics().horizontalAdvance("17:3") + 3, text->height() / 2);
    QTest::mouseClick(text, Qt::LeftButton, {}, minutes);
    QTest::keyClicks(&finish, "45");
    EXPECT_EQ(finish.text(), "17:45");
    day.Cancel();
    // Once the dataset is read-only, commit returns false and the field keeps 17:00.
    day.setReadOnly(true);
    EXPECT_TRUE(finish.isReadOnly());
    finish.setTime(QTime(16, 0));
    EXPECT_FALSE(finish.commit());
    EXPECT_EQ(value("FINISH").AsDateTime(), at(17, 0));
    // A closed dataset shows as midnight.
    day.Close();
    EXPECT_EQ(finish.time(), QTime(0, 0));
}

TEST_F(DataEditors, AMemoWritesEachChangeAndGivesAnEmptyDatasetARow) {
    DBMemo note(QStringLiteral("NOTE"));
    note.setDataSource(&source);
    QSignalSpy changed(&note, &DBMemo::changed);
    EXPECT_EQ(note.toPlainText(), "on site");
    // " all day" is eight characters, which gives eight changed signals and leaves the cursor at 7
    // + 8 = 15, the end of the text.
    note.moveCursor(QTextCursor::End);
    QTest::keyClicks(&note, " all day");
    EXPECT_EQ(value("NOTE").AsString(), "on site all day");
    EXPECT_EQ(note.textCursor().position(), 15) << "the cursor stays where it typed";
    EXPECT_EQ(changed.count(), 8);
    day.Post();

    // With no row left, the memo is blank, and typing into it appends a row, leaving the dataset
    // in dsInsert.
    day.EmptyDataSet();
    EXPECT_TRUE(note.toPlainText().isEmpty());
    QTest::keyClicks(&note, "x");
    EXPECT_EQ(day.State(), dsInsert);
    EXPECT_EQ(value("NOTE").AsString(), "x");
    day.Cancel();

    day.setReadOnly(true);
    EXPECT_TRUE(note.isReadOnly());
    // With auto-edit off, the memo stays read-only even after the dataset allows writing again.
    source.setAutoEdit(false);
    day.setReadOnly(false);
    EXPECT_TRUE(note.isReadOnly()) << "its source may not start an edit";
}

TEST_F(DataEditors, ALookupShowsTheListTextOfTheKeyAndWritesTheKeyChosen) {
    LookupCombo job(QStringLiteral("JOB"));
    job.setListSource(&jobSource, "CODE", "NAME");
    job.setDataSource(&source);
    QSignalSpy changed(&job, &LookupCombo::changed);
    EXPECT_EQ(job.currentText(), "Training");
    EXPECT_EQ(job.count(), 3);
    EXPECT_TRUE(job.isEnabled());

    // Emitting activated stands in for the user choosing index 2, Travel, whose key 3 is written
    // to JOB.
    job.setCurrentIndex(2);
    emit job.activated(2);
    EXPECT_EQ(value("JOB").AsInteger(), 3);
    EXPECT_EQ(changed.count(), 1);
    day.Post();

    // A new list row, then a renamed one: the choice stays on its key.
    jobs.Insert();
    jobs.FieldByName("CODE")->setAsInteger(4);
    jobs.FieldByName("NAME")->setAsString("Remote");
    jobs.Post();
    jobs.Locate("CODE", 3);
    jobs.Edit();
    jobs.FieldByName("NAME")->setAsString("Travelling");
    jobs.Post();
    EXPECT_EQ(job.currentText(), "Travelling");

    // Delete changes nothing until setClearsOnDelete is on; after that it writes null and clears
    // the selection.
    QTest::keyClick(&job, Qt::Key_Delete);
    EXPECT_EQ(value("JOB").AsInteger(), 3) << "Delete clears only when asked to";
    job.setClearsOnDelete(true);
    QTest::keyClick(&job, Qt::Key_Delete);
    EXPECT_TRUE(value("JOB").IsNull());
    EXPECT_EQ(job.currentIndex(), -1);
    day.Post();

    // Escape likewise, when asked to.
    job.setCurrentIndex(0);
    emit job.activated(0);
    day.Post();
    QTest::keyClick(&job, Qt::Key_Escape);
    EXPECT_FALSE(value("JOB").IsNull()) << "Escape clears only when asked to";
    // Escape clears the field only once it is set as the clear key.
    job.setClearKey(QKeySequence(Qt::Key_Escape));
    QTest::keyClick(&job, Qt::Key_Escape);
    EXPECT_TRUE(value("JOB").IsNull());
    EXPECT_EQ(job.currentIndex(), -1);
    day.Post();

    day.setReadOnly(true);
    EXPECT_FALSE(job.isEnabled());
    // Removing the list source empties the combo's items.
    job.setListSource(nullptr, {}, {});
    EXPECT_EQ(job.count(), 0);
}

// What is typed picks the first entry whose text starts with it, with or without list columns
// beside the text, also while no entry is chosen yet.
TEST_F(DataEditors, TypingTheStartOfAnEntryPicksItInALookup) {
    struct Case {
        const char* typed;
        int job; // 0: the field stays empty
    };
    // The match ignores case and takes the first entry in list order: "t" and "Tra" both find
    // Training (2) ahead of Travel. Typed digits are never matched against CODE, even when it
    // shows as a column.
    const Case cases[] = {{"t", 2}, {"Tra", 2}, {"trav", 3}, {"n", 1}, {"x", 0}, {"2", 0}};
    for (const bool columns : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.typed) + (columns ? " with columns" : ""));
            day.Edit();
            // The field is emptied and posted so that each new combo starts with no entry chosen.
            value("JOB").Clear();
            day.Post();
            LookupCombo job(QStringLiteral("JOB"));
            job.setListSource(&jobSource, "CODE", "NAME");
            if (columns)
                job.setListColumns({{QStringLiteral("NAME"), {}}, {QStringLiteral("CODE"), {}}});
            job.setDataSource(&source);
            ASSERT_EQ(job.currentIndex(), -1);
            QTest::keyClicks(&job, QString::fromLatin1(c.typed));
            EXPECT_EQ(value("JOB").AsInteger(), c.job);
            // Cancel drops the edit that typing began, ready for the next case.
            day.Cancel();
        }
    }
}

TEST_F(DataEditors, ALookupWithoutAFieldShowsAndMovesTheListsCurrentRow) {
    LookupCombo job{QString()};
    QSignalSpy changed(&job, &LookupCombo::changed);
    EXPECT_FALSE(job.isEnabled()) << "no list yet";
    // The list cursor is placed on Training before binding, and the combo shows that row without
    // any field.
    jobs.Locate("CODE", 2);
    job.setListSource(&jobSource, "CODE", "NAME");
    EXPECT_TRUE(job.isEnabled());
    EXPECT_EQ(job.currentText(), "Training");
    jobs.Last();
    EXPECT_EQ(job.currentText(), "Travel") << "it follows the list";

    // Choosing index 0 moves the jobs cursor to code 1, and the combo's key follows it.
    job.setCurrentIndex(0);
    emit job.activated(0);
    EXPECT_EQ(jobs.FieldByName("CODE")->AsInteger(), 1);
    EXPECT_EQ(job.key().toInt(), 1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(value("JOB").AsInteger(), 2) << "no other dataset is touched";
}

TEST_F(DataEditors, WhatAnEditorHoldsGoesInBeforeItsDatasetPostsOrMoves) {
    struct Case {
        const char* editor;
        // Makes the editor over the day's row in the shown window and gives it the focus.
        std::function<void(QWidget& window, TDataSource& source)> open;
        const char* field;
        const char* typed;
        QString stored;
    };
    // Each of the three editors runs with each of the three moves, nine runs in all. Every run
    // types text into the focused editor and leaves it uncommitted, so only the move can bring the
    // text into the field.
    const Case cases[] = {
        {"a spin box",
         [](QWidget& window, TDataSource& source) {
             // The range is 0 to 9, and selecting all lets the typed "3" replace the current 2.
             auto* spin = new DBSpinEdit("JOB", 0, 9, &window);
             window.layout()->addWidget(spin);
             spin->setDataSource(&source);
             spin->show();
             spin->setFocus();
             spin->selectAll();
         },
         "JOB", "3", "3"},
        {"an inspector row",
         [](QWidget& window, TDataSource& source) {
             auto* inspector = new Inspector(&window);
             window.layout()->addWidget(inspector);
             inspector->addRow("NOTE", InspectorRowKind::Plain);
             inspector->setDataSource(&source);
             inspector->show();
             auto* line = static_cast<QLineEdit*>(inspector->row(0).editor());
             line->setFocus();
             line->selectAll();
         },
         "NOTE", "in the office", "in the office"},
        {"a grid cell",
         [](QWidget& window, TDataSource& source) {
             auto* grid = new Grid(&window);
             window.layout()->addWidget(grid);
             GridView view("view");
             view.columns << GridColumn("NOTE", "Note");
             grid->addView(view);
             grid->setModel(new DataSetModel(source.DataSet(), grid));
             grid->show();
             const QModelIndex cell = grid->cell(0, "NOTE");
             grid->view()->setCurrentIndex(cell);
             // Opening the cell's editor gives it the focus, so the focus widget is the line edit
             // the typing will go to.
             grid->view()->edit(cell);
             static_cast<QLineEdit*>(QApplication::focusWidget())->selectAll();
         },
         "NOTE", "in the office", "in the office"},
    };
    const std::pair<const char*, std::function<void(TClientDataSet&)>> moves[] = {
        {"Post", [](TClientDataSet& ds) { ds.Post(); }},
        {"CheckBrowseMode", [](TClientDataSet& ds) { ds.CheckBrowseMode(); }},
        {"Append", [](TClientDataSet& ds) { ds.Append(); }},
    };
    for (const Case& c : cases) {
        for (const auto& [move, run] : moves) {
            SCOPED_TRACE(std::string(c.editor) + ", " + move);
            // This undoes whatever the previous run posted, so every run starts from JOB 2 and "on
            // site".
            day.CancelUpdates();
            QWidget window;
            window.setLayout(new QVBoxLayout);
            window.show();
            // The window has to be exposed before the editors can take the focus that the typing
            // relies on.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            c.open(window, source);
            QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.typed));
            run(day);
            day.Cancel(); // the row Append began
            day.First();
            // The field is compared as text, so the integer 3 in JOB matches "3".
            EXPECT_EQ(value(c.field).AsString(), c.stored);
        }
    }
}
