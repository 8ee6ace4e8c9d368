/*
 * Tests the Grid widget over DataSetModel: views choosing column sets, grouping through
 * GroupModel, bands, footers, editors for each column kind, validation, incremental search,
 * styles, layouts kept in the registry, fixed edge views and fetching from a server. The
 * AbsenceScreen fixture puts a table grid and a banded grid side by side over one nine-row absence
 * dataset, with ScriptedDialogs installed so refused values are recorded instead of shown. Tests
 * call show() before anything that needs geometry or painting. Cells are driven through
 * typeOverCell, openCell and clickCell, and commit presses Enter and waits until its events are
 * through.
 */
#include "platform/ui/Grid.h"
#include "AbsenceRows.h"
#include "GridClicks.h"
#include "InMemoryAppServer.h"
#include "Screenshot.h"
#include "TempFolder.h"
#include "ThousandEmployees.h"
#include "WaitUntil.h"
#include "platform/os/Registry.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/DateTimeEdit.h"
#include "platform/ui/GridBandHeader.h"
#include "platform/ui/GridExport.h"
#include "platform/ui/GridFixedColumns.h"
#include "platform/ui/GridFooter.h"
#include "platform/ui/GroupModel.h"
#include "platform/ui/IconList.h"
#include "platform/ui/IconSets.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QAbstractItemModelTester>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTreeView>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

namespace {
// The code, a bar, then the text: the validator returns it and the dialog shows it unchanged.
const QString kEndBeforeStart =
    QStringLiteral("10010|Transaction End Date must be greater than Start Date.");

// The absence list of a screen: a table view and a banded view of one dataset side by side.
struct AbsenceScreen : ::testing::Test {
    ScriptedDialogs* dialogs = nullptr;
    TClientDataSet types;
    TClientDataSet list;
    DataSetModel typeModel;
    DataSetModel listModel;
    QWidget screen;
    // Both grids are children of screen, which owns them.
    Grid* table = nullptr;
    Grid* banded = nullptr;
    // The row the Minutes button was pressed for; -1 until it is pressed.
    int buttonRow = -1;

    void SetUp() override {
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        Dialogs::install(std::move(scripted));
        fillAbsenceTypes(types);
        fillNineAbsences(list);
        typeModel.setDataSet(&types);
        listModel.setDataSet(&list);
        screen.setObjectName("AbsenceScreen");
        auto* layout = new QHBoxLayout(&screen);
        table = new Grid(&screen);
        banded = new Grid(&screen);
        layout->addWidget(table);
        layout->addWidget(banded);
        // Both grids share listModel, so an edit or a cursor move in one shows in the other.
        table->setModel(&listModel);
        table->addView(tableView());
        banded->setModel(&listModel);
        banded->addView(bandedView());
        screen.resize(1300, 420);
    }
    void TearDown() override { Dialogs::install(nullptr); }

    // A lookup column: it shows the type's text from typeModel and edits the key stored in
    // TRANS_CODE.
    GridColumn absence() {
        GridColumn c("TRANS_CODE", "Absence", GridColumnKind::Lookup);
        c.lookup.list = &typeModel;
        return c;
    }
    // band -1 leaves the column outside any band; the Minutes are summed in the footer and in each
    // group row.
    GridColumn minutes(int band = -1) {
        GridColumn c("HOURS", "Minutes");
        c.band = band;
        c.footerSummary = GridSummaryKind::Sum;
        c.groupSummary = GridSummaryKind::Sum;
        return c;
    }
    GridView tableView() {
        GridColumn end("END_DATE", "End Date");
        // Reads the row's start date from the model and refuses an end date before it; with no
        // valid start date any end date is taken.
        end.validate = [this](const QVariant& value, int row) -> std::optional<QString> {
            const QDate start =
                listModel.index(row, listModel.columnOf("START_DATE")).data(Qt::EditRole).toDate();
            if (start.isValid() && start > value.toDate())
                return kEndBeforeStart;
            return std::nullopt;
        };
        GridColumn mins = minutes();
        // A button at the cell's right end that reports its row.
        mins.buttonCaption = "...";
        mins.buttonClicked = [this](int row) { buttonRow = row; };
        GridColumn hours("HRS_VIEW", "Hours", GridColumnKind::Masked);
        // Two to four digits of hours, " : ", then minutes from 00 to 59, such as "15 : 30".
        hours.editRegex = QRegularExpression(R"((\d\d\d?\d?) : [0-5]\d)");
        GridView v("cxTRAN_LIST_TV");
        v.columns = {absence(),
                     GridColumn("SURNAME", "Surname"),
                     GridColumn("START_DATE", "Start Date"),
                     end,
                     mins,
                     hours,
                     GridColumn("TAKEN", "Taken", GridColumnKind::CheckBox)};
        return v;
    }
    GridView bandedView() {
        // Band names in order; each column names its band by index.
        GridView v("cxTRAN_LIST_BV", {"Absence", "Period", "Time"});
        v.columns = {absence(), GridColumn("SURNAME", "Surname"),
                     GridColumn("START_DATE", "Start Date"), GridColumn("END_DATE", "End Date"),
                     minutes(2)};
        // Absence and Surname go in band 0, the two dates in band 1, and minutes(2) puts HOURS in
        // Time.
        const int bands[] = {0, 0, 1, 1};
        for (int i = 0; i < 4; ++i)
            v.columns[i].band = bands[i];
        return v;
    }
    void show() {
        screen.show();
        // Waits until the window is exposed, so geometry and grabbed pixels are real.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    }
    // The colour at the cell's right end, where no text is; the style shades it a little.
    static bool painted(Grid* grid, const QModelIndex& cell, const QColor& expected) {
        // Samples 6 pixels in from the cell's right edge, halfway down.
        const QRect r = grid->view()->visualRect(cell);
        const QColor c =
            grid->view()->viewport()->grab().toImage().pixelColor(r.right() - 6, r.center().y());
        // Up to 24 per channel is allowed for the style's shading.
        const bool near = std::abs(c.red() - expected.red()) <= 24 &&
                          std::abs(c.green() - expected.green()) <= 24 &&
                          std::abs(c.blue() - expected.blue()) <= 24;
        if (!near)
            ADD_FAILURE() << "painted " << c.name().toStdString() << ", not "
                          << expected.name().toStdString();
        return near;
    }
    // Enter commits an editor once the key's events are through.
    void commit(QWidget* editor, const std::function<bool()>& done) {
        QTest::keyClick(editor, Qt::Key_Return);
        waitUntil("the editor's value is taken or refused", done);
    }
};
} // namespace

TEST_F(AbsenceScreen, ShowsTwoViewsOfOneDataSetGroupedBandedAndSummed) {
    show();
    // Groups by TRANS_CODE; group 1 is Sick.
    banded->setGroupField("TRANS_CODE");
    banded->setGroupExpanded(1, false); // "Sick"
    QApplication::processEvents();

    GroupModel* groups = banded->groupModel();
    ASSERT_EQ(groups->groupCount(), 3);
    const int hours = listModel.columnOf("HOURS");
    // A group row's caption is the column caption, the value's text and the group's Minutes sum.
    EXPECT_EQ(groups->index(0, 0).data().toString(), "Absence : Holiday (Minutes: 4500)");
    EXPECT_EQ(groups->index(0, hours).data().toString(), "4500");
    EXPECT_EQ(groups->index(1, hours).data().toString(), "2700");
    // Collapsed in the view, whole in the model.
    EXPECT_FALSE(banded->isGroupExpanded(1));
    EXPECT_TRUE(banded->isGroupExpanded(0));
    // The collapsed group still reports its three rows.
    EXPECT_EQ(groups->rowCount(groups->index(1, 0)), 3);
    // The grouped column is hidden in the view while the view groups by it.
    EXPECT_TRUE(banded->view()->header()->isSectionHidden(listModel.columnOf("TRANS_CODE")));

    // The footer sums the whole dataset in both views: 8100.
    EXPECT_EQ(table->footerText("HOURS"), "8100");
    EXPECT_EQ(banded->footerText("HOURS"), "8100");
    EXPECT_TRUE(table->footer()->isVisible());
    EXPECT_FALSE(table->bandHeader()->isVisible());
    ASSERT_TRUE(banded->bandHeader()->isVisible());
    const QHeaderView* header = banded->view()->header();
    const QRect period = banded->bandHeader()->bandRect(1);
    // A band is as wide as the columns it holds.
    EXPECT_EQ(period.width(), header->sectionSize(listModel.columnOf("START_DATE")) +
                                  header->sectionSize(listModel.columnOf("END_DATE")));
    EXPECT_LT(banded->bandHeader()->bandRect(0).right(), period.left());
    saveScreenshot(screen);

    // One dataset: an edit and the cursor show in both views.
    QWidget* editor = typeOverCell(*table, table->cell(5, "HOURS"), "1900");
    ASSERT_TRUE(editor);
    commit(editor, [&] { return table->view()->indexWidget(table->cell(5, "HOURS")) == nullptr; });
    EXPECT_EQ(banded->footerText("HOURS"), "8200");
    EXPECT_EQ(groups->index(0, hours).data().toString(), "4600");
    clickCell(*table, 4, "SURNAME");
    // RecNo counts from 1, so the row at index 4 is record 5.
    EXPECT_EQ(list.RecNo(), 5);
    // sourceRow maps the grouped view's index back to the dataset model's row.
    EXPECT_EQ(GridDelegate::sourceRow(banded->view()->currentIndex()), 4);
    EXPECT_TRUE(banded->isGroupExpanded(1)); // to show the dataset's current row
}

TEST_F(AbsenceScreen, ExportsWhatItsViewsShow) {
    TempFolder folder;
    const auto exportedLines = [&](Grid* grid) {
        // shownBy limits the export to the columns the view shows, in its order.
        GridExport::write(*grid->view()->model(), GridExportFormat::Text, folder.file("shown.txt"),
                          GridExportColumns::shownBy(*grid->view()));
        return QString::fromUtf8(folder.read("shown.txt")).split('\n');
    };
    const QStringList flat = exportedLines(table);
    EXPECT_EQ(flat[0], "Absence|Surname|Start Date|End Date|Minutes|Hours|Taken");
    // The lookup is written as its text, dates as dd/MM/yyyy and the masked value as stored; the
    // Taken cell is left out of the check.
    EXPECT_TRUE(flat[1].startsWith("Sick|Smith|05/01/2026|06/01/2026|900|15 : 00|"))
        << flat[1].toStdString();

    banded->setGroupField("TRANS_CODE");
    const QStringList grouped = exportedLines(banded);
    // The grouped column is hidden, so the export leaves it out.
    EXPECT_EQ(grouped[0], "Surname|Start Date|End Date|Minutes");
    // A group row writes its caption in the first cell and its sum under Minutes.
    EXPECT_EQ(grouped[1], "Absence : Holiday (Minutes: 4500)|||4500");
    EXPECT_EQ(grouped[2], "Jones|07/01/2026|09/01/2026|1350");

    const QString xlsx = folder.file("shown.xlsx");
    GridExport::write(*table->view()->model(), GridExportFormat::Excel, xlsx,
                      GridExportColumns::shownBy(*table->view()));
    QProcess unzip;
    unzip.start("unzip", {"-p", xlsx, "xl/worksheets/sheet1.xml"});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    EXPECT_TRUE(unzip.readAllStandardOutput().contains(">Sick</t>"))
        << "a lookup cell is written as its text, not its key";
}

TEST_F(AbsenceScreen, SwitchesBetweenTheColumnSetsOfItsViews) {
    GridView hoursView("cxTRAN_LIST_TV_HRS");
    hoursView.columns = {absence(), minutes()};
    table->addView(hoursView);
    show();
    const QHeaderView* header = table->view()->header();
    // Walks the visual order, skips hidden sections and names each one by its logical column.
    const auto shown = [&] {
        QStringList names;
        for (int visual = 0; visual < header->count(); ++visual)
            if (const int logical = header->logicalIndex(visual); !header->isSectionHidden(logical))
                names << listModel.fieldAt(logical)->FieldName();
        return names;
    };
    EXPECT_EQ(shown(), QStringList({"TRANS_CODE", "SURNAME", "START_DATE", "END_DATE", "HOURS",
                                    "HRS_VIEW", "TAKEN"}));
    // The header shows the view's caption, not the field name.
    EXPECT_EQ(table->groupModel()->headerData(listModel.columnOf("HOURS"), Qt::Horizontal),
              "Minutes");
    table->setActiveView("cxTRAN_LIST_TV_HRS");
    EXPECT_EQ(shown(), QStringList({"TRANS_CODE", "HOURS"}));
    table->setActiveView("cxTRAN_LIST_TV");
    EXPECT_EQ(shown().size(), 7);
}

TEST_F(AbsenceScreen, ARefusedValueKeepsItsEditorOpenUntilItIsValid) {
    show();
    const QModelIndex end = table->cell(0, "END_DATE"); // Smith, from 5 January
    auto* editor = qobject_cast<DateTimeEdit*>(typeOverCell(*table, end, "02/01/2026"));
    ASSERT_TRUE(editor);
    // Waits until Enter has produced the refusal message.
    commit(editor, [&] { return !dialogs->asked().isEmpty(); });
    ASSERT_EQ(dialogs->asked().size(), 1);
    EXPECT_EQ(dialogs->asked()[0].text, kEndBeforeStart);
    // The editor stays open on the refused value, and the field keeps 6 January.
    EXPECT_EQ(table->view()->indexWidget(end), editor);
    EXPECT_EQ(list.FieldByName("END_DATE")->AsDateTime(), TDateTime::encodeDate(2026, 1, 6));

    // Moving to another row does not leave the cell either, nor asks again for the same value.
    clickCell(*table, 3, "SURNAME");
    // Clicking another row brings the current cell back to the refused one.
    waitUntil("the refused cell is current again",
              [&] { return table->view()->currentIndex() == end; });
    EXPECT_EQ(table->view()->indexWidget(end), editor);
    // The same refused value is not reported a second time.
    EXPECT_EQ(dialogs->asked().size(), 1);
    saveScreenshot(screen);

    typeOverFocused("08/01/2026");
    commit(editor, [&] { return table->view()->indexWidget(end) == nullptr; });
    EXPECT_EQ(dialogs->asked().size(), 1);
    EXPECT_EQ(list.State(), dsEdit) << "Enter takes the value; the row is posted when left";
    EXPECT_EQ(list.FieldByName("END_DATE")->AsDateTime(), TDateTime::encodeDate(2026, 1, 8));

    // Escape drops a refused value with its editor.
    editor = qobject_cast<DateTimeEdit*>(typeOverCell(*table, end, "01/01/2026"));
    ASSERT_TRUE(editor);
    // 1 January is before the start, so a second refusal comes.
    commit(editor, [&] { return dialogs->asked().size() == 2; });
    // Escape closes the editor, and the field keeps 8 January.
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(table->view()->indexWidget(end), nullptr);
    EXPECT_EQ(list.FieldByName("END_DATE")->AsDateTime(), TDateTime::encodeDate(2026, 1, 8));
}

TEST_F(AbsenceScreen, AMaskedCellRefusesATextThatDoesNotFitItsMask) {
    show();
    const QModelIndex hours = table->cell(0, "HRS_VIEW");
    auto* editor = qobject_cast<QLineEdit*>(typeOverCell(*table, hours, "1x5"));
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), "15"); // the letter never gets in
    commit(editor, [&] { return !dialogs->asked().isEmpty(); });
    ASSERT_EQ(dialogs->asked().size(), 1);
    // The message is built from the typed text and the column caption.
    EXPECT_EQ(dialogs->asked()[0].text, "\"15\" is not a valid value for Hours.");
    EXPECT_EQ(table->view()->indexWidget(hours), editor);
    // Completes the text to fit the mask.
    QTest::keyClicks(editor, " : 30");
    commit(editor, [&] { return table->view()->indexWidget(hours) == nullptr; });
    EXPECT_EQ(list.FieldByName("HRS_VIEW")->AsString(), "15 : 30");
}

TEST_F(AbsenceScreen, LookupCheckBoxAndButtonCellsShowAndEditTheirValues) {
    show();
    // The lookup shows the type's text and edits its key.
    EXPECT_EQ(table->delegate()->textOf(table->cell(0, "TRANS_CODE")), "Sick");
    const QModelIndex type = table->cell(0, "TRANS_CODE");
    // Opens the editor without typing into it.
    auto* combo = qobject_cast<QComboBox*>(openCell(*table, type));
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->currentText(), "Sick");
    // Typing picks the entry whose text matches; Training's key is 3.
    QTest::keyClicks(combo, "Training");
    commit(combo, [&] { return table->view()->indexWidget(type) == nullptr; });
    EXPECT_EQ(list.FieldByName("TRANS_CODE")->AsInteger(), 3);
    EXPECT_EQ(table->delegate()->textOf(type), "Training");

    // The check box turns "F" into "T" and back, by the space key and by a click.
    const QModelIndex taken = table->cell(1, "TAKEN");
    table->view()->setCurrentIndex(taken);
    // Space toggles the current check box cell.
    QTest::keyClick(table->view(), Qt::Key_Space);
    EXPECT_EQ(list.FieldByName("TAKEN")->AsString(), "T");
    // A click on the check box toggles it back.
    QTest::mouseClick(table->view()->viewport(), Qt::LeftButton, {},
                      table->view()->visualRect(taken).center());
    EXPECT_EQ(list.FieldByName("TAKEN")->AsString(), "F");

    // The button at the cell's right end is pressed for its row, without editing the cell.
    const QRect minutes = table->view()->visualRect(table->cell(2, "HOURS"));
    // Three pixels in from the right edge lands on the button.
    QTest::mouseClick(table->view()->viewport(), Qt::LeftButton, {},
                      QPoint(minutes.right() - 3, minutes.center().y()));
    EXPECT_EQ(buttonRow, 2);
    // Pressing the button opens no editor.
    EXPECT_EQ(table->view()->indexWidget(table->cell(2, "HOURS")), nullptr);
    saveScreenshot(screen);
}

TEST_F(AbsenceScreen, AViewThatShowsItsGroupColumnEditsItThereAndTheRowMovesWithItsCursor) {
    GridView byType("cxTRAN_LIST_TV_HRS");
    // The view keeps TRANS_CODE shown while grouped by it, so it can be edited in place.
    byType.showsGroupColumn = true;
    byType.columns = {absence(), GridColumn("SURNAME", "Surname"), minutes()};
    table->addView(byType);
    table->setActiveView("cxTRAN_LIST_TV_HRS");
    table->setGroupField("TRANS_CODE");
    GroupModel* groups = table->groupModel();
    // Fatal mode aborts on any inconsistency the group model shows while rows move between groups.
    QAbstractItemModelTester tester(groups, QAbstractItemModelTester::FailureReportingMode::Fatal);
    show();
    EXPECT_FALSE(table->view()->header()->isSectionHidden(listModel.columnOf("TRANS_CODE")));

    // Static, because the message handler is a captureless lambda and can only reach statics.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg)
                warnings << text;
        });
    // Puts the previous handler back even when an assertion ends the test early.
    const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
    // Types the absence into the row's cell and takes it with Enter; the row may move away.
    const auto pick = [&](int row, const char* absence) {
        const QPointer<QWidget> editor =
            typeOverCell(*table, table->cell(row, "TRANS_CODE"), absence);
        // An ASSERT here returns from the lambda only.
        ASSERT_TRUE(qobject_cast<QComboBox*>(editor));
        // The editor may be deleted as the row moves to another group, and the QPointer then turns
        // null.
        commit(editor, [&] { return !editor || !editor->isVisible(); });
    };
    // Brown and then Kelly leave Training for Holiday, in their cells: Training goes.
    for (const int row : {2, 6}) {
        // Rows 2 and 6 move into the Holiday group at 0, and the current index and the dataset's
        // cursor follow each of them.
        pick(row, "Holiday");
        EXPECT_EQ(listModel.index(row, listModel.columnOf("TRANS_CODE")).data(Qt::EditRole), 1);
        const QModelIndex current = table->view()->currentIndex();
        EXPECT_EQ(GridDelegate::sourceRow(current), row);
        EXPECT_EQ(current.parent().row(), 0);
        EXPECT_EQ(list.RecNo(), row + 1);
    }
    // Regrouping logged no Qt warnings.
    EXPECT_EQ(warnings, QStringList());
    ASSERT_EQ(groups->groupCount(), 2);
    // Holiday grows from 4500 to 5400 with the two rows that left Training.
    EXPECT_EQ(groups->index(0, 0).data().toString(), "Absence : Holiday (Minutes: 5400)");
    EXPECT_EQ(groups->index(1, 0).data().toString(), "Absence : Sick (Minutes: 2700)");
    EXPECT_TRUE(table->isGroupExpanded(0));

    // Back to Training: its group comes again, open like the others.
    pick(2, "Training");
    // Training comes back as group 2, expanded.
    ASSERT_EQ(groups->groupCount(), 3);
    EXPECT_EQ(groups->index(2, 0).data().toString(), "Absence : Training (Minutes: 450)");
    EXPECT_TRUE(table->isGroupExpanded(2));
    saveScreenshot(screen);
}

TEST_F(AbsenceScreen, NumberFormatsListColumnsAndColumnsShownOrHiddenByTheScreen) {
    GridView v("formatted");
    GridColumn type = absence();
    // The drop-down shows the list's column 1 first, then column 0.
    type.lookup.listColumns = {1, 0};
    GridColumn mins = minutes();
    // With "0.00", a value of 900 shows as "900.00".
    mins.displayFormat = "0.00";
    v.columns = {type, GridColumn("SURNAME", "Surname"), mins};
    table->addView(v);
    table->setActiveView("formatted");
    show();
    EXPECT_EQ(table->delegate()->textOf(table->cell(0, "HOURS")), "900.00");
    EXPECT_EQ(table->delegate()->textOf(table->cell(0, "SURNAME")), "Smith");

    auto* combo = qobject_cast<QComboBox*>(openCell(*table, table->cell(0, "TRANS_CODE")));
    ASSERT_TRUE(combo);
    auto* dropDown = qobject_cast<QTreeView*>(combo->view());
    ASSERT_TRUE(dropDown);
    const QHeaderView* listHeader = dropDown->header();
    EXPECT_EQ(listHeader->logicalIndex(0), 1);
    EXPECT_EQ(listHeader->logicalIndex(1), 0);
    // The drop-down is at least as wide as both of its columns together.
    EXPECT_GE(dropDown->minimumWidth(), listHeader->sectionSize(0) + listHeader->sectionSize(1));
    EXPECT_EQ(combo->currentText(), "Sick");
    QTest::keyClick(combo, Qt::Key_Escape);

    // Hidden by the screen, a column stays hidden when the rows are read again.
    table->setColumnVisible("SURNAME", false);
    const int surname = listModel.columnOf("SURNAME");
    EXPECT_TRUE(table->view()->header()->isSectionHidden(surname));
    // Reading the rows again resets the model; the column hidden by the screen stays hidden.
    listModel.setDataSet(nullptr);
    listModel.setDataSet(&list);
    EXPECT_TRUE(table->view()->header()->isSectionHidden(surname));
    table->setColumnVisible("SURNAME", true);
    EXPECT_FALSE(table->view()->header()->isSectionHidden(surname));
}

TEST_F(AbsenceScreen, TypingSearchesTheShownTextsEvenInCollapsedGroups) {
    GridStyleSheet styles;
    // The colour that marks a cell found by incremental search.
    styles.incSearch.color = QColor(Qt::yellow);
    table->applyStyles(styles);
    show();
    GridTreeView* view = table->view();
    clickCell(*table, 1, "SURNAME");
    // The search starts at Jones's row 1, so "sm" finds Smyth at row 3.
    QTest::keyClicks(view, "sm");
    EXPECT_EQ(view->currentIndex(), table->cell(3, "SURNAME")); // from Jones on: Smyth
    EXPECT_TRUE(painted(table, view->currentIndex(), Qt::yellow));
    // After Smyth nothing matches "smi", so the search goes round to Smith at row 0.
    QTest::keyClicks(view, "i");
    EXPECT_EQ(view->currentIndex(), table->cell(0, "SURNAME")); // round to Smith
    EXPECT_EQ(view->search().text(), "smi");
    QTest::keyClicks(view, "q"); // nobody: the text and the row stay
    EXPECT_EQ(view->search().text(), "smi");
    EXPECT_EQ(view->currentIndex(), table->cell(0, "SURNAME"));
    // Backspace drops the last letter of the search text.
    QTest::keyClick(view, Qt::Key_Backspace);
    EXPECT_EQ(view->search().text(), "sm");
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_TRUE(view->search().text().isEmpty());

    // A lookup column is searched by its texts.
    clickCell(*table, 0, "TRANS_CODE");
    // "tr" matches the lookup's text Training, at row 2.
    QTest::keyClicks(view, "tr");
    EXPECT_EQ(view->currentIndex(), table->cell(2, "TRANS_CODE"));

    banded->setGroupField("TRANS_CODE");
    // Group 2 (Training) is collapsed; the search finds Kelly inside it and expands it.
    banded->setGroupExpanded(2, false); // "Training"
    clickCell(*banded, 1, "SURNAME");
    QTest::keyClicks(banded->view(), "ke");
    EXPECT_EQ(banded->view()->currentIndex(), banded->cell(6, "SURNAME"));
    EXPECT_TRUE(banded->isGroupExpanded(2));
    saveScreenshot(screen);
}

TEST_F(AbsenceScreen, AppliesItsStyleSheetRowStylesAndKeyHooks) {
    GridStyleSheet styles;
    styles.name = "Blue_Style";
    styles.contentEven.color = QColor(230, 240, 255);
    styles.contentOdd.color = QColor(200, 220, 255);
    styles.header.color = QColor(0, 0, 128);
    styles.header.textColor = QColor(Qt::white);
    styles.selection.color = QColor(0, 128, 0);
    table->applyStyles(styles);
    // The hook gets the model row and returns a style that takes the place of the even or odd
    // colour.
    table->setRowStyleHook([this](int row) {
        GridElementStyle style;
        if (listModel.index(row, listModel.columnOf("TAKEN")).data().toString() == "F")
            style.color = QColor(255, 200, 200);
        return style;
    });
    int inserts = 0;
    // Returning true takes the key: Insert without modifiers is counted and taken, and every other
    // key goes on to the view.
    table->setKeyHook([&](QKeyEvent* event) {
        if (event->key() != Qt::Key_Insert || event->modifiers() != Qt::NoModifier)
            return false;
        ++inserts;
        return true;
    });
    show();
    table->view()->setCurrentIndex(table->cell(8, "SURNAME"));
    // Rows 0 and 2 get the even colour, row 3 the odd one, row 1 the hook's pink (Taken "F") and
    // row 8 the selection colour.
    EXPECT_TRUE(painted(table, table->cell(0, "SURNAME"), QColor(230, 240, 255)));
    EXPECT_TRUE(painted(table, table->cell(2, "SURNAME"), QColor(230, 240, 255)));
    EXPECT_TRUE(painted(table, table->cell(3, "SURNAME"), QColor(200, 220, 255)));
    EXPECT_TRUE(painted(table, table->cell(1, "SURNAME"), QColor(255, 200, 200))); // not taken
    EXPECT_TRUE(painted(table, table->cell(8, "SURNAME"), QColor(0, 128, 0)));     // selected
    EXPECT_EQ(table->view()->header()->palette().color(QPalette::Button), QColor(0, 0, 128));

    QTest::keyClick(table->view(), Qt::Key_Insert);
    QTest::keyClick(table->view(), Qt::Key_Up);
    EXPECT_EQ(inserts, 1);
    // Up moved the cursor from row 8 to row 7, so the hook let it through.
    EXPECT_EQ(table->view()->currentIndex(), table->cell(7, "SURNAME"));
    saveScreenshot(screen);
}

TEST_F(AbsenceScreen, FitsAColumnToItsWidestText) {
    show();
    list.First();
    list.Edit();
    // A surname longer than any other in the list.
    list.FieldByName("SURNAME")->setAsString("Fitzgerald-Montgomery-Ashworth");
    list.Post();
    const int logical = listModel.columnOf("SURNAME");
    table->fitColumnToContent("SURNAME");
    const QFontMetrics metrics(table->view()->font());
    // The section must be at least as wide as the text; margins may add more.
    EXPECT_GE(table->view()->header()->sectionSize(logical),
              metrics.horizontalAdvance("Fitzgerald-Montgomery-Ashworth"));
}

// No caption is cut: a column the view makes narrow, one shown after it was hidden and one under a
// bolder header font take their captions' room; a fitting grid widens a column to a value typed
// into it; a spin cell's editor is as wide as its longest value, whatever the cell's width.
TEST_F(AbsenceScreen, ColumnsAndEditorsKeepTheirCaptionsAndValuesWhole) {
    // Widths 12 and 8 are narrower than the captions, and Start Date begins hidden.
    GridView v("narrow");
    GridColumn surname("SURNAME", "Employee's Surname");
    surname.width = 12;
    GridColumn start("START_DATE", "Start of the Absence");
    start.visible = false;
    GridColumn mins("HOURS", "Minutes", GridColumnKind::Spin);
    mins.width = 8;
    mins.minimum = 0;
    mins.maximum = 9999.99;
    mins.decimals = 2;
    v.columns = {surname, start, mins};
    table->addView(v);
    table->setActiveView("narrow");
    table->setFitsColumnsToContent(true);
    show();
    QHeaderView* header = table->view()->header();
    const auto whole = [&](const char* field) {
        const int logical = listModel.columnOf(field);
        // A section is whole when it is at least its size hint, which covers its caption.
        return header->sectionSize(logical) >= header->sectionSizeHint(logical);
    };
    EXPECT_TRUE(whole("SURNAME"));
    EXPECT_TRUE(whole("HOURS"));
    table->setColumnVisible("START_DATE", true);
    EXPECT_TRUE(whole("START_DATE"));
    QFont bold = header->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 4);
    header->setFont(bold);
    // The header widens its sections for the new font after further events, so the test waits.
    waitUntil("the captions widened for the bolder font",
              [&] { return whole("SURNAME") && whole("START_DATE") && whole("HOURS"); });

    QWidget* surnameEditor =
        typeOverCell(*table, table->cell(0, "SURNAME"), "Fitzgerald-Montgomery-Ashworth-Smythe");
    ASSERT_TRUE(surnameEditor);
    commit(surnameEditor,
           [&] { return table->view()->indexWidget(table->cell(0, "SURNAME")) == nullptr; });
    const int logical = listModel.columnOf("SURNAME");
    // With fitting on, the column widens after the value is taken.
    waitUntil("the column widened to the value", [&] {
        return header->sectionSize(logical) >= table->view()->fontMetrics().horizontalAdvance(
                                                   "Fitzgerald-Montgomery-Ashworth-Smythe");
    });

    // The cell is made 10 pixels wide, narrower than its editor needs.
    header->resizeSection(listModel.columnOf("HOURS"), 10);
    auto* spin = qobject_cast<QAbstractSpinBox*>(openCell(*table, table->cell(0, "HOURS")));
    ASSERT_TRUE(spin);
    // The spin editor is at least its size hint, whatever the cell's width.
    EXPECT_GE(spin->width(), spin->sizeHint().width());
    saveScreenshot(screen);
}

TEST(GridOverAServer, FetchesRowsAsItScrollsAndAllOfThemToGroup) {
    ThousandEmployees employees;
    TClientDataSet& ds = employees.ds;
    DataSetModel model(&ds);
    Grid grid;
    grid.setObjectName("cxEmp_List");
    grid.setModel(&model);
    grid.resize(400, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // The tree view takes a packet more than it shows when it lays out.
    const int opened = grid.groupModel()->rowCount();
    // The model holds only the rows fetched so far, not all 1000.
    EXPECT_LE(opened, 200);
    grid.view()->scrollToBottom();
    // Scrolling to the bottom fetches the next packet.
    waitUntil("the next packet is shown", [&] { return grid.groupModel()->rowCount() > opened; });
    EXPECT_LT(ds.RecordCount(), 1000);
    // Grouping fetches every row first.
    grid.setGroupField("DEPT");
    EXPECT_EQ(ds.RecordCount(), 1000);
    EXPECT_EQ(grid.groupModel()->groupCount(), 4);
    // Reopened while grouped, it groups every row again once the reset is told.
    ds.Close();
    ds.Open();
    waitUntil("every row is grouped again", [&] { return ds.RecordCount() == 1000; });
    EXPECT_EQ(grid.groupModel()->groupCount(), 4);
    // Each of the four departments holds 250 employees.
    EXPECT_EQ(grid.groupModel()->rowCount(grid.groupModel()->index(0, 0)), 250);
    saveScreenshot(grid);
}

namespace {
// A time sheet's week: planned times of day and minutes.
void fillWeek(TClientDataSet& week) {
    // Minutes come from the hours: Monday 9 to 17 gives 480, Tuesday 480, Wednesday 240, 1200 in
    // all.
    week.setData(TDataPacket({{"DAYOFWEEK_NAME", ftString, 10},
                              {"STARTTIME", ftTime},
                              {"ENDTIME", ftTime},
                              {"MINUTES", ftInteger}}));
    for (const auto& [day, from, to] :
         {std::tuple{"Monday", 9, 17}, {"Tuesday", 8, 16}, {"Wednesday", 10, 14}}) {
        week.Append();
        week.FieldByName("DAYOFWEEK_NAME")->setAsString(day);
        week.FieldByName("STARTTIME")->setAsDateTime(TDateTime::fromTime(QTime(from, 0)));
        week.FieldByName("ENDTIME")->setAsDateTime(TDateTime::fromTime(QTime(to, 0)));
        week.FieldByName("MINUTES")->setAsInteger((to - from) * 60);
        week.Post();
    }
    // Merging the change log leaves the three rows as unchanged data.
    week.MergeChangeLog();
    week.First();
}
} // namespace

TEST(GridColumnKinds, TimeAndSpinCellsShowAndEditInTheirFormatAndRangeUnderATallHeader) {
    TClientDataSet week;
    fillWeek(week);
    DataSetModel model(&week);
    Grid grid;
    grid.setObjectName("DBSqlGrid");
    grid.setModel(&model);
    GridColumn from("STARTTIME", "From", GridColumnKind::DateTime);
    // "nn" stands for minutes in this format, as the cell text "08:00" shows.
    from.displayFormat = "hh:nn";
    GridColumn to = from;
    to.fieldName = "ENDTIME";
    to.caption = "To";
    GridColumn minutes("MINUTES", "Minutes", GridColumnKind::Spin);
    // Values are kept between 1 and 500000.
    minutes.minimum = 1;
    minutes.maximum = 500000;
    minutes.footerSummary = GridSummaryKind::Sum;
    GridView view("cxTRAN_LIST_TV_HRS");
    view.columns = {GridColumn("DAYOFWEEK_NAME", "Day of week"), from, to, minutes};
    grid.addView(view);
    // The natural height is measured with the first view added; the view added again as "tall"
    // asks for 20 pixels more.
    const int natural = grid.view()->header()->sizeHint().height();
    view.name = "tall";
    view.headerHeight = natural + 20;
    grid.addView(view);
    grid.setActiveView("tall");
    GridStyleSheet dark;
    dark.header.color = QColor(0, 0, 64); // no text colour given: the texts turn light
    dark.content.color = QColor(30, 30, 30);
    grid.applyStyles(dark);
    grid.resize(520, 220);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    EXPECT_EQ(grid.view()->header()->height(), natural + 20);
    // The rows begin on the pixel just below the header.
    EXPECT_EQ(grid.view()->viewport()->geometry().top(),
              grid.view()->header()->geometry().bottom() + 1);
    EXPECT_EQ(grid.view()->header()->palette().color(QPalette::ButtonText), QColor(Qt::white));
    EXPECT_EQ(grid.delegate()->textOf(grid.cell(1, "STARTTIME")), "08:00");
    EXPECT_EQ(grid.footerText("MINUTES"), "1200");
    saveScreenshot(grid);

    auto* time = qobject_cast<DateTimeEdit*>(openCell(grid, grid.cell(0, "STARTTIME")));
    ASSERT_TRUE(time);
    EXPECT_EQ(time->displayFormat(), "hh:nn");
    EXPECT_EQ(time->selectedText(), "09:00") << "typing replaces the time";
    // "830" is read as 08:30.
    QTest::keyClicks(time, "830");
    QTest::keyClick(time, Qt::Key_Return);
    waitUntil("the time is taken",
              [&] { return !grid.view()->indexWidget(grid.cell(0, "STARTTIME")); });
    EXPECT_EQ(week.FieldByName("STARTTIME")->AsDateTime().toTime(), QTime(8, 30));
    EXPECT_EQ(grid.delegate()->textOf(grid.cell(0, "STARTTIME")), "08:30");

    // Wednesday's 240 is replaced by the maximum, 500000.
    auto* spin = qobject_cast<QSpinBox*>(typeOverCell(grid, grid.cell(2, "MINUTES"), "500000"));
    ASSERT_TRUE(spin);
    EXPECT_EQ(spin->minimum(), 1);
    EXPECT_EQ(spin->maximum(), 500000);
    QTest::keyClick(spin, Qt::Key_Up); // held at the top of the range
    QTest::keyClick(spin, Qt::Key_Return);
    waitUntil("the minutes are taken",
              [&] { return !grid.view()->indexWidget(grid.cell(2, "MINUTES")); });
    EXPECT_EQ(week.FieldByName("MINUTES")->AsInteger(), 500000);
    // 480 + 480 + 500000 = 500960.
    EXPECT_EQ(grid.footerText("MINUTES"), "500960");
}

TEST(GridColumnKinds, AnEmptyTimeCellTakesATimeOfDayAlone) {
    TClientDataSet bands;
    // One DateTime field, in one row posted with no value.
    bands.setData(TDataPacket({{"TOH_TS", ftDateTime}}));
    bands.Append();
    bands.Post();
    DataSetModel model(&bands);
    Grid grid;
    grid.setModel(&model);
    GridColumn to("TOH_TS", "To (Time)", GridColumnKind::DateTime);
    to.displayFormat = "hh:nn";
    GridView view("bands");
    view.columns = {to};
    grid.addView(view);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    const QModelIndex cell = grid.cell(0, "TOH_TS");
    auto* time = qobject_cast<DateTimeEdit*>(openCell(grid, cell));
    ASSERT_TRUE(time);
    EXPECT_EQ(time->text(), "") << "an empty cell opens empty";
    // "6" is taken as 06:00.
    QTest::keyClicks(time, "6");
    QTest::keyClick(time, Qt::Key_Return);
    waitUntil("the time is taken", [&] { return !grid.view()->indexWidget(cell); });
    // No day of the editor's own comes with it: the time is on the day times are kept on.
    EXPECT_EQ(bands.FieldByName("TOH_TS")->AsDateTime(), TDateTime::fromTime(QTime(6, 0)));
}

namespace {
// The rectangle of the pixels that differ from the cell's background, empty when none does.
QRect paintedRect(const QImage& cell) {
    // Pixel (1, 1) is taken as the background, so nothing may be drawn there.
    const QColor background = cell.pixelColor(1, 1);
    QRect found;
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x)
            if (cell.pixelColor(x, y) != background)
                found |= QRect(x, y, 1, 1);
    return found;
}
} // namespace

TEST(GridColumnKinds, AnImageCellDrawsThePictureOfItsValueBesideOrWithoutItsDescription) {
    TClientDataSet sheets;
    sheets.setData(TDataPacket(
        {{"STATUS", ftString, 1}, {"WEEK_NUM", ftInteger}, {"STATUS_EXP", ftString, 1}}));
    // "X" has no image item, so week 4 gets no picture.
    for (const auto& [week, status] : {std::pair{1, "S"}, {2, "R"}, {3, "A"}, {4, "X"}}) {
        sheets.Append();
        sheets.FieldByName("WEEK_NUM")->setAsInteger(week);
        sheets.FieldByName("STATUS")->setAsString(status);
        sheets.FieldByName("STATUS_EXP")->setAsString(status);
        sheets.Post();
    }
    sheets.MergeChangeLog();
    sheets.First(); // the grid shows the current row selected
    const IconSets icons;
    IconList status;
    status.set(0, icons.icon("ImageList_STATUS", "Submitted"));
    status.set(1, icons.icon("ImageList_STATUS", "Rejected"));
    status.set(2, icons.icon("ImageList_STATUS", "Approved"));
    GridColumn described("STATUS_EXP", "Status", GridColumnKind::Image);
    described.images = &status;
    // Each item maps a value to an image index and a description.
    described.imageItems = {{"S", 0, "Submitted"}, {"R", 1, "Rejected"}, {"A", 2, "Approved"}};
    GridColumn pictureOnly = described;
    pictureOnly.fieldName = "STATUS";
    pictureOnly.caption = "S";
    // Shows the picture without its description, in a 60-pixel column.
    pictureOnly.showDescriptions = false;
    pictureOnly.width = 60;
    DataSetModel model(&sheets);
    Grid grid;
    grid.setObjectName("dxReviewTMS");
    grid.setModel(&model);
    GridView view("cxReviewTMS_TV");
    view.columns = {pictureOnly, GridColumn("WEEK_NUM", "Week No."), described};
    grid.addView(view);
    grid.resize(360, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    saveScreenshot(grid);

    QTreeView& v = *grid.view();
    const auto cellImage = [&](int row, const char* field) {
        return v.viewport()->grab(v.visualRect(grid.cell(row, field))).toImage();
    };
    for (const auto& [row, text] : {std::pair{0, "Submitted"}, {1, "Rejected"}, {2, "Approved"}}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(grid.delegate()->textOf(grid.cell(row, "STATUS_EXP")), text);
        EXPECT_EQ(grid.delegate()->textOf(grid.cell(row, "STATUS")), text); // for the exports
        // Alone, the picture sits in the middle of its cell.
        const QImage cell = cellImage(row, "STATUS");
        const QRect picture = paintedRect(cell);
        ASSERT_FALSE(picture.isEmpty());
        // The picture's centre is within 2 pixels of the cell's middle.
        EXPECT_LE(std::abs(picture.center().x() - cell.width() / 2), 2);
        // Beside its description it starts at the cell's left.
        EXPECT_LT(paintedRect(cellImage(row, "STATUS_EXP")).left(), 8);
    }
    // A value without a picture draws none and has no text.
    EXPECT_TRUE(paintedRect(cellImage(3, "STATUS")).isEmpty());
    EXPECT_EQ(grid.delegate()->textOf(grid.cell(3, "STATUS")), QString());
    // The cell is not edited in place.
    openCell(grid, grid.cell(0, "STATUS"));
    // Opening the image cell gives it no editor.
    EXPECT_EQ(v.indexWidget(grid.cell(0, "STATUS")), nullptr);
}

TEST_F(AbsenceScreen, KeepsTheLayoutTheUserLeftUnderARegistryKey) {
    TempFolder folder;
    // The current user's registry scope is kept in an ini file in the temp folder.
    Registry::setScopeFile(Registry::Scope::CurrentUser, folder.file("user.ini"));
    show();
    QHeaderView* header = table->view()->header();
    const int surname = listModel.columnOf("SURNAME");
    const int end = listModel.columnOf("END_DATE");
    // Surname moves to the front, which pushes TRANS_CODE to visual position 1.
    header->moveSection(header->visualIndex(surname), 0);
    header->resizeSection(surname, 190);
    header->setSectionHidden(end, true);
    RegistryKey key = Registry::createKey(Registry::Scope::CurrentUser, "\\Software\\JOV\\Grids");
    table->saveLayout(key);
    saveScreenshot(screen);

    // Another grid of the same view takes it, and keeps it when its model is reset.
    Grid other;
    other.setModel(&listModel);
    other.addView(tableView());
    // A grid with a view of the same name restores the layout from the same key.
    other.restoreLayout(*Registry::openKey(Registry::Scope::CurrentUser, "\\Software\\JOV\\Grids"));
    // The model is reset after the restore, and the layout survives it.
    listModel.setDataSet(&list);
    const QHeaderView* restored = other.view()->header();
    EXPECT_EQ(restored->visualIndex(surname), 0);
    EXPECT_EQ(restored->visualIndex(listModel.columnOf("TRANS_CODE")), 1);
    EXPECT_EQ(restored->sectionSize(surname), 190);
    EXPECT_TRUE(restored->isSectionHidden(end));
    EXPECT_FALSE(restored->isSectionHidden(listModel.columnOf("START_DATE")));
    Registry::setScopeFile(Registry::Scope::CurrentUser, {});
}

TEST_F(AbsenceScreen, FixedBandsStayAtTheirEdgesWhileTheRestScrolls) {
    GridView week("cxTRAN_LIST_BV_FIXED", {"Absence", "Period", "Time"});
    // The first band is fixed at the left edge and the last at the right; the middle band scrolls.
    week.bandFixes = {GridBandFix::Left, GridBandFix::None, GridBandFix::Right};
    week.columns = {absence(), GridColumn("START_DATE", "Start Date"),
                    GridColumn("END_DATE", "End Date"), GridColumn("SURNAME", "Surname"),
                    minutes(2)};
    const int bands[] = {0, 1, 1, 1};
    for (int i = 0; i < 4; ++i)
        week.columns[i].band = bands[i];
    for (GridColumn& c : week.columns)
        c.width = 150;
    banded->addView(week);
    banded->setActiveView(week.name);
    screen.resize(1000, 320); // the banded grid is narrower than its columns
    show();
    GridTreeView* view = banded->view();
    // The edge views show only the columns of their fixed bands.
    GridTreeView* left = banded->fixedColumns()->edgeView(GridFixedColumns::Edge::Left);
    GridTreeView* right = banded->fixedColumns()->edgeView(GridFixedColumns::Edge::Right);
    ASSERT_TRUE(left && right);
    ASSERT_GT(view->horizontalScrollBar()->maximum(), 0);
    const auto shown = [&](const QTreeView* edge) {
        QStringList names;
        for (int logical = 0; logical < edge->header()->count(); ++logical)
            if (!edge->header()->isSectionHidden(logical))
                names << listModel.fieldAt(logical)->FieldName();
        return names;
    };
    EXPECT_EQ(shown(left), QStringList({"TRANS_CODE"}));
    EXPECT_EQ(shown(right), QStringList({"HOURS"}));
    const QRect viewport = view->viewport()->geometry();
    EXPECT_EQ(left->geometry().left(), viewport.left());
    EXPECT_EQ(right->geometry().right(), viewport.right());
    const QRect absenceBand = banded->bandHeader()->bandRect(0);
    const QRect timeBand = banded->bandHeader()->bandRect(2);

    // At full scroll the fixed bands and edge views stay where they were.
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
    EXPECT_EQ(banded->bandHeader()->bandRect(0), absenceBand);
    EXPECT_EQ(banded->bandHeader()->bandRect(2), timeBand);
    EXPECT_EQ(left->geometry().left(), viewport.left());
    EXPECT_EQ(right->geometry().right(), viewport.right());
    saveScreenshot(screen);

    // One selection and one vertical position for all three.
    view->setCurrentIndex(banded->cell(6, "SURNAME"));
    EXPECT_EQ(GridDelegate::sourceRow(left->currentIndex()), 6);
    // Rows read anew show the dataset's current row, though the edges reset after the grid.
    list.setRecNo(4);
    listModel.setDataSet(&list);
    EXPECT_EQ(GridDelegate::sourceRow(view->currentIndex()), 3);
    EXPECT_TRUE(view->selectionModel()->isRowSelected(view->currentIndex().row()));
    view->setCurrentIndex(banded->cell(6, "SURNAME"));
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    // The edges follow the grid's vertical scroll.
    EXPECT_EQ(right->verticalScrollBar()->value(), view->verticalScrollBar()->value());
    banded->setGroupField("TRANS_CODE");
    banded->setGroupExpanded(0, false);
    // Collapsing group 0 collapses it in the left edge as well; group 1 stays open in the right.
    EXPECT_FALSE(left->isExpanded(banded->groupModel()->index(0, 0)));
    EXPECT_TRUE(right->isExpanded(banded->groupModel()->index(1, 0)));
    EXPECT_EQ(banded->groupModel()->index(1, listModel.columnOf("HOURS")).data().toString(),
              "2700"); // what the right edge shows of the group
}

TEST_F(AbsenceScreen, ANewRowsLookupCellTakesTheEntryWhoseTextIsTyped) {
    show();
    list.Append();
    table->view()->setFocus();
    table->view()->setCurrentIndex(table->cell(list.currentRow(), "TRANS_CODE"));
    // Each key goes where the focus is by then: the first opens the cell's list.
    for (const QChar key : QStringLiteral("Tr"))
        QTest::keyClicks(QApplication::focusWidget(), QString(key));
    auto* box = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(box, nullptr) << "typing opened the cell's list";
    EXPECT_EQ(box->currentText(), "Training");
    const QModelIndex cell = table->cell(list.currentRow(), "TRANS_CODE");
    commit(box, [&] { return table->view()->indexWidget(cell) == nullptr; });
    // Training's key is 3.
    EXPECT_EQ(list.FieldByName("TRANS_CODE")->AsInteger(), 3);
}

TEST_F(AbsenceScreen, ARowAppendedToTheDataSetStaysBeingInsertedAsTheGridFollowsIt) {
    show();
    table->view()->setCurrentIndex(table->cell(0, "SURNAME"));
    const int rows = list.RecordCount();
    list.Append();
    EXPECT_EQ(list.State(), dsInsert);
    // The appended row is at index rows, the old record count, and the grid's cursor follows it
    // there.
    EXPECT_EQ(table->view()->currentIndex().row(), rows);
    list.FieldByName("SURNAME")->setAsString("Added");
    list.Post();
    EXPECT_EQ(list.RecordCount(), rows + 1);
    EXPECT_EQ(list.FieldByName("SURNAME")->AsString(), "Added");
    // After the post, the cursor stays on the new row.
    EXPECT_EQ(table->view()->currentIndex().row(), rows);
}

TEST_F(AbsenceScreen, AGridOfSeveralChoicesStartsWithNoneAndCtrlASelectsEveryRow) {
    auto* choices = new Grid(&screen);
    screen.layout()->addWidget(choices);
    // Extended selection allows several rows to be chosen.
    choices->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    choices->setModel(&listModel);
    choices->addView(tableView());
    // The columns as a screen may leave them: the first one hidden, the others moved.
    choices->setColumnVisible("TRANS_CODE", false);
    QHeaderView* header = choices->view()->header();
    // Moves the first column to the end.
    header->moveSection(header->visualIndex(0), header->count() - 1);
    show();
    QItemSelectionModel* chosen = choices->view()->selectionModel();
    list.First();
    list.Next();
    EXPECT_EQ(GridDelegate::sourceRow(choices->view()->currentIndex()), 1); // the cursor's row
    // The cursor is on a row, but extended selection chooses no row by itself.
    EXPECT_TRUE(chosen->selectedRows().isEmpty());                          // ... chosen by no one
    choices->view()->setFocus();
    // Ctrl+A selects every row, whatever the hidden or moved columns.
    QTest::keyClick(choices->view(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(chosen->selectedRows().size(), list.rowCount());
    saveScreenshotAs(screen, "Grid_CtrlA_SelectsEveryRow");
    // A grid of one choice still chooses the row its cursor is on.
    list.Next();
    // First, then Next twice, puts the cursor on source row 2, and the single-choice table selects
    // that row.
    EXPECT_EQ(GridDelegate::sourceRow(table->view()->selectionModel()->selectedRows().value(0)), 2);
}
