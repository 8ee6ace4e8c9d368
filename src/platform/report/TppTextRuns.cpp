#include "platform/report/TppTextRuns.h"

#include "platform/report/TppTextMetrics.h"

#include <QPainter>
#include <QTextLayout>

namespace {

// Report texts are mostly repeated captions, dates and figures; a report of many different ones
// does not keep them all.
constexpr qsizetype kMaxShaped = 20'000;
// Device dots a glyph run may stand past its box before drawing it as text would cut it.
constexpr double kSlack = 0.01;

bool HasLineBreakOrTab(const QString& text) {
    for (const QChar c : text)
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return true;
    return false;
}

// Where the edge spaces of an aligned text go is the text drawing's own affair.
bool HasEdgeSpace(const QString& text) {
    return !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
}

} // namespace

const TppTextRuns::Shaped& TppTextRuns::ShapedText(const QString& text, const TppFont& font) {
    const ShapedKey key{font, text};
    if (const auto it = m_shaped.constFind(key); it != m_shaped.cend())
        return *it;
    if (m_shaped.size() >= kMaxShaped)
        m_shaped.clear();
    auto f = m_fonts.constFind(font);
    if (f == m_fonts.cend())
        f = m_fonts.insert(font, QFont(TppTextMetrics::ToQFont(font), m_device));
    // Laid out as the painter lays out a line of text on this device.
    QTextLayout layout(text, *f, m_device);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(0x01000000);
    layout.endLayout();
    return *m_shaped.insert(key, {layout.glyphRuns(), line.naturalTextWidth(),
                                  line.horizontalAdvance(), line.height()});
}

TppTextRuns::Batch& TppTextRuns::BatchFor(const QRawFont& font, const QColor& colour) {
    for (Batch& b : m_batches)
        if (b.colour == colour && b.font == font)
            return b;
    m_batches.append({font, colour, {}, {}});
    return m_batches.last();
}

bool TppTextRuns::Add(const QString& text, const TppFont& font, TppTextAlignment alignment,
                      const QRectF& box, bool clip) {
    if (text.isEmpty())
        return true;
    if (font.Underline || HasLineBreakOrTab(text) ||
        (alignment != TppTextAlignment::taLeftJustified && HasEdgeSpace(text)))
        return false;
    const Shaped& shaped = ShapedText(text, font);
    if (clip && (shaped.width > box.width() + kSlack || shaped.height > box.height() + kSlack))
        return false;
    double x = box.left();
    if (alignment == TppTextAlignment::taRightJustified)
        x = box.right() - shaped.advance;
    else if (alignment == TppTextAlignment::taCentered)
        x = box.left() + (box.width() - shaped.advance) / 2;
    const QPointF origin(x, box.top());
    for (const QGlyphRun& run : shaped.runs) {
        Batch& batch = BatchFor(run.rawFont(), font.Color);
        batch.glyphs += run.glyphIndexes();
        for (const QPointF& at : run.positions())
            batch.positions.append(origin + at);
    }
    return true;
}

void TppTextRuns::Flush(QPainter& painter) {
    for (const Batch& b : m_batches) {
        QGlyphRun run;
        run.setRawFont(b.font);
        run.setGlyphIndexes(b.glyphs);
        run.setPositions(b.positions);
        painter.setPen(b.colour);
        painter.drawGlyphRun(QPointF(), run);
    }
    m_batches.clear();
}
