/*
 * Turns shapes, lines and images into drawing commands appended to a band image. Each Generate
 * starts from MakeCommand, fills in its own style fields and returns the bottom of the component's
 * box.
 */
#include "platform/report/TppGraphic.h"

#include <QBuffer>

// A shape with no brush is marked transparent, and one with no pen is sent with width 0, so it is
// drawn with no fill or no outline.
double TppShape::Generate(TppBandImage& image) {
    TppDrawCommand c = MakeCommand(TppDrawCommand::Shape);
    c.shapeType = Shape == TppShapeType::stEllipse     ? TppDrawCommand::Ellipse
                  : Shape == TppShapeType::stRoundRect ? TppDrawCommand::RoundRect
                                                       : TppDrawCommand::Rectangle;
    c.transparent = BrushStyle == Qt::NoBrush;
    c.brushColor = BrushColor;
    c.brushStyle = quint8(BrushStyle);
    c.penColor = PenColor;
    c.penStyle = quint8(PenStyle);
    c.penWidth = PenStyle == Qt::NoPen ? 0 : PenWidth;
    const double bottom = c.rect.bottom();
    image.Commands.append(std::move(c));
    return bottom;
}

double TppLine::Generate(TppBandImage& image) {
    TppDrawCommand c = MakeCommand(TppDrawCommand::Line);
    // The full box is kept because the line is cut down to one zero-thickness edge of it, yet the
    // box's bottom is still returned. Example: a box at (10, 5) sized 40 × 8 with lpBottom becomes
    // (10, 13, 40, 0), and 13 is returned.
    const QRectF r = c.rect;
    switch (Position) {
    case TppLinePosition::lpTop:
        c.rect = QRectF(r.left(), r.top(), r.width(), 0);
        break;
    case TppLinePosition::lpBottom:
        c.rect = QRectF(r.left(), r.bottom(), r.width(), 0);
        break;
    case TppLinePosition::lpLeft:
        c.rect = QRectF(r.left(), r.top(), 0, r.height());
        break;
    case TppLinePosition::lpRight:
        c.rect = QRectF(r.right(), r.top(), 0, r.height());
        break;
    }
    c.penColor = Color;
    c.penWidth = Weight;
    c.penStyle = quint8(Style);
    image.Commands.append(std::move(c));
    return r.bottom();
}

double TppImage::Generate(TppBandImage& image) {
    // The picture is encoded as PNG once and the bytes are kept, so later runs reuse them. A null
    // picture leaves the bytes empty.
    if (m_encoded.isEmpty() && !Picture.isNull()) {
        QBuffer buffer(&m_encoded);
        buffer.open(QIODevice::WriteOnly);
        Picture.save(&buffer, "PNG");
    }
    TppDrawCommand c = MakeCommand(TppDrawCommand::Image);
    c.image = m_encoded;
    const double bottom = c.rect.bottom();
    image.Commands.append(std::move(c));
    return bottom;
}
