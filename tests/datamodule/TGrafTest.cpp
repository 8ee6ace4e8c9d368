/*
 * Tests three pieces: the TGraf graph, which numbers nodes by index and stores each edge with a
 * twin; the TFronta queue, plain or ordered by node key; and TSecurityGroupWalk::Groups, which
 * reads an approver's groups and a (group, parent) dataset and lists the groups in reach.
 */
#include "datamodule/TGraf.h"
#include "datamodule/TSecurityGroupWalk.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TField.h"

#include <gtest/gtest.h>

// GetNode(3) on a graph of two nodes grows it to four, so node 2 exists too. AddEdge(5, a, b) is
// stored as an edge from b to a in b.Outgoing, and its twin sits in a.Incoming. Edges lists the
// pair once, and a second edge between the same two nodes is refused in either order.
TEST(TGraf, AnEdgeIsStoredWithItsTwinAndOnlyOncePerPairOfNodes) {
    TGraf graph;
    TGrafUzel& a = graph.AddNode(10);
    TGrafUzel& b = graph.AddNode(20);
    TGrafUzel& c = graph.GetNode(3);
    EXPECT_EQ(graph.Count(), 4);
    EXPECT_EQ(c.Index, 3);
    EXPECT_EQ(graph.Node(2).Index, 2);
    EXPECT_EQ(b.Value, 20);

    ASSERT_TRUE(graph.AddEdge(5, a, b));
    ASSERT_EQ(b.Outgoing.size(), 1);
    ASSERT_EQ(a.Incoming.size(), 1);
    TGrafHrana* edge = b.Outgoing.first();
    EXPECT_EQ(edge->From, &b);
    EXPECT_EQ(edge->To, &a);
    EXPECT_EQ(edge->Weight, 5);
    EXPECT_EQ(edge->Twin, a.Incoming.first());
    EXPECT_EQ(edge->Twin->Twin, edge);
    EXPECT_EQ(graph.Edges(), QList<TGrafHrana*>{edge});

    EXPECT_TRUE(TGraf::Adjacent(a, b));
    EXPECT_TRUE(TGraf::Adjacent(b, a));
    EXPECT_FALSE(TGraf::Adjacent(a, c));
    EXPECT_FALSE(graph.AddEdge(0, a, b));
    EXPECT_FALSE(graph.AddEdge(0, b, a));
    EXPECT_TRUE(graph.AddEdge(0, c, a));
    EXPECT_EQ(graph.Edges().size(), 2);
}

// Keys 5, 2, 5, 1, 2 go on nodes 0 to 4. The plain queue pops in push order. The ordered queue
// pops key 1 (node 3), then key 2 (nodes 1, 4), then key 5 (nodes 0, 2), with ties leaving in the
// order pushed.
TEST(TFronta, OrderedKeepsKeysInOrderAndEqualKeysFirstInFirstOut) {
    TGraf graph;
    const QList<int> keys = {5, 2, 5, 1, 2};
    for (int key : keys)
        graph.AddNode(0).Key = key;
    struct Case {
        bool ordered;
        QList<int> popped; // node indexes
    };
    for (const Case& c : QList<Case>{{false, {0, 1, 2, 3, 4}}, {true, {3, 1, 4, 0, 2}}}) {
        SCOPED_TRACE(c.ordered);
        TFronta queue;
        queue.Ordered = c.ordered;
        for (int i = 0; i < graph.Count(); ++i)
            queue.Push(&graph.Node(i));
        QList<int> popped;
        while (!queue.IsEmpty())
            popped << queue.Pop()->Index;
        EXPECT_EQ(popped, c.popped);
    }
}

namespace {

// Datasets in memory: the approver's group rows and the group tree as (group, parent) pairs.
void fill(TClientDataSet& dataSet, const QStringList& columns, const QList<QList<int>>& rows) {
    // A 0 cell is not written, which leaves the field null; the trees use this for a group without
    // a parent.
    for (const QString& column : columns)
        dataSet.FieldDefs().append({column, ftInteger});
    dataSet.CreateDataSet();
    for (const QList<int>& row : rows) {
        dataSet.Append();
        for (int i = 0; i < row.size(); ++i)
            if (row[i] != 0)
                dataSet.Fields()[i]->setAsInteger(row[i]);
        dataSet.Post();
    }
}

} // namespace

// Own groups come first in the order given, then the groups below each, every group once. Own 5
// and 2 give 5, 2, then 7 under 5, then 6 under 2, since 5 is listed already. The loop, 2 under 7
// under 5 under 2, still ends after 5, 7, 2, 6.
TEST(TSecurityGroupWalk, ListsOwnGroupsThenTheGroupsBelowEachOnce) {
    // 2 -> {5, 6}, 5 -> 7; 1 and 3 elsewhere.
    const QList<QList<int>> tree = {{1, 0}, {2, 0}, {3, 1}, {5, 2}, {6, 2}, {7, 5}};
    struct Case {
        const char* name;
        QList<int> own;
        QList<QList<int>> groups;
        QList<int> scope;
    };
    const QList<Case> cases = {
        {"one group", {2}, tree, {2, 5, 6, 7}},
        {"a group below one", {5}, tree, {5, 7}},
        {"a group and one below it", {5, 2}, tree, {5, 2, 7, 6}},
        {"the same the other way", {2, 5}, tree, {2, 5, 6, 7}},
        {"a group twice", {5, 5}, tree, {5, 7}},
        {"none", {}, tree, {}},
        {"a loop", {5}, {{2, 7}, {5, 2}, {6, 2}, {7, 5}}, {5, 7, 2, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TClientDataSet own;
        QList<QList<int>> ownRows;
        for (int group : c.own)
            ownRows << QList<int>{group};
        fill(own, {QStringLiteral("GROUP_ID")}, ownRows);
        TClientDataSet groups;
        fill(groups, {QStringLiteral("GROUP_ID"), QStringLiteral("PARENT_ID")}, c.groups);
        EXPECT_EQ(TSecurityGroupWalk::Groups(own, groups), c.scope);
        // Groups must leave the groups dataset unfiltered once it is done.
        EXPECT_FALSE(groups.Filtered());
    }
}
