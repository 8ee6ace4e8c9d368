/*
 * Writes a Rich Text document. The header holds a table of two fonts. Each page is a section sized
 * to its paper with zero margins, and each placed text is an absolutely positioned frame on it. A
 * closing brace ends the document. Lengths in millimetres become twips.
 */
#include "platform/report/TppRtfDevice.h"

#include "platform/report/TppPageTexts.h"

#include <cmath>

namespace {
// 1440 twips to the inch over 25.4 mm, rounded, so 210 mm gives 11906.
QByteArray twips(double mm) {
    return QByteArray::number(std::lround(mm * 1440 / 25.4));
}
} // namespace

QByteArray TppRtfDevice::Escape(const QString& text) {
    QByteArray out;
    for (const QChar ch : text) {
        const ushort u = ch.unicode();
        if (ch == u'\\' || ch == u'{' || ch == u'}')
            out += '\\' + QByteArray(1, char(u));
        else if (ch == u'\n')
            out += "\\line ";
        else if (u < 128)
            out += char(u);
        else
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
    }
    return out;
}

void TppRtfDevice::Begin(QIODevice& out, TppReport&, int) {
    out.write(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}\n");
    m_first = true;
}

void TppRtfDevice::WritePage(QIODevice& out, const TppPage& page) {
    const QByteArray w = twips(page.PaperSize.width()), h = twips(page.PaperSize.height());
    // The document's paper size comes from the first page only; every later page opens with \sect.
    if (m_first)
        out.write("\\paperw" + w + "\\paperh" + h + "\\margl0\\margr0\\margt0\\margb0\n");
    else
        out.write("\\sect\n");
    m_first = false;
    // Each page is a section of its own, starting a new page: its frames are placed on it.
    out.write("\\sectd\\sbkpage\\pgwsxn" + w + "\\pghsxn" + h +
              "\\marglsxn0\\margrsxn0\\margtsxn0\\margbsxn0\n");
    for (const TppPlacedText& t : TppPageTexts(page, KnownPageCount())) {
        const TppDrawCommand& c = *t.command;
        // A font name containing "Times" picks f1, and any other picks f0. Sizes are in
        // half-points, so 10 pt gives \fs20.
        QByteArray font =
            c.font.Name.contains(QLatin1String("Times"), Qt::CaseInsensitive) ? "\\f1" : "\\f0";
        font += "\\fs" + QByteArray::number(std::lround(c.font.Size * 2));
        if (c.font.Bold)
            font += "\\b";
        if (c.font.Italic)
            font += "\\i";
        if (c.font.Underline)
            font += "\\ul";
        const char* align = c.alignment == TppTextAlignment::taCentered         ? "\\qc"
                            : c.alignment == TppTextAlignment::taRightJustified ? "\\qr"
                                                                                : "\\ql";
        // The width is at least 1 mm, so a text of zero width still gets a frame.
        out.write("{\\pard\\pvpg\\phpg\\posx" + twips(t.rect.left()) + "\\posy" +
                  twips(t.rect.top()) + "\\absw" + twips(std::max(t.rect.width(), 1.0)) + align +
                  font + ' ' + Escape(t.text) + "\\par}\n");
    }
    // The page's own paragraph, which its frames are anchored to.
    out.write("\\pard\\plain\\fs2\\par\n");
}

void TppRtfDevice::End(QIODevice& out, int) {
    out.write("}\n");
}
