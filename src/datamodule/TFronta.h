#pragma once

#include <QList>

class TGrafUzel;

// The queue of a graph walk. Ordered, it keeps its nodes by key, equal keys first in first out.
class TFronta {
public:
    bool Ordered = false;

    void Push(TGrafUzel* node);
    // The first node; the queue must not be empty.
    TGrafUzel* Pop();
    bool IsEmpty() const { return m_nodes.isEmpty(); }
    int Count() const { return int(m_nodes.size()); }

private:
    QList<TGrafUzel*> m_nodes;
};
