#include "platform/report/TppPdfDevice.h"

#include "platform/report/TppPagePainter.h"
#include "platform/report/TppReport.h"

namespace {
constexpr int kResolution = 300;
// Pages waiting for the writing thread: enough to even out pages of different cost.
constexpr int kPagesWaiting = 4;
} // namespace

TppPdfDevice::~TppPdfDevice() {
    StopWriting();
}

void TppPdfDevice::StopWriting() {
    if (!m_worker)
        return;
    m_worker->Abandon();
    m_worker->Post([this] { Close(); });
    try {
        m_worker->Finish();
    } catch (...) { // what is given up is not written anyway
    }
    m_worker.reset();
}

void TppPdfDevice::Begin(QIODevice& out, TppReport& report, int) {
    m_writer = std::make_unique<QPdfWriter>(&out);
    m_writer->setResolution(kResolution);
    m_writer->setTitle(report.PrinterSetup.DocumentName);
    m_writer->setCreator(QStringLiteral("JOV"));
    m_first = true;
    m_worker.emplace(kPagesWaiting);
}

void TppPdfDevice::WritePage(QIODevice&, const TppPage& page) {
    // The copy shares the drawing list with the page, which the engine lets go of.
    m_worker->Post([this, page, pageCount = KnownPageCount()] { Paint(page, pageCount); });
    NotePagesHeld(m_worker->Held());
}

void TppPdfDevice::Paint(const TppPage& page, int pageCount) {
    m_writer->setPageSize(QPageSize(page.PaperSize, QPageSize::Millimeter));
    m_writer->setPageMargins(QMarginsF(0, 0, 0, 0));
    if (m_first) {
        if (!m_painter.begin(m_writer.get()))
            WriteFailed(FileName(), QStringLiteral("The PDF writer could not start."));
        m_runs.emplace(m_writer.get());
        m_first = false;
    } else {
        m_writer->newPage();
    }
    TppPagePainter::Paint(m_painter, page, pageCount, kResolution / 25.4, *m_runs);
}

void TppPdfDevice::Close() {
    // The glyph runs hold fonts of this thread.
    m_runs.reset();
    if (m_painter.isActive())
        m_painter.end();
}

void TppPdfDevice::End(QIODevice&, int) {
    m_worker->Post([this] { Close(); });
    m_worker->Finish();
    m_worker.reset();
    m_writer.reset();
}

void TppPdfDevice::CancelJob() {
    // The writer lets go of the file before the file is thrown away.
    StopWriting();
    m_writer.reset();
    TppFileDevice::CancelJob();
}
