#pragma once

#include "platform/report/TppPage.h"

#include <QString>

class TppReport;

// Where finished pages go. A device takes each page as soon as it is laid out and keeps only what
// it must; the page count is known from the start when the report runs two passes, else only at
// the end (0 until then).
class TppDevice {
public:
    virtual ~TppDevice() = default;
    // False when the user cancelled (a dialog) and nothing should print.
    virtual bool StartJob(TppReport& report, int pageCount) = 0;
    virtual void ReceivePage(TppPage&& page) = 0;
    virtual void EndJob(int pageCount) = 0;
    // Leaves nothing behind.
    virtual void CancelJob() = 0;
    // The most pages the device held at one time.
    int MaxPagesHeld() const { return m_maxPagesHeld; }

protected:
    void NotePagesHeld(int count) { m_maxPagesHeld = std::max(m_maxPagesHeld, count); }

private:
    int m_maxPagesHeld = 0;
};
