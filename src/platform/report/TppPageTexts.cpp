/*
 * Lists a page's non-blank texts with their boxes and sorts them into reading order.
 */
#include "platform/report/TppPageTexts.h"

#include <algorithm>

QList<TppPlacedText> TppPageTexts(const TppPage& page, int pageCount) {
    QList<TppPlacedText> texts;
    for (const TppDrawCommand& c : page.Commands) {
        if (c.kind != TppDrawCommand::Text)
            continue;
        const QString text = page.TextOf(c, pageCount);
        if (!text.trimmed().isEmpty())
            texts.append({c.rect, text, &c});
    }
    // Tops within 0.5 mm count as one line and are ordered by left edge. The stable sort keeps
    // drawing order for texts in the same place.
    std::stable_sort(texts.begin(), texts.end(),
                     [](const TppPlacedText& a, const TppPlacedText& b) {
                         if (std::abs(a.rect.top() - b.rect.top()) > 0.5)
                             return a.rect.top() < b.rect.top();
                         return a.rect.left() < b.rect.left();
                     });
    return texts;
}
