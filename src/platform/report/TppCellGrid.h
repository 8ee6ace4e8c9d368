#pragma once

#include "platform/report/TppPage.h"

#include <QList>
#include <QString>

// The texts of pages as spreadsheet cells: a row for each line of a page, a column for each
// 5 mm of the page's width (a text's at its left edge, right edge or centre, as it is aligned), a
// blank row between pages. A number the report prints is a number
// with the report's display format (empty: none); every other text is text, however it reads.
class TppCellGrid {
public:
    struct Cell {
        int row;
        int column;
        QString text;
        bool isNumber;
        double number;
        QString format;
    };
    // The cells of the next page, rows counted on from the pages before.
    QList<Cell> AddPage(const TppPage& page, int pageCount);

private:
    int m_nextRow = 0;
};
