/*
 * Resolves the text a drawing command shows on its page, and dumps a page's commands as lines of
 * text.
 */
#include "platform/report/TppPage.h"

QString TppPage::PageText(TppPageText kind, int pageNo, int pageCount) {
    // Example: PageSetDesc on page 2 with a count of 0 gives "Page 2 of ?"; with a count of 5 it
    // gives "Page 2 of 5".
    const QString count = pageCount > 0 ? QString::number(pageCount) : QStringLiteral("?");
    switch (kind) {
    case TppPageText::PageNo:
        return QString::number(pageNo);
    case TppPageText::PageCount:
        return count;
    case TppPageText::PageSetDesc:
        return QStringLiteral("Page %1 of %2").arg(pageNo).arg(count);
    case TppPageText::PageNoDesc:
        return QStringLiteral("Page %1").arg(pageNo);
    case TppPageText::None:
        break;
    }
    return {};
}

QString TppPage::TextOf(const TppDrawCommand& command, int pageCount) const {
    return command.pageText == TppPageText::None ? command.text
                                                 : PageText(command.pageText, PageNo, pageCount);
}

// Each command gives one line with its kind and its box to one decimal, for example "Detail | Name
// | text | 10.0 5.0 40.0 8.0 | Smith".
QString TppPage::Dump(int pageCount) const {
    QString out;
    for (const TppDrawCommand& c : Commands) {
        static const char* kinds[] = {"text", "shape", "line", "image"};
        out += QStringLiteral("%1 | %2 | %3 | %4 %5 %6 %7 | %8\n")
                   .arg(c.band, c.userName, QLatin1String(kinds[c.kind]))
                   .arg(c.rect.left(), 0, 'f', 1)
                   .arg(c.rect.top(), 0, 'f', 1)
                   .arg(c.rect.width(), 0, 'f', 1)
                   .arg(c.rect.height(), 0, 'f', 1)
                   .arg(TextOf(c, pageCount));
    }
    return out;
}
