#include "GridBandHeader.h"

#include <QPainter>

void GridBandHeader::setBands(QStringList captions, std::vector<int> bandOfColumn) {
    m_captions = std::move(captions);
    m_bandOfColumn = std::move(bandOfColumn);
    update();
}

QRect GridBandHeader::bandRect(int band) const {
    QRect united;
    for (size_t column = 0; column < m_bandOfColumn.size(); ++column)
        if (m_bandOfColumn[column] == band)
            united = united.united(sectionRect(int(column)));
    return united;
}

void GridBandHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (int band = 0; band < m_captions.size(); ++band) {
        const QRect r = bandRect(band);
        if (!r.isEmpty())
            paintCell(painter, r, m_captions[band], Qt::AlignCenter);
    }
}
