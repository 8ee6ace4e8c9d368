#pragma once

#include "platform/report/TppFileDevice.h"

// "ArchiveFile": the pages as drawn, in the report archive format.
class TppArchiveDevice : public TppFileDevice {
public:
    using TppFileDevice::TppFileDevice;

protected:
    void Begin(QIODevice& out, TppReport& report, int pageCount) override;
    void WritePage(QIODevice& out, const TppPage& page) override;
};
