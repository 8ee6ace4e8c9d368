#pragma once

#include "platform/report/TppFileDevice.h"
#include "platform/report/TppSerialWorker.h"
#include "platform/report/TppTextRuns.h"

#include <QPainter>
#include <QPdfWriter>
#include <optional>

// "PDFFile": one PDF page per report page, text kept as text. The pages are written on a thread
// of their own while the report lays out the next ones; the texts are shaped once per job and
// drawn as glyph runs where they stand on one line in their boxes, as the preview shows them,
// since the writer's own text drawing lays each text out again.
class TppPdfDevice : public TppFileDevice {
public:
    using TppFileDevice::TppFileDevice;
    ~TppPdfDevice() override;
    void CancelJob() override;

protected:
    void Begin(QIODevice& out, TppReport& report, int pageCount) override;
    void WritePage(QIODevice& out, const TppPage& page) override;
    void End(QIODevice& out, int pageCount) override;

private:
    // On the writing thread, which alone touches the painter and the glyph runs.
    void Paint(const TppPage& page, int pageCount);
    void Close();
    // Drops the pages not yet written and closes the painter.
    void StopWriting();

    std::unique_ptr<QPdfWriter> m_writer;
    std::optional<TppTextRuns> m_runs;
    QPainter m_painter;
    bool m_first = true;
    // Last: gone first, before what it works on.
    std::optional<TppSerialWorker> m_worker;
};
