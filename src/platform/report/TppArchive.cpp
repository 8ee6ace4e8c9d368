#include "TppArchive.h"

#include "Exception.h"

#include <QCborArray>
#include <QCborStreamReader>
#include <QCborValue>
#include <QFile>

namespace {

QCborMap fontToCbor(const TppFont& f) {
    return QCborMap{{QStringLiteral("name"), f.Name},
                    {QStringLiteral("size"), f.Size},
                    {QStringLiteral("bold"), f.Bold},
                    {QStringLiteral("italic"), f.Italic},
                    {QStringLiteral("underline"), f.Underline},
                    {QStringLiteral("color"), qint64(f.Color.rgba())}};
}

TppFont fontFromCbor(const QCborMap& m) {
    TppFont f;
    f.Name = m.value(QStringLiteral("name")).toString();
    f.Size = m.value(QStringLiteral("size")).toDouble();
    f.Bold = m.value(QStringLiteral("bold")).toBool();
    f.Italic = m.value(QStringLiteral("italic")).toBool();
    f.Underline = m.value(QStringLiteral("underline")).toBool();
    f.Color = QColor::fromRgba(QRgb(m.value(QStringLiteral("color")).toInteger()));
    return f;
}

[[noreturn]] void notAnArchive(const QString& fileName) {
    throw EInOutError(QStringLiteral("100560|\"%1\" is not a report archive this program can read.")
                          .arg(fileName));
}

} // namespace

namespace TppArchive {

QCborMap PageToCbor(const TppPage& page) {
    QCborArray commands;
    for (const TppDrawCommand& c : page.Commands) {
        QCborMap m{{QStringLiteral("k"), int(c.kind)},
                   {QStringLiteral("band"), c.band},
                   {QStringLiteral("user"), c.userName},
                   {QStringLiteral("rect"),
                    QCborArray{c.rect.left(), c.rect.top(), c.rect.width(), c.rect.height()}}};
        if (c.kind == TppDrawCommand::Text) {
            m.insert(QStringLiteral("text"), c.text);
            m.insert(QStringLiteral("font"), fontToCbor(c.font));
            m.insert(QStringLiteral("align"), int(c.alignment));
            m.insert(QStringLiteral("wrap"), c.wordWrap);
            m.insert(QStringLiteral("pageText"), int(c.pageText));
        }
        if (c.kind == TppDrawCommand::Image)
            m.insert(QStringLiteral("image"), c.image);
        m.insert(QStringLiteral("transparent"), c.transparent);
        m.insert(QStringLiteral("brush"), QCborArray{qint64(c.brushColor.rgba()), c.brushStyle});
        m.insert(QStringLiteral("shape"), int(c.shapeType));
        m.insert(QStringLiteral("pen"),
                 QCborArray{qint64(c.penColor.rgba()), c.penWidth, c.penStyle});
        commands.append(m);
    }
    return QCborMap{
        {QStringLiteral("no"), page.PageNo},
        {QStringLiteral("size"), QCborArray{page.PaperSize.width(), page.PaperSize.height()}},
        {QStringLiteral("commands"), commands}};
}

TppPage PageFromCbor(const QCborMap& map) {
    TppPage page;
    page.PageNo = int(map.value(QStringLiteral("no")).toInteger());
    const QCborArray size = map.value(QStringLiteral("size")).toArray();
    page.PaperSize = QSizeF(size.at(0).toDouble(), size.at(1).toDouble());
    for (const QCborValue& v : map.value(QStringLiteral("commands")).toArray()) {
        const QCborMap m = v.toMap();
        TppDrawCommand c;
        c.kind = TppDrawCommand::Kind(m.value(QStringLiteral("k")).toInteger());
        c.band = m.value(QStringLiteral("band")).toString();
        c.userName = m.value(QStringLiteral("user")).toString();
        const QCborArray r = m.value(QStringLiteral("rect")).toArray();
        c.rect =
            QRectF(r.at(0).toDouble(), r.at(1).toDouble(), r.at(2).toDouble(), r.at(3).toDouble());
        c.text = m.value(QStringLiteral("text")).toString();
        if (m.contains(QStringLiteral("font")))
            c.font = fontFromCbor(m.value(QStringLiteral("font")).toMap());
        c.alignment = TppTextAlignment(m.value(QStringLiteral("align")).toInteger());
        c.wordWrap = m.value(QStringLiteral("wrap")).toBool();
        c.pageText = TppPageText(m.value(QStringLiteral("pageText")).toInteger());
        c.image = m.value(QStringLiteral("image")).toByteArray();
        c.transparent = m.value(QStringLiteral("transparent")).toBool(true);
        const QCborArray brush = m.value(QStringLiteral("brush")).toArray();
        c.brushColor = QColor::fromRgba(QRgb(brush.at(0).toInteger()));
        c.brushStyle = quint8(brush.at(1).toInteger());
        c.shapeType = TppDrawCommand::ShapeType(m.value(QStringLiteral("shape")).toInteger());
        const QCborArray pen = m.value(QStringLiteral("pen")).toArray();
        c.penColor = QColor::fromRgba(QRgb(pen.at(0).toInteger()));
        c.penWidth = pen.at(1).toDouble();
        c.penStyle = quint8(pen.at(2).toInteger());
        page.Commands.append(c);
    }
    return page;
}

Contents Read(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(
            QStringLiteral("100560|The report archive \"%1\" could not be opened.\r\n%2")
                .arg(fileName, file.errorString()));
    QCborStreamReader reader(&file);
    const QCborMap head = QCborValue::fromCbor(reader).toMap();
    if (head.value(QStringLiteral("format")).toString() != QLatin1String(kFormat) ||
        head.value(QStringLiteral("version")).toInteger() < 1 ||
        head.value(QStringLiteral("version")).toInteger() > kVersion)
        notAnArchive(fileName);
    Contents contents;
    // Each page is a top-level item of its own: the reader parses the next one on request.
    for (reader.reparse(); reader.lastError() == QCborError::NoError && reader.isMap();
         reader.reparse())
        contents.pages.append(PageFromCbor(QCborValue::fromCbor(reader).toMap()));
    if (reader.lastError() != QCborError::NoError && reader.lastError() != QCborError::EndOfFile)
        notAnArchive(fileName);
    contents.pageCount = int(head.value(QStringLiteral("pageCount")).toInteger());
    if (contents.pageCount <= 0)
        contents.pageCount = int(contents.pages.size());
    return contents;
}

} // namespace TppArchive
