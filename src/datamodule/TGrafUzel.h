#pragma once

#include <QList>

struct TGrafHrana;

// A node of a TGraf; the graph owns it and its edges.
class TGrafUzel {
public:
    int Index = 0; // its position in the graph
    int Value = 0;
    int Key = 0;
    bool Visited = false;
    QList<TGrafHrana*> Incoming;
    QList<TGrafHrana*> Outgoing;
};
