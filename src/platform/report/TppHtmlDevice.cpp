#include "TppHtmlDevice.h"

#include "TppPageTexts.h"
#include "TppReport.h"

#include <QFileInfo>

namespace {

QByteArray esc(const QString& text) {
    return text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>")).toUtf8();
}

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

void TppHtmlDevice::WritePage(QIODevice& out, const TppPage& page) {
    out.write("<table class=\"page\" id=\"page" + QByteArray::number(page.PageNo) + "\">\n");
    double rowTop = -1000;
    bool open = false;
    for (const TppPlacedText& t : TppPageTexts(page, KnownPageCount())) {
        if (std::abs(t.rect.top() - rowTop) > 0.5) {
            out.write(open ? "</tr>\n<tr>" : "<tr>");
            open = true;
            rowTop = t.rect.top();
        }
        const char* align = t.command->alignment == TppTextAlignment::taRightJustified ? "right"
                            : t.command->alignment == TppTextAlignment::taCentered     ? "center"
                                                                                       : "left";
        out.write("<td align=\"" + QByteArray(align) + "\">" + esc(t.text) + "</td>");
    }
    if (open)
        out.write("</tr>\n");
    out.write("</table>\n<hr>\n");
}

void TppHtmlDevice::End(QIODevice& out, int) {
    out.write("</body>\n</html>\n");
}

TppCssDevice::TppCssDevice(const QString& fileName) : TppFileDevice(fileName) {}

QString TppCssDevice::HtmlFileName(const QString& cssFileName) {
    const QFileInfo info(cssFileName);
    return info.path() + u'/' + info.completeBaseName() + QStringLiteral(".html");
}

bool TppCssDevice::StartJob(TppReport& report, int pageCount) {
    m_html = std::make_unique<QSaveFile>(HtmlFileName(FileName()));
    if (!m_html->open(QIODevice::WriteOnly))
        WriteFailed(m_html->fileName(), m_html->errorString());
    return TppFileDevice::StartJob(report, pageCount);
}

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

void TppCssDevice::EndJob(int pageCount) {
    m_html->write("</body>\n</html>\n");
    TppFileDevice::EndJob(pageCount);
    if (!m_html->commit())
        WriteFailed(m_html->fileName(), m_html->errorString());
    m_html.reset();
}

void TppCssDevice::CancelJob() {
    if (m_html)
        m_html->cancelWriting();
    m_html.reset();
    TppFileDevice::CancelJob();
}
