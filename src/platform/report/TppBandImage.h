#pragma once

#include "platform/report/TppDrawCommand.h"

#include <QList>

// What one band printed for one record (or one page): its height and its drawing, in millimetres
// from the band's top. Placing it on a page only moves it down.
struct TppBandImage {
    double Height = 0;
    QList<TppDrawCommand> Commands;
    // A group that starts each of its groups on a page of its own.
    bool NewPageBefore = false;
};
