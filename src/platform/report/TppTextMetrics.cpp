/*
 * Measures report texts in millimetres without reference to any screen or printer. Qt font metrics
 * are taken on a one-pixel image set to 72 dots per inch, so sizes come out in points and are then
 * converted. Each thread keeps its own MeasureCache, holding metrics per font and sizes per
 * measure, font, text and box width, so measuring a repeated text again is a hash lookup.
 */
#include "platform/report/TppTextMetrics.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>

namespace {

// Names match case-insensitively; a name with no twin is used as given.
QString familyFor(const QString& name) {
    static const QHash<QString, QString> twins = {
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("helvetica"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
    };
    return twins.value(name.toLower(), name);
}

const QPaintDevice& pointDevice() {
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setDotsPerMeterX(2835); // 72 dpi
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return device;
}

enum class Measure : quint8 { Width, Height, WrappedHeight };
struct TextKey {
    Measure measure;
    TppFont font;
    QString text;
    double width = 0; // of the box a wrapped text fills
    bool operator==(const TextKey&) const = default;
};
size_t qHash(const TextKey& k, size_t seed = 0) {
    return qHashMulti(seed, quint8(k.measure), k.font, k.text, k.width);
}

// Reports measure the same fonts and mostly the same texts on every record: finding a font and
// laying a text out cost far more than remembering what they gave.
class MeasureCache {
public:
    // Metrics are built once per font, against the 72-dpi image.
    const QFontMetricsF& Metrics(const TppFont& font) {
        auto it = m_metrics.find(font);
        if (it == m_metrics.end())
            it = m_metrics.emplace(font, TppTextMetrics::ToQFont(font),
                                   const_cast<QPaintDevice*>(&pointDevice()));
        return *it;
    }
    template <class Measuring> double Size(const TextKey& key, Measuring measure) {
        // When the table reaches its limit it is emptied whole rather than trimmed, so later texts
        // are measured afresh.
        if (const auto it = m_sizes.constFind(key); it != m_sizes.cend())
            return *it;
        // Bounded: a report of many different texts does not keep them all.
        if (m_sizes.size() >= kMaxTexts)
            m_sizes.clear();
        return *m_sizes.insert(key, measure());
    }

private:
    static constexpr qsizetype kMaxTexts = 20'000;
    QHash<TppFont, QFontMetricsF> m_metrics;
    QHash<TextKey, double> m_sizes;
};

MeasureCache& cache() {
    // Each thread has its own cache, so threads measuring at the same time share no hash tables
    // and take no lock.
    thread_local MeasureCache c;
    return c;
}

} // namespace

namespace TppTextMetrics {

QFont ToQFont(const TppFont& font) {
    QFont f(familyFor(font.Name));
    // A size of zero or below falls back to 10 points.
    f.setPointSizeF(font.Size > 0 ? font.Size : 10);
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    f.setUnderline(font.Underline);
    return f;
}

double WidthOf(const QString& text, const TppFont& font) {
    return cache().Size({Measure::Width, font, text}, [&] {
        return pointsToMillimetres(cache().Metrics(font).horizontalAdvance(text));
    });
}

double LineHeight(const TppFont& font) {
    return pointsToMillimetres(cache().Metrics(font).height());
}

double HeightOf(const QString& text, const TppFont& font, double widthMM, bool wordWrap) {
    // The width stays in the key even for unwrapped heights, so one text asked at two widths is
    // stored twice; WidthOf keys use width 0.
    const TextKey key{wordWrap ? Measure::WrappedHeight : Measure::Height, font, text, widthMM};
    return cache().Size(key, [&] {
        // Converts millimetres to points: a 50 mm box is about 141.7 points wide. The height of a
        // million points never limits the text.
        const double width = widthMM * 72.0 / 25.4;
        const QRectF r = cache().Metrics(font).boundingRect(
            QRectF(0, 0, width, 1e6), wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine, text);
        return pointsToMillimetres(r.height());
    });
}

} // namespace TppTextMetrics
