/*
 * Paints a widget as nested bands from the palette's button colour, each smaller and lighter, all
 * anchored at the rectangle's top-left corner.
 */
#include "screens/TGradientBox.h"

#include <QPainter>

#include <algorithm>

TGradientBox::TGradientBox(QWidget* parent) : QWidget(parent) {}

QList<TGradientBox::TBand> TGradientBox::Bands(const QRect& rect, const QColor& colour) {
    // The step comes from red alone: colour (200, 100, 50) gives 55 / 20 = 2 per band in every
    // channel; a red above 235 gives step 0 and one flat colour.
    const int step = (255 - colour.red()) / BandCount;
    const int dx = rect.width() / BandCount;
    const int dy = rect.height() / BandCount;
    int red = colour.red();
    int green = colour.green();
    int blue = colour.blue();
    QRect band = rect;
    QList<TBand> bands;
    bands.reserve(BandCount);
    for (int i = 0; i < BandCount; ++i) {
        bands.append({band, QColor(red, green, blue)});
        band.setRight(band.right() - dx);
        band.setBottom(band.bottom() - dy);
        red = std::min(red + step, 255);
        green = std::min(green + step, 255);
        blue = std::min(blue + step, 255);
    }
    return bands;
}

void TGradientBox::PaintGradientBox(QPainter& painter, const QRect& rect, const QColor& colour) {
    // Bands are painted largest first, so each smaller, lighter one covers the top-left of the one
    // before.
    for (const TBand& band : Bands(rect, colour))
        painter.fillRect(band.Rect, band.Colour);
}

void TGradientBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintGradientBox(painter, rect(), palette().color(QPalette::Button));
}
