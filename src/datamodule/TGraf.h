#pragma once

#include "datamodule/TFronta.h"
#include "datamodule/TGrafHrana.h"
#include "datamodule/TGrafUzel.h"

#include <QList>
#include <QString>
#include <deque>
#include <memory>

// A directed graph of keyed nodes for walks over trees held as parent links. It owns its nodes
// and edges; pointers to them stay valid while it lives.
class TGraf {
public:
    QString Name;
    std::unique_ptr<TFronta> Queue; // made by the walk that uses the graph

    // A new node at the next index.
    TGrafUzel& AddNode(int Value);
    // The node at Index, adding empty nodes up to it first.
    TGrafUzel& GetNode(int Index);
    // The first node holding Key; null when none does.
    TGrafUzel* FindKey(int Key);
    // An edge from B to A; false, and nothing added, when the two are already adjacent.
    bool AddEdge(int Weight, TGrafUzel& A, TGrafUzel& B);
    static bool Adjacent(const TGrafUzel& A, const TGrafUzel& B);

    int Count() const { return int(m_nodes.size()); }
    TGrafUzel& Node(int Index) { return m_nodes.at(Index); }
    // One entry per edge added.
    const QList<TGrafHrana*>& Edges() const { return m_edges; }

private:
    std::deque<TGrafUzel> m_nodes;
    std::deque<TGrafHrana> m_edgeStore; // every edge and its twin
    QList<TGrafHrana*> m_edges;
};
