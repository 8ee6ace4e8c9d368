/*
 * Turns one page's placed texts into spreadsheet cells, carrying the row count across pages in
 * m_nextRow. A text whose top is more than 0.5 mm from the current row's first top starts a new
 * row. Its column is its anchor divided by 5 mm. A second text landing in a taken cell is appended
 * to it with a space, and the cell becomes text. After each page one blank row is left.
 */
#include "platform/report/TppCellGrid.h"

#include "platform/report/TppPageTexts.h"

#include <QMap>
#include <algorithm>
#include <cmath>

namespace {
constexpr double kColumnMM = 5;
}

QList<TppCellGrid::Cell> TppCellGrid::AddPage(const TppPage& page, int pageCount) {
    QList<Cell> cells;
    QMap<QPair<int, int>, int> at;
    // A top far from usual positions, so the first text normally opens row m_nextRow.
    double rowTop = -1000;
    int row = m_nextRow - 1;
    for (const TppPlacedText& t : TppPageTexts(page, pageCount)) {
        if (std::abs(t.rect.top() - rowTop) > 0.5) {
            ++row;
            rowTop = t.rect.top();
        }
        // A text's column is where it is anchored: a right-aligned figure under a right-aligned
        // heading shares its column whatever their widths.
        const double anchor =
            t.command->alignment == TppTextAlignment::taRightJustified ? t.rect.right() - 0.01
            : t.command->alignment == TppTextAlignment::taCentered     ? t.rect.center().x()
                                                                       : t.rect.left();
        // Anchors left of the page fall into column 0.
        const int column = std::max(0, int(anchor / kColumnMM));
        const QString text = QString(t.text).replace(u'\n', u' ').trimmed();
        if (auto it = at.find({row, column}); it != at.end()) {
            Cell& c = cells[*it];
            c.text += u' ' + text;
            c.isNumber = false;
            continue;
        }
        const TppDrawCommand& c = *t.command;
        at.insert({row, column}, int(cells.size()));
        cells.append({row, column, text, c.isNumber, c.isNumber ? c.number : 0,
                      c.isNumber ? c.numberFormat : QString()});
    }
    // Skips one row for the blank line. Example: a page using rows 0–3 leaves row 4 blank, and the
    // next page starts at 5. A page without texts moves on by one row.
    m_nextRow = row + 2;
    return cells;
}
