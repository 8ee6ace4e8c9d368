#pragma once

#include "TppFileDevice.h"
#include "TppTextRuns.h"

#include <QPainter>
#include <QPdfWriter>
#include <optional>

// "PDFFile": one PDF page per report page, text kept as text. The texts are shaped once per
// job and drawn as glyph runs where they stand on one line in their boxes, as the preview shows
// them: the writer's own text drawing lays each text out again.
class TppPdfDevice : public TppFileDevice {
public:
    using TppFileDevice::TppFileDevice;
    ~TppPdfDevice() override;

protected:
    void Begin(QIODevice& out, TppReport& report, int pageCount) override;
    void WritePage(QIODevice& out, const TppPage& page) override;
    void End(QIODevice& out, int pageCount) override;

private:
    std::unique_ptr<QPdfWriter> m_writer;
    std::optional<TppTextRuns> m_runs;
    QPainter m_painter;
    bool m_first = true;
};
