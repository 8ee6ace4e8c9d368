#include "GridFooter.h"

#include <QPainter>

void GridFooter::setTexts(std::vector<QString> texts) {
    m_texts = std::move(texts);
    update();
}

QString GridFooter::text(int column) const {
    return size_t(column) < m_texts.size() ? m_texts[size_t(column)] : QString();
}

void GridFooter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (size_t column = 0; column < m_texts.size(); ++column) {
        const QRect r = sectionRect(int(column));
        if (!r.isEmpty())
            paintCell(painter, r, m_texts[column], Qt::AlignRight | Qt::AlignVCenter);
    }
}
