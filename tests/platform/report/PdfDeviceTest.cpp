// The PDF device against the painter's own text drawing, which the preview shows: both files read
// back by poppler, word by word, with their fonts and pictures.
#include "ForeignReaders.h"
#include "TempFolder.h"
#include "platform/report/TppPagePainter.h"
#include "platform/report/TppPdfDevice.h"
#include "platform/report/TppReport.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>
#include <gtest/gtest.h>

using ForeignReaders::PdfDocument;

namespace {

struct TextCase {
    const char* text;
    TppTextAlignment alignment;
    double width; // mm
    bool autoSize = false;
    bool wordWrap = false;
    bool bold = false;
    bool underline = false;
    const char* font = "Arial";
};

// The texts a report prints, one line each: aligned every way, names beyond ASCII (the Georgian
// one in a font of its own, as no Arial twin has it), texts wider than their boxes, wrapped or
// free to wrap but fitting, sized to themselves, underlined, with spaces at their ends.
const TextCase kTexts[] = {
    {"Days C/F :", TppTextAlignment::taLeftJustified, 40},
    {"1234.50", TppTextAlignment::taRightJustified, 30},
    {"Duration - Summary", TppTextAlignment::taCentered, 80, false, false, true},
    {"Dóra Ólafsdóttir", TppTextAlignment::taLeftJustified, 60},
    {"Łukasz Żółć-Nowak", TppTextAlignment::taRightJustified, 60},
    {"ნინო ბერიძე", TppTextAlignment::taLeftJustified, 60},
    {"A text far wider than the narrow box it stands in", TppTextAlignment::taLeftJustified, 20},
    {"Wrapped into lines within its box", TppTextAlignment::taLeftJustified, 25, false, true},
    {"Bench leave", TppTextAlignment::taLeftJustified, 40, false, true},
    {"Wraps, fits", TppTextAlignment::taRightJustified, 40, false, true},
    {"Centred, wraps, fits", TppTextAlignment::taCentered, 60, false, true},
    {"Sized to itself", TppTextAlignment::taRightJustified, 5, true},
    {"Underlined heading", TppTextAlignment::taLeftJustified, 60, false, false, false, true},
    {"Other ", TppTextAlignment::taLeftJustified, 40},
    {" Total ", TppTextAlignment::taRightJustified, 40},
    {"Printed 16/12/2026", TppTextAlignment::taRightJustified, 60, false, false, false, false,
     "Times New Roman"},
};

QByteArray png() {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Pages of the texts, each over a line and beside a picture: more than wait for the writing
// thread at once.
constexpr int kPages = 7;
QList<TppPage> pages() {
    QList<TppPage> pages;
    for (int no = 1; no <= kPages; ++no) {
        TppPage page;
        page.PageNo = no;
        page.PaperSize = QSizeF(210, 297);
        double top = 10;
        for (const TextCase& t : kTexts) {
            TppDrawCommand line;
            line.kind = TppDrawCommand::Line;
            line.rect = QRectF(10, top + 5, 190, 0);
            page.Commands.append(line);
            TppDrawCommand c;
            c.text = QString::fromUtf8(t.text);
            c.rect = QRectF(20, top, t.width, t.wordWrap ? 15 : 5);
            c.alignment = t.alignment;
            c.autoSize = t.autoSize;
            c.wordWrap = t.wordWrap;
            c.font.Name = QLatin1String(t.font);
            c.font.Size = 9;
            c.font.Bold = t.bold;
            c.font.Underline = t.underline;
            c.font.Color = no % 2 ? Qt::black : Qt::darkBlue;
            page.Commands.append(c);
            top += t.wordWrap ? 18 : 8;
        }
        TppDrawCommand picture;
        picture.kind = TppDrawCommand::Image;
        picture.rect = QRectF(150, 10, 20, 10);
        picture.image = png();
        page.Commands.append(picture);
        pages.append(page);
    }
    return pages;
}

// The most pages the device held at once.
int writeWithDevice(const QList<TppPage>& pages, const QString& file) {
    TppReport report;
    TppPdfDevice device(file);
    EXPECT_TRUE(device.StartJob(report, int(pages.size())));
    for (TppPage page : pages)
        device.ReceivePage(std::move(page));
    device.EndJob(int(pages.size()));
    return device.MaxPagesHeld();
}

// The pages as the preview's painter draws them, each text laid out by the painter.
void writeWithPainter(const QList<TppPage>& pages, const QString& file) {
    QPdfWriter writer(file);
    writer.setResolution(300);
    writer.setPageSize(QPageSize(pages.first().PaperSize, QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    for (const TppPage& page : pages) {
        if (page.PageNo > 1)
            writer.newPage();
        TppPagePainter::Paint(painter, page, int(pages.size()), 300 / 25.4);
    }
}

} // namespace

TEST(PdfDevice, PrintsEveryWordWhereThePaintersOwnTextDrawingDoesInTheSameFonts) {
    REQUIRE_FOREIGN_READERS({"pdfinfo", "pdftotext", "pdffonts", "pdfimages", "pdftoppm", "qpdf"});
    TempFolder dir;
    const QList<TppPage> written = pages();
    EXPECT_LT(writeWithDevice(written, dir.file("device.pdf")), kPages);
    writeWithPainter(written, dir.file("painter.pdf"));
    const PdfDocument device = ForeignReaders::ReadPdf(dir.file("device.pdf"));
    const PdfDocument painter = ForeignReaders::ReadPdf(dir.file("painter.pdf"));

    EXPECT_TRUE(device.checked) << qPrintable(device.checkReport);
    EXPECT_EQ(device.pages, kPages);
    for (const char* name : {"Dóra Ólafsdóttir", "Łukasz Żółć-Nowak", "ნინო ბერიძე"})
        EXPECT_EQ(device.findAll(QString::fromUtf8(name)).size(), kPages)
            << name << "\n"
            << qPrintable(device.text());
    EXPECT_EQ(device.fonts, painter.fonts);
    EXPECT_TRUE(device.fonts.contains("DejaVuSans")) << qPrintable(device.fonts.join(' '));
    EXPECT_TRUE(device.fonts.contains("LiberationSans-Bold")) << qPrintable(device.fonts.join(' '));
    EXPECT_TRUE(device.fonts.contains("LiberationSerif")) << qPrintable(device.fonts.join(' '));
    EXPECT_EQ(device.images, kPages);
    EXPECT_EQ(device.images, painter.images);

    ASSERT_EQ(device.words.size(), painter.words.size()) << qPrintable(device.text());
    for (qsizetype i = 0; i < device.words.size(); ++i) {
        const ForeignReaders::Word& d = device.words[i];
        const ForeignReaders::Word& p = painter.words[i];
        SCOPED_TRACE(p.text.toStdString());
        EXPECT_EQ(d.text, p.text);
        EXPECT_EQ(d.page, p.page);
        // A hundredth of a point: what the two ways' rounding may differ by.
        for (const auto& [a, b] :
             {std::pair{d.left, p.left}, {d.top, p.top}, {d.right, p.right}, {d.bottom, p.bottom}})
            EXPECT_NEAR(a, b, 0.01);
    }

    // And looks the same: cut where the painter cuts, in its colours, lines over words (the first
    // two pages, one of each colour).
    for (int page = 1; page <= 2; ++page) {
        const QImage a = ForeignReaders::RenderPdfPage(dir.file("device.pdf"), page, 100);
        const QImage b = ForeignReaders::RenderPdfPage(dir.file("painter.pdf"), page, 100);
        ASSERT_FALSE(a.isNull());
        ASSERT_EQ(a.size(), b.size());
        int differing = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                differing += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 64;
        // Smoothing of a glyph's edge may differ here and there, never a glyph.
        EXPECT_LT(differing, 20) << "page " << page;
    }
}
