#pragma once

#include "platform/report/TppTypes.h"

#include <QColor>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QRectF>

class QPaintDevice;
class QPainter;

// Texts drawn as glyph runs: each distinct text of a font is shaped once for one paint device and
// kept, and texts drawn one after another go out together, one run per font and colour, so that
// a page of many short texts costs what drawing its glyphs costs. A text that does not stand on
// one line inside its box is left to the painter's own text drawing, which cuts or wraps it.
class TppTextRuns {
public:
    explicit TppTextRuns(QPaintDevice* device) : m_device(device) {}

    // Takes the text into the batch at its box (device dots); false when it must be drawn as
    // text instead. `clip`: a text reaching past its box would be cut.
    bool Add(const QString& text, const TppFont& font, TppTextAlignment alignment,
             const QRectF& box, bool clip);
    // Draws the batch; to be called before anything else is drawn over it and at a page's end.
    void Flush(QPainter& painter);

private:
    struct Shaped {
        QList<QGlyphRun> runs;
        double width = 0;   // what must fit the box
        double advance = 0; // what aligns in it
        double height = 0;
    };
    struct ShapedKey {
        TppFont font;
        QString text;
        bool operator==(const ShapedKey&) const = default;
    };
    friend size_t qHash(const ShapedKey& k, size_t seed) {
        return qHashMulti(seed, k.font, k.text);
    }
    struct Batch {
        QRawFont font;
        QColor colour;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    const Shaped& ShapedText(const QString& text, const TppFont& font);
    Batch& BatchFor(const QRawFont& font, const QColor& colour);

    QPaintDevice* m_device;
    QHash<TppFont, QFont> m_fonts;
    QHash<ShapedKey, Shaped> m_shaped;
    QList<Batch> m_batches;
};
