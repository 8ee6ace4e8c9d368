#include "TppPdfDevice.h"

#include "TppPagePainter.h"
#include "TppReport.h"

namespace {
constexpr int kResolution = 300;
}

TppPdfDevice::~TppPdfDevice() {
    if (m_painter.isActive())
        m_painter.end();
}

void TppPdfDevice::CancelJob() {
    // The writer lets go of the file before the file is thrown away.
    if (m_painter.isActive())
        m_painter.end();
    m_writer.reset();
    TppFileDevice::CancelJob();
}

void TppPdfDevice::Begin(QIODevice& out, TppReport& report, int) {
    m_writer = std::make_unique<QPdfWriter>(&out);
    m_writer->setResolution(kResolution);
    m_writer->setTitle(report.PrinterSetup.DocumentName);
    m_writer->setCreator(QStringLiteral("JOV"));
    m_first = true;
}

void TppPdfDevice::WritePage(QIODevice&, const TppPage& page) {
    m_writer->setPageSize(QPageSize(page.PaperSize, QPageSize::Millimeter));
    m_writer->setPageMargins(QMarginsF(0, 0, 0, 0));
    if (m_first) {
        if (!m_painter.begin(m_writer.get()))
            WriteFailed(FileName(), QStringLiteral("The PDF writer could not start."));
        m_first = false;
    } else {
        m_writer->newPage();
    }
    TppPagePainter::Paint(m_painter, page, KnownPageCount(), kResolution / 25.4);
}

void TppPdfDevice::End(QIODevice&, int) {
    if (m_painter.isActive())
        m_painter.end();
    m_writer.reset();
}
