/*
 * Holds a graph walk's pending nodes, either in arrival order or, when Ordered, sorted by
 * ascending key.
 */
#include "datamodule/TFronta.h"

#include "datamodule/TGrafUzel.h"

#include <algorithm>

void TFronta::Push(TGrafUzel* node) {
    if (!Ordered) {
        m_nodes.append(node);
        return;
    }
    // The node goes before the first strictly larger key, so with queued keys 3 and 5, a new 5
    // lands after the existing 5.
    const auto larger =
        std::find_if(m_nodes.begin(), m_nodes.end(),
                     [node](const TGrafUzel* queued) { return queued->Key > node->Key; });
    m_nodes.insert(larger, node);
}

TGrafUzel* TFronta::Pop() {
    return m_nodes.takeFirst();
}
