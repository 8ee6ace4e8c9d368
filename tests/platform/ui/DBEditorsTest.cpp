/*
 * Tests data-aware editors bound through a TDataSource to a single person row: a line edit, a
 * hyperlink edit, a date edit, a radio group, a popup tree edit and a check box. Each test points
 * an editor at the source and then either drives the editor with keys and clicks and checks the
 * field, or changes the row and checks the editor. The fixture merges the person row's change log
 * so every test starts in browse state with nothing pending, and it fills a separate groups list
 * for the popup to look names up in.
 */
#include "platform/data/TField.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBHyperLinkEdit.h"
#include "platform/ui/DBPopupTreeEdit.h"
#include "platform/ui/DBRadioGroup.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// One employee's row, and the groups the group editor names.
class DBEditors : public ::testing::Test {
protected:
    void SetUp() override {
        // The field definitions must be set before CreateDataSet builds the dataset from them.
        person.FieldDefs() = {{"SURNAME", ftString, 30},
                              {"EMAIL", ftString, 60},
                              {"DATE_BIRTH", ftDateTime},
                              {"DAYS_SYSTEM", ftString, 1},
                              {"GROUP_ID", ftInteger}};
        person.CreateDataSet();
        person.Append();
        value("SURNAME").setAsString("Daly");
        value("EMAIL").setAsString("eimear.daly@example.com");
        // A TDateTime counts days, so adding 0.25 sets a time of 06:00, which the date test later
        // expects to survive a change of date.
        value("DATE_BIRTH").setAsDateTime(TDateTime::encodeDate(1990, 3, 14) + 0.25);
        value("DAYS_SYSTEM").setAsString("T");
        value("GROUP_ID").setAsInteger(2);
        person.Post();
        // Merging makes this row the saved state, so Cancel in a test returns to these values.
        person.MergeChangeLog();

        groups.FieldDefs() = {{"GROUP_ID", ftInteger}, {"DESCRIPT", ftString, 30}};
        groups.CreateDataSet();
        for (const auto& [id, name] : {std::pair{1, "Head Office"}, {2, "Sales"}}) {
            groups.Append();
            groups.FieldByName("GROUP_ID")->setAsInteger(id);
            groups.FieldByName("DESCRIPT")->setAsString(name);
            groups.Post();
        }
    }

    // Reads the field on the person dataset's current row.
    TField& value(const char* name) const { return *person.FieldByName(name); }

    // Each dataset is declared before the source that points at it, so it outlives that source
    // when the fixture is torn down.
    TClientDataSet person{nullptr, "person"};
    TDataSource source{nullptr, "dsPerson", &person};
    TClientDataSet groups{nullptr, "groups"};
    TDataSource groupSource{nullptr, "dsGroups", &groups};
};

} // namespace

TEST_F(DBEditors, ALineWritesEachChangeAndAnEmptiedTextMakesTheFieldNull) {
    DBEdit surname(QStringLiteral("SURNAME"));
    surname.setDataSource(&source);
    QSignalSpy changed(&surname, &DBEdit::changed);
    EXPECT_EQ(surname.text(), "Daly");
    EXPECT_FALSE(surname.isReadOnly());

    // This moves the cursor to the end without selecting. Each of the five characters in "-Ryan"
    // is then written to the field as it is typed, which gives five changed signals.
    surname.end(false);
    QTest::keyClicks(&surname, "-Ryan");
    EXPECT_EQ(value("SURNAME").AsString(), "Daly-Ryan");
    EXPECT_EQ(changed.count(), 5);
    // Deleting all of the text writes null to the field, not an empty string.
    surname.selectAll();
    QTest::keyClick(&surname, Qt::Key_Backspace);
    EXPECT_TRUE(value("SURNAME").IsNull());
    // Cancel restores the merged row, and the editor reloads from it.
    person.Cancel();
    EXPECT_EQ(surname.text(), "Daly") << "follows the row";

    // With auto-edit off, the editor may not start an edit; toggling read-only on the dataset
    // makes the editor check its state again.
    source.setAutoEdit(false);
    person.setReadOnly(true);
    person.setReadOnly(false);
    EXPECT_TRUE(surname.isReadOnly()) << "its source may not start an edit";
    // A disabled source shows no text even though the row is still there.
    source.setEnabled(false);
    EXPECT_TRUE(surname.text().isEmpty());
}

TEST_F(DBEditors, AHyperlinkAddressOpensAsMailUnlessItNamesItsScheme) {
    DBHyperLinkEdit email(QStringLiteral("EMAIL"));
    email.setDataSource(&source);
    // An address with no scheme opens as mailto:, while one that names its scheme, like https, is
    // kept unchanged.
    EXPECT_EQ(email.url(), QUrl("mailto:eimear.daly@example.com"));
    person.Edit();
    value("EMAIL").setAsString("https://example.com/staff");
    person.Post();
    EXPECT_EQ(email.url(), QUrl("https://example.com/staff"));
    person.Edit();
    // A cleared field gives an empty URL, and follow then returns false.
    value("EMAIL").Clear();
    person.Post();
    EXPECT_TRUE(email.url().isEmpty());
    EXPECT_FALSE(email.follow()) << "nothing to open";
}

namespace {

// The editor's picture at `width`, left of where its buttons stand at `narrowest`: its text.
QImage textAt(QLineEdit& editor, int width, int narrowest) {
    // At the narrowest width, the leftmost button's x marks where the text area ends; grab makes
    // the editor lay out its buttons before they are read.
    editor.resize(narrowest, editor.sizeHint().height());
    editor.grab();
    int left = narrowest;
    for (const QWidget* button : editor.findChildren<QToolButton*>())
        left = std::min(left, button->x());
    editor.resize(width, editor.height());
    // Only the strip left of that mark is copied, so the buttons do not appear in the compared
    // images.
    return editor.grab().toImage().copy(0, 0, left, editor.height());
}

} // namespace

// An editor no narrower than it asks to be shows its address or date as one with room to spare
// does, beside its button: the text does not scroll away from its first letter.
TEST_F(DBEditors, AnAddressAndADateShowWholeBesideTheirButtons) {
    DBHyperLinkEdit email(QStringLiteral("EMAIL"));
    email.setDataSource(&source);
    DBDateEdit birth(QStringLiteral("DATE_BIRTH"));
    birth.setDataSource(&source);
    const auto showsWhole = [](QLineEdit& editor) {
        // Both pictures are taken left of the same mark, so an editor that scrolled its text at
        // its minimum width would give different pictures.
        const int least = editor.minimumSizeHint().width();
        EXPECT_TRUE(textAt(editor, least, least) == textAt(editor, least + 200, least))
            << editor.text().toStdString() << " is cut";
    };
    showsWhole(birth);
    // The second, longer address checks that the minimum width grows with the text.
    for (const char* address : {"eimear.daly@example.com", "siobhan.ni.mhaolchatha@example.com"}) {
        person.Edit();
        value("EMAIL").setAsString(address);
        person.Post();
        showsWhole(email);
    }
}

TEST_F(DBEditors, ADateKeepsTheTimeOfItsFieldAndDeleteEmptiesIt) {
    DBDateEdit birth(QStringLiteral("DATE_BIRTH"));
    birth.setDataSource(&source);
    QSignalSpy changed(&birth, &DBDateEdit::changed);
    EXPECT_EQ(birth.date(), QDate(1990, 3, 14));
    EXPECT_EQ(birth.text(), "14/03/1990");

    // Committing a date that has not changed returns true but leaves the dataset in browse state.
    EXPECT_TRUE(birth.commit());
    EXPECT_EQ(person.State(), dsBrowse) << "an unchanged date writes nothing";
    birth.setDate(QDate(1991, 4, 15));
    // Enter commits the new date, which keeps the field's 06:00 time.
    QTest::keyClick(&birth, Qt::Key_Enter);
    EXPECT_EQ(value("DATE_BIRTH").AsDateTime(), TDateTime::encodeDate(1991, 4, 15) + 0.25);
    EXPECT_EQ(changed.count(), 1);

    // Delete makes the field null and starts an edit, which is why Post follows.
    QTest::keyClick(&birth, Qt::Key_Delete);
    EXPECT_TRUE(value("DATE_BIRTH").IsNull());
    EXPECT_TRUE(birth.value().isNull());
    EXPECT_EQ(birth.text().trimmed(), "") << "an empty field shows no date";
    person.Post();
    // With a null field there is no time to keep, so the date is written at midnight.
    birth.setDate(QDate(2000, 1, 1));
    EXPECT_TRUE(birth.commit());
    EXPECT_EQ(value("DATE_BIRTH").AsDateTime(), TDateTime::encodeDate(2000, 1, 1));
}

TEST_F(DBEditors, ARadioGroupChecksTheButtonOfTheFieldsValueAndWritesTheOneClicked) {
    // Each pair gives a button's caption and the field value it stands for.
    DBRadioGroup mode(QStringLiteral(" Recording Mode "), QStringLiteral("DAYS_SYSTEM"),
                      {{QStringLiteral("Days"), QStringLiteral("T")},
                       {QStringLiteral("Hours"), QStringLiteral("F")}});
    mode.setDataSource(&source);
    QSignalSpy changed(&mode, &DBRadioGroup::changed);
    const auto buttons = mode.findChildren<QAbstractButton*>();
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(mode.value(), "T");
    EXPECT_TRUE(buttons[0]->isChecked());

    // Clicking Hours writes its value, "F", and signals one change.
    buttons[1]->click();
    EXPECT_EQ(value("DAYS_SYSTEM").AsString(), "F");
    EXPECT_EQ(changed.count(), 1);
    person.Post();

    // Both "X", which no button stands for, and null leave every button unchecked.
    for (const Variant& other : {Variant(QStringLiteral("X")), Variant::null()}) {
        person.Edit();
        value("DAYS_SYSTEM").setValue(other);
        person.Post();
        EXPECT_TRUE(mode.value().isEmpty()) << "no button for a value outside the group";
        EXPECT_FALSE(buttons[0]->isChecked() || buttons[1]->isChecked());
    }
    // A read-only dataset disables the whole group.
    person.setReadOnly(true);
    EXPECT_FALSE(mode.isEnabled());
}

TEST_F(DBEditors, APopupShowsTheKeysNameAndLendsItsControlBackWhenDone) {
    QWidget home;
    auto* layout = new QVBoxLayout(&home);
    auto* tree = new QListWidget(&home);
    layout->addWidget(tree);

    DBPopupTreeEdit group(QStringLiteral("GROUP_ID"));
    group.setListSource(&groupSource, "GROUP_ID", "DESCRIPT");
    group.setDataSource(&source);
    EXPECT_EQ(group.text(), "Sales");
    person.Edit();
    value("GROUP_ID").setAsInteger(1);
    person.Post();
    EXPECT_EQ(group.text(), "Head Office");

    // Lending the tree to the editor takes it out of its home widget.
    group.setPopupControl(tree);
    EXPECT_NE(tree->parentWidget(), &home);
    QSignalSpy closeUp(&group, &DBPopupTreeEdit::closeUp);
    group.show();
    group.showPopup();
    ASSERT_TRUE(group.isPopupVisible());
    EXPECT_EQ(tree->window()->windowType(), Qt::Popup) << "a lent tree closes its own window";
    // Closing the popup window emits closeUp once and leaves the field as it was.
    tree->window()->close();
    EXPECT_FALSE(group.isPopupVisible());
    EXPECT_EQ(closeUp.count(), 1);
    EXPECT_EQ(value("GROUP_ID").AsInteger(), 1) << "the owner writes the choice, not the editor";

    // Handing the control back puts it in its home layout at its old place, index 0.
    group.setPopupControl(nullptr);
    EXPECT_EQ(tree->parentWidget(), &home);
    EXPECT_EQ(layout->indexOf(tree), 0);

    QWidget elsewhere;
    // Once the owner has moved the tree elsewhere, handing it back leaves it where it is; the next
    // two lines put it home again.
    group.setPopupControl(tree);
    tree->setParent(&elsewhere); // its owner lent it to another screen meanwhile
    group.setPopupControl(nullptr);
    EXPECT_EQ(tree->parentWidget(), &elsewhere) << "taken from nobody who still has it";
    tree->setParent(&home);
    layout->addWidget(tree);

    // With auto-edit off, the field may not change, so showPopup does nothing.
    source.setAutoEdit(false);
    person.setReadOnly(true);
    person.setReadOnly(false);
    group.setPopupControl(tree);
    group.showPopup();
    EXPECT_FALSE(group.isPopupVisible()) << "a field that may not change does not drop down";
}

TEST_F(DBEditors, ACheckBoxIsCheckedOnlyForTAndWritesTOrF) {
    // Checked only when the field holds "T"; a click writes "F" or "T".
    DBCheckBox box(QStringLiteral("P45"), QStringLiteral("DAYS_SYSTEM"));
    box.setDataSource(&source);
    QSignalSpy changed(&box, &DBCheckBox::changed);
    EXPECT_TRUE(box.isChecked());
    EXPECT_TRUE(box.isEnabled());
    box.click();
    EXPECT_EQ(value("DAYS_SYSTEM").AsString(), "F");
    EXPECT_EQ(changed.count(), 1);
    box.click();
    EXPECT_EQ(value("DAYS_SYSTEM").AsString(), "T");
    person.Post();

    // "F" and null both show unchecked.
    for (const Variant& other : {Variant(QStringLiteral("F")), Variant::null()}) {
        person.Edit();
        value("DAYS_SYSTEM").setValue(other);
        person.Post();
        EXPECT_FALSE(box.isChecked()) << "an empty field shows unchecked";
    }
    person.setReadOnly(true);
    EXPECT_FALSE(box.isEnabled());
}
