// The report archive reader against archives a user may be sent: files damaged or made to harm,
// read as the preview reads them and drawn as it draws them. Each must be shown or refused with
// the reader's message, quickly, and never crash the program.
#include "TempFolder.h"
#include "platform/data/Exception.h"
#include "platform/report/TppArchive.h"
#include "platform/report/TppPagePainter.h"

#include <QBuffer>
#include <QCborValue>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A small archive with every kind of command, the seed of the mutations.
QByteArray seedArchive() {
    TppPage page;
    page.PageNo = 1;
    page.PaperSize = QSizeF(210, 297);
    TppDrawCommand text;
    text.rect = QRectF(10, 10, 80, 6);
    text.text = QStringLiteral("Annual leave 2026");
    text.wordWrap = true;
    text.transparent = false;
    page.Commands << text;
    TppDrawCommand number = text;
    number.pageText = TppPageText::PageNoDesc;
    page.Commands << number;
    TppDrawCommand shape;
    shape.kind = TppDrawCommand::Shape;
    shape.shapeType = TppDrawCommand::Ellipse;
    shape.rect = QRectF(20, 40, 30, 20);
    shape.brushStyle = Qt::Dense4Pattern;
    page.Commands << shape;
    TppDrawCommand line = shape;
    line.kind = TppDrawCommand::Line;
    line.penStyle = Qt::DashLine;
    page.Commands << line;
    TppDrawCommand image;
    image.kind = TppDrawCommand::Image;
    image.rect = QRectF(100, 100, 20, 20);
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QBuffer png(&image.image);
    png.open(QIODevice::WriteOnly);
    picture.save(&png, "PNG");
    page.Commands << image;
    const QCborMap head{{QStringLiteral("format"), QLatin1String(TppArchive::kFormat)},
                        {QStringLiteral("version"), TppArchive::kVersion},
                        {QStringLiteral("pageCount"), 2}};
    QByteArray bytes = QCborValue(head).toCbor();
    bytes += QCborValue(TppArchive::PageToCbor(page)).toCbor();
    page.PageNo = 2;
    bytes += QCborValue(TppArchive::PageToCbor(page)).toCbor();
    return bytes;
}

// CBOR heads that claim much: huge lengths, counts and nesting.
const QList<QByteArray> kClaims = {
    QByteArray::fromHex("9bffffffffffffffff"), QByteArray::fromHex("bbffffffffffffffff"),
    QByteArray::fromHex("7b7fffffffffffffff"), QByteArray::fromHex("5a7fffffff"),
    QByteArray::fromHex("9a00ffffff"),         QByteArray::fromHex("fb7ff8000000000000"),
    QByteArray::fromHex("fb7ff0000000000000"), QByteArray::fromHex("1bffffffffffffffff"),
    QByteArray::fromHex("3bffffffffffffffff"), QByteArray(64, '\x81'),
    QByteArray::fromHex("9f9f9f9f9f9f9f9f"),   QByteArray::fromHex("c0c0c0c0c0"),
};

QByteArray mutated(const QByteArray& seed, QRandomGenerator& random) {
    QByteArray bytes = seed;
    const int edits = 1 + int(random.bounded(4));
    for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
        const qsizetype at = qsizetype(random.bounded(quint32(bytes.size())));
        switch (random.bounded(6)) {
        case 0: // a bit flipped
            bytes[at] = char(bytes.at(at) ^ (1 << random.bounded(8)));
            break;
        case 1: // a byte of any value
            bytes[at] = char(random.bounded(256));
            break;
        case 2: // cut short
            bytes.truncate(at);
            break;
        case 3: // a claim put in
            bytes.insert(at, kClaims.at(qsizetype(random.bounded(quint32(kClaims.size())))));
            break;
        case 4: // a run repeated
            bytes.insert(at, bytes.mid(at, 1 + qsizetype(random.bounded(64)))
                                 .repeated(1 + int(random.bounded(64))));
            break;
        case 5: // a run dropped
            bytes.remove(at, 1 + qsizetype(random.bounded(16)));
            break;
        }
    }
    return bytes;
}

// Reads the archive as the preview does and draws each page at its resolution; true when it was
// read, false when it was refused with the reader's coded message.
bool readAndDraw(const QString& file) {
    try {
        const TppArchive::Contents contents = TppArchive::Read(file);
        QImage screen(400, 566, QImage::Format_RGB32);
        for (const TppPage& page : contents.pages) {
            QPainter painter(&screen);
            TppPagePainter::Paint(painter, page, contents.pageCount, 400 / 210.0);
        }
        return true;
    } catch (const EInOutError& e) {
        EXPECT_TRUE(e.message().startsWith("100560|")) << e.message().toStdString();
        return false;
    }
}

int fuzzSeconds() {
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("JOV_FUZZ_SECONDS", &ok);
    return ok ? seconds : 10;
}

} // namespace

// The mutated archives that once crashed the reader (it read past the end of a map Qt had
// decoded half-way, so one read in a few crashed), each refused now with its message, every time.
TEST(ReportArchiveReader, RefusesTheArchivesThatCrashedIt) {
    const QDir cases(QStringLiteral(JOV_ARCHIVE_CASES));
    const QStringList files = cases.entryList({QStringLiteral("*.raf")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        for (int read = 0; read < 20; ++read)
            ASSERT_FALSE(readAndDraw(cases.filePath(name)));
    }
}

// A seeded mutation loop for a fixed time (JOV_FUZZ_SECONDS, 10 by default; JOV_FUZZ_SEED): every
// archive is read or refused, none takes long. An input that crashes it is left in the
// file JOV_FUZZ_KEEP names, to be kept under tests/platform/report/archives.
TEST(ReportArchiveReader, SurvivesMutatedArchivesForAFixedTime) {
    const QByteArray seed = seedArchive();
    TempFolder folder;
    const QString file = folder.file("fuzzed.raf");
    folder.write("fuzzed.raf", seed);
    ASSERT_TRUE(readAndDraw(file)) << "the seed itself reads";
    const quint32 seedValue = quint32(qEnvironmentVariableIntValue("JOV_FUZZ_SEED"));
    QRandomGenerator random(seedValue == 0 ? 4711 : seedValue);
    const QString keep = qEnvironmentVariable("JOV_FUZZ_KEEP");
    QElapsedTimer running;
    running.start();
    int read = 0, refused = 0;
    while (running.elapsed() < fuzzSeconds() * 1000) {
        const QByteArray bytes = mutated(seed, random);
        folder.write("fuzzed.raf", bytes);
        if (!keep.isEmpty()) {
            QFile last(keep);
            if (last.open(QIODevice::WriteOnly))
                last.write(bytes);
        }
        QElapsedTimer took;
        took.start();
        (readAndDraw(file) ? read : refused)++;
        ASSERT_LT(took.elapsed(), 2000)
            << "an archive of " << bytes.size() << " bytes took " << took.elapsed() << " ms";
    }
    std::cout << read << " mutated archives read, " << refused << " refused\n";
    EXPECT_GT(read + refused, 100);
}

namespace {

QByteArray archiveOf(const QList<TppPage>& pages) {
    const QCborMap head{{QStringLiteral("format"), QLatin1String(TppArchive::kFormat)},
                        {QStringLiteral("version"), TppArchive::kVersion},
                        {QStringLiteral("pageCount"), qsizetype(pages.size())}};
    QByteArray bytes = QCborValue(head).toCbor();
    for (const TppPage& page : pages)
        bytes += QCborValue(TppArchive::PageToCbor(page)).toCbor();
    return bytes;
}

TppPage pageOf(int commands, const std::function<void(TppDrawCommand&, int)>& make) {
    TppPage page;
    page.PageNo = 1;
    page.PaperSize = QSizeF(210, 297);
    for (int i = 0; i < commands; ++i) {
        TppDrawCommand c;
        c.rect = QRectF(i % 200, (i / 200) % 290, 5, 5);
        c.text = QStringLiteral("x");
        make(c, i);
        page.Commands << c;
    }
    return page;
}

QByteArray pngOf(int width, int height) {
    QImage picture(width, height, QImage::Format_Mono);
    picture.fill(0);
    QByteArray bytes;
    QBuffer png(&bytes);
    png.open(QIODevice::WriteOnly);
    picture.save(&png, "PNG");
    return bytes;
}

} // namespace

// What a page may ask of the preview is bounded: a page at the bounds is read and drawn quickly,
// one past any of them is refused, saying what it asks too much of.
TEST(ReportArchiveReader, APageAsksForBoundedWork) {
    const auto fullPage = [](TppDrawCommand& c, int) {
        c.kind = TppDrawCommand::Shape;
        c.shapeType = TppDrawCommand::Ellipse;
        c.rect = QRectF(0, 0, 210, 297);
        c.brushStyle = Qt::Dense4Pattern;
        c.penWidth = 72;
        c.penStyle = Qt::DashDotLine;
    };
    const auto wrapped = [](TppDrawCommand& c, int) {
        c.text = QString(25, QChar(u'W'));
        c.font.Size = 144;
        c.wordWrap = true;
    };
    struct Case {
        const char* what;
        TppPage page;
        QString refusal; // empty: read and drawn
    };
    const QList<Case> cases = {
        {"shapes painting the paper 99 times", pageOf(99, fullPage), {}},
        {"20000 large wrapped texts", pageOf(20000, wrapped), {}},
        {"a picture of 36 million pixels",
         pageOf(1,
                [](TppDrawCommand& c, int) {
                    c.kind = TppDrawCommand::Image;
                    c.image = pngOf(6000, 6000);
                }),
         {}},
        {"shapes painting the paper 101 times", pageOf(101, fullPage), "paints more than"},
        {"200000 commands", pageOf(200000, [](TppDrawCommand&, int) {}), "more than a report's"},
        {"20001 commands", pageOf(20001, [](TppDrawCommand&, int) {}),
         "more than 20000 drawing commands"},
        {"a text of 10001 characters",
         pageOf(1, [](TppDrawCommand& c, int) { c.text = QString(10001, QChar(u'a')); }),
         "more text"},
        {"texts of 500001 characters in all",
         pageOf(51, [](TppDrawCommand& c, int) { c.text = QString(9804, QChar(u'a')); }),
         "more text"},
        {"a picture of 49 million pixels",
         pageOf(1,
                [](TppDrawCommand& c, int) {
                    c.kind = TppDrawCommand::Image;
                    c.image = pngOf(7000, 7000);
                }),
         "pictures larger"},
        {"a font of 145 points", pageOf(1, [](TppDrawCommand& c, int) { c.font.Size = 145; }),
         "font size"},
        {"a pen of 73 points", pageOf(1, [](TppDrawCommand& c, int) { c.penWidth = 73; }),
         "pen width"},
        {"a position that is no number",
         pageOf(1, [](TppDrawCommand& c, int) { c.rect.setLeft(qQNaN()); }), "position"},
        {"a size of 20 metres", pageOf(1, [](TppDrawCommand& c, int) { c.rect.setWidth(20000); }),
         "size"},
        {"a fifth kind of command",
         pageOf(1, [](TppDrawCommand& c, int) { c.kind = TppDrawCommand::Kind(4); }),
         "kind of command"},
        {"a fill Qt has no pattern for",
         pageOf(1, [](TppDrawCommand& c, int) { c.brushStyle = Qt::TexturePattern; }), "fill"},
        {"a line of a custom dash",
         pageOf(1, [](TppDrawCommand& c, int) { c.penStyle = Qt::CustomDashLine; }),
         "kind of line"},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.write("page.raf", archiveOf({c.page}));
        QElapsedTimer took;
        took.start();
        try {
            const bool read = readAndDraw(folder.file("page.raf"));
            EXPECT_EQ(read, c.refusal.isEmpty());
        } catch (const EInOutError& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
        if (!c.refusal.isEmpty()) {
            try {
                TppArchive::Read(folder.file("page.raf"));
            } catch (const EInOutError& e) {
                EXPECT_TRUE(e.message().contains(c.refusal)) << e.message().toStdString();
            }
        }
        // Far from the minutes a hostile page once took, and room for a loaded machine.
        EXPECT_LT(took.elapsed(), 10000);
    }
}
