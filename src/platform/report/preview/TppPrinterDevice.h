#pragma once

#include "platform/report/TppDevice.h"

#include <QList>
#include <QPainter>
#include <memory>

class QPrinter;

// "Printer": through the print dialog when the report asks for it; the dialog may send the job to
// a PDF file or a report archive instead. Uncollated copies go to the driver when the report
// delegates them; otherwise each copy is printed here, collated ones one whole copy after another.
class TppPrinterDevice : public TppDevice {
public:
    TppPrinterDevice();
    ~TppPrinterDevice() override;

    bool StartJob(TppReport& report, int pageCount) override;
    void ReceivePage(TppPage&& page) override;
    void EndJob(int pageCount) override;
    void CancelJob() override;

private:
    void PrintPage(const TppPage& page);

    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<TppDevice> m_file; // print to file or archive
    QPainter m_painter;
    int m_copies = 1;
    bool m_collate = false;
    int m_from = 0;
    int m_to = 0;
    int m_pageCount = 0;
    bool m_first = true;
    QList<TppPage> m_held;
};
