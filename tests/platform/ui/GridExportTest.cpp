/*
 * Tests GridExport's formats against the grouped fixture and against a server-fed dataset model
 * behind a proxy. Text, HTML and XML are read back as UTF-8, xlsx parts through the unzip tool,
 * and dataset files through WireCodec. Failures must throw EInOutError and leave neither a file
 * under the target name nor one beside it, and a new export replaces an earlier file whole.
 */
#include "platform/ui/GridExport.h"
#include "GridExportFixture.h"
#include "InMemoryAppServer.h"
#include "TempFolder.h"
#include "platform/ui/DataSetModel.h"
#include "platform/wire/WireCodec.h"

#include <QDir>
#include <QProcess>
#include <QSortFilterProxyModel>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {
QString exported(QAbstractItemModel& model, GridExportFormat format, const TempFolder& folder) {
    // The extension comes from GridExport, so each format is written under its own name, such as
    // results.txt.
    const QString name = "results." + GridExport::extension(format);
    GridExport::write(model, format, folder.file(name));
    return QString::fromUtf8(folder.read(name));
}

// One part of the .xlsx package, as unzip gives it.
QString xlsxPart(const QString& file, const QString& part) {
    QProcess unzip;
    // unzip -p writes one member of the archive to standard output; the tool must be on the PATH.
    unzip.start("unzip", {"-p", file, part});
    // Waits at most 30000 ms for unzip.
    EXPECT_TRUE(unzip.waitForFinished(30000));
    EXPECT_EQ(unzip.exitCode(), 0) << part.toStdString();
    return QString::fromUtf8(unzip.readAllStandardOutput());
}
} // namespace

TEST(GridExport, TextSeparatesByBarQuotesWhatWouldBreakALineAndKeepsEveryRow) {
    TempFolder folder;
    auto model = makeGroupedModel();
    // Group rows keep only their caption, with the other cells empty. A cell holding a bar, a
    // quote, blanks only or an empty text is quoted, and its inner quotes are doubled, so say "hi"
    // becomes "say ""hi""". O<Neil's missing amount is written as nothing, unquoted, unlike Solo's
    // quoted empty note.
    EXPECT_EQ(exported(*model, GridExportFormat::Text, folder), "Name|Note <b>|Amount\n"
                                                                "Dept & Co||\n"
                                                                "Smith|\"a|b\"|12.5\n"
                                                                "O<Neil|\"   \"|\n"
                                                                "Sales||\n"
                                                                "Jones|\"say \"\"hi\"\"\"|3\n"
                                                                "Solo|\"\"|7\n");
}

TEST(GridExport, HtmlEscapesMarksGroupsAndKeepsBlanks) {
    TempFolder folder;
    auto model = makeGroupedModel();
    const QString html = exported(*model, GridExportFormat::Html, folder);
    EXPECT_TRUE(html.contains("<th>Name</th><th>Note &lt;b&gt;</th><th>Amount</th>"));
    // A group row carries the class group and a data-level equal to its depth.
    EXPECT_TRUE(html.contains("<tr class=\"group\" data-level=\"0\"><td>Dept &amp; Co</td><td>"
                              "</td><td></td></tr>"));
    // A text of blanks only is written as it is; the white-space:pre style checked below keeps it
    // visible.
    EXPECT_TRUE(html.contains("<tr data-level=\"1\"><td>O&lt;Neil</td><td>   </td><td></td></tr>"));
    EXPECT_TRUE(html.contains("<td>a|b</td>"));
    EXPECT_TRUE(html.contains("<tr data-level=\"1\"><td>Jones</td><td>say &quot;hi&quot;</td>"));
    EXPECT_TRUE(html.contains("<tr data-level=\"0\"><td>Solo</td><td></td><td>7</td></tr>"));
    // Seven rows: the header and all six model rows, the group rows among them.
    EXPECT_EQ(html.count("<tr"), 7);
    EXPECT_TRUE(html.contains("white-space:pre"));
}

TEST(GridExport, XmlNestsGroupRowsAndReadsBackEveryValueAndNull) {
    TempFolder folder;
    auto model = makeGroupedModel();
    QXmlStreamReader xml(exported(*model, GridExportFormat::Xml, folder));
    QStringList columns;
    QStringList rows; // depth, then the cells; "~" for a null cell
    int depth = -1;
    QString line;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"Column")
            columns.append(xml.readElementText());
        else if (xml.isStartElement() && xml.name() == u"Row") {
            // A nested Row opens before its parent closes, so the parent's line is stored when the
            // child opens.
            if (!line.isEmpty())
                rows.append(line);
            // depth counts the open Row elements, so group rows get 0 and their children 1.
            line = QString::number(++depth);
        } else if (xml.isEndElement() && xml.name() == u"Row") {
            // After a child closes, line is empty, so a parent whose line was already stored is
            // not stored twice.
            if (!line.isEmpty())
                rows.append(line);
            line.clear();
            --depth;
        } else if (xml.isStartElement() && xml.name() == u"Cell") {
            // The null attribute tells a missing value from an empty text: group rows' other cells
            // give [~], while Solo's empty note gives [].
            const bool null = xml.attributes().value("null") == u"true";
            const QString text = xml.readElementText();
            line += '[' + (null ? QStringLiteral("~") : text) + ']';
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(columns, QStringList({"Name", "Note <b>", "Amount"}));
    EXPECT_EQ(rows, QStringList({"0[Dept & Co][~][~]", "1[Smith][a|b][12.5]", "1[O<Neil][   ][~]",
                                 "0[Sales][~][~]", "1[Jones][say \"hi\"][3]", "0[Solo][][7]"}));
}

TEST(GridExport, XlsxHoldsEveryRowWithNumbersAndOutlineLevels) {
    TempFolder folder;
    auto model = makeGroupedModel();
    GridExport::write(*model, GridExportFormat::Excel, folder.file("results.xlsx"));
    const QString sheet = xlsxPart(folder.file("results.xlsx"), "xl/worksheets/sheet1.xml");
    // Seven row elements: the header and every model row.
    EXPECT_EQ(sheet.count("<row "), 7) << sheet.toStdString();
    for (const char* text : {">Name<", ">Note &lt;b&gt;<", ">Dept &amp; Co<", ">a|b<",
                             ">O&lt;Neil<", ">say \"hi\"<", ">Solo<"})
        EXPECT_TRUE(sheet.contains(QString::fromUtf8(text))) << text;
    // xml:space="preserve" keeps the blanks-only text from being trimmed.
    EXPECT_TRUE(sheet.contains("<t xml:space=\"preserve\">   </t>")) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains("<v>12.5</v>"));
    EXPECT_TRUE(sheet.contains("<v>3</v>"));
    // The three rows inside groups (Smith, O<Neil, Jones) are at outline level 1.
    EXPECT_EQ(sheet.count("outlineLevel=\"1\""), 3);
    EXPECT_TRUE(
        xlsxPart(folder.file("results.xlsx"), "xl/workbook.xml").contains("name=\"Results\""));
}

namespace {
// 250 employee rows served by an in-memory app server, fetched 100 at a time, seen through a
// DataSetModel behind a QSortFilterProxyModel. Row 7 has a null surname, and every other surname
// holds a bar that the text export must quote.
struct DataSetBehindAProxy : ::testing::Test {
    InMemoryAppServer server;
    TClientDataSet ds{nullptr, "cDS_Emp_list"};
    DataSetModel model{&ds};
    QSortFilterProxyModel proxy;
    TempFolder folder;

    void SetUp() override {
        InMemoryTable& t = server.addTable("JOV_EMPLOYEE", {{"EMP_HID", ftInteger},
                                                            {"SURNAME", ftString, 30},
                                                            {"START_DATE", ftDate},
                                                            {"RATE", ftFloat}});
        for (int i = 1; i <= 250; ++i)
            t.appendRow({i, i == 7 ? Variant::null() : Variant(QStringLiteral("S|%1").arg(i)),
                         TDateTime::encodeDate(2021, 1, 1) + i, i / 4.0});
        InMemoryAppServer::Provider p;
        p.table = "JOV_EMPLOYEE";
        p.keyFields = "EMP_HID";
        server.addProvider("dsp", p);
        ds.setRemoteServer(&server);
        ds.setProviderName("dsp");
        ds.setPacketRecords(100);
        ds.Open();
        model.setDataSet(&ds);
        proxy.setSourceModel(&model);
    }
};
} // namespace

TEST_F(DataSetBehindAProxy, TheDataSetFileHoldsEveryRowAndLoadsBackEqual) {
    ASSERT_EQ(model.rowCount(), 100); // the view has not asked for more
    // The export is given the proxy, yet the file must hold all 250 rows, not only the 100
    // fetched.
    GridExport::write(proxy, GridExportFormat::DataSet, folder.file("results.cds"));
    TClientDataSet loaded;
    loaded.setData(WireCodec::decodePacket(folder.read("results.cds")));
    EXPECT_EQ(loaded.RecordCount(), 250);
    // The whole data packets compare equal, so the file decodes back to the dataset's own data.
    EXPECT_TRUE(loaded.Data() == ds.Data());
    // RecNo counts from 1, so 7 is the row with the null surname.
    loaded.setRecNo(7);
    EXPECT_TRUE(loaded.FieldByName("SURNAME")->IsNull());
}

TEST_F(DataSetBehindAProxy, ATextExportFetchesTheRowsTheViewHasNotAskedFor) {
    // SkipEmptyParts drops the empty piece after the final newline.
    const QStringList lines =
        exported(proxy, GridExportFormat::Text, folder).split('\n', Qt::SkipEmptyParts);
    // 251 lines: the header and all 250 rows, though the model held only 100.
    ASSERT_EQ(lines.size(), 251);
    EXPECT_EQ(lines[0], "EMP_HID|SURNAME|START_DATE|RATE");
    EXPECT_EQ(lines[1], "1|\"S|1\"|02/01/2021|0.25");
    // The null surname is written as nothing, unquoted.
    EXPECT_EQ(lines[7], "7||08/01/2021|1.75");
    EXPECT_EQ(lines[250], "250|\"S|250\"|08/09/2021|62.5");
}

TEST(GridExport, ADataSetFileNeedsADataSetBehindTheGrid) {
    TempFolder folder;
    auto model = makeGroupedModel();
    // The standard model has no dataset behind it, so the DataSet format throws.
    EXPECT_THROW(GridExport::write(*model, GridExportFormat::DataSet, folder.file("results.cds")),
                 EInOutError);
    // Hidden files are listed too, so a temporary file left behind would show.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(GridExport, AFailureLeavesNoFileUnderTheNameNorBesideIt) {
    TempFolder folder;
    auto model = makeGroupedModel();
    // A folder that does not exist, and a name already taken by a folder.
    EXPECT_THROW(GridExport::write(*model, GridExportFormat::Html, folder.file("missing/r.html")),
                 EInOutError);
    // A folder taking the target name makes the second write fail.
    ASSERT_TRUE(QDir(folder.path()).mkdir("results.html"));
    EXPECT_THROW(GridExport::write(*model, GridExportFormat::Html, folder.file("results.html")),
                 EInOutError);
    // Only that folder remains: no temporary file is left beside it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"results.html"}));
    EXPECT_TRUE(QFileInfo(folder.file("results.html")).isDir());
}

TEST(GridExport, ReplacesAnEarlierFileWhole) {
    TempFolder folder;
    // 10000 bytes is more than the export writes, so a file that was not truncated would still
    // hold some x.
    folder.write("results.txt", QByteArray(10000, 'x'));
    auto model = makeGroupedModel();
    EXPECT_TRUE(exported(*model, GridExportFormat::Text, folder).startsWith("Name|"));
    EXPECT_FALSE(folder.read("results.txt").contains('x'));
}
