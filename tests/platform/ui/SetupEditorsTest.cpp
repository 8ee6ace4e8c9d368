/*
 * Checks the data-aware editors against an in-memory grade row and a two-row scheme list. The
 * fixture defines both datasets, posts one grade with a description and a scheme code but ANNUAL
 * left null, and links each dataset to a data source. Editors bound to a source show the current
 * row's field and write typed values back. The tests cover the spin box's null handling and range,
 * the masked edit's pattern and validation hook, the mandatory style's colouring of empty editors,
 * and the lookup combo's clear key.
 */
#include "platform/data/TField.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBSpinEdit.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/MandatoryStyle.h"
#include "platform/ui/MaskEdit.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// One grade's row: a text, a whole number that may be empty and a key chosen from a list.
class SetupEditors : public ::testing::Test {
protected:
    void SetUp() override {
        grade.FieldDefs() = {
            {"DESCRIPT", ftString, 50}, {"ANNUAL", ftInteger}, {"SCHEME_CODE", ftInteger}};
        grade.CreateDataSet();
        grade.Append();
        grade.FieldByName("DESCRIPT")->setAsString("Staff");
        grade.FieldByName("SCHEME_CODE")->setAsInteger(1);
        grade.Post();
        grade.MergeChangeLog();

        schemes.FieldDefs() = {{"SCHEME_CODE", ftInteger}, {"DESCRIPT", ftString, 50}};
        schemes.CreateDataSet();
        for (const auto& [code, name] : {std::pair{1, "Five days"}, {2, "Four days"}}) {
            schemes.Append();
            schemes.FieldByName("SCHEME_CODE")->setAsInteger(code);
            schemes.FieldByName("DESCRIPT")->setAsString(name);
            schemes.Post();
        }
    }

    // Reads the field on the grade's current row, so it follows First() and Append().
    TField& value(const char* name) const { return *grade.FieldByName(name); }

    TClientDataSet grade{nullptr, "grade"};
    TDataSource source{nullptr, "dsGrade", &grade};
    TClientDataSet schemes{nullptr, "schemes"};
    TDataSource schemeSource{nullptr, "dsSchemes", &schemes};
};

} // namespace

TEST_F(SetupEditors, ASpinShowsANullFieldEmptyAndWritesOnlyWithinItsRange) {
    DBSpinEdit annual(QStringLiteral("ANNUAL"), 0, 99);
    annual.setDataSource(&source);
    QSignalSpy changed(&annual, &DBSpinEdit::changed);
    EXPECT_TRUE(annual.text().isEmpty());
    EXPECT_FALSE(annual.isReadOnly());

    struct Case {
        const char* typed;
        std::optional<int> stored;
    };
    // 150 keeps 15 because a third digit would take it past 99; each entry selects all first, so
    // it replaces the previous value.
    for (const Case c : {Case{"21", 21}, Case{"150", 15}, Case{"0", 0}}) {
        SCOPED_TRACE(c.typed);
        annual.selectAll();
        QTest::keyClicks(&annual, c.typed);
        QTest::keyClick(&annual, Qt::Key_Return);
        EXPECT_EQ(value("ANNUAL").AsInteger(), *c.stored);
    }
    // One changed signal for each Return that wrote a value.
    EXPECT_EQ(changed.count(), 3);
    // Stepping from 0 by 2 gives 2 and writes without needing Return.
    annual.stepBy(2);
    EXPECT_EQ(value("ANNUAL").AsInteger(), 2) << "a step writes at once";
    // Cancel discards the unposted step, leaving ANNUAL null again, and the spin box follows the
    // row.
    grade.Cancel();
    EXPECT_TRUE(annual.text().isEmpty()) << "follows the row";
}

// A spin box puts its last value back into an empty box when its editing ends.
TEST_F(SetupEditors, ASpinLeftEmptyLeavesItsFieldEmpty) {
    // The second row's 25 gives the spin a value to carry over when the cursor moves back to the
    // first row, whose ANNUAL is null.
    grade.Append();
    grade.FieldByName("ANNUAL")->setAsInteger(25);
    grade.Post();
    DBSpinEdit annual(QStringLiteral("ANNUAL"), 0, 99);
    annual.setDataSource(&source);
    ASSERT_EQ(annual.text(), "25");
    grade.First();
    ASSERT_TRUE(annual.text().isEmpty());

    // Return on the empty box must not write, so the field stays null.
    QTest::keyClick(&annual, Qt::Key_Return);
    EXPECT_TRUE(value("ANNUAL").IsNull()) << "passed through, not the other row's 25";
    EXPECT_TRUE(annual.text().isEmpty());

    QTest::keyClicks(&annual, "7");
    QTest::keyClick(&annual, Qt::Key_Return);
    ASSERT_EQ(value("ANNUAL").AsInteger(), 7);
    // Clearing the box and pressing Return nulls the field again.
    annual.selectAll();
    QTest::keyClick(&annual, Qt::Key_Backspace);
    QTest::keyClick(&annual, Qt::Key_Return);
    EXPECT_TRUE(value("ANNUAL").IsNull()) << "emptied by the user";
    EXPECT_TRUE(annual.text().isEmpty());
}

// A spin box writes its own last value into its box again when it is shown.
TEST_F(SetupEditors, AnEmptyFieldStaysEmptyWhenItsHiddenSpinIsShown) {
    grade.Append();
    grade.FieldByName("ANNUAL")->setAsInteger(25);
    grade.Post();
    QWidget page;
    DBSpinEdit annual(QStringLiteral("ANNUAL"), 0, 99, &page);
    annual.setDataSource(&source);
    ASSERT_EQ(annual.text(), "25");
    grade.First();
    // The row changes while the spin is hidden, so showing it must not bring back 25; focusing in
    // and out is checked as well.
    page.show();
    EXPECT_TRUE(annual.text().isEmpty()) << "not the other row's 25";
    annual.setFocus();
    annual.clearFocus();
    EXPECT_TRUE(annual.text().isEmpty());
    // From an empty box a step starts at the minimum 0, so one step gives 1.
    annual.stepBy(1);
    EXPECT_EQ(value("ANNUAL").AsInteger(), 1) << "stepped from the bottom of its range";
}

TEST_F(SetupEditors, AMaskedTextIsCheckedWhenItsEditingEnds) {
    MaskEdit hours;
    hours.setPattern(QRegularExpression(QStringLiteral(R"(\d{1,2}(:[0-5]\d)?)")));
    // The hook may rewrite the text, then returns a message to refuse it or nullopt to accept it:
    // 8 becomes 8:00 and is accepted, 0 becomes 0:00 and is refused.
    hours.setValidation([](QString& text) -> std::optional<QString> {
        if (!text.contains(QLatin1Char(':')))
            text += QStringLiteral(":00");
        if (text == QLatin1String("0:00"))
            return QStringLiteral("100170|Too short");
        return std::nullopt;
    });
    QSignalSpy accepted(&hours, &MaskEdit::accepted);
    QSignalSpy refused(&hours, &MaskEdit::refused);
    QTest::keyClicks(&hours, "8x");
    EXPECT_EQ(hours.text(), "8") << "the pattern keeps out what cannot match";
    QTest::keyClick(&hours, Qt::Key_Return);
    ASSERT_EQ(accepted.count(), 1);
    // accepted carries the rewritten text, and the box is updated to show it.
    EXPECT_EQ(accepted[0][0].toString(), "8:00");
    EXPECT_EQ(hours.text(), "8:00") << "shown in its normal form";

    hours.clear();
    QTest::keyClicks(&hours, "0");
    QTest::keyClick(&hours, Qt::Key_Return);
    ASSERT_EQ(refused.count(), 1);
    EXPECT_EQ(refused[0][0].toString(), "100170|Too short");
    // On refusal the box keeps the typed text, not the rewritten one, and accepted does not fire.
    EXPECT_EQ(hours.text(), "0") << "left for the user to mend";
    EXPECT_EQ(accepted.count(), 1);
}

TEST_F(SetupEditors, TheMandatoryStyleMarksEmptyEditorsAndNamesTheFirstAndTheLast) {
    GridElementStyle plain;
    plain.color = QColor(Qt::white);
    GridElementStyle mandatory;
    mandatory.color = QColor(Qt::yellow);
    // Empty editors take the mandatory colour and the rest the plain one; firstEmpty and lastEmpty
    // follow the order of add().
    MandatoryStyle style(plain, mandatory);
    DBEdit description(QStringLiteral("DESCRIPT"));
    description.setToolTip(QStringLiteral("Grade Description"));
    DBSpinEdit annual(QStringLiteral("ANNUAL"), 0, 99);
    LookupCombo scheme(QStringLiteral("SCHEME_CODE"));
    scheme.setToolTip(QStringLiteral("Work Scheme"));
    scheme.setListSource(&schemeSource, QStringLiteral("SCHEME_CODE"), QStringLiteral("DESCRIPT"));
    for (QWidget* editor : std::initializer_list<QWidget*>{&description, &annual, &scheme})
        style.add(editor);
    description.setDataSource(&source);
    annual.setDataSource(&source);
    scheme.setDataSource(&source);
    // The editors are bound after add(), so refresh() colours them for the current row: DESCRIPT
    // and SCHEME_CODE hold values, ANNUAL is null.
    style.refresh();
    const auto base = [](const QWidget& editor) { return editor.palette().color(QPalette::Base); };
    EXPECT_EQ(base(description), QColor(Qt::white));
    EXPECT_EQ(base(annual), QColor(Qt::yellow));
    EXPECT_EQ(style.firstEmpty(), &annual);
    EXPECT_EQ(style.lastEmpty(), &annual);

    // Emptied as the user types, then picked from the list again.
    description.selectAll();
    // The colour changes as the field empties, without another refresh().
    QTest::keyClick(&description, Qt::Key_Backspace);
    EXPECT_EQ(base(description), QColor(Qt::yellow));
    scheme.setCurrentIndex(-1);
    EXPECT_EQ(base(scheme), QColor(Qt::yellow));
    EXPECT_EQ(style.firstEmpty(), &description);
    EXPECT_EQ(style.lastEmpty(), &scheme);

    // A removed editor leaves the list in its plain style.
    style.remove(&scheme);
    // remove() has restored the plain colour and taken scheme out of the first and last search.
    EXPECT_EQ(base(scheme), QColor(Qt::white));
    EXPECT_EQ(style.lastEmpty(), &annual);
}

TEST_F(SetupEditors, ALookUpsClearKeyEmptiesItsField) {
    LookupCombo scheme(QStringLiteral("SCHEME_CODE"));
    scheme.setListSource(&schemeSource, QStringLiteral("SCHEME_CODE"), QStringLiteral("DESCRIPT"));
    scheme.setDataSource(&source);
    EXPECT_EQ(scheme.currentText(), "Five days");
    // Alt+C does nothing until it is set as the clear key; after that it nulls the field and
    // leaves no item selected.
    QTest::keyClick(&scheme, Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(value("SCHEME_CODE").AsInteger(), 1) << "no clear key set";
    scheme.setClearKey(QKeySequence(Qt::ALT | Qt::Key_C));
    QTest::keyClick(&scheme, Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(value("SCHEME_CODE").IsNull());
    EXPECT_EQ(scheme.currentIndex(), -1);
}
