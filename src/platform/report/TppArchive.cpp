/*
 * Writes laid-out report pages as CBOR maps and reads an archive file back into pages, checking
 * every value before it becomes part of a page. Read checks the file's size, then nextItem checks
 * the shape of each top-level item with CborShape before Qt decodes it. The first item is the
 * head, and each item after it is a page. pageOf builds a TppPage through a PageCheck made for
 * that page alone, which throws BadArchive when a value leaves its bound. Read and PageFromCbor
 * turn that into the coded EInOutError message. PageToCbor writes only the keys a command's kind
 * uses, and pageOf reads an absent key as Qt's default for an undefined value.
 */
#include "platform/report/TppArchive.h"

#include "platform/data/Exception.h"
#include "platform/report/CborShape.h"

#include <QBuffer>
#include <QCborArray>
#include <QCborValue>
#include <QFile>
#include <QImageReader>
#include <cmath>
#include <stdexcept>

namespace {

// The colour goes out as the non-negative qint64 of its 32-bit ARGB value, which colourOf reads
// back by taking the low 32 bits.
QCborMap fontToCbor(const TppFont& f) {
    return QCborMap{{QStringLiteral("name"), f.Name},
                    {QStringLiteral("size"), f.Size},
                    {QStringLiteral("bold"), f.Bold},
                    {QStringLiteral("italic"), f.Italic},
                    {QStringLiteral("underline"), f.Underline},
                    {QStringLiteral("color"), qint64(f.Color.rgba())}};
}

// The message is code 100560, a bar, then the text. A reason, when given, goes on a new line with
// a full stop added: "…can read.\r\nIt is larger than any report's archive."
[[noreturn]] void notAnArchive(const QString& fileName, const QString& why = {}) {
    throw EInOutError(
        QStringLiteral("100560|\"%1\" is not a report archive this program can read.%2")
            .arg(fileName, why.isEmpty() ? QString() : QStringLiteral("\r\n") + why + u'.'));
}

// What an archive may ask of the program: the reports it writes stay far inside, a file made to
// exhaust its memory or time does not.
constexpr qint64 kMaxFileBytes = qint64(512) << 20;
constexpr int kMaxPages = 100000;
constexpr int kMaxCommandsPerPage = 20000;
// The CBOR items of a page of as many commands, each a map of some fifty items at most.
constexpr qint64 kMaxItemsPerPage = qint64(kMaxCommandsPerPage) * 64;
// Text bounds count UTF-16 code units, as QString::size does. Drawn texts add up per page, and
// names are bounded one by one.
constexpr qsizetype kMaxTextPerCommand = 10000;
constexpr qsizetype kMaxTextPerPage = 500000;
constexpr qsizetype kMaxImageBytes = qsizetype(16) << 20;
// Pixels are summed over all the pictures of one page, from the sizes their heads declare.
constexpr qint64 kMaxImagePixelsPerPage = 40'000'000;
// Lengths are millimetres of either sign, so a position or size lies within ±10 m.
constexpr double kMaxMillimetres = 10000;
constexpr double kMaxFontPoints = 144;
constexpr double kMaxPenPoints = 72;
// What a page may paint in all, in papers: a page of bands, shapes and texts paints a few.
constexpr double kMaxPaintedPapers = 100;

// What is wrong with an archive, for its message.
class BadArchive : public std::runtime_error {
public:
    // what() carries the UTF-8 form of the reason, and why() keeps the QString the coded message
    // is built from.
    explicit BadArchive(const QString& why) : std::runtime_error(why.toStdString()), m_why(why) {}
    const QString& why() const { return m_why; }

private:
    QString m_why;
};

// The checks of one page against the limits above.
class PageCheck {
public:
    // isfinite comes first because NaN fails every comparison and would otherwise pass the range
    // test. A value that is no number reads as 0 and passes.
    double length(const QCborValue& v, bool mayBeNegative, const char* what) {
        const double d = v.toDouble();
        if (!std::isfinite(d) || std::abs(d) > kMaxMillimetres || (!mayBeNegative && d < 0))
            throw BadArchive(QStringLiteral("a page holds a %1 out of range").arg(what));
        return d;
    }
    // Both bounds are inclusive, so a paper side of exactly 1 mm or 10000 mm is accepted.
    double within(const QCborValue& v, double lowest, double highest, const char* what) {
        const double d = v.toDouble();
        if (!std::isfinite(d) || d < lowest || d > highest)
            throw BadArchive(QStringLiteral("a page holds a %1 out of range").arg(what));
        return d;
    }
    // Accepts 0 to highest inclusive, so highest is the last enumerator allowed, for example
    // TppDrawCommand::Image for the kind of command.
    qint64 code(const QCborValue& v, qint64 highest, const char* what) {
        const qint64 n = v.toInteger();
        if (n < 0 || n > highest)
            throw BadArchive(QStringLiteral("a page holds an unknown %1").arg(what));
        return n;
    }
    // A text drawn counts against the page's text; a name has a bound of its own.
    QString text(const QCborValue& v, qsizetype most, bool drawn = true) {
        // The page total grows before the test, so the text that pushes it past 500000 is the one
        // rejected. For example, two texts of 300000 units each pass the per-text bound only if
        // most allows it, and the second brings the total to 600000. Names pass drawn as false and
        // are bounded by most alone.
        const QString t = v.toString();
        if (drawn)
            m_text += t.size();
        if (t.size() > most || m_text > kMaxTextPerPage)
            throw BadArchive(QStringLiteral("a page holds more text than a report's"));
        return t;
    }
    // The paper the commands paint on, and what each paints of it: its box with the pen's width
    // around it, no larger than the paper.
    void setPaper(QSizeF paper) { m_paper = paper; }
    // The pen width is turned from points into millimetres (72 pt = 25.4 mm) and added to each
    // side, each side capped at the paper's. Example: on 210×297 paper, a 300×10 rectangle with a
    // 72 pt pen counts min(325.4, 210) × 35.4 = 7434 mm², against a page limit of 100 × 62370 mm².
    // setPaper must come first, since the limit scales with the paper.
    void paints(const QRectF& rect, double penPoints) {
        const double pen = penPoints * 25.4 / 72;
        m_painted += std::min(std::abs(rect.width()) + pen, m_paper.width()) *
                     std::min(std::abs(rect.height()) + pen, m_paper.height());
        if (m_painted > kMaxPaintedPapers * m_paper.width() * m_paper.height())
            throw BadArchive(QStringLiteral("a page paints more than %1 times its paper")
                                 .arg(kMaxPaintedPapers));
    }
    // An empty byte string means no picture and is returned unchecked. A head QImageReader cannot
    // read yields a negative size, which counts as zero pixels.
    QByteArray image(const QCborValue& v) {
        const QByteArray bytes = v.toByteArray();
        if (bytes.isEmpty())
            return bytes;
        if (bytes.size() > kMaxImageBytes)
            throw BadArchive(QStringLiteral("a page holds a picture larger than a report's"));
        QBuffer buffer;
        buffer.setData(bytes);
        QImageReader reader(&buffer);
        const QSize size = reader.size(); // from the picture's head, before it is decoded
        m_pixels += qint64(std::max(size.width(), 0)) * std::max(size.height(), 0);
        if (m_pixels > kMaxImagePixelsPerPage)
            throw BadArchive(QStringLiteral("a page holds pictures larger than a report's"));
        return bytes;
    }

private:
    // Running totals of one page: drawn text in UTF-16 units, picture pixels, and painted area in
    // mm².
    qsizetype m_text = 0;
    qint64 m_pixels = 0;
    QSizeF m_paper;
    double m_painted = 0;
};

// Takes the low 32 bits of the integer as ARGB, so a negative or wider value wraps in the cast
// rather than failing.
QColor colourOf(const QCborValue& v) {
    return QColor::fromRgba(QRgb(quint32(v.toInteger())));
}

// The font's name has its own bound of 200 and does not count against the page's text. The size
// must lie in 0–144 points.
TppFont fontOf(const QCborMap& m, PageCheck& check) {
    TppFont f;
    f.Name = check.text(m.value(QStringLiteral("name")), 200, false);
    f.Size = check.within(m.value(QStringLiteral("size")), 0, kMaxFontPoints, "font size");
    f.Bold = m.value(QStringLiteral("bold")).toBool();
    f.Italic = m.value(QStringLiteral("italic")).toBool();
    f.Underline = m.value(QStringLiteral("underline")).toBool();
    f.Color = colourOf(m.value(QStringLiteral("color")));
    return f;
}

// One PageCheck per page, so the totals for text, pixels and painted area start at zero on every
// page.
TppPage pageOf(const QCborMap& map) {
    PageCheck check;
    TppPage page;
    // Page numbers from 0 to kMaxPages inclusive are accepted.
    page.PageNo = int(check.code(map.value(QStringLiteral("no")), kMaxPages, "page number"));
    const QCborArray size = map.value(QStringLiteral("size")).toArray();
    // Each paper side must be at least 1 mm, which keeps the painted-area limit in paints above
    // zero.
    page.PaperSize = QSizeF(check.within(size.at(0), 1, kMaxMillimetres, "paper size"),
                            check.within(size.at(1), 1, kMaxMillimetres, "paper size"));
    check.setPaper(page.PaperSize);
    const QCborArray commands = map.value(QStringLiteral("commands")).toArray();
    // The count is tested before reserve, so the reservation is bounded by kMaxCommandsPerPage.
    if (commands.size() > kMaxCommandsPerPage)
        throw BadArchive(
            QStringLiteral("a page holds more than %1 drawing commands").arg(kMaxCommandsPerPage));
    page.Commands.reserve(commands.size());
    for (const QCborValue& v : commands) {
        const QCborMap m = v.toMap();
        TppDrawCommand c;
        c.kind = TppDrawCommand::Kind(
            check.code(m.value(QStringLiteral("k")), TppDrawCommand::Image, "kind of command"));
        c.band = check.text(m.value(QStringLiteral("band")), 200, false);
        c.userName = check.text(m.value(QStringLiteral("user")), 200, false);
        const QCborArray r = m.value(QStringLiteral("rect")).toArray();
        // One after the other, so that the first value out of range is the one named.
        const double left = check.length(r.at(0), true, "position");
        const double top = check.length(r.at(1), true, "position");
        const double width = check.length(r.at(2), true, "size");
        // Widths and heights may be negative, and paints measures them by their absolute values.
        c.rect = QRectF(left, top, width, check.length(r.at(3), true, "size"));
        c.text = check.text(m.value(QStringLiteral("text")), kMaxTextPerCommand);
        if (m.contains(QStringLiteral("font")))
            c.font = fontOf(m.value(QStringLiteral("font")).toMap(), check);
        c.alignment =
            TppTextAlignment(check.code(m.value(QStringLiteral("align")),
                                        int(TppTextAlignment::taRightJustified), "alignment"));
        c.wordWrap = m.value(QStringLiteral("wrap")).toBool();
        c.autoSize = m.value(QStringLiteral("autoSize")).toBool();
        c.pageText = TppPageText(check.code(m.value(QStringLiteral("pageText")),
                                            int(TppPageText::PageNoDesc), "page text"));
        // Archives written before numbers were kept hold texts only.
        if (const QCborValue number = m.value(QStringLiteral("number"));
            number.isDouble() || number.isInteger()) {
            // A non-finite number leaves the command a text with number 0, but its format is still
            // read and bounded.
            c.isNumber = std::isfinite(number.toDouble());
            c.number = c.isNumber ? number.toDouble() : 0;
            c.numberFormat = check.text(m.value(QStringLiteral("format")), 200, false);
        }
        c.image = check.image(m.value(QStringLiteral("image")));
        // A command without this key is transparent, as toBool(true) defaults.
        c.transparent = m.value(QStringLiteral("transparent")).toBool(true);
        const QCborArray brush = m.value(QStringLiteral("brush")).toArray();
        c.brushColor = colourOf(brush.at(0));
        // Brush styles from Qt::NoBrush up to Qt::DiagCrossPattern pass. Pen styles below are
        // bounded the same way by Qt::DashDotDotLine.
        c.brushStyle = quint8(check.code(brush.at(1), Qt::DiagCrossPattern, "fill"));
        c.shapeType = TppDrawCommand::ShapeType(
            check.code(m.value(QStringLiteral("shape")), TppDrawCommand::RoundRect, "shape"));
        const QCborArray pen = m.value(QStringLiteral("pen")).toArray();
        c.penColor = colourOf(pen.at(0));
        c.penWidth = check.within(pen.at(1), 0, kMaxPenPoints, "pen width");
        c.penStyle = quint8(check.code(pen.at(2), Qt::DashDotDotLine, "kind of line"));
        // Measured after the pen width is read, since the pen widens what the command paints.
        check.paints(c.rect, c.penWidth);
        page.Commands.append(c);
    }
    return page;
}

// The next top-level item, its shape checked before it is decoded.
QCborValue nextItem(const QByteArray& bytes, qsizetype& at) {
    QString why;
    // The item limit of a page also bounds the head item read through here.
    const qsizetype end = CborShape::itemEnd(bytes, at, kMaxItemsPerPage, &why);
    if (end < 0)
        throw BadArchive(why);
    // A value Qt stops decoding half-way (a text that is no UTF-8) leaves a map with a key
    // and no value, which a lookup would read past.
    QCborParserError error;
    // Only the checked bytes are decoded, so what follows the item cannot affect this decode.
    const QCborValue value = QCborValue::fromCbor(bytes.mid(at, end - at), &error);
    if (error.error != QCborError::NoError)
        throw BadArchive(error.errorString());
    // The position moves on only after a clean decode, ready for the next top-level item.
    at = end;
    return value;
}

} // namespace

namespace TppArchive {

// Text keys are written only for text commands, the picture only for image commands, autoSize only
// when set, and number with format only when isNumber. pageOf reads the keys left out as defaults.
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
            if (c.autoSize)
                m.insert(QStringLiteral("autoSize"), true);
            m.insert(QStringLiteral("pageText"), int(c.pageText));
            if (c.isNumber) {
                m.insert(QStringLiteral("number"), c.number);
                m.insert(QStringLiteral("format"), c.numberFormat);
            }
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

// Gives the same coded message as Read, but without the file name, since only a map is at hand.
TppPage PageFromCbor(const QCborMap& map) {
    try {
        return pageOf(map);
    } catch (const BadArchive& e) {
        throw EInOutError(QStringLiteral("100560|%1.").arg(e.why()));
    }
}

// Opening failures report Qt's error text. Every other rejection goes through notAnArchive.
Contents Read(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(
            QStringLiteral("100560|The report archive \"%1\" could not be opened.\r\n%2")
                .arg(fileName, file.errorString()));
    // Tested before readAll, so an oversized file is never read into memory.
    if (file.size() > kMaxFileBytes)
        notAnArchive(fileName, QStringLiteral("It is larger than any report's archive"));
    const QByteArray bytes = file.readAll();
    Contents contents;
    try {
        qsizetype at = 0;
        // A head that is no map reads as an empty map, whose format fails the comparison below.
        const QCborMap head = nextItem(bytes, at).toMap();
        // Only versions 1 to kVersion are read. notAnArchive throws EInOutError, which the
        // BadArchive handler below lets pass unchanged.
        if (head.value(QStringLiteral("format")).toString() != QLatin1String(kFormat) ||
            head.value(QStringLiteral("version")).toInteger() < 1 ||
            head.value(QStringLiteral("version")).toInteger() > kVersion)
            notAnArchive(fileName);
        // Each page is a top-level item of its own.
        while (at < bytes.size()) {
            const QCborValue page = nextItem(bytes, at);
            if (!page.isMap())
                throw BadArchive(QStringLiteral("an item between its pages is no page"));
            // Tested before appending, so at most kMaxPages pages are kept.
            if (contents.pages.size() >= kMaxPages)
                throw BadArchive(QStringLiteral("it holds more than %1 pages").arg(kMaxPages));
            contents.pages.append(pageOf(page.toMap()));
        }
        // A declared count in range wins. Otherwise, as with zero or a missing key, the count is
        // the number of pages read.
        const qint64 pageCount = head.value(QStringLiteral("pageCount")).toInteger();
        contents.pageCount =
            pageCount > 0 && pageCount <= kMaxPages ? int(pageCount) : int(contents.pages.size());
    } catch (const BadArchive& e) {
        notAnArchive(fileName, QStringLiteral("It is damaged: ") + e.why());
    }
    return contents;
}

} // namespace TppArchive
