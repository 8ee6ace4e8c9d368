#pragma once

class TGrafUzel;

// An edge of a TGraf. Each edge is stored twice, once in the outgoing list of the node it leaves
// and once as its twin in the incoming list of the node it enters.
struct TGrafHrana {
    int Weight = 0;
    TGrafUzel* From = nullptr;
    TGrafUzel* To = nullptr;
    TGrafHrana* Twin = nullptr;
};
