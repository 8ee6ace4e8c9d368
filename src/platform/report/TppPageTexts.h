#pragma once

#include "platform/report/TppPage.h"

#include <QList>

// The texts of a page in reading order (top to bottom, then left to right), for the devices that
// write text rather than pictures. Empty texts are left out.
struct TppPlacedText {
    QRectF rect;
    QString text;
    const TppDrawCommand* command;
};

QList<TppPlacedText> TppPageTexts(const TppPage& page, int pageCount);
