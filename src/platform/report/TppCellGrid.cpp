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
        bool ok = false;
        const double number = text.toDouble(&ok);
        at.insert({row, column}, int(cells.size()));
        cells.append({row, column, text, ok, ok ? number : 0});
    }
    m_nextRow = row + 2;
    return cells;
}
