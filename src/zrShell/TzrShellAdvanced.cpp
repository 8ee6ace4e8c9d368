/*
 * Checks a new node's id against FirstNodeID..LastNodeID before the derived class adds it, and
 * keeps the one shell object in a function-local static.
 */
#include "zrShell/TzrShellAdvanced.h"

#include "platform/data/Exception.h"

int TzrShellAdvanced::AddNode(const TNodeRecord& Node, bool CheckExists) {
    // With ids 1..100, an id of 0 or 101 raises, while -1 skips the check.
    if (Node.NodeID != -1 && (Node.NodeID < FirstNodeID || Node.NodeID > LastNodeID))
        throw Exception(QStringLiteral("The node \"%1\" has the id %2; node ids run from %3 to %4")
                            .arg(Node.NodeName)
                            .arg(Node.NodeID)
                            .arg(FirstNodeID)
                            .arg(LastNodeID));
    return DoAddNode(Node, CheckExists);
}

std::unique_ptr<TzrShellAdvanced>& TzrShellAdvanced::instanceSlot() {
    static std::unique_ptr<TzrShellAdvanced> instance;
    return instance;
}
