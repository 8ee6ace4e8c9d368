/*
 * Runs reader programs as child processes and turns what they print into the structures the tests
 * inspect. Every program goes through run, which waits with a timeout and collects the exit code,
 * standard output and standard error. ReadPdf combines pdfinfo, qpdf, pdffonts, pdfimages and
 * pdftotext -bbox into one PdfDocument, whose text, find and findAll then work on its word list
 * alone. ReadXlsx runs a script under Python, and ReadWorksheet parses wks2csv's CSV. Missing
 * tells which programs are absent and which Debian package provides each.
 */
#include "ForeignReaders.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>

namespace ForeignReaders {

namespace {

// Debian's own Python, which has Debian's python3-openpyxl.
const QString kPython = QStringLiteral("/usr/bin/python3");

// exitCode stays -1 when the program did not start, timed out or crashed; err then holds the
// reason.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run run(const QString& program, const QStringList& arguments, int seconds = 60) {
    QProcess p;
    p.start(program, arguments);
    Run r;
    if (!p.waitForStarted()) {
        r.err = p.errorString().toUtf8();
        return r;
    }
    // With standard input closed, a program that reads it sees its end at once instead of waiting
    // until the timeout.
    p.closeWriteChannel();
    // On timeout the process is killed and waited for again, so it is reaped; out stays empty and
    // exitCode stays -1.
    if (!p.waitForFinished(seconds * 1000)) {
        p.kill();
        p.waitForFinished();
        r.err = "timed out";
        return r;
    }
    // A crash counts as -1, so callers that test for exit code 0 treat it as a failure.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// openpyxl is a Python module, not an executable, so it is looked for by importing it with
// kPython.
bool hasOpenpyxl() {
    return QFile::exists(kPython) && run(kPython, {"-c", "import openpyxl"}).exitCode == 0;
}

// A program with no known package answers its own name, so qpdf is reported as package qpdf.
QString packageOf(const QString& program) {
    if (program == QLatin1String("pdftotext") || program == QLatin1String("pdfinfo") ||
        program == QLatin1String("pdffonts") || program == QLatin1String("pdfimages") ||
        program == QLatin1String("pdftoppm"))
        return QStringLiteral("poppler-utils");
    if (program == QLatin1String("soffice"))
        return QStringLiteral("libreoffice-writer-nogui");
    if (program == QLatin1String("wks2csv"))
        return QStringLiteral("libwps-tools");
    if (program == QLatin1String("openpyxl"))
        return QStringLiteral("python3-openpyxl");
    return program;
}

// A CSV parser: quotes may hold commas, line breaks and doubled quotes; outside quotes, carriage
// returns are dropped. "any" records that the line had a comma, a quote or a character, so "a,\n"
// gives ["a", ""] while "\n" gives an empty row.
QList<QStringList> parseCsv(const QString& text) {
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    bool any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // A doubled quote inside quotes is one literal quote, and the second is skipped:
            // "x""y" gives x"y.
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
            any = true;
        } else if (c == u',') {
            row.append(field);
            field.clear();
            any = true;
        } else if (c == u'\n') {
            // A trailing empty field is kept only when something on the line created it, such as a
            // comma or quotes.
            if (any || !field.isEmpty())
                row.append(field);
            rows.append(row);
            row.clear();
            field.clear();
            any = false;
        } else if (c != u'\r') {
            field += c;
            any = true;
        }
    }
    // A last line without a newline still becomes a row when it has any content.
    if (any || !field.isEmpty()) {
        row.append(field);
        rows.append(row);
    }
    return rows;
}

} // namespace

// Every program is checked, so the message names all the missing ones, e.g. "pdffonts (Debian
// package poppler-utils)".
QString Missing(const QStringList& programs) {
    QStringList missing;
    for (const QString& program : programs) {
        const bool there = program == QLatin1String("openpyxl")
                               ? hasOpenpyxl()
                               : !QStandardPaths::findExecutable(program).isEmpty();
        if (!there)
            missing.append(
                QStringLiteral("%1 (Debian package %2)").arg(program, packageOf(program)));
    }
    if (missing.isEmpty())
        return {};
    return QStringLiteral("the readers %1 are not installed: run scripts/setup")
        .arg(missing.join(QStringLiteral(", ")));
}

// Words on the same page whose tops differ by more than 2 points start a new line, e.g. tops 100,
// 100.5 and 120 give "a b\nc"; starting at page 1 means a first word on page 2 begins the text
// with a form feed.
QString PdfDocument::text() const {
    QString out;
    int page = 1;
    double top = -1;
    for (const Word& w : words) {
        if (w.page != page) {
            out += u'\f';
            page = w.page;
            top = -1;
        } else if (top >= 0 && std::abs(w.top - top) > 2) {
            out += u'\n';
        } else if (top >= 0) {
            out += u' ';
        }
        top = w.top;
        out += w.text;
    }
    return out;
}

// Each start position is tried, so overlapping matches are all returned; every word must equal its
// part and lie on the first word's page within 2 points of its top. The box runs from the first
// word's left and top to the last word's right and bottom.
QList<Phrase> PdfDocument::findAll(const QString& phrase) const {
    const QStringList parts = phrase.split(u' ', Qt::SkipEmptyParts);
    QList<Phrase> found;
    if (parts.isEmpty())
        return found;
    for (qsizetype i = 0; i + parts.size() <= words.size(); ++i) {
        bool match = true;
        for (qsizetype k = 0; match && k < parts.size(); ++k) {
            const Word& w = words[i + k];
            match =
                w.text == parts[k] && w.page == words[i].page && std::abs(w.top - words[i].top) < 2;
        }
        if (!match)
            continue;
        const Word& first = words[i];
        const Word& last = words[i + parts.size() - 1];
        found.append({first.page, first.left, first.top, last.right, last.bottom});
    }
    return found;
}

// The first match in word order after fromPage's `below`; none gives a default Phrase, whose page
// 0 makes found() false.
Phrase PdfDocument::find(const QString& phrase, int fromPage, double below) const {
    for (const Phrase& p : findAll(phrase))
        if (p.page > fromPage || (p.page == fromPage && p.top > below))
            return p;
    return {};
}

PdfDocument ReadPdf(const QString& fileName) {
    PdfDocument doc;
    // When pdfinfo fails or prints no "Pages:" line, pages stays 0.
    const Run info = run(QStringLiteral("pdfinfo"), {fileName});
    for (const QByteArray& line : info.out.split('\n'))
        if (line.startsWith("Pages:"))
            doc.pages = line.mid(6).trimmed().toInt();
    const Run check = run(QStringLiteral("qpdf"), {QStringLiteral("--check"), fileName});
    doc.checked = check.exitCode == 0;
    doc.checkReport = QString::fromUtf8(check.out + check.err);
    // Below pdffonts' two heading lines: name, type, ..., "yes" where embedded.
    const QList<QByteArray> fontLines =
        run(QStringLiteral("pdffonts"), {fileName}).out.split('\n').mid(2);
    for (const QByteArray& line : fontLines) {
        // The subset tag is cut at '+', e.g. "ABCDEF+Arial" gives "Arial"; a name without '+'
        // gives indexOf -1, plus 1, and so is kept whole.
        const QString name = QString::fromUtf8(line.split(' ').value(0));
        if (!name.isEmpty() && line.contains(" yes "))
            doc.fonts.append(name.mid(name.indexOf(u'+') + 1));
    }
    // Sorting first lets removeDuplicates leave each font once, in order.
    doc.fonts.sort();
    doc.fonts.removeDuplicates();
    const QList<QByteArray> imageLines =
        run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), fileName}).out.split('\n');
    // Below the two heading lines, each non-blank line is one picture; the empty piece after the
    // final newline is not counted.
    for (const QByteArray& line : imageLines.mid(2))
        doc.images += !line.trimmed().isEmpty();
    const Run bbox = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), fileName, "-"});
    QXmlStreamReader xml(bbox.out);
    int page = 0;
    // Pages are counted from their elements, so the words of the first page get 1; attributes are
    // read before readElementText, which moves the reader past the word.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            ++page;
        } else if (xml.name() == QLatin1String("word")) {
            const auto a = xml.attributes();
            Word w{page,
                   a.value("xMin").toDouble(),
                   a.value("yMin").toDouble(),
                   a.value("xMax").toDouble(),
                   a.value("yMax").toDouble(),
                   {}};
            w.text = xml.readElementText();
            doc.words.append(w);
        }
    }
    return doc;
}

QImage RenderPdfPage(const QString& fileName, int page, int dpi) {
    const QString number = QString::number(page);
    const Run r = run(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dpi),
                       QStringLiteral("-f"), number, QStringLiteral("-l"), number, fileName});
    // -f and -l set to the same page render that page alone, written to standard output as a grey
    // PGM; any failure gives a null image.
    return r.exitCode == 0 ? QImage::fromData(r.out, "PGM") : QImage();
}

QString ConvertWithLibreOffice(const QStringList& fileNames, const QString& outDir) {
    // A throwaway user profile, removed with the temporary folder, so each run starts LibreOffice
    // fresh and does not share an installed user's profile.
    QTemporaryDir profile;
    QStringList arguments = {QStringLiteral("--headless"),
                             QStringLiteral("--norestore"),
                             QStringLiteral("-env:UserInstallation=") +
                                 QUrl::fromLocalFile(profile.path()).toString(),
                             QStringLiteral("--convert-to"),
                             QStringLiteral("pdf"),
                             QStringLiteral("--outdir"),
                             outDir};
    arguments += fileNames;
    const Run r = run(QStringLiteral("soffice"), arguments, 240);
    // Success is judged by each expected PDF existing, not by the exit code: "a.b.rtf" must give
    // "a.b.pdf" in outDir, and the first one missing returns the message.
    for (const QString& file : fileNames)
        if (!QFile::exists(QDir(outDir).filePath(QFileInfo(file).completeBaseName() + ".pdf")))
            return QStringLiteral("LibreOffice made no PDF of %1 (exit %2): %3 %4")
                .arg(file)
                .arg(r.exitCode)
                .arg(QString::fromUtf8(r.out), QString::fromUtf8(r.err));
    return {};
}

QList<Cell> ReadXlsx(const QString& fileName) {
    // Prints, for each non-empty cell of the first sheet, a JSON list of row, column, type, the
    // value as text and the number format.
    static const char* script = R"(
import sys, json, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
cells = []
for row in sheet.iter_rows():
    for c in row:
        if c.value is not None:
            cells.append([c.row, c.column, c.data_type, str(c.value), c.number_format])
print(json.dumps(cells))
)";
    const Run r = run(kPython, {QStringLiteral("-c"), QLatin1String(script), fileName});
    QList<Cell> cells;
    // When Python fails, its output is no JSON array and the list comes back empty.
    for (const QJsonValue& v : QJsonDocument::fromJson(r.out).array()) {
        const QJsonArray a = v.toArray();
        cells.append(
            {a[0].toInt(), a[1].toInt(), a[2].toString(), a[3].toString(), a[4].toString()});
    }
    return cells;
}

QList<QStringList> ReadWorksheet(const QString& fileName) {
    const Run r = run(QStringLiteral("wks2csv"), {fileName});
    return parseCsv(QString::fromLatin1(r.out));
}

} // namespace ForeignReaders
