#pragma once

#include "platform/report/TppFileDevice.h"

// "ReportTextFile": plain text, each text at the column of its left edge (10 characters and 6
// lines to the inch), a form feed between pages.
class TppTextFileDevice : public TppFileDevice {
public:
    using TppFileDevice::TppFileDevice;
    static QString PageText(const TppPage& page, int pageCount);

protected:
    void WritePage(QIODevice& out, const TppPage& page) override;

private:
    bool m_first = true;
};
