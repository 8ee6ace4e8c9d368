#include "AbsenceRows.h"
#include "Screenshot.h"
#include "TempFolder.h"
#include "ThousandEmployees.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridBandHeader.h"
#include "platform/ui/GridExport.h"
#include "platform/ui/GridFilterRow.h"
#include "platform/ui/GridFooter.h"
#include "platform/ui/GridGroupByPanel.h"
#include "platform/ui/GroupModel.h"
#include "platform/ui/IconList.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QColor kTakenColour(200, 0, 0);

QIcon solid(const QColor& colour) {
    QPixmap picture(16, 16);
    picture.fill(colour);
    return QIcon(picture);
}

// Presses, moves and lets go the left button as the user would; the widget that took the press
// hears the rest, wherever the pointer goes.
void mouse(QWidget* target, QEvent::Type type, const QPoint& at) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// The nine absences in a table view whose "Taken" column shows a picture and a text by value.
struct AbsenceList : ::testing::Test {
    TClientDataSet types;
    TClientDataSet list;
    DataSetModel typeModel;
    DataSetModel listModel;
    IconList takenImages;
    Grid grid;

    void SetUp() override {
        fillAbsenceTypes(types);
        fillNineAbsences(list);
        typeModel.setDataSet(&types);
        listModel.setDataSet(&list);
        GridColumn absence("TRANS_CODE", "Absence", GridColumnKind::Lookup);
        absence.lookup.list = &typeModel;
        GridColumn minutes("HOURS", "Minutes");
        minutes.footerSummary = GridSummaryKind::Sum;
        GridColumn taken("TAKEN", "Taken", GridColumnKind::Image);
        takenImages.set(0, solid(kTakenColour));
        taken.images = &takenImages;
        taken.imageItems = {{"T", 0, "Taken"}, {"F", -1, "Planned"}};
        GridView view("cxTRAN_LIST_TV");
        view.columns = {taken, absence, GridColumn("SURNAME", "Surname"), minutes};
        grid.setObjectName("cxTrans_List");
        grid.addView(view);
        grid.setModel(&listModel);
        grid.resize(700, 400);
    }
    void show() {
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        grid.fitColumnsToContent();
    }
    QStringList shownSurnames() const {
        QStringList names;
        const QAbstractItemModel* rows = grid.view()->model();
        const int column = listModel.columnOf("SURNAME");
        const auto add = [&](const QModelIndex& parent) {
            for (int row = 0; row < rows->rowCount(parent); ++row)
                names << rows->index(row, column, parent).data().toString();
        };
        const auto* groups = grid.groupModel();
        if (groups->groupColumn() < 0)
            add({});
        for (int g = 0; groups->groupColumn() >= 0 && g < groups->groupCount(); ++g)
            add(groups->index(g, 0));
        return names;
    }
    QLineEdit* filterBox(const char* field) const { return grid.filterRow()->editor(field); }
    // Whether the cell's left end, where its picture goes, shows the colour.
    bool pictured(int row, const QColor& colour) const {
        const QRect r = grid.view()->visualRect(grid.cell(row, "TAKEN"));
        const QImage shot = grid.view()->viewport()->grab().toImage();
        for (int x = r.left(); x < r.left() + 24 && x <= r.right(); ++x)
            if (shot.pixelColor(x, r.center().y()) == colour)
                return true;
        return false;
    }
};

} // namespace

TEST_F(AbsenceList, AnImageColumnPaintsItsValuesPictureBesideTheTextThatIsSearchedAndExported) {
    show();
    EXPECT_TRUE(pictured(2, kTakenColour));  // Brown, taken (Smith's row is the current one)
    EXPECT_FALSE(pictured(1, kTakenColour)); // Jones, planned: no picture
    const QModelIndex taken = grid.cell(0, "TAKEN");
    EXPECT_EQ(grid.delegate()->textOf(taken), "Taken");
    EXPECT_EQ(grid.delegate()->textOf(grid.cell(1, "TAKEN")), "Planned");
    // A picture is shown, never edited.
    grid.view()->setCurrentIndex(taken);
    grid.view()->edit(taken);
    EXPECT_EQ(grid.view()->indexWidget(taken), nullptr);
    EXPECT_EQ(list.FieldByName("TAKEN")->AsString(), "T");

    TempFolder folder;
    GridExport::write(*grid.view()->model(), GridExportFormat::Text, folder.file("taken.txt"),
                      GridExportColumns::shownBy(*grid.view()));
    const QStringList lines = QString::fromUtf8(folder.read("taken.txt")).split('\n');
    EXPECT_EQ(lines[0], "Taken|Absence|Surname|Minutes");
    EXPECT_EQ(lines[1], "Taken|Sick|Smith|900");
    EXPECT_EQ(lines[2], "Planned|Holiday|Jones|1350");
    saveScreenshot(grid);
}

TEST_F(AbsenceList, TheUserFilterKeepsTheRowsWhoseShownTextsContainWhatIsTyped) {
    show();
    EXPECT_FALSE(grid.filterRow()->isVisible());
    grid.setFilterEnabled(true);
    ASSERT_TRUE(grid.filterRow()->isVisible());
    ASSERT_NE(filterBox("SURNAME"), nullptr);
    // Each box stands over its column.
    const QHeaderView* header = grid.view()->header();
    const int surname = listModel.columnOf("SURNAME");
    EXPECT_EQ(filterBox("SURNAME")->width(), header->sectionSize(surname));
    EXPECT_EQ(filterBox("SURNAME")->mapTo(&grid, QPoint()).x(),
              header->mapTo(&grid, QPoint(header->sectionViewportPosition(surname), 0)).x());

    QTest::keyClicks(filterBox("SURNAME"), "SM");
    EXPECT_EQ(shownSurnames(), QStringList({"Smith", "Smyth"}));
    EXPECT_EQ(grid.footerText("HOURS"), "1800"); // the footer sums what is shown
    // A lookup column is filtered by the text it shows, not by its key.
    QTest::keyClicks(filterBox("TRANS_CODE"), "hol");
    EXPECT_EQ(shownSurnames(), QStringList({"Smyth"}));
    EXPECT_EQ(grid.filterText("trans_code"), "hol");
    saveScreenshot(grid, "Filtered");

    // The cursor and the current row still follow each other.
    ASSERT_TRUE(list.Locate("SURNAME", "Smyth"));
    EXPECT_EQ(GridDelegate::sourceRow(grid.view()->currentIndex()), 3);
    ASSERT_TRUE(list.Locate("SURNAME", "Jones"));
    grid.view()->setCurrentIndex(grid.cell(3, "SURNAME"));
    EXPECT_EQ(list.FieldByName("SURNAME")->AsString(), "Smyth");

    grid.setFilterEnabled(false);
    EXPECT_FALSE(grid.filterRow()->isVisible());
    EXPECT_EQ(shownSurnames().size(), 9);
    EXPECT_EQ(grid.footerText("HOURS"), "8100");
    // On again, the texts typed still hold, also for grouped rows.
    grid.setFilterEnabled(true);
    EXPECT_EQ(shownSurnames(), QStringList({"Smyth"}));
    filterBox("TRANS_CODE")->clear();
    grid.setGroupField("TRANS_CODE");
    EXPECT_EQ(grid.groupModel()->groupCount(), 2); // Smith is sick, Smyth on holiday
    EXPECT_EQ(shownSurnames(), QStringList({"Smyth", "Smith"}));
}

TEST_F(AbsenceList, ARowConditionListsItsRowsWhileTheDataSetKeepsEveryRow) {
    show();
    const TField& taken = *list.FieldByName("TAKEN");
    grid.setRowCondition(
        [this, &taken](int row) { return list.valueAt(row, taken).toString() == "T"; });
    EXPECT_EQ(shownSurnames(), QStringList({"Smith", "Brown", "Smyth", "Byrne", "Kelly", "Doyle"}));
    EXPECT_EQ(list.RecordCount(), 9) << "the dataset is not filtered";
    EXPECT_FALSE(list.Filtered());
    EXPECT_EQ(grid.footerText("HOURS"), "5850"); // the footer sums what is shown

    // The cursor and the current row follow each other by the dataset's rows.
    grid.view()->setCurrentIndex(grid.cell(3, "SURNAME"));
    EXPECT_EQ(list.FieldByName("SURNAME")->AsString(), "Smyth");

    // The user's filter narrows it further; off, its texts no longer count, the condition does.
    grid.setFilterEnabled(true);
    QTest::keyClicks(filterBox("SURNAME"), "SM");
    EXPECT_EQ(shownSurnames(), QStringList({"Smith", "Smyth"}));
    grid.setFilterEnabled(false);
    EXPECT_EQ(shownSurnames().size(), 6);

    // A change of a row's values is heard; no condition shows every row again.
    ASSERT_TRUE(list.Locate("SURNAME", "Jones"));
    list.Edit();
    list.FieldByName("TAKEN")->setAsString("T");
    list.Post();
    EXPECT_EQ(shownSurnames().size(), 7);
    grid.setRowCondition({});
    EXPECT_EQ(shownSurnames().size(), 9);
}

TEST_F(AbsenceList, ASortFieldOrdersTheRowsShownWhileTheDataSetKeepsItsOrder) {
    show();
    grid.setSortField("SURNAME");
    EXPECT_EQ(shownSurnames(), QStringList({"Brown", "Byrne", "Doyle", "Jones", "Kelly", "Ryan",
                                            "Smith", "Smyth", "Walsh"}));
    list.First();
    EXPECT_EQ(list.FieldByName("SURNAME")->AsString(), "Smith") << "the dataset's order stays";
    // The cursor and the current row follow each other by the dataset's rows.
    grid.view()->setCurrentIndex(grid.cell(3, "SURNAME"));
    EXPECT_EQ(list.FieldByName("SURNAME")->AsString(), "Smyth");
    EXPECT_EQ(grid.view()->currentIndex().row(), 7);

    // A row being typed stays where it is; rows read again are in order.
    ASSERT_TRUE(list.Locate("SURNAME", "Brown"));
    list.Edit();
    list.FieldByName("SURNAME")->setAsString("Zeta");
    list.Post();
    EXPECT_EQ(shownSurnames().first(), "Zeta");
    TDataPacket rows = list.Data();
    list.setData(rows);
    EXPECT_EQ(shownSurnames().last(), "Zeta");
    grid.setSortField(QString());
    EXPECT_EQ(shownSurnames().first(), "Smith");
}

TEST(GridUserFilter, TurningTheFilterOnFetchesEveryRowOfTheServersDataSet) {
    ThousandEmployees employees;
    TClientDataSet& ds = employees.ds;
    DataSetModel model(&ds);
    Grid grid;
    grid.setModel(&model);
    grid.show();
    ASSERT_LT(ds.RecordCount(), 1000);
    grid.setFilterEnabled(true);
    EXPECT_EQ(ds.RecordCount(), 1000);
    grid.setFilterText("SURNAME", "s99");
    EXPECT_EQ(grid.view()->model()->rowCount(), 11); // S99 and S990 to S999
}

TEST_F(AbsenceList, AColumnDraggedOntoTheGroupByPanelGroupsAndDraggedOffItUngroups) {
    grid.setGroupByPanelVisible(true);
    show();
    GridGroupByPanel* panel = grid.groupByPanel();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->groupCaption().isEmpty());
    // A panel tall enough for its hint, which the grid shows in full.
    EXPECT_GE(panel->height(), panel->fontMetrics().height());
    EXPECT_GE(panel->width(), panel->fontMetrics().horizontalAdvance(GridGroupByPanel::hintText()));
    saveScreenshot(grid, "Ungrouped");

    QHeaderView* header = grid.view()->header();
    QWidget* captions = header->viewport();
    const int absence = listModel.columnOf("TRANS_CODE");
    const QPoint onAbsence(header->sectionViewportPosition(absence) +
                               header->sectionSize(absence) / 2,
                           header->height() / 2);
    const QPoint onPanel = captions->mapFrom(&grid, panel->mapTo(&grid, panel->rect().center()));

    // Along the header the column only moves.
    mouse(captions, QEvent::MouseButtonPress, onAbsence);
    mouse(captions, QEvent::MouseMove, onAbsence + QPoint(40, 0));
    mouse(captions, QEvent::MouseButtonRelease, onAbsence + QPoint(40, 0));
    EXPECT_TRUE(grid.groupField().isEmpty());

    const int visual = header->visualIndex(absence);
    ASSERT_TRUE(list.Locate("SURNAME", "Walsh"));
    mouse(captions, QEvent::MouseButtonPress, onAbsence);
    mouse(captions, QEvent::MouseMove, onAbsence + QPoint(0, -10));
    mouse(captions, QEvent::MouseMove, onPanel);
    EXPECT_TRUE(panel->dropMarked());
    mouse(captions, QEvent::MouseButtonRelease, onPanel);
    EXPECT_FALSE(panel->dropMarked());
    EXPECT_EQ(grid.groupField(), "TRANS_CODE");
    EXPECT_EQ(panel->groupCaption(), "Absence");
    EXPECT_EQ(grid.groupModel()->groupCount(), 3);
    EXPECT_EQ(grid.groupModel()->index(0, 0).data().toString(), "Absence : Holiday");
    EXPECT_EQ(header->visualIndex(absence), visual); // it went nowhere in the header
    QApplication::processEvents();                   // as it is next painted
    EXPECT_EQ(GridDelegate::sourceRow(grid.view()->currentIndex()), 4); // still on Walsh
    // The first column makes room for the indent of the group's rows.
    EXPECT_GE(header->sectionSize(listModel.columnOf("TAKEN")),
              grid.view()->indentation() + grid.fontMetrics().horizontalAdvance("Planned"));
    saveScreenshot(grid, "Grouped");

    // Let go back on the panel, the caption stays; dragged off it, the rows are flat again.
    const QPoint onCaption = panel->captionRect().center();
    mouse(panel, QEvent::MouseButtonPress, onCaption);
    mouse(panel, QEvent::MouseButtonRelease, onCaption + QPoint(5, 0));
    EXPECT_EQ(grid.groupField(), "TRANS_CODE");
    mouse(panel, QEvent::MouseButtonPress, onCaption);
    mouse(panel, QEvent::MouseMove, onCaption + QPoint(0, panel->height() + 30));
    mouse(panel, QEvent::MouseButtonRelease, onCaption + QPoint(0, panel->height() + 30));
    EXPECT_TRUE(grid.groupField().isEmpty());
    EXPECT_TRUE(panel->groupCaption().isEmpty());
    EXPECT_EQ(grid.groupModel()->groupColumn(), -1);

    // Without the panel a caption dragged out groups nothing.
    grid.setGroupByPanelVisible(false);
    mouse(captions, QEvent::MouseButtonPress, onAbsence);
    mouse(captions, QEvent::MouseMove, onAbsence + QPoint(0, -60));
    mouse(captions, QEvent::MouseButtonRelease, onAbsence + QPoint(0, -60));
    EXPECT_TRUE(grid.groupField().isEmpty());
}

TEST_F(AbsenceList, AGridWiderThanItsColumnsShowsTheCaptionsOfTheBandsBetweenItsFixedOnes) {
    GridView week("cxTRAN_LIST_BV_FIXED", {"Absence", "Period", "Time of the absence in minutes"});
    week.bandFixes = {GridBandFix::Left, GridBandFix::None, GridBandFix::Right};
    week.columns = {GridColumn("TRANS_CODE", "Absence"), GridColumn("START_DATE", "Start Date"),
                    GridColumn("END_DATE", "End Date"), GridColumn("HOURS", "Minutes")};
    const int bands[] = {0, 1, 1, 2};
    for (int i = 0; i < 4; ++i)
        week.columns[i].band = bands[i];
    grid.addView(week);
    grid.setActiveView(week.name);
    grid.resize(1200, 300); // the fixed right band stands just after the others, not at the edge
    show();
    const QRect period = grid.bandHeader()->bandRect(1);
    ASSERT_FALSE(period.isEmpty());
    const QImage strip = grid.bandHeader()->grab().toImage();
    QSet<QRgb> colours;
    for (int x = period.left(); x <= period.right(); ++x)
        for (int y = 0; y < strip.height(); ++y)
            colours.insert(strip.pixel(x, y));
    EXPECT_GT(colours.size(), 2) << "the band's caption and frame are painted";
    // Fitted, a band is as wide as its caption needs, though its columns need less.
    EXPECT_GT(grid.bandHeader()->bandRect(2).width(),
              grid.view()->header()->fontMetrics().horizontalAdvance(week.bands[2]));
    saveScreenshot(grid);
}
