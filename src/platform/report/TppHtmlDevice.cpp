/*
 * Writes reports as HTML in two ways. TppHtmlDevice builds one document in which each page is a
 * table on a grid made from the page's text edges. TppCssDevice writes style rules to its own file
 * and writes the pages, as absolutely placed paragraphs, to an HTML file beside it. It commits
 * both files at the end of the job.
 */
#include "platform/report/TppHtmlDevice.h"

#include "platform/report/TppPageTexts.h"
#include "platform/report/TppReport.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {

// Escapes the text for HTML, turns each newline into a line break, and returns UTF-8 bytes.
QByteArray esc(const QString& text) {
    return text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>")).toUtf8();
}

// Returns the document's opening up to the open body tag. The style-sheet link is added only when
// a name is given.
QByteArray head(const QString& title, const QString& styleSheet = {}) {
    QByteArray h = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                   esc(title) + "</title>\n";
    if (!styleSheet.isEmpty())
        h += "<link rel=\"stylesheet\" href=\"" + esc(styleSheet) + "\">\n";
    return h + "</head>\n<body>\n";
}

} // namespace

void TppHtmlDevice::Begin(QIODevice& out, TppReport& report, int) {
    out.write(head(report.PrinterSetup.DocumentName));
}

// Edges are kept in tenths of a millimetre, and a text's right edge is at least 0.1 mm past its
// left, so each text covers at least one column. Example: texts over 10–40 mm and 25–60 mm give
// edges 100, 250, 400 and 600. That makes three columns of 30.00%, 30.00% and 40.00%, and the
// first text spans two of them.
void TppHtmlDevice::WritePage(QIODevice& out, const TppPage& page) {
    const QList<TppPlacedText> texts = TppPageTexts(page, KnownPageCount());
    // The page's columns: every left and right edge of its texts, so each text spans the columns
    // of its own place and sits under the texts above it as it does on the page.
    auto edge = [](double mm) { return std::lround(mm * 10); };
    std::set<long> edges;
    for (const TppPlacedText& t : texts) {
        edges.insert(edge(t.rect.left()));
        edges.insert(edge(std::max(t.rect.right(), t.rect.left() + 0.1)));
    }
    const std::vector<long> columns(edges.begin(), edges.end());
    auto columnOf = [&](double mm) {
        return int(std::lower_bound(columns.begin(), columns.end(), edge(mm)) - columns.begin());
    };
    // Widths as shares of the page, so a reader with narrower paper shrinks the columns rather
    // than cut off the last.
    const double width = columns.size() > 1 ? double(columns.back() - columns.front()) : 1;
    // Gives each column's share of the span from the first edge to the last. With fewer than two
    // edges, no share is ever asked for.
    auto share = [&](long tenthsOfMm) {
        return QByteArray::number(100.0 * double(tenthsOfMm) / width, 'f', 2) + '%';
    };
    out.write("<table class=\"page\" id=\"page" + QByteArray::number(page.PageNo) +
              "\" cellspacing=\"0\" cellpadding=\"1\" width=\"100%\" "
              "style=\"table-layout:fixed\">\n<colgroup>");
    for (size_t i = 1; i < columns.size(); ++i)
        out.write("<col width=\"" + share(columns[i] - columns[i - 1]) + "\">");
    out.write("</colgroup>\n");
    // Column i spans from edge i to edge i + 1; the first edge is the leftmost text's.
    double rowTop = -1000;
    int at = -1; // the open row's next free column; -1: no row open
    for (const TppPlacedText& t : texts) {
        const int a = columnOf(t.rect.left());
        const int b = columnOf(std::max(t.rect.right(), t.rect.left() + 0.1));
        // A new line of the page, or a text over one already in the row: a row of its own.
        if (at < 0 || std::abs(t.rect.top() - rowTop) > 0.5 || a < at) {
            out.write(at < 0 ? "<tr>" : "</tr>\n<tr>");
            at = 0;
            rowTop = t.rect.top();
        }
        // An empty cell fills the columns between the last text and this one, so this text keeps
        // its horizontal place.
        if (a > at)
            out.write("<td colspan=\"" + QByteArray::number(a - at) + "\"></td>");
        const TppDrawCommand& c = *t.command;
        const char* align = c.alignment == TppTextAlignment::taRightJustified ? "right"
                            : c.alignment == TppTextAlignment::taCentered     ? "center"
                                                                              : "left";
        QByteArray style = "font-size:" + QByteArray::number(c.font.Size) + "pt";
        if (c.font.Bold)
            style += ";font-weight:bold";
        if (c.font.Italic)
            style += ";font-style:italic";
        out.write("<td colspan=\"" + QByteArray::number(b - a) + "\" align=\"" + align +
                  "\" style=\"" + style + "\">" + esc(t.text) + "</td>");
        at = b;
    }
    // A page with no texts gets only an empty table.
    if (at >= 0)
        out.write("</tr>\n");
    out.write("</table>\n<hr>\n");
}

void TppHtmlDevice::End(QIODevice& out, int) {
    out.write("</body>\n</html>\n");
}

TppCssDevice::TppCssDevice(const QString& fileName) : TppFileDevice(fileName) {}

// Keeps the directory and every suffix but the last: "out/sales.q1.css" gives "out/sales.q1.html".
QString TppCssDevice::HtmlFileName(const QString& cssFileName) {
    const QFileInfo info(cssFileName);
    return info.path() + u'/' + info.completeBaseName() + QStringLiteral(".html");
}

// The HTML file is opened before the base opens the style sheet. If the HTML cannot be opened,
// WriteFailed raises and the base never starts.
bool TppCssDevice::StartJob(TppReport& report, int pageCount) {
    m_html = std::make_unique<QSaveFile>(HtmlFileName(FileName()));
    if (!m_html->open(QIODevice::WriteOnly))
        WriteFailed(m_html->fileName(), m_html->errorString());
    return TppFileDevice::StartJob(report, pageCount);
}

// Here out is the style-sheet file. The HTML links to it by bare file name, which resolves because
// both files sit in one directory.
void TppCssDevice::Begin(QIODevice& out, TppReport& report, int) {
    out.write(".page { position: relative; border: 1px solid #808080; margin: 8px; "
              "background: white; }\n"
              ".t { position: absolute; white-space: pre; overflow: hidden; margin: 0; }\n"
              ".c { text-align: center; }\n.r { text-align: right; }\n"
              ".b { font-weight: bold; }\n.i { font-style: italic; }\n.u { text-decoration: "
              "underline; }\n");
    m_title = report.PrinterSetup.DocumentName;
    m_html->write(head(m_title, QFileInfo(FileName()).fileName()));
}

// Writes to the HTML file, not to out. Each page is a div the size of the paper in millimetres,
// and because .page is positioned relatively, each paragraph's left and top are measured from the
// page's corner.
void TppCssDevice::WritePage(QIODevice&, const TppPage& page) {
    auto mm = [](double v) { return QByteArray::number(v, 'f', 2) + "mm"; };
    m_html->write("<div class=\"page\" style=\"width:" + mm(page.PaperSize.width()) +
                  ";height:" + mm(page.PaperSize.height()) + "\">\n");
    for (const TppPlacedText& t : TppPageTexts(page, KnownPageCount())) {
        const TppDrawCommand& c = *t.command;
        QByteArray cls = "t";
        if (c.alignment == TppTextAlignment::taCentered)
            cls += " c";
        else if (c.alignment == TppTextAlignment::taRightJustified)
            cls += " r";
        if (c.font.Bold)
            cls += " b";
        if (c.font.Italic)
            cls += " i";
        if (c.font.Underline)
            cls += " u";
        m_html->write("<p class=\"" + cls + "\" style=\"left:" + mm(t.rect.left()) + ";top:" +
                      mm(t.rect.top()) + ";width:" + mm(t.rect.width()) + ";font-family:'" +
                      esc(c.font.Name) + "';font-size:" + QByteArray::number(c.font.Size) +
                      "pt\">" + esc(t.text) + "</p>\n");
    }
    m_html->write("</div>\n");
}

// The base ends its own file first. The HTML is committed only after that returns, and a failed
// commit raises.
void TppCssDevice::EndJob(int pageCount) {
    m_html->write("</body>\n</html>\n");
    TppFileDevice::EndJob(pageCount);
    if (!m_html->commit())
        WriteFailed(m_html->fileName(), m_html->errorString());
    m_html.reset();
}

// This can run before StartJob has made the HTML file, hence the check. Cancelling discards
// whatever was written to it.
void TppCssDevice::CancelJob() {
    if (m_html)
        m_html->cancelWriting();
    m_html.reset();
    TppFileDevice::CancelJob();
}
