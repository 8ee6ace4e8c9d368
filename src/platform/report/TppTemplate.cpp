/*
 * Builds a report's layout from a JSON template. The text is parsed first, and only a document
 * whose root is an object replaces the layout. Page settings come from the root's "units",
 * "device" and "paper" keys, and a missing paper value keeps the printer setup's current one. Each
 * entry of "bands" is matched to one of the report's bands by bandOf, and its components are made
 * on that band, placed by place and, for labels, given a font and alignment by textOf.
 * LoadFromText wraps a string in a buffer so the same reading applies.
 */
#include "platform/report/TppTemplate.h"

#include "platform/data/Exception.h"
#include "platform/report/TppGraphic.h"
#include "platform/report/TppReport.h"
#include "platform/report/TppText.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Maps a band's "kind" to the report's own band; an unknown, empty or missing kind gives null, and
// the caller then skips that band with all its components.
TppBand* bandOf(TppReport& r, const QString& kind) {
    if (kind == QLatin1String("title"))
        return r.TitleBand();
    if (kind == QLatin1String("header"))
        return r.HeaderBand();
    if (kind == QLatin1String("detail"))
        return r.DetailBand();
    if (kind == QLatin1String("footer"))
        return r.FooterBand();
    if (kind == QLatin1String("summary"))
        return r.SummaryBand();
    if (kind == QLatin1String("pagestyle"))
        return r.PageStyleBand();
    return nullptr;
}

// Positions and sizes are stored as the template gives them, with no unit conversion; a missing
// key gives an empty name or zero.
void place(TppComponent& c, const QJsonObject& o) {
    c.UserName = o.value(QLatin1String("name")).toString();
    c.Left = o.value(QLatin1String("left")).toDouble();
    c.Top = o.value(QLatin1String("top")).toDouble();
    c.Width = o.value(QLatin1String("width")).toDouble();
    c.Height = o.value(QLatin1String("height")).toDouble();
}

// Font keys missing from "font" fall back to Arial at 10 points, not bold, italic or underlined;
// any alignment other than "center" or "right" is left-justified.
void textOf(TppCustomText& t, const QJsonObject& o) {
    const QJsonObject f = o.value(QLatin1String("font")).toObject();
    t.Font.Name = f.value(QLatin1String("name")).toString(QStringLiteral("Arial"));
    t.Font.Size = f.value(QLatin1String("size")).toDouble(10);
    t.Font.Bold = f.value(QLatin1String("bold")).toBool();
    t.Font.Italic = f.value(QLatin1String("italic")).toBool();
    t.Font.Underline = f.value(QLatin1String("underline")).toBool();
    const QString a = o.value(QLatin1String("alignment")).toString();
    t.Alignment = a == QLatin1String("center")  ? TppTextAlignment::taCentered
                  : a == QLatin1String("right") ? TppTextAlignment::taRightJustified
                                                : TppTextAlignment::taLeftJustified;
    t.WordWrap = o.value(QLatin1String("wordWrap")).toBool();
}

} // namespace

namespace TppTemplate {

void LoadFromStream(TppReport& report, QIODevice& stream) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(stream.readAll(), &error);
    // This check comes before ClearLayout, so text that is not a JSON object throws and leaves the
    // current layout untouched.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw Exception(QStringLiteral("100560|The report template could not be read: %1")
                            .arg(error.errorString()));
    const QJsonObject root = doc.object();
    report.ClearLayout();
    // Any units other than "inches", including none, mean millimetres.
    report.Units = root.value(QLatin1String("units")).toString() == QLatin1String("inches")
                       ? TppUnits::utInches
                       : TppUnits::utMillimeters;
    report.DeviceType = root.value(QLatin1String("device")).toString(report.DeviceType);
    const QJsonObject paper = root.value(QLatin1String("paper")).toObject();
    TppPrinterSetup& p = report.PrinterSetup;
    p.PaperName = paper.value(QLatin1String("name")).toString(p.PaperName);
    p.PaperWidth = paper.value(QLatin1String("width")).toDouble(p.PaperWidth);
    p.PaperHeight = paper.value(QLatin1String("height")).toDouble(p.PaperHeight);
    // One margin serves all four sides; when it is absent, the current top margin is copied to the
    // other three.
    const double margin = paper.value(QLatin1String("margin")).toDouble(p.MarginTop);
    p.MarginTop = p.MarginBottom = p.MarginLeft = p.MarginRight = margin;
    for (const QJsonValue& b : root.value(QLatin1String("bands")).toArray()) {
        const QJsonObject band = b.toObject();
        TppBand* target = bandOf(report, band.value(QLatin1String("kind")).toString());
        if (!target)
            continue;
        // A band without "height" gets height zero.
        target->Height = band.value(QLatin1String("height")).toDouble();
        for (const QJsonValue& cv : band.value(QLatin1String("components")).toArray()) {
            const QJsonObject o = cv.toObject();
            const QString type = o.value(QLatin1String("type")).toString();
            // Components of any other type, or with no type, are skipped.
            if (type == QLatin1String("label")) {
                auto* l = target->Make<TppLabel>(o.value(QLatin1String("caption")).toString());
                place(*l, o);
                textOf(*l, o);
            } else if (type == QLatin1String("shape")) {
                auto* s = target->Make<TppShape>();
                place(*s, o);
                s->BrushStyle = Qt::NoBrush;
            } else if (type == QLatin1String("image")) {
                auto* i = target->Make<TppImage>();
                place(*i, o);
                // The picture comes from base64 text in "data", decoded from its Latin-1 bytes.
                i->Picture.loadFromData(
                    QByteArray::fromBase64(o.value(QLatin1String("data")).toString().toLatin1()));
            }
        }
    }
}

void LoadFromText(TppReport& report, const QString& text) {
    // The UTF-8 bytes and the buffer over them last only for this call, which is enough because
    // LoadFromStream reads all of the text at once.
    QByteArray bytes = text.toUtf8();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    LoadFromStream(report, buffer);
}

} // namespace TppTemplate
