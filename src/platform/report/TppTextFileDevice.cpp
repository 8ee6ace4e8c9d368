#include "platform/report/TppTextFileDevice.h"

#include "platform/report/TppPageTexts.h"

#include <QMap>
#include <algorithm>
#include <cmath>

namespace {
constexpr double kColumnMM = 2.54;
constexpr double kLineMM = 25.4 / 6;
} // namespace

QString TppTextFileDevice::PageText(const TppPage& page, int pageCount) {
    // A line of the file for each line of the page: texts whose tops differ by less than a line
    // of the file still get lines of their own, the later one pushed down.
    QMap<int, QString> lines;
    double rowTop = -1000;
    int line = -1;
    for (const TppPlacedText& t : TppPageTexts(page, pageCount)) {
        if (std::abs(t.rect.top() - rowTop) > 0.5) {
            line = std::max(line + 1, int(std::lround(t.rect.top() / kLineMM)));
            rowTop = t.rect.top();
        }
        const int column = int(std::lround(t.rect.left() / kColumnMM));
        QString& text = lines[line];
        if (text.size() < column)
            text += QString(column - text.size(), u' ');
        else if (!text.isEmpty())
            text += u' ';
        text += QString(t.text).replace(u'\n', u' ');
    }
    QString out;
    int at = lines.isEmpty() ? 0 : lines.firstKey();
    for (auto it = lines.cbegin(); it != lines.cend(); ++it) {
        for (; at < it.key(); ++at)
            out += u'\n';
        out += it.value() + u'\n';
        at = it.key() + 1;
    }
    return out;
}

void TppTextFileDevice::WritePage(QIODevice& out, const TppPage& page) {
    if (!m_first)
        out.write("\f");
    m_first = false;
    out.write(PageText(page, KnownPageCount()).toUtf8());
}
