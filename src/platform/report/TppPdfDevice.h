#pragma once

#include "TppFileDevice.h"

#include <QPainter>
#include <QPdfWriter>

// "PDFFile": one PDF page per report page, text kept as text.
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
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    bool m_first = true;
};
