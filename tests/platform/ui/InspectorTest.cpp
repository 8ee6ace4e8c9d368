/*
 * Exercises the Inspector widget, then ModalScreenHost and ComponentPrinter. The inspector fixture
 * builds a one-record department dataset with a lookup into a two-row locations dataset, binds it
 * through an auto-editing TDataSource and adds one row per editor kind. Tests read the values
 * shown, type into editors, toggle read-only state and watch focus and button signals. Each test
 * installs ScriptedDialogs through Dialogs::install so messages and modal dialogs are recorded or
 * answered instead of blocking, and installs null again at the end.
 */
#include "platform/ui/Inspector.h"

#include "platform/ui/BarManager.h"
#include "platform/ui/ComponentPrinter.h"
#include "platform/ui/DateTimeEdit.h"

#include "Screenshot.h"
#include "platform/data/TField.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/ModalScreenHost.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

// The suite bears the widget's name; inside it the widget is ::Inspector.
namespace inspector_tests {

// One department with a field for every kind of row.
class Inspector : public ::testing::Test {
protected:
    void SetUp() override {
        // Dialogs::install takes ownership, so a raw pointer is kept first to query the recorded
        // dialogs later.
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        Dialogs::install(std::move(scripted));

        // The lookup target: LOC_ID 1 is Dublin and 2 is Cork.
        locations.FieldDefs() = {{"LOC_ID", ftInteger}, {"LOC_NAME", ftString, 30}};
        locations.CreateDataSet();
        for (const auto& [id, name] : {std::pair{1, "Dublin"}, {2, "Cork"}}) {
            locations.Append();
            locations.FieldByName("LOC_ID")->setAsInteger(id);
            locations.FieldByName("LOC_NAME")->setAsString(name);
            locations.Post();
        }

        dept.AddField("DEPT_ID", ftInteger)->setDisplayLabel("Code");
        dept.AddField("DEPT_NAME", ftString, 40)->setDisplayLabel("Department");
        dept.AddField("VOID", ftString, 1);
        dept.AddField("BUDGET", ftCurrency);
        dept.AddField("OPENED", ftDate);
        dept.AddField("NOTES", ftMemo);
        dept.AddField("LOC_ID", ftInteger);
        // LOCATION shows LOC_NAME of the locations row whose LOC_ID equals dept's LOC_ID, so the
        // record's 2 shows Cork.
        TField* location = dept.AddField("LOCATION", ftString, 30, fkLookup);
        location->KeyFields = "LOC_ID";
        location->LookupKeyFields = "LOC_ID";
        location->LookupResultField = "LOC_NAME";
        location->LookupDataSet = &locations;
        dept.CreateDataSet();
        dept.Append();
        dept.FieldByName("DEPT_ID")->setAsInteger(10);
        dept.FieldByName("DEPT_NAME")->setAsString("Finance");
        dept.FieldByName("VOID")->setAsString("F");
        dept.FieldByName("BUDGET")->setAsFloat(12345.5);
        dept.FieldByName("OPENED")->setAsDateTime(TDateTime::encodeDate(2020, 3, 1));
        dept.FieldByName("NOTES")->setAsString("Ground floor");
        dept.FieldByName("LOC_ID")->setAsInteger(2);
        dept.Post();
        // MergeChangeLog folds the posted record into the data, so it no longer counts as a
        // pending change.
        dept.MergeChangeLog();

        source.setDataSet(&dept);
        // With auto edit on, typing into an editor puts the dataset into edit state by itself.
        source.setAutoEdit(true);
        inspector.setDataSource(&source);
        const std::pair<const char*, InspectorRowKind> rows[] = {
            {"DEPT_ID", InspectorRowKind::Button},  {"DEPT_NAME", InspectorRowKind::Plain},
            {"VOID", InspectorRowKind::Check},      {"BUDGET", InspectorRowKind::Currency},
            {"OPENED", InspectorRowKind::Date},     {"NOTES", InspectorRowKind::Blob},
            {"LOCATION", InspectorRowKind::Lookup},
        };
        // Captions come from each field's display label, so DEPT_ID reads Code and DEPT_NAME reads
        // Department.
        for (const auto& [field, kind] : rows)
            inspector.addRow(field, kind).setCaption(dept.FieldByName(field)->DisplayLabel());
        inspector.resize(420, 330);
    }
    void TearDown() override { Dialogs::install(nullptr); }

    // Some editors are a line edit themselves; composite ones, such as the button row, hold one as
    // a child.
    QLineEdit* line(const char* field) const {
        QWidget* editor = inspector.rowOf(field)->editor();
        if (auto* own = qobject_cast<QLineEdit*>(editor))
            return own;
        return editor->findChild<QLineEdit*>();
    }
    void type(const char* field, const QString& text) {
        QLineEdit* edit = line(field);
        edit->setFocus();
        // Selecting all first makes the keys replace the old text, and the Tab moves focus away,
        // which is when the row writes to its field.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    void show() {
        inspector.show();
        // Focus and key events reach the widgets only once the window is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&inspector));
    }

    ScriptedDialogs* dialogs = nullptr;
    TClientDataSet locations{nullptr, "locations"};
    TClientDataSet dept{nullptr, "dept"};
    TDataSource source;
    ::Inspector inspector;
};

TEST_F(Inspector, EachKindShowsTheRecordsValue) {
    show();
    saveScreenshot(inspector);
    // BUDGET shows thousands separators and two decimals, and OPENED, set to 1 March 2020, shows
    // the day first.
    const std::pair<const char*, const char*> texts[] = {
        {"DEPT_ID", "10"},        {"DEPT_NAME", "Finance"},  {"BUDGET", "12,345.50"},
        {"OPENED", "01/03/2020"}, {"NOTES", "Ground floor"}, {"LOCATION", "Cork"},
    };
    for (const auto& [field, text] : texts)
        EXPECT_EQ(inspector.rowOf(field)->text(), text) << field;
    EXPECT_EQ(inspector.row(1).caption(), "Department");
    // VOID holds F, so its check box is clear.
    EXPECT_FALSE(static_cast<QCheckBox*>(inspector.rowOf("VOID")->editor())->isChecked());
    EXPECT_EQ(static_cast<LookupCombo*>(inspector.rowOf("LOCATION")->editor())->currentText(),
              "Cork");
    EXPECT_EQ(line("BUDGET")->text(), "12,345.50");
    EXPECT_EQ(static_cast<QPlainTextEdit*>(inspector.rowOf("NOTES")->editor())->toPlainText(),
              "Ground floor");
}

TEST_F(Inspector, TypedValuesGoIntoTheFieldWhenTheEditorIsLeft) {
    show();
    type("DEPT_NAME", "Payroll");
    EXPECT_EQ(dept.State(), dsEdit);
    EXPECT_EQ(dept.FieldByName("DEPT_NAME")->AsString(), "Payroll");
    // Typed text may carry a thousands separator and is still parsed to 1000.25.
    type("BUDGET", "1,000.25");
    EXPECT_DOUBLE_EQ(dept.FieldByName("BUDGET")->AsFloat(), 1000.25);

    static_cast<QCheckBox*>(inspector.rowOf("VOID")->editor())->click();
    EXPECT_EQ(dept.FieldByName("VOID")->AsString(), "T") << "a check row stores T and F";

    auto* combo = static_cast<LookupCombo*>(inspector.rowOf("LOCATION")->editor());
    // setCurrentIndex does not emit activated, which Qt fires only on a user choice, so the test
    // emits it itself.
    combo->setCurrentIndex(0);
    emit combo->activated(0);
    EXPECT_EQ(dept.FieldByName("LOC_ID")->AsInteger(), 1) << "the lookup writes its key field";

    // DEPT_ID is an integer field: x is refused with one message through the scripted dialogs, the
    // field keeps 10 and the editor shows 10 again.
    type("DEPT_ID", "x");
    ASSERT_EQ(dialogs->asked().size(), 1) << "a text that is no number is refused";
    EXPECT_EQ(dept.FieldByName("DEPT_ID")->AsInteger(), 10);
    EXPECT_EQ(line("DEPT_ID")->text(), "10");
}

TEST_F(Inspector, AReadOnlyRowOrFieldTakesNoInput) {
    show();
    InspectorRow& name = *inspector.rowOf("DEPT_NAME");
    name.setReadOnly(true);
    EXPECT_FALSE(name.editable());
    EXPECT_TRUE(line("DEPT_NAME")->isReadOnly());
    type("DEPT_NAME", "Payroll");
    EXPECT_EQ(dept.FieldByName("DEPT_NAME")->AsString(), "Finance");
    // Refused input never starts auto edit, so the dataset stays in browse state.
    EXPECT_EQ(dept.State(), dsBrowse);

    inspector.rowOf("VOID")->setReadOnly(true);
    EXPECT_FALSE(inspector.rowOf("VOID")->editor()->isEnabled());
    InspectorRow& location = *inspector.rowOf("LOCATION");
    // The lookup row stays enabled until it is made read-only, because writing its key field
    // LOC_ID is allowed.
    EXPECT_TRUE(location.editor()->isEnabled()) << "its key field may be changed";
    location.setReadOnly(true);
    EXPECT_FALSE(location.editor()->isEnabled());
    EXPECT_FALSE(location.editable());

    // With auto edit off and the data source set again, only an explicit Edit lets BUDGET take
    // values, while a row set read-only stays read-only.
    source.setAutoEdit(false);
    inspector.setDataSource(&source);
    EXPECT_FALSE(inspector.rowOf("BUDGET")->editable())
        << "without automatic edit, only a dataset in edit state takes values";
    dept.Edit();
    EXPECT_TRUE(inspector.rowOf("BUDGET")->editable());
    EXPECT_FALSE(name.editable()) << "the row stays read-only";
}

TEST_F(Inspector, FocusAndButtonsAreReported) {
    show();
    QSignalSpy focused(&inspector, &::Inspector::focusedRowChanged);
    QSignalSpy clicked(&inspector, &::Inspector::buttonClicked);
    line("BUDGET")->setFocus();
    // A zero wait processes pending events, so the focus change is delivered before it is checked.
    QTest::qWait(0);
    EXPECT_EQ(inspector.focusedRow(), inspector.rowOf("BUDGET"));
    EXPECT_GE(focused.count(), 1);
    // A button row's tool button is a child named button.
    inspector.rowOf("DEPT_ID")->editor()->findChild<QToolButton*>("button")->click();
    EXPECT_EQ(clicked.count(), 1);
    // Clearing the rows also clears the focused row, so focusedRow reports null.
    inspector.clearRows();
    EXPECT_EQ(inspector.rowCount(), 0);
    EXPECT_EQ(inspector.focusedRow(), nullptr);
}

} // namespace inspector_tests

TEST(ModalScreenHost, ShowsTheScreenUnderItsBarsButTheFirstAndClosesFromInside) {
    auto scripted = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs& dialogs = *scripted;
    Dialogs::install(std::move(scripted));
    // The screen starts without a parent; once the host takes it as a child, Qt deletes it along
    // with the host.
    auto* screen = new QWidget;
    screen->setWindowTitle("Pick");
    auto* inner = new QLineEdit(screen);
    BarManager bars(nullptr);
    bars.addButton(bars.addBar("Main Menu", Bar::Kind::MainMenu, 0).root, "mnuHidden", "Hidden",
                   "File");
    bars.addButton(bars.addBar("Standard", Bar::Kind::ToolBar, 1).root, "btnClose", "&Close",
                   "File");

    // The host copies the screen's title, reparents the screen and leaves out the bar at index 0,
    // Main Menu, while Standard becomes a toolbar.
    ModalScreenHost host(screen, &bars);
    EXPECT_EQ(host.windowTitle(), "Pick");
    EXPECT_EQ(screen->parentWidget(), &host);
    EXPECT_EQ(host.findChild<QToolBar*>("Main Menu"), nullptr);
    ASSERT_NE(host.findChild<QToolBar*>("Standard"), nullptr);
    // The scripted dialogs run this callback instead of a blocking modal loop; closeWith, called
    // from a widget inside the screen, reaches the host and sets Accepted, which the callback
    // returns.
    dialogs.answerModalNext([&](QObject& form) {
        EXPECT_EQ(&form, &host);
        EXPECT_TRUE(ModalScreenHost::closeWith(inner, QDialog::Accepted));
        return static_cast<QDialog&>(form).result();
    });
    EXPECT_EQ(host.showModalCentred(), QDialog::Accepted);
    // With null there is no host to close, so closeWith reports false.
    EXPECT_FALSE(ModalScreenHost::closeWith(nullptr, QDialog::Accepted));
    Dialogs::install(nullptr);
}

TEST(ComponentPrinter, PrintsTheCurrentLinkAndOpensItsDialogsModally) {
    auto scripted = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs& dialogs = *scripted;
    Dialogs::install(std::move(scripted));
    QWidget grid;
    grid.resize(300, 120);
    ::Inspector inspector;
    inspector.resize(200, 120);
    ComponentPrinter printer(nullptr, "dxComponentPrinter");
    EXPECT_EQ(printer.currentWidget(), nullptr);
    EXPECT_FALSE(printer.render(printer.printer())) << "nothing to print without a link";
    printer.addLink(&grid, "Grid");
    printer.addLink(&inspector, "Inspector");
    EXPECT_EQ(printer.currentWidget(), &grid) << "the first link is current";
    printer.setCurrentLink(1);
    EXPECT_EQ(printer.currentWidget(), &inspector);
    // Index 5 is past the two links and is ignored.
    printer.setCurrentLink(5);
    EXPECT_EQ(printer.currentLink(), 1) << "no such link: unchanged";

    const QString file = QDir::temp().filePath("jov_component_printer_test.pdf");
    // Removing any old file first means the header check can pass only on a file written by this
    // render.
    QFile::remove(file);
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(file);
    ASSERT_TRUE(printer.render(pdf));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // A PDF file begins with the bytes %PDF.
    EXPECT_TRUE(written.read(5).startsWith("%PDF")) << "a page was drawn";
    written.close();
    QFile::remove(file);

    // Preview, print and page setup each open a modal dialog through Dialogs, so the scripted
    // dialogs record three and none of them blocks.
    printer.preview();
    printer.print();
    printer.pageSetup();
    EXPECT_EQ(dialogs.modalsShown().size(), 3) << "each dialog goes through the seam";
    Dialogs::install(nullptr);
}
