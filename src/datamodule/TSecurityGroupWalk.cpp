/*
 * Collects the security groups reachable from an approver's groups by walking the parent-to-child
 * group rows. TGraf keeps each group once as a node keyed by its id, and its queue holds the
 * groups whose children are still to be read. The result lists the keys in node order, with each
 * group once.
 */
#include "datamodule/TSecurityGroupWalk.h"

#include "datamodule/TGraf.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TField.h"

#include <QScopeGuard>

QList<int> TSecurityGroupWalk::Groups(TClientDataSet& ApproverRows, TClientDataSet& GroupRows) {
    TGraf graph;
    graph.Name = QStringLiteral("group security");
    graph.Queue = std::make_unique<TFronta>();

    // Returns null for a group already in the graph. Duplicate approver rows and cycles in the
    // parent links therefore add nothing and cannot keep the walk going.
    const auto addGroup = [&graph](int group) -> TGrafUzel* {
        if (graph.FindKey(group))
            return nullptr;
        TGrafUzel& node = graph.AddNode(0);
        node.Key = group;
        graph.Queue->Push(&node);
        return &node;
    };
    for (ApproverRows.First(); !ApproverRows.Eof(); ApproverRows.Next())
        addGroup(ApproverRows.FieldByName(QStringLiteral("GROUP_ID"))->AsInteger());

    // The guard clears GroupRows' filter however the function exits, an exception included.
    const auto unfilter = qScopeGuard([&GroupRows] {
        GroupRows.setFiltered(false);
        GroupRows.setFilter(QString());
    });
    while (!graph.Queue->IsEmpty()) {
        TGrafUzel* parent = graph.Queue->Pop();
        parent->Visited = true;
        GroupRows.setFilter(QStringLiteral("Parent_ID = ") + QString::number(parent->Key));
        GroupRows.setFiltered(true);
        QList<int> children;
        for (GroupRows.First(); !GroupRows.Eof(); GroupRows.Next())
            children << GroupRows.FieldByName(QStringLiteral("group_id"))->AsInteger();
        for (int child : children)
            if (TGrafUzel* node = addGroup(child))
                graph.AddEdge(0, *parent, *node);
    }

    QList<int> groups;
    // Node order is the order in which groups were added: the approver's groups first, then the
    // groups reached from them.
    for (int i = 0; i < graph.Count(); ++i)
        groups << graph.Node(i).Key;
    return groups;
}
