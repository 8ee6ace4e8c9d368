#include "platform/report/TppPagePainter.h"

#include "platform/report/TppTextMetrics.h"
#include "platform/report/TppTextRuns.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

namespace {

QRectF scaled(const QRectF& r, double f) {
    return {r.left() * f, r.top() * f, r.width() * f, r.height() * f};
}

Qt::Alignment alignmentOf(TppTextAlignment a) {
    switch (a) {
    case TppTextAlignment::taCentered:
        return Qt::AlignHCenter;
    case TppTextAlignment::taRightJustified:
        return Qt::AlignRight;
    case TppTextAlignment::taLeftJustified:
        break;
    }
    return Qt::AlignLeft;
}

QPen penOf(const TppDrawCommand& c, double f) {
    if (c.penWidth <= 0 || c.penStyle == Qt::NoPen)
        return Qt::NoPen;
    QPen pen(c.penColor);
    pen.setWidthF(std::max(1.0, pointsToMillimetres(c.penWidth) * f));
    pen.setStyle(Qt::PenStyle(c.penStyle));
    return pen;
}

// Draws each command; with `runs`, texts go through them where they can and are flushed before
// anything else is drawn, so what is drawn later still covers them.
void PaintCommands(QPainter& painter, const TppPage& page, int pageCount, double f,
                   TppTextRuns* runs) {
    painter.save();
    for (const TppDrawCommand& c : page.Commands) {
        QRectF r = scaled(c.rect, f);
        // A text free to wrap is one line while it fits its box: one wider is cut or wrapped
        // below, and one sized to itself is widened to its text.
        if (c.kind == TppDrawCommand::Text && runs && c.transparent &&
            runs->Add(page.TextOf(c, pageCount), c.font, c.alignment, r, !c.autoSize))
            continue;
        if (runs)
            runs->Flush(painter);
        switch (c.kind) {
        case TppDrawCommand::Text: {
            const QString text = page.TextOf(c, pageCount);
            const QFont font = TppTextMetrics::ToQFont(c.font);
            painter.setFont(font);
            if (c.autoSize) {
                // Sized with the report's metrics; this device's own may need a little more.
                const double w = QFontMetricsF(font, painter.device()).horizontalAdvance(text);
                if (w > r.width()) {
                    if (c.alignment == TppTextAlignment::taRightJustified)
                        r.setLeft(r.right() - w);
                    else if (c.alignment == TppTextAlignment::taCentered)
                        r.adjust(-(w - r.width()) / 2, 0, (w - r.width()) / 2, 0);
                    else
                        r.setWidth(w);
                }
            }
            if (!c.transparent)
                painter.fillRect(r, c.brushColor);
            painter.setPen(c.font.Color);
            // A text sized to itself is never cut where its glyphs reach past their advance.
            const int flags = int(alignmentOf(c.alignment)) | Qt::AlignTop |
                              (c.wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine) |
                              (c.autoSize ? Qt::TextDontClip : 0);
            painter.drawText(r, flags, text);
            break;
        }
        case TppDrawCommand::Shape: {
            painter.setPen(penOf(c, f));
            painter.setBrush(c.brushStyle == Qt::NoBrush
                                 ? QBrush(Qt::NoBrush)
                                 : QBrush(c.brushColor, Qt::BrushStyle(c.brushStyle)));
            if (c.shapeType == TppDrawCommand::Ellipse)
                painter.drawEllipse(r);
            else if (c.shapeType == TppDrawCommand::RoundRect)
                painter.drawRoundedRect(r, 10, 10, Qt::RelativeSize);
            else
                painter.drawRect(r);
            break;
        }
        case TppDrawCommand::Line:
            painter.setPen(penOf(c, f));
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        case TppDrawCommand::Image: {
            QImage image;
            if (image.loadFromData(c.image))
                painter.drawImage(r, image);
            break;
        }
        }
    }
    if (runs)
        runs->Flush(painter);
    painter.restore();
}

} // namespace

namespace TppPagePainter {

void Paint(QPainter& painter, const TppPage& page, int pageCount, double f) {
    PaintCommands(painter, page, pageCount, f, nullptr);
}

void Paint(QPainter& painter, const TppPage& page, int pageCount, double f, TppTextRuns& runs) {
    PaintCommands(painter, page, pageCount, f, &runs);
}

} // namespace TppPagePainter
