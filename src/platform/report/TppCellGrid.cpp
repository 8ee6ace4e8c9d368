#include "TppCellGrid.h"

#include "TppPageTexts.h"

#include <QMap>
#include <cmath>

namespace {
constexpr double kColumnMM = 5;
}

QList<TppCellGrid::Cell> TppCellGrid::AddPage(const TppPage& page, int pageCount) {
    QList<Cell> cells;
    QMap<QPair<int, int>, int> at;
    double rowTop = -1000;
    int row = m_nextRow - 1;
    for (const TppPlacedText& t : TppPageTexts(page, pageCount)) {
        if (std::abs(t.rect.top() - rowTop) > 0.5) {
            ++row;
            rowTop = t.rect.top();
        }
        const int column = int(t.rect.left() / kColumnMM);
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
    m_nextRow = row + 2;
    return cells;
}
