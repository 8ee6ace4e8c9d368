#pragma once

#include "platform/report/TppFileDevice.h"

// "RTFFile": Rich Text with every text in a frame at its place on the page, each page a section
// of its own.
class TppRtfDevice : public TppFileDevice {
public:
    using TppFileDevice::TppFileDevice;
    static QByteArray Escape(const QString& text);

protected:
    void Begin(QIODevice& out, TppReport& report, int pageCount) override;
    void WritePage(QIODevice& out, const TppPage& page) override;
    void End(QIODevice& out, int pageCount) override;

private:
    bool m_first = true;
};
