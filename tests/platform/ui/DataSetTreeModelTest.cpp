/*
 * Checks that DataSetTreeModel arranges dataset rows as a tree by GROUP_ID and PARENT_ID,
 * labelling each node with DESCRIPT. The fixture creates an in-memory groups dataset and an add
 * helper that appends and posts one row. Its outline helper renders the tree as text for
 * comparison. The tests cover ordering, orphans and cycles, and the model following later row
 * changes.
 */
#include "platform/ui/DataSetTreeModel.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

namespace {

// Groups as (GROUP_ID, PARENT_ID, DESCRIPT) rows in memory.
class DataSetTree : public ::testing::Test {
protected:
    void SetUp() override {
        groups.FieldDefs().append({QStringLiteral("GROUP_ID"), ftInteger, 0});
        groups.FieldDefs().append({QStringLiteral("PARENT_ID"), ftInteger, 0});
        groups.FieldDefs().append({QStringLiteral("DESCRIPT"), ftString, 50});
        groups.CreateDataSet();
    }
    void add(int id, int parent, const char* name) {
        groups.Append();
        groups.FieldByName(QStringLiteral("GROUP_ID"))->setAsInteger(id);
        groups.FieldByName(QStringLiteral("PARENT_ID"))->setAsInteger(parent);
        groups.FieldByName(QStringLiteral("DESCRIPT"))->setAsString(QString::fromLatin1(name));
        groups.Post();
    }
    // "Name(child, child)" for the nodes under `parent`, in order.
    QString outline(const QModelIndex& parent = {}) const {
        QStringList nodes;
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex node = model.index(row, 0, parent);
            // Each child's subtree is rendered first, giving text such as "Head(Finance,
            // Operations(IT)), Cork"; a leaf gets no brackets.
            const QString children = outline(node);
            nodes.append(node.data().toString() +
                         (children.isEmpty() ? QString() : QLatin1Char('(') + children + u')'));
        }
        return nodes.join(QStringLiteral(", "));
    }

    TClientDataSet groups;
    // Rows whose PARENT_ID is 255 become top nodes, as Head and Cork show.
    DataSetTreeModel model{QStringLiteral("GROUP_ID"), QStringLiteral("PARENT_ID"), 255,
                           QStringLiteral("DESCRIPT")};
    // Members are built in declaration order, so the tester attaches to an already built model and
    // is destroyed before it, and the model is destroyed before the dataset.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(DataSetTree, RowsHangUnderTheirParentsInTheirOrder) {
    add(1, 255, "Head");
    add(2, 1, "Finance");
    // IT is added before its parent's row exists, so placing it cannot depend on the order rows
    // are read.
    add(5, 3, "IT"); // before its parent's row
    add(3, 1, "Operations");
    add(6, 255, "Cork");
    model.setDataSet(&groups);
    EXPECT_EQ(outline(), QStringLiteral("Head(Finance, Operations(IT)), Cork"));
    EXPECT_EQ(model.indexOfKey(5).data().toString(), QStringLiteral("IT"));
    EXPECT_EQ(model.indexOfKey(5).data(DataSetTreeModel::KeyRole).toInt(), 5);
    // indexOfKey looks a node up by GROUP_ID; there is no group 4, so the index is invalid.
    EXPECT_FALSE(model.indexOfKey(4).isValid());
}

TEST_F(DataSetTree, OrphansAndCyclesBecomeTopNodes) {
    add(1, 255, "Head");
    add(2, 9, "Orphan");  // no such parent
    add(3, 3, "Self");    // its own parent
    add(4, 5, "Cycle A"); // 4 and 5 are each other's parent
    add(5, 4, "Cycle B");
    add(6, 4, "Under A");
    model.setDataSet(&groups);
    // Of the pair 4 and 5, Cycle A ends up on top holding Cycle B and Under A, and the
    // self-parented row stands alone.
    EXPECT_EQ(outline(), QStringLiteral("Head, Orphan, Self, Cycle A(Cycle B, Under A)"));
}

TEST_F(DataSetTree, FollowsTheRowsOfItsDataSet) {
    add(1, 255, "Head");
    model.setDataSet(&groups);
    add(2, 1, "Finance");
    EXPECT_EQ(outline(), QStringLiteral("Head(Finance)"));
    groups.First();
    groups.Edit();
    groups.FieldByName(QStringLiteral("DESCRIPT"))->setAsString(QStringLiteral("Head Office"));
    groups.Post();
    EXPECT_EQ(outline(), QStringLiteral("Head Office(Finance)"));
    groups.First();
    // Deleting Head leaves Finance without a parent row, so it moves up to the top.
    groups.Delete();
    EXPECT_EQ(outline(), QStringLiteral("Finance"));
    model.setDataSet(nullptr);
    EXPECT_EQ(model.rowCount(), 0);
    model.setDataSet(&groups);
    groups.Close();
    EXPECT_EQ(model.rowCount(), 0);
}

} // namespace
