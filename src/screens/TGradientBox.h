#pragma once

#include <QColor>
#include <QList>
#include <QRect>
#include <QWidget>

// A paint box filled with 20 shrinking rectangles, from its button colour at the right and bottom
// edges to lighter ones toward the top-left corner.
class TGradientBox : public QWidget {
    Q_OBJECT
public:
    struct TBand {
        QRect Rect;
        QColor Colour;
    };
    static constexpr int BandCount = 20;

    explicit TGradientBox(QWidget* parent = nullptr);

    // Each band is lighter by (255 - red) / 20 in every channel; a channel that would pass 255
    // stays at 255.
    static QList<TBand> Bands(const QRect& rect, const QColor& colour);
    static void PaintGradientBox(QPainter& painter, const QRect& rect, const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;
};
