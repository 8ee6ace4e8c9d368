#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// Programs of other makers that read back the files the reports write, so a test sees an export
// as its readers see it: poppler (pdfinfo, pdftotext, pdffonts, pdfimages, pdftoppm) and qpdf for
// PDF, LibreOffice for RTF and HTML (turned into PDF), openpyxl for .xlsx, libwps's wks2csv for
// .wk1 and .wq1. scripts/setup installs them all.
namespace ForeignReaders {

// Empty when every program is there, else what is missing and how to get it.
QString Missing(const QStringList& programs);

// A word as a PDF reader places it, in points from the page's top left corner.
struct Word {
    int page; // from 1
    double left, top, right, bottom;
    QString text;
};

struct Phrase {
    int page = 0; // 0: not found
    double left = 0, top = 0, right = 0, bottom = 0;
    bool found() const { return page > 0; }
};

struct PdfDocument {
    int pages = 0;
    QList<Word> words;
    // The embedded fonts as pdffonts names them, without a subset's tag, sorted.
    QStringList fonts;
    // The pictures as pdfimages lists them.
    int images = 0;
    bool checked = false; // qpdf --check found no fault
    QString checkReport;
    // The words of one line after another, blank-separated, pages separated by form feeds.
    QString text() const;
    // Where the words of `phrase` stand one after another on one line, the first time from
    // `fromPage` on, below `below` on that page.
    Phrase find(const QString& phrase, int fromPage = 1, double below = -1) const;
    QList<Phrase> findAll(const QString& phrase) const;
};

PdfDocument ReadPdf(const QString& fileName);

// A page (from 1) as pdftoppm renders it, in grey at `dpi`; a null image when it failed.
QImage RenderPdfPage(const QString& fileName, int page, int dpi);

// Converts the documents to PDF in one LibreOffice run (its start-up is slow), each into
// `outDir` under its own base name; answers LibreOffice's output when it failed.
QString ConvertWithLibreOffice(const QStringList& fileNames, const QString& outDir);

struct Cell {
    int row;      // from 1
    int column;   // from 1
    QString type; // "s" text, "n" number, as openpyxl types it
    QString value;
    QString numberFormat;
};
QList<Cell> ReadXlsx(const QString& fileName);

// The rows of the first sheet as wks2csv gives them, cells as text.
QList<QStringList> ReadWorksheet(const QString& fileName);

} // namespace ForeignReaders

// Skips the test when a reader is missing, except in CI, where scripts/setup installed them and
// a missing one is a fault of the set-up.
#define REQUIRE_FOREIGN_READERS(...)                                                               \
    do {                                                                                           \
        if (const QString why = ForeignReaders::Missing(__VA_ARGS__); !why.isEmpty()) {            \
            if (qEnvironmentVariableIsSet("CI"))                                                   \
                FAIL() << why.toStdString();                                                       \
            GTEST_SKIP() << why.toStdString();                                                     \
        }                                                                                          \
    } while (false)
