#pragma once

#include "platform/report/TppDrawCommand.h"

#include <QList>
#include <QSizeF>

// One laid-out page: the paper's size and everything drawn on it, in the order drawn.
struct TppPage {
    int PageNo = 0;   // absolute, from 1
    QSizeF PaperSize; // millimetres, as oriented
    QList<TppDrawCommand> Commands;

    // The text a page-dependent command shows; a page count below 1 is not known yet.
    static QString PageText(TppPageText kind, int pageNo, int pageCount);
    QString TextOf(const TppDrawCommand& command, int pageCount) const;
    // One line per command: "band | user name | left top width height | text".
    QString Dump(int pageCount) const;
};
