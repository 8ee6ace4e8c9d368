#include "TppTextMetrics.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>

namespace {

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

} // namespace

namespace TppTextMetrics {

QFont ToQFont(const TppFont& font) {
    QFont f(familyFor(font.Name));
    f.setPointSizeF(font.Size > 0 ? font.Size : 10);
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    f.setUnderline(font.Underline);
    return f;
}

double WidthOf(const QString& text, const TppFont& font) {
    QFontMetricsF m(ToQFont(font), const_cast<QPaintDevice*>(&pointDevice()));
    return pointsToMillimetres(m.horizontalAdvance(text));
}

double LineHeight(const TppFont& font) {
    QFontMetricsF m(ToQFont(font), const_cast<QPaintDevice*>(&pointDevice()));
    return pointsToMillimetres(m.height());
}

double HeightOf(const QString& text, const TppFont& font, double widthMM, bool wordWrap) {
    QFontMetricsF m(ToQFont(font), const_cast<QPaintDevice*>(&pointDevice()));
    const double width = widthMM * 72.0 / 25.4;
    const QRectF r = m.boundingRect(QRectF(0, 0, width, 1e6),
                                    wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine, text);
    return pointsToMillimetres(r.height());
}

} // namespace TppTextMetrics
