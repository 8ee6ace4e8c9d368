/*
 * Keeps nodes and edges in deques so that references handed out stay valid as more are added. Each
 * edge is recorded on both endpoints and in a flat list.
 */
#include "datamodule/TGraf.h"

#include <algorithm>

TGrafUzel& TGraf::AddNode(int Value) {
    TGrafUzel& node = m_nodes.emplace_back();
    node.Index = Count() - 1;
    node.Value = Value;
    return node;
}

TGrafUzel& TGraf::GetNode(int Index) {
    // Missing nodes are filled with Value 0, so GetNode(5) on an empty graph creates six nodes.
    while (Count() <= Index)
        AddNode(0);
    return Node(Index);
}

TGrafUzel* TGraf::FindKey(int Key) {
    const auto found = std::find_if(m_nodes.begin(), m_nodes.end(),
                                    [Key](const TGrafUzel& node) { return node.Key == Key; });
    return found == m_nodes.end() ? nullptr : &*found;
}

bool TGraf::AddEdge(int Weight, TGrafUzel& A, TGrafUzel& B) {
    // The check covers both directions, so at most one edge joins any pair, whichever node is
    // passed first.
    if (Adjacent(A, B))
        return false;
    TGrafHrana& edge = m_edgeStore.emplace_back(TGrafHrana{Weight, &B, &A, nullptr});
    TGrafHrana& twin = m_edgeStore.emplace_back(TGrafHrana{Weight, &B, &A, &edge});
    // The twin is stored first so that it has a stable address before the edge points to it.
    edge.Twin = &twin;
    B.Outgoing.append(&edge);
    A.Incoming.append(&twin);
    m_edges.append(&edge);
    return true;
}

bool TGraf::Adjacent(const TGrafUzel& A, const TGrafUzel& B) {
    const auto links = [](const TGrafUzel& from, const TGrafUzel& to) {
        return std::any_of(from.Outgoing.begin(), from.Outgoing.end(),
                           [&to](const TGrafHrana* edge) { return edge->To == &to; });
    };
    return links(A, B) || links(B, A);
}
