/*
 * Prints the staff fixture to each file device, chosen by its device type name, and checks what
 * lands on disk. The checks cover the texts in every format, columns and form feeds in the text
 * file, the PDF page count, auto-sized labels drawn whole at several resolutions, JPEG page
 * naming, the archive round trip and worksheet cells. They also cover that a cancelled or failed
 * job leaves earlier files as they were, with no stray files. TwoPageReport gives two departments
 * on two pages, and its two passes let "Page n of 2" be printed.
 */
#include "ReportFixture.h"
#include "TempFolder.h"
#include "platform/data/Exception.h"
#include "platform/report/TppArchive.h"
#include "platform/report/TppDevice.h"
#include "platform/report/TppDevices.h"
#include "platform/report/TppHtmlDevice.h"
#include "platform/report/TppJpegDevice.h"
#include "platform/report/TppPagePainter.h"
#include "platform/report/TppTextFileDevice.h"
#include "platform/report/TppWorksheetDevice.h"

#include <QCborMap>
#include <QCborValue>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Two pages: one department each.
struct TwoPageReport : StaffReport {
    // Finance holds two records and Sales one. NewPage on the department group puts each
    // department on its own page.
    TwoPageReport()
        : StaffReport({{"Finance", "Ann", 1.5}, {"Finance", "Bob", 2}, {"Sales", "Cid", 4}}) {
        dept->NewPage = true;
        report.PassSetting = TppPassSetting::psTwoPass;
    }
    void printTo(const QString& deviceType, const QString& fileName) {
        report.DeviceType = deviceType;
        (deviceType == "ArchiveFile" ? report.ArchiveFileName : report.TextFileName) = fileName;
        // An ASSERT in this helper returns only from printTo, so the calling test goes on after a
        // failed print.
        ASSERT_TRUE(report.Print());
    }
};

// Runs the external unzip with -p, which writes the member to standard output. If unzip is missing
// or fails, the result is empty and the callers' checks fail.
QByteArray unzipped(const QString& zip, const QString& member) {
    QProcess unzip;
    unzip.start("unzip", {"-p", zip, member});
    unzip.waitForFinished();
    return unzip.readAllStandardOutput();
}

} // namespace

TEST(ReportDevices, EveryFileHoldsThePagesTexts) {
    struct Case {
        const char* device;
        const char* file;
        std::function<QByteArray(const TempFolder&)> contents;
    };
    // whole reads the target file itself. The CSS2 case instead reads r.html, the page the device
    // writes beside r.css, where the texts are expected.
    const auto whole = [](const char* name) {
        return [name](const TempFolder& dir) { return dir.read(name); };
    };
    const std::vector<Case> cases = {
        {"HTMLFile", "r.html", whole("r.html")},
        {"CSS2FILE", "r.css", [](const TempFolder& dir) { return dir.read("r.html"); }},
        {"RTFFile", "r.rtf", whole("r.rtf")},
        {"ReportTextFile", "r.txt", whole("r.txt")},
        {"ExcelFile", "r.xlsx",
         [](const TempFolder& dir) {
             return unzipped(dir.file("r.xlsx"), "xl/worksheets/sheet1.xml");
         }},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        TwoPageReport r;
        r.printTo(c.device, dir.file(c.file));
        const QByteArray out = c.contents(dir);
        for (const char* text :
             {"Finance", "Ann", "Bob", "Sales", "Cid", "Page 1 of 2", "Page 2 of 2"})
            EXPECT_TRUE(out.contains(text)) << c.device << " lacks " << text;
        // No name containing ".part" may remain once the job is done.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).filter(".part").size(), 0) << c.device;
    }
}

TEST(ReportDevices, TheTextFilePutsEachTextAtItsColumnAndAFormFeedBetweenPages) {
    TempFolder dir;
    TwoPageReport r;
    r.printTo("ReportTextFile", dir.file("r.txt"));
    const QString text = QString::fromUtf8(dir.read("r.txt"));
    // Exactly one form feed between the two pages and none after the last gives exactly two parts.
    const QStringList pages = text.split(u'\f');
    ASSERT_EQ(pages.size(), 2);
    // Left margin 6.35 mm is column 3 at ten characters to the inch; 106.35 mm is column 42.
    EXPECT_TRUE(pages[0].contains(QRegularExpression("\n   Ann {36}1\\.50\n")))
        << qPrintable(pages[0]);
    // Page two starts with Sales, whose record must also stand at column 3.
    EXPECT_TRUE(pages[1].contains("   Cid"));
}

TEST(ReportDevices, PdfHasOnePagePerReportPage) {
    TempFolder dir;
    TwoPageReport r;
    r.printTo("PDFFile", dir.file("r.pdf"));
    const QByteArray pdf = dir.read("r.pdf");
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    // Counts page objects with either line ending; "/Type /Pages" does not match, because its next
    // character is 's' rather than a line ending.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r"), 2);
}

TEST(ReportDevices, ALabelSizedToItsTextIsWholeOnDevicesOfEveryResolution) {
    StaffReport r({{"A", "Ann", 1}});
    const QStringList texts = {"31/12/2026", "Start", "End", "Period from 01/01/2026 to 30/06/2026",
                               "Wednesday 30 December 2026"};
    double top = 0;
    // 4 sizes × 2 alignments × 5 texts gives 40 labels, 6.5 mm apart, for 260 mm in all; one page
    // is asserted below.
    for (const double size : {6.0, 8.0, 10.0, 14.0})
        for (const auto alignment :
             {TppTextAlignment::taLeftJustified, TppTextAlignment::taRightJustified})
            for (const QString& text : texts) {
                auto* label = r.report.DetailBand()->Make<TppLabel>(text);
                label->AutoSize = true;
                label->Font.Name = QStringLiteral("Arial");
                label->Font.Size = size;
                label->Font.Bold = size > 8;
                label->Alignment = alignment;
                // Right-justified labels start at 100 mm and end at 180 mm, with room for 50 mm of
                // widening to their left.
                label->Left = alignment == TppTextAlignment::taLeftJustified ? 5 : 100;
                label->Width = 80;
                label->Top = top;
                label->Height = 6;
                top += 6.5;
            }
    // The detail band grows to the 260 mm the labels fill, so all of them print in one band.
    r.report.DetailBand()->Height = top;
    const TppPageListDevice pages = r.print();
    ASSERT_EQ(pages.Pages().size(), 1);
    // Each label painted alone, at the screen's, a printer's and the PDF writer's resolution,
    // against the same text in a box far wider than it.
    for (const TppDrawCommand& label : pages.Pages()[0].Commands) {
        // Skips the fixture's own commands and keeps only the auto-sized labels.
        if (label.kind != TppDrawCommand::Text || !label.autoSize)
            continue;
        for (const int dpi : {96, 300, 600, 1200}) {
            const double f = dpi / 25.4;
            // Draws one command alone on a strip 170 mm wide and 2 mm taller than the label. The
            // shift by the command's left edge minus the label's left edge keeps the two copies'
            // text in the same place: for a right-justified label, the wide copy starts 50 mm
            // further left, at 5 mm against the label's 55 mm.
            auto paint = [&](const TppDrawCommand& c) {
                TppPage page;
                page.Commands.append(c);
                page.Commands[0].rect.moveTopLeft(
                    {label.alignment == TppTextAlignment::taRightJustified ? 55.0 : 5.0, 1.0});
                page.Commands[0].rect.translate(c.rect.left() - label.rect.left(), 0);
                QImage image(int(170 * f), int((label.rect.height() + 2) * f),
                             QImage::Format_RGB32);
                image.fill(Qt::white);
                QPainter painter(&image);
                TppPagePainter::Paint(painter, page, 1, f);
                return image;
            };
            TppDrawCommand wide = label;
            wide.autoSize = false;
            // Widens on the side away from the alignment, so the edge the text is anchored to
            // stays fixed.
            if (label.alignment == TppTextAlignment::taRightJustified)
                wide.rect.setLeft(wide.rect.left() - 50);
            else
                wide.rect.setWidth(wide.rect.width() + 50);
            // Identical pixels mean the auto-sized box cut off nothing that the wide box shows.
            EXPECT_TRUE(paint(label) == paint(wide))
                << qPrintable(label.text) << " at " << label.font.Size << " pt, " << dpi << " dpi";
        }
    }
}

TEST(ReportDevices, JpegPagesAreNameThenName2) {
    TempFolder dir;
    TwoPageReport r;
    r.printTo("GraphicFile", dir.file("r.jpg"));
    // Page n's file takes "_n" before the extension; page 1 keeps the plain name.
    EXPECT_EQ(TppJpegDevice::PageFileName("/x/r.jpg", 2), "/x/r_2.jpg");
    QImage first(dir.file("r.jpg")), second(dir.file("r_2.jpg"));
    EXPECT_FALSE(first.isNull());
    EXPECT_FALSE(second.isNull());
    EXPECT_FALSE(dir.exists("r_3.jpg"));
    // 210 / 25.4 × 150 = 1240.16, truncated to 1240 pixels.
    EXPECT_EQ(first.width(), 1240); // 210 mm at 150 dpi
}

TEST(ReportDevices, TheArchiveReadsBackPageForPage) {
    TempFolder dir;
    TwoPageReport r;
    r.printTo("ArchiveFile", dir.file("r.raf"));
    const TppArchive::Contents back = TppArchive::Read(dir.file("r.raf"));
    ASSERT_EQ(back.pages.size(), 2);
    EXPECT_EQ(back.pageCount, 2);
    TppPageListDevice direct = r.print();
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(back.pages[i].Dump(2), direct.Pages()[i].Dump(2));
    dir.write("bad.raf", "not cbor at all");
    // Bytes that are not CBOR are refused with EInOutError rather than read as an empty archive.
    EXPECT_THROW(TppArchive::Read(dir.file("bad.raf")), EInOutError);
    // An archive of a later version is refused rather than misread.
    const QCborMap later{{QStringLiteral("format"), QLatin1String(TppArchive::kFormat)},
                         {QStringLiteral("version"), TppArchive::kVersion + 1}};
    dir.write("later.raf", QCborValue(later).toCbor());
    EXPECT_THROW(TppArchive::Read(dir.file("later.raf")), EInOutError);
}

TEST(ReportDevices, LotusAndQuattroReadBackTheirCells) {
    for (const auto& [device, version] : {std::pair{"LotusFile", TppWorksheetDevice::Lotus},
                                          std::pair{"QuattroFile", TppWorksheetDevice::Quattro}}) {
        TempFolder dir;
        TwoPageReport r;
        // Both devices write to the same name "r.wk", so the version that Read reports must come
        // from the file's contents.
        r.printTo(device, dir.file("r.wk"));
        const TppWorksheetDevice::ReadBack back = TppWorksheetDevice::Read(dir.file("r.wk"));
        EXPECT_EQ(back.version, version);
        QStringList labels;
        QList<double> numbers;
        for (const TppCellGrid::Cell& c : back.cells)
            c.isNumber ? numbers.append(c.number) : labels.append(c.text);
        EXPECT_TRUE(labels.contains("Ann"));
        EXPECT_TRUE(labels.contains("Cid"));
        EXPECT_TRUE(labels.contains("Page 2 of 2"));
        // The three records' days in page order, each followed by its department's total: 1.5, 2,
        // then 3.5, then 4 and its total 4.
        EXPECT_EQ(numbers, QList<double>({1.5, 2, 3.5, 4, 4}));
    }
}

TEST(ReportDevices, ACancelledOrFailedJobLeavesNoFile) {
    TempFolder dir;
    dir.write("r.pdf", "the old file");
    {
        TwoPageReport r;
        r.report.DeviceType = "PDFFile";
        r.report.TextFileName = dir.file("r.pdf");
        // Cancelling on the first generated page makes Print return false; the old r.pdf must
        // stay, and no other file may be left beside it.
        r.report.OnPageGenerated = [](TppReport& report, int) { report.Cancel(); };
        EXPECT_FALSE(r.report.Print());
    }
    EXPECT_EQ(dir.read("r.pdf"), "the old file");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    for (const char* device : {"PDFFile", "HTMLFile", "ExcelFile", "GraphicFile", "LotusFile"}) {
        TwoPageReport r;
        r.report.DeviceType = device;
        // The folder does not exist, so each device must throw EInOutError carrying the coded
        // prefix rather than return quietly.
        r.report.TextFileName = dir.file("no such folder/r.out");
        try {
            r.report.Print();
            ADD_FAILURE() << device << " wrote into a missing folder";
        } catch (const EInOutError& e) {
            EXPECT_TRUE(e.message().startsWith("100560|")) << device;
        }
    }
    {
        TwoPageReport r;
        r.report.DeviceType = "GraphicFile";
        r.report.TextFileName = dir.file("p.jpg");
        // Cancelling on page 2 comes after page 1's picture was made, yet p.jpg must not exist
        // once Print returns.
        r.report.OnPageGenerated = [](TppReport& report, int no) {
            if (no == 2)
                report.Cancel();
        };
        EXPECT_FALSE(r.report.Print());
        EXPECT_FALSE(dir.exists("p.jpg"));
    }
}

TEST(ReportDevices, ACancelledJobLeavesTheFilesOfThatNameAsTheyWereAndAWholeOneReplacesThem) {
    struct Case {
        const char* device;
        const char* file;
        QStringList companions; // written beside it
    };
    // The companions are files a device writes beside its target: the HTML page for CSS2FILE and
    // page two's picture for GraphicFile.
    const Case cases[] = {{"PDFFile", "r.pdf", {}},          {"ArchiveFile", "r.raf", {}},
                          {"CSS2FILE", "r.css", {"r.html"}}, {"ExcelFile", "r.xlsx", {}},
                          {"HTMLFile", "r.html", {}},        {"GraphicFile", "r.jpg", {"r_2.jpg"}},
                          {"LotusFile", "r.wk1", {}},        {"QuattroFile", "r.wq1", {}},
                          {"RTFFile", "r.rtf", {}},          {"ReportTextFile", "r.txt", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        TempFolder dir;
        const QStringList files = QStringList(c.file) + c.companions;
        const auto old = [](const QString& f) { return ("the old " + f).toUtf8(); };
        for (const QString& f : files)
            dir.write(f, old(f));
        {
            TwoPageReport r;
            // The first page is in the device's hands when the second is cancelled.
            r.report.OnPageGenerated = [](TppReport& report, int no) {
                if (report.SecondPass() && no == 2)
                    report.Cancel();
            };
            r.report.DeviceType = c.device;
            (QString(c.device) == "ArchiveFile" ? r.report.ArchiveFileName
                                                : r.report.TextFileName) = dir.file(c.file);
            EXPECT_FALSE(r.report.Print());
        }
        for (const QString& f : files)
            EXPECT_EQ(dir.read(f), old(f));
        QStringList left = QDir(dir.path()).entryList(QDir::Files);
        // Besides the old files left untouched, the cancelled job must leave no file of its own.
        EXPECT_EQ(left.size(), files.size()) << qPrintable(left.join(", "));

        TwoPageReport whole;
        whole.printTo(c.device, dir.file(c.file));
        // A whole job replaces the target and every companion, again with no extra file left.
        for (const QString& f : files)
            EXPECT_NE(dir.read(f), old(f)) << qPrintable(f);
        left = QDir(dir.path()).entryList(QDir::Files);
        EXPECT_EQ(left.size(), files.size()) << qPrintable(left.join(", "));
    }
}

TEST(ReportDevices, AFileDeviceHoldsOnePageAtATime) {
    TempFolder dir;
    StaffReport r({{"A", "a", 1}, {"B", "b", 1}, {"C", "c", 1}, {"D", "d", 1}});
    r.dept->NewPage = true;
    r.report.PassSetting = TppPassSetting::psTwoPass;
    r.report.TextFileName = dir.file("r.txt");
    // The lowercase name still finds the text file device, while an unknown name gives nullptr.
    auto device = TppDevices::Create("reporttextfile", r.report);
    ASSERT_TRUE(device);
    ASSERT_TRUE(r.report.PrintToDevice(*device));
    // Four departments make four pages, yet the device holds at most one at a time: each page is
    // written before the next arrives.
    EXPECT_EQ(device->MaxPagesHeld(), 1);
    EXPECT_EQ(TppDevices::Create("NoSuchDevice", r.report), nullptr);
}
