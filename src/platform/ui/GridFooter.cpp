/*
 * Draws a grid's footer row, one right-aligned summary cell per column, from a text source. The
 * texts are fetched lazily: invalidate() only marks them stale and asks for a repaint, and the
 * next paint or text() call refills the cache once.
 */
#include "platform/ui/GridFooter.h"

#include <QPainter>

void GridFooter::setTexts(std::function<std::vector<QString>()> texts) {
    m_source = std::move(texts);
    invalidate();
}

void GridFooter::invalidate() {
    m_stale = true;
    update();
}

const std::vector<QString>& GridFooter::texts() const {
    if (m_stale) {
        // With no source set, the footer is simply empty.
        m_texts = m_source ? m_source() : std::vector<QString>();
        m_stale = false;
    }
    return m_texts;
}

QString GridFooter::text(int column) const {
    const auto& all = texts();
    // The size_t cast turns a negative column into a huge value, so both negative and out-of-range
    // columns give an empty text.
    return size_t(column) < all.size() ? all[size_t(column)] : QString();
}

void GridFooter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const auto& all = texts();
    // Fixed columns last: the others scroll under them.
    for (const bool fixed : {false, true})
        for (size_t column = 0; column < all.size(); ++column) {
            // Hidden sections give an empty rect and are skipped.
            const QRect r = sectionRect(int(column));
            if (!r.isEmpty() && isFixed(int(column)) == fixed)
                paintCell(painter, r, all[column], Qt::AlignRight | Qt::AlignVCenter);
        }
}
