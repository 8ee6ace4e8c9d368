/*
 * Checks that GroupModel, layered over a DataSetModel that wraps a nine-row absence dataset,
 * passes the table through flat until a group column is set. Once grouped, it shows one parent row
 * for each distinct value, with the matching dataset rows under it. The fixture gives HOURS a sum
 * and SURNAME a count, so group captions and group-row cells carry those summaries. Tests change
 * the dataset or the source model and read the result back through the grouping, most with a
 * QAbstractItemModelTester attached so each reshaping is also checked against Qt's model rules.
 */
#include "platform/ui/GroupModel.h"
#include "AbsenceRows.h"
#include "platform/ui/DataSetModel.h"

#include <QAbstractItemModelTester>
#include <QMap>
#include <gtest/gtest.h>

namespace {
struct GroupedAbsences : ::testing::Test {
    TClientDataSet list;
    DataSetModel source;
    GroupModel groups;

    void SetUp() override {
        fillNineAbsences(list);
        source.setDataSet(&list);
        groups.setSourceModel(&source);
        // One entry per source column; only HOURS and SURNAME get a summary, the rest keep
        // GridColumn's default, so captions list just those two.
        std::vector<GridColumn> columns(size_t(source.columnCount()));
        columns[size_t(source.columnOf("HOURS"))].groupSummary = GridSummaryKind::Sum;
        columns[size_t(source.columnOf("SURNAME"))].groupSummary = GridSummaryKind::Count;
        groups.setColumns(columns);
    }
    int column(const char* name) const { return source.columnOf(name); }
    // Every row an exporter walks: group rows and the rows under them.
    QStringList walk() const {
        QStringList rows;
        // Yields each group's caption followed by the SURNAME of each of its children, in model
        // order.
        for (int g = 0; g < groups.rowCount(); ++g) {
            const QModelIndex group = groups.index(g, 0);
            rows << groups.index(g, 0).data().toString();
            for (int r = 0; r < groups.rowCount(group); ++r)
                rows << groups.index(r, column("SURNAME"), group).data().toString();
        }
        return rows;
    }
};
} // namespace

TEST_F(GroupedAbsences, PassesTheTableThroughFlatUntilItGroups) {
    QAbstractItemModelTester tester(&groups, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(groups.rowCount(), 9);
    EXPECT_EQ(groups.index(3, column("SURNAME")).data().toString(), "Smyth");
    EXPECT_FALSE(groups.hasChildren(groups.index(0, 0)));
    // An appended and posted record must reach the grouped model through the source model, giving
    // ten rows; deleting the last record brings it back to nine.
    list.Append();
    list.FieldByName("SURNAME")->setAsString("Added");
    list.Post();
    EXPECT_EQ(groups.rowCount(), 10);
    list.Last();
    list.Delete();
    EXPECT_EQ(groups.rowCount(), 9);
}

TEST_F(GroupedAbsences, GroupsInTheValuesOrderKeepingTheRowsOrderWithSums) {
    QAbstractItemModelTester tester(&groups, QAbstractItemModelTester::FailureReportingMode::Fatal);
    groups.setGroupColumn(column("TRANS_CODE"));
    EXPECT_EQ(walk(),
              QStringList({"TRANS_CODE : 1 (SURNAME: 4, HOURS: 4500)", "Jones", "Smyth", "Byrne",
                           "Ryan", "TRANS_CODE : 2 (SURNAME: 3, HOURS: 2700)", "Smith", "Walsh",
                           "Doyle", "TRANS_CODE : 3 (SURNAME: 2, HOURS: 900)", "Brown", "Kelly"}));
    // In a group row a column without a summary holds no data, while HOURS holds the group's sum
    // and SURNAME its count.
    EXPECT_FALSE(groups.index(1, column("START_DATE")).data().isValid());
    const QModelIndex sick = groups.index(1, column("HOURS"));
    EXPECT_TRUE(groups.isGroupRow(sick));
    EXPECT_EQ(sick.data().toString(), "2700");
    EXPECT_EQ(groups.index(1, column("SURNAME")).data().toString(), "3");
    EXPECT_FALSE(groups.flags(sick) & Qt::ItemIsEditable);
    // The rows map both ways to the dataset's rows.
    const QModelIndex walsh = groups.index(1, column("SURNAME"), groups.index(1, 0));
    EXPECT_EQ(groups.mapToSource(walsh).row(), 4);
    EXPECT_EQ(groups.mapFromSource(source.index(4, column("SURNAME"))), walsh);
    // A group row has no dataset row behind it.
    EXPECT_FALSE(groups.mapToSource(groups.index(0, 0)).isValid());
    groups.setGroupColumn(-1);
    EXPECT_EQ(groups.rowCount(), 9);
}

TEST_F(GroupedAbsences, AnEditUpdatesTheGroupSumsAndAChangedGroupValueMovesTheRow) {
    QAbstractItemModelTester tester(&groups, QAbstractItemModelTester::FailureReportingMode::Fatal);
    groups.setGroupColumn(column("TRANS_CODE"));
    // Brown, dataset row 2, is in the code-3 group whose sum was 900; setting its hours to 500
    // gives 950, so its old value was 450.
    ASSERT_TRUE(source.setData(source.index(2, column("HOURS")), 500));
    ASSERT_TRUE(source.submit());
    EXPECT_EQ(groups.index(2, column("HOURS")).data().toString(), "950");
    // Moving Brown to code 2 gives Sick four rows and 2700 + 500 = 3200, leaving only Kelly under
    // code 3.
    ASSERT_TRUE(source.setData(source.index(2, column("TRANS_CODE")), 2));
    ASSERT_TRUE(source.submit());
    EXPECT_EQ(groups.rowCount(groups.index(1, 0)), 4);
    EXPECT_EQ(groups.rowCount(groups.index(2, 0)), 1);
    EXPECT_EQ(groups.index(1, column("HOURS")).data().toString(), "3200");
    EXPECT_EQ(groups.mapFromSource(source.index(2, 0)).parent().row(), 1);
}

TEST_F(GroupedAbsences, GroupsNullsFirstAndDatesByDateNotByText) {
    // Undated leaves END_DATE null and February gets a date later than every other row's, so each
    // of the eleven rows forms its own END_DATE group.
    list.Append();
    list.FieldByName("SURNAME")->setAsString("Undated");
    list.Post();
    list.Append();
    list.FieldByName("SURNAME")->setAsString("February"); // "02/02/2026" is first by its text
    list.FieldByName("END_DATE")->setAsDateTime(TDateTime::encodeDate(2026, 2, 2));
    list.Post();
    groups.setGroupColumn(column("END_DATE"));
    ASSERT_EQ(groups.rowCount(), 11);
    // The null group comes first, and its value text is empty, which leaves two spaces before the
    // summary.
    EXPECT_TRUE(groups.index(0, 0).data().toString().startsWith("END_DATE :  ("));
    QStringList order;
    for (int g = 0; g < groups.rowCount(); ++g)
        order << groups.index(0, column("SURNAME"), groups.index(g, 0)).data().toString();
    EXPECT_EQ(order, QStringList({"Undated", "Smith", "Jones", "Brown", "Smyth", "Walsh", "Byrne",
                                  "Kelly", "Ryan", "Doyle", "February"}));
}

TEST_F(GroupedAbsences, CaptionsAskTheValuesTextAsTheyAreShown) {
    QMap<int, QString> names;
    // The map returns an empty string for an unknown code, and the expected captions then show the
    // raw value instead.
    groups.setValueText([&names](const QVariant& value) { return names.value(value.toInt()); });
    groups.setGroupColumn(column("TRANS_CODE"));
    // Until the names are there, the value itself.
    EXPECT_EQ(groups.index(0, 0).data().toString(), "TRANS_CODE : 1 (SURNAME: 4, HOURS: 4500)");
    // Filling the map after grouping still changes the caption, so the text is asked for each time
    // the caption is read.
    names = {{1, "Holiday"}, {2, "Sick"}};
    EXPECT_EQ(groups.index(0, 0).data().toString(),
              "TRANS_CODE : Holiday (SURNAME: 4, HOURS: 4500)");
    EXPECT_EQ(groups.index(2, 0).data().toString(), "TRANS_CODE : 3 (SURNAME: 2, HOURS: 900)");
}

TEST_F(GroupedAbsences, ARowThatChangesItsGroupTakesItsPersistentIndexesAlong) {
    QAbstractItemModelTester tester(&groups, QAbstractItemModelTester::FailureReportingMode::Fatal);
    groups.setGroupColumn(column("TRANS_CODE"));
    const QPersistentModelIndex brown =
        groups.mapFromSource(source.index(2, column("SURNAME"))); // the first in Training
    const QPersistentModelIndex sick = groups.index(1, 0);
    const QPersistentModelIndex training = groups.index(2, 0);
    // Moving both code-3 rows to code 1 empties that group, so it is removed.
    for (const int row : {2, 6}) { // Brown and Kelly: Training is left empty
        ASSERT_TRUE(source.setData(source.index(row, column("TRANS_CODE")), 1));
        ASSERT_TRUE(source.submit());
    }
    EXPECT_EQ(groups.groupCount(), 2);
    EXPECT_EQ(brown.data().toString(), "Brown");
    EXPECT_EQ(brown.parent().row(), 0);
    // The Sick group keeps row 1 because only the group after it disappears.
    EXPECT_EQ(sick.row(), 1);
    EXPECT_FALSE(training.isValid());
}
