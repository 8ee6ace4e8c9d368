/*
 * Paints a band header: each band's caption centred across the columns that belong to it. setBands
 * stores the captions and each column's band index, then repaints. bandRect joins the sections of
 * a band's columns. paintEvent paints scrolling bands first, clipped to the scrolling area, and
 * fixed bands after them, so fixed bands cover the others.
 */
#include "platform/ui/GridBandHeader.h"

#include <QPainter>

void GridBandHeader::setBands(QStringList captions, std::vector<int> bandOfColumn) {
    m_captions = std::move(captions);
    m_bandOfColumn = std::move(bandOfColumn);
    update();
}

QRect GridBandHeader::bandRect(int band) const {
    // Starts null, and uniting with a null rect yields the other rect, so a band with no columns
    // gives an empty rect that paintEvent skips.
    QRect united;
    for (size_t column = 0; column < m_bandOfColumn.size(); ++column)
        if (m_bandOfColumn[column] == band)
            united = united.united(sectionRect(int(column)));
    return united;
}

void GridBandHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A band takes its fixedness from the first column listed for it; a band with no columns
    // counts as scrolling.
    const auto fixedBand = [this](int band) {
        for (size_t column = 0; column < m_bandOfColumn.size(); ++column)
            if (m_bandOfColumn[column] == band)
                return isFixed(int(column));
        return false;
    };
    // Fixed bands last: the others scroll under them, their captions kept in sight.
    const QRect scrolling = scrollingArea();
    for (const bool fixed : {false, true})
        for (int band = 0; band < m_captions.size(); ++band) {
            const QRect r = fixed ? bandRect(band) : bandRect(band).intersected(scrolling);
            if (!r.isEmpty() && fixedBand(band) == fixed)
                paintCell(painter, r, m_captions[band], Qt::AlignCenter);
        }
}
