#pragma once

#include "TppPage.h"

#include <QList>
#include <QString>

// The texts of pages as spreadsheet cells: a row for each line of a page, a column for each
// 5 mm of the page's width, a blank row between pages. Texts that read as numbers are numbers.
class TppCellGrid {
public:
    struct Cell {
        int row;
        int column;
        QString text;
        bool isNumber;
        double number;
    };
    // The cells of the next page, rows counted on from the pages before.
    QList<Cell> AddPage(const TppPage& page, int pageCount);

private:
    int m_nextRow = 0;
};
