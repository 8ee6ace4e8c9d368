#pragma once

#include <QString>

// One navigation node, as a screen or the node loader hands it to the shell.
struct TNodeRecord {
    int ParentID = -1;
    QString FormClass; // registered class name of the node's screen
    int ImageIndex = 1;
    QString Keyfield; // the key among its siblings; empty: the node name
    QString NodeName;
    QString FormArguments;
    int NodeID = -1; // -1: the shell assigns none

    QString Key() const { return Keyfield.isEmpty() ? NodeName : Keyfield; }
};
