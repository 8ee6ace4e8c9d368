// Reports of the demo sent to every file the preview's Send To writes, and read back by programs
// this project did not write, as the people who open those files see them.
#include "CatalogueFixture.h"
#include "ForeignReaders.h"
#include "ReportFixture.h"
#include "TempFolder.h"
#include "platform/report/TppDevices.h"
#include "platform/report/TppReport.h"
#include "platform/report/TppText.h"
#include "platform/ui/Grid.h"

#include <QAbstractItemView>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

using ForeignReaders::PdfDocument;

namespace {

// The outside programs both tests hand to REQUIRE_FOREIGN_READERS before they export anything.
const QStringList kReaders = {"pdfinfo", "pdftotext", "qpdf", "soffice", "wks2csv", "openpyxl"};

class ExportReaders : public CatalogueTest {
protected:
    void SetUp() override { CatalogueTest::SetUp(); }

    // The master report of every employee of the list, in days, as its preview shows it.
    TppPageListDevice previewMasterReportOfEveryone() {
        screen->NavBarLinkPress(0);
        QAbstractItemView* view = screen->Pages[0].employees->view();
        view->setFocus();
        // Ctrl+A on the focused grid selects every row, and the check that the selection covers
        // the whole model makes the report cover everyone listed.
        QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(view->selectionModel()->selectedRows().size(), view->model()->rowCount());
        return preview("ExportReaders_MasterReport");
    }

    // Writes the design's report to the device's file.
    void printTo(const QString& design, const QString& deviceType, const QString& file) {
        TppReport* report = screen->Design(design);
        ASSERT_TRUE(report) << qPrintable(design);
        // DeviceType and TextFileName are set on the design before the device is made from it, so
        // the device writes to this file.
        report->DeviceType = deviceType;
        report->TextFileName = file;
        const auto device = TppDevices::Create(deviceType, *report);
        ASSERT_TRUE(device) << qPrintable(deviceType);
        // An ASSERT in a void helper returns only from printTo, so exportEverywhere still goes on
        // to the next file kind.
        ASSERT_TRUE(report->PrintToDevice(*device)) << qPrintable(deviceType);
    }

    // Writes the report to every file kind, base name `name`: name.pdf, name-rtf.rtf,
    // name-html.html, name.xlsx, name.wk1, name.wq1, name.txt; LibreOffice turns the RTF and
    // HTML into name-rtf.pdf and name-html.pdf in one run.
    void exportEverywhere(const QString& design, const QString& name) {
        const struct {
            const char* device;
            const char* suffix;
        } files[] = {{"PDFFile", ".pdf"},       {"RTFFile", "-rtf.rtf"}, {"HTMLFile", "-html.html"},
                     {"ExcelFile", ".xlsx"},    {"LotusFile", ".wk1"},   {"QuattroFile", ".wq1"},
                     {"ReportTextFile", ".txt"}};
        // The RTF and HTML suffixes keep their LibreOffice PDFs apart from name.pdf, which the PDF
        // device writes.
        for (const auto& f : files)
            printTo(design, QLatin1String(f.device), dir.file(name + QLatin1String(f.suffix)));
        const QString failed = ForeignReaders::ConvertWithLibreOffice(
            {dir.file(name + "-rtf.rtf"), dir.file(name + "-html.html")}, dir.path());
        // ConvertWithLibreOffice returns the text of what failed, so an empty text means both
        // conversions worked.
        ASSERT_TRUE(failed.isEmpty()) << qPrintable(failed);
    }

    // Holds every exported file of one test; each test gets a fixture of its own.
    TempFolder dir;
};

// The texts of a page, one row per distinct top, as the page places them.
QList<QStringList> rowsOf(const TppPage& page, int pageCount) {
    QMap<int, QStringList> rows;
    QList<const TppDrawCommand*> texts;
    // Only text commands whose text is non-blank, given the page count, are kept, so blank texts
    // make no row.
    for (const TppDrawCommand& c : page.Commands)
        if (c.kind == TppDrawCommand::Text && !page.TextOf(c, pageCount).trimmed().isEmpty())
            texts.append(&c);
    // stable_sort keeps texts that share a top in drawing order, and that becomes their order
    // within the row.
    std::stable_sort(texts.begin(), texts.end(),
                     [](auto* a, auto* b) { return a->rect.top() < b->rect.top(); });
    QList<QStringList> out;
    // The start value differs by far more than 0.5 from a real top, so the first text always opens
    // a row.
    double top = -1000;
    for (const TppDrawCommand* c : texts) {
        // A text joins the row when its top is within 0.5 of the row's first top, so the rows
        // don't drift. For example, with tops 100.0, 100.3 and 100.8, the 100.3 text joins the
        // first row but the 100.8 text opens a new one, since it is 0.8 from 100.0.
        if (std::abs(c->rect.top() - top) > 0.5) {
            out.append(QStringList());
            top = c->rect.top();
        }
        out.last().append(page.TextOf(*c, pageCount));
    }
    return out;
}

// Flattens the rows into one list, in row order.
QStringList cellTexts(const QList<QStringList>& rows) {
    QStringList all;
    for (const QStringList& r : rows)
        all += r;
    return all;
}

} // namespace

TEST_F(ExportReaders, TheMasterReportOfEveryoneHasThePreviewsPagesAndNumbersInEveryReader) {
    REQUIRE_FOREIGN_READERS(kReaders);
    const TppPageListDevice pages = previewMasterReportOfEveryone();
    const int pageCount = int(pages.Pages().size());
    // At least three pages, so the order of the numbers is checked across page breaks.
    ASSERT_GE(pageCount, 3);
    const QStringList numbers = textsOf(pages, "txtEmpNum");
    // Every employee of the days system: the hours employees have a report of their own.
    ASSERT_GE(numbers.size(), 10) << qPrintable(numbers.join(' '));
    ASSERT_EQ(numbers.first(), "0001");
    exportEverywhere("ppReport_Master_Report_Days", "master");

    // PDF as written, and RTF and HTML as LibreOffice lays them out.
    for (const char* file : {"master.pdf", "master-rtf.pdf", "master-html.pdf"}) {
        SCOPED_TRACE(file);
        const PdfDocument pdf = ForeignReaders::ReadPdf(dir.file(file));
        EXPECT_TRUE(pdf.checked) << qPrintable(pdf.checkReport);
        // The PDF LibreOffice makes from the HTML has its own page breaks, so its page count is
        // not compared.
        if (QLatin1String(file) != QLatin1String("master-html.pdf")) { // HTML has no pages
            EXPECT_EQ(pdf.pages, pageCount);
        }
        EXPECT_TRUE(pdf.find("Master Report").found()) << qPrintable(pdf.text());
        // Each search starts at the page and top where the previous number was found, so a number
        // printed out of order is reported missing.
        int page = 1;
        double below = -1;
        for (const QString& number : numbers) {
            // Each number once, in the order printed.
            const auto at = pdf.find(number, page, below);
            if (!at.found()) {
                ADD_FAILURE() << qPrintable(number) << " missing\n" << qPrintable(pdf.text());
                // Stops at the first missing number, since every later search would start from the
                // same place.
                break;
            }
            page = at.page;
            below = at.top;
        }
    }

    // Spreadsheets: each number as the text printed, each label whole.
    const QList<ForeignReaders::Cell> xlsx = ForeignReaders::ReadXlsx(dir.file("master.xlsx"));
    QStringList xlsxTexts;
    for (const auto& c : xlsx)
        if (c.type == QLatin1String("s"))
            xlsxTexts.append(c.value);
    // The three spreadsheets share one loop; the .wk1 and .wq1 rows are flattened into one list by
    // cellTexts.
    for (const auto& [file, texts] :
         {std::pair{QStringLiteral("master.xlsx"), xlsxTexts},
          std::pair{QStringLiteral("master.wk1"),
                    cellTexts(ForeignReaders::ReadWorksheet(dir.file("master.wk1")))},
          std::pair{QStringLiteral("master.wq1"),
                    cellTexts(ForeignReaders::ReadWorksheet(dir.file("master.wq1")))}}) {
        SCOPED_TRACE(qPrintable(file));
        EXPECT_TRUE(texts.contains("Master Report")) << qPrintable(texts.mid(0, 20).join('|'));
        EXPECT_TRUE(texts.contains("Employee No :")) << qPrintable(texts.mid(0, 20).join('|'));
        for (const QString& number : numbers)
            EXPECT_TRUE(texts.contains(number)) << qPrintable(number);
    }

    // The text file: a line for each line of the page, a form feed between pages.
    const QStringList textPages = QString::fromUtf8(dir.read("master.txt")).split(u'\f');
    EXPECT_EQ(textPages.size(), pageCount);
    // The min keeps the page index in range when the counts differ.
    for (int p = 0; p < std::min(pageCount, int(textPages.size())); ++p) {
        SCOPED_TRACE(p + 1);
        const QList<QStringList> rows = rowsOf(pages.Pages()[p], pages.PageCount());
        QStringList lines = textPages[p].split(u'\n');
        // Blank lines are dropped, just as rowsOf drops blank texts, so line r pairs with row r.
        lines.removeIf([](const QString& l) { return l.trimmed().isEmpty(); });
        EXPECT_EQ(lines.size(), rows.size()) << qPrintable(textPages[p]);
        if (lines.size() != rows.size())
            continue;
        // Lines are paired with rows by index only when their counts match. A text with line
        // breaks is looked for with its breaks turned into spaces.
        for (int r = 0; r < rows.size(); ++r)
            for (const QString& text : rows[r])
                EXPECT_TRUE(lines[r].contains(QString(text).replace(u'\n', u' ')))
                    << qPrintable(text) << " not in " << qPrintable(lines[r]);
    }
}

namespace {

// The headings of the Holiday Summary's columns and the first employee's figures under them.
struct SummaryColumns {
    QStringList headings;
    QStringList figures;
    // The DisplayFormat of each figure's DBText in the design, or empty when the design has no
    // DBText of that name.
    QStringList formats;
    // The first text of varEmployee; its first word later finds the employee's line in each PDF.
    QString employee;
};

SummaryColumns summaryColumns(const TppPageListDevice& pages, TppReport& design) {
    // Index k of this list pairs with the heading lblCol k.
    static const char* fields[] = {"CF",       "due",          "service",    "otherpos",
                                   "totpos",   "planned",      "otherneg",   "remaining",
                                   "certsick", "unsick_taken", "exam_study", "other_planable"};
    SummaryColumns s;
    for (int k = 0; k < 12; ++k) {
        const QString figure = QStringLiteral("txt_") + QLatin1String(fields[k]);
        // value(0) gives an empty string when nothing was printed under that name, rather than
        // indexing an empty list.
        s.headings.append(textsOf(pages, QStringLiteral("lblCol%1").arg(k)).value(0));
        s.figures.append(textsOf(pages, figure).value(0));
        const auto* text = design.FindComponent<TppDBText>(figure);
        s.formats.append(text ? text->DisplayFormat : QString());
    }
    s.employee = textsOf(pages, "varEmployee").value(0);
    return s;
}

// The word of each heading that no other heading has, to find it by: its last when that one is
// its own.
QStringList ownWords(const QStringList& headings) {
    QStringList own;
    for (const QString& h : headings) {
        const QStringList words = h.split(u' ', Qt::SkipEmptyParts);
        auto shared = [&](const QString& w) {
            return std::any_of(headings.begin(), headings.end(), [&](const QString& other) {
                // Headings equal to h are skipped, and the other heading's words are compared
                // whole. With headings "Total Days" and "Days", "Total Days" gets "Total" because
                // "Days" is shared, while "Days" gets an empty word.
                return other != h && other.split(u' ').contains(w);
            });
        };
        QString word;
        // Walks from the last word back and stops at the first one no other heading has; it stays
        // empty if every word is shared.
        for (auto it = words.crbegin(); it != words.crend() && word.isEmpty(); ++it)
            if (!shared(*it))
                word = *it;
        own.append(word);
    }
    return own;
}

} // namespace

TEST_F(ExportReaders, TheHolidaySummarysFiguresStandUnderTheirOwnHeadingsInEveryReader) {
    REQUIRE_FOREIGN_READERS(kReaders);
    const TppPageListDevice pages = run("TS_Holiday_Summary", true, "ExportReaders_HolidaySummary");
    ASSERT_FALSE(pages.Pages().isEmpty());
    const SummaryColumns columns =
        summaryColumns(pages, *screen->Design("ppReport_Holiday_Summary_Days"));
    // Confirms that lblCol0 is the first column before anything relies on the column order.
    ASSERT_EQ(columns.headings[0], "Days C/F");
    ASSERT_FALSE(columns.employee.isEmpty());
    const QStringList own = ownWords(columns.headings);
    // A heading without its own word could not be placed in the PDFs, so an empty entry stops the
    // test here.
    ASSERT_FALSE(own.contains(QString())) << qPrintable(own.join('|'));
    exportEverywhere("ppReport_Holiday_Summary_Days", "summary");

    // Each file's checks run in a lambda that is called at once, so a failed ASSERT ends only that
    // file's checks and the loop goes on.
    for (const char* file : {"summary.pdf", "summary-rtf.pdf", "summary-html.pdf"})
        [&] {
            SCOPED_TRACE(file);
            const PdfDocument pdf = ForeignReaders::ReadPdf(dir.file(file));
            if (QLatin1String(file) != QLatin1String("summary-html.pdf")) {
                EXPECT_EQ(pdf.pages, pages.Pages().size());
            }
            // The first word of the employee's text finds the line that holds the employee's
            // figures.
            const QString first = columns.employee.section(u' ', 0, 0);
            const auto line = pdf.find(first);
            ASSERT_TRUE(line.found()) << qPrintable(pdf.text());
            // Each heading's right edge, as right-aligned as its figures: the line, nearest above
            // the employee's, that its own word starts (with the heading's words after it that
            // share that line).
            QList<double> rights;
            for (int k = 0; k < 12; ++k) {
                const QStringList words = columns.headings[k].split(u' ', Qt::SkipEmptyParts);
                const qsizetype from = words.indexOf(own[k]);
                ForeignReaders::Phrase at;
                // The longest run from the heading's own word to its end is tried first, then
                // shorter ones, since a wrapped heading breaks its words over lines. Among the
                // matches on the employee's page above the employee's line, the lowest one wins.
                // For a heading "Days Remaining Total" whose own word is "Remaining", "Remaining
                // Total" is tried first, then "Remaining".
                for (qsizetype to = words.size(); to > from && !at.found(); --to)
                    for (const auto& p : pdf.findAll(words.mid(from, to - from).join(u' ')))
                        if (p.page == line.page && p.top < line.top &&
                            (!at.found() || p.top > at.top))
                            at = p;
                ASSERT_TRUE(at.found()) << qPrintable(own[k]) << "\n" << qPrintable(pdf.text());
                // The phrase's right edge stands for the column, since its figures are
                // right-aligned.
                rights.append(at.right);
            }
            QList<ForeignReaders::Word> figures;
            static const QRegularExpression number(QStringLiteral("^-?[0-9,]+\\.[0-9]+$"));
            // Keeps the words within 2 of the employee's top that lie right of its first word and
            // look like decimals. The pattern matches "1,234.50" and "-2.00", but "12", which has
            // no decimal point, does not match.
            for (const auto& w : pdf.words)
                if (w.page == line.page && std::abs(w.top - line.top) < 2 && w.left > line.right &&
                    number.match(w.text).hasMatch())
                    figures.append(w);
            // Exactly one figure per column is expected on the employee's line.
            ASSERT_EQ(figures.size(), 12) << qPrintable(pdf.text());
            for (int k = 0; k < 12; ++k) {
                // Figures are paired with columns by their order in pdf.words.
                EXPECT_EQ(figures[k].text, columns.figures[k]) << k;
                const double x = figures[k].right;
                int nearest = 0;
                // Finds the heading whose right edge is nearest the figure's right edge; on a tie
                // the lower index stays, since only a strictly nearer edge replaces it.
                for (int j = 1; j < 12; ++j)
                    if (std::abs(rights[j] - x) < std::abs(rights[nearest] - x))
                        nearest = j;
                EXPECT_EQ(nearest, k) << qPrintable(figures[k].text) << " stands under "
                                      << qPrintable(columns.headings[nearest]) << ", not under "
                                      << qPrintable(columns.headings[k]);
            }
        }();

    // Spreadsheets: each figure a number in its heading's column, kept as printed.
    [&] {
        // The spreadsheet checks run in a lambda called at once, so a failed ASSERT stops only
        // them and the worksheet checks still run.
        const QList<ForeignReaders::Cell> cells =
            ForeignReaders::ReadXlsx(dir.file("summary.xlsx"));
        // Returns the first cell whose value is exactly the text, or nullptr.
        auto cellOf = [&](const QString& text) -> const ForeignReaders::Cell* {
            for (const auto& c : cells)
                if (c.value == text)
                    return &c;
            return nullptr;
        };
        const auto* employee = cellOf(columns.employee);
        ASSERT_TRUE(employee) << qPrintable(columns.employee);
        EXPECT_EQ(employee->type, "s");
        for (int k = 0; k < 12; ++k) {
            SCOPED_TRACE(qPrintable(columns.headings[k]));
            const auto* heading = cellOf(columns.headings[k]);
            ASSERT_TRUE(heading);
            const ForeignReaders::Cell* figure = nullptr;
            // Takes the cell in the employee's row and the heading's column; if there are several,
            // the last one wins.
            for (const auto& c : cells)
                if (c.row == employee->row && c.column == heading->column)
                    figure = &c;
            ASSERT_TRUE(figure);
            EXPECT_EQ(figure->type, "n");
            // The cell's number format must be the design's DisplayFormat for that figure.
            EXPECT_EQ(figure->numberFormat, columns.formats[k]);
            // The value printed with two decimals must equal the printed figure without commas.
            // For example, 1234.5 becomes "1234.50", matching "1,234.50".
            EXPECT_EQ(QString::number(figure->value.toDouble(), 'f', 2),
                      QString(columns.figures[k]).remove(u','));
        }
    }();
    for (const char* file : {"summary.wk1", "summary.wq1"})
        [&] {
            SCOPED_TRACE(file);
            const QList<QStringList> rows = ForeignReaders::ReadWorksheet(dir.file(file));
            int headingRow = -1, employeeRow = -1;
            for (int r = 0; r < rows.size(); ++r) {
                // The heading row is the first row with a cell equal to the first heading; the
                // employee row is the first row with a cell equal to the employee's text.
                if (headingRow < 0 && rows[r].contains(columns.headings[0]))
                    headingRow = r;
                if (employeeRow < 0 && rows[r].contains(columns.employee))
                    employeeRow = r;
            }
            ASSERT_GE(headingRow, 0);
            // The employee's row must come below the heading row.
            ASSERT_GT(employeeRow, headingRow);
            for (int k = 0; k < 12; ++k) {
                const qsizetype column = rows[headingRow].indexOf(columns.headings[k]);
                ASSERT_GE(column, 0) << qPrintable(columns.headings[k]);
                // wks2csv writes a number without its format: the same number.
                bool isNumber = false;
                // value(column) gives an empty string on a short row, and converting that sets
                // isNumber to false, so the EXPECT_TRUE below fails.
                EXPECT_EQ(rows[employeeRow].value(column).toDouble(&isNumber),
                          QString(columns.figures[k]).remove(u',').toDouble())
                    << qPrintable(columns.headings[k]);
                EXPECT_TRUE(isNumber) << qPrintable(rows[employeeRow].value(column));
            }
        }();
}
