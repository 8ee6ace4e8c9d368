/*
 * Prints pages with a QPainter on a QPrinter, or hands the whole job to a PDF or archive device
 * when the print dialog asks for a file. StartJob settles copies, collation, page range and
 * printer. ReceivePage filters by range and then prints, forwards or holds each page. EndJob
 * prints the held pages and ends the painter.
 */
#include "platform/report/preview/TppPrinterDevice.h"

#include "platform/data/Exception.h"
#include "platform/report/TppArchiveDevice.h"
#include "platform/report/TppPagePainter.h"
#include "platform/report/TppPdfDevice.h"
#include "platform/report/TppReport.h"
#include "platform/ui/Dialogs.h"

#include <QPageSize>
#include <QPrinter>

TppPrinterDevice::TppPrinterDevice() = default;

TppPrinterDevice::~TppPrinterDevice() {
    if (m_painter.isActive())
        m_painter.end();
}

bool TppPrinterDevice::StartJob(TppReport& report, int pageCount) {
    const TppPrinterSetup& setup = report.PrinterSetup;
    // At least one copy, even when the setup gives 0 or less.
    m_copies = std::max(1, setup.Copies);
    m_collate = setup.Collation;
    m_pageCount = pageCount;
    m_first = true;
    QString printerName = setup.PrinterName;
    if (report.ShowPrintDialog) {
        PrintRequest request;
        request.documentName = setup.DocumentName;
        request.pageCount = pageCount;
        request.copies = m_copies;
        request.collate = m_collate;
        request.allowPrintToFile = report.AllowPrintToFile;
        request.allowPrintToArchive = report.AllowPrintToArchive;
        const PrintAnswer answer = Dialogs::instance().printDialog(request);
        if (!answer.accepted)
            return false;
        m_copies = std::max(1, answer.copies);
        m_collate = answer.collate;
        m_from = answer.fromPage;
        m_to = answer.toPage;
        printerName = answer.printerName;
        if (answer.toArchive)
            m_file = std::make_unique<TppArchiveDevice>(answer.fileName);
        else if (answer.toFile)
            m_file = std::make_unique<TppPdfDevice>(answer.fileName);
        // From here on, each page in range and the job's end or cancel go to the file device.
        if (m_file)
            return m_file->StartJob(report, pageCount);
    }
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!printerName.isEmpty())
        m_printer->setPrinterName(printerName);
    m_printer->setDocName(setup.DocumentName);
    m_printer->setFullPage(true);
    // The driver makes uncollated copies, so each page is printed only once here.
    if (setup.DelegateCopies && !m_collate) {
        m_printer->setCopyCount(m_copies);
        m_copies = 1;
    }
    return true;
}

void TppPrinterDevice::PrintPage(const TppPage& page) {
    // Set before begin or newPage, so each sheet takes its own page's paper size.
    m_printer->setPageSize(QPageSize(page.PaperSize, QPageSize::Millimeter));
    if (m_first) {
        if (!m_painter.begin(m_printer.get()))
            throw Exception(QStringLiteral("100560|The printer could not start printing."));
        m_first = false;
    } else {
        m_printer->newPage();
    }
    // Device dots per millimetre; for example, 1200 dpi gives about 47.2.
    TppPagePainter::Paint(m_painter, page, m_pageCount, m_printer->resolution() / 25.4);
}

void TppPrinterDevice::ReceivePage(TppPage&& page) {
    // 0 means no bound. With from 2 and to 3, only pages 2 and 3 go on, and that holds for a file
    // device too.
    if ((m_from > 0 && page.PageNo < m_from) || (m_to > 0 && page.PageNo > m_to))
        return;
    if (m_file) {
        m_file->ReceivePage(std::move(page));
        return;
    }
    // Collated copies need every page first: 3 pages in 2 copies print as 1,2,3,1,2,3 in EndJob.
    if (m_collate && m_copies > 1) {
        m_held.append(std::move(page));
        NotePagesHeld(int(m_held.size()));
        return;
    }
    NotePagesHeld(1);
    // Uncollated: 3 pages in 2 copies print as 1,1,2,2,3,3.
    for (int i = 0; i < m_copies; ++i)
        PrintPage(page);
}

void TppPrinterDevice::EndJob(int pageCount) {
    // The held pages are painted with this final count.
    m_pageCount = pageCount;
    if (m_file) {
        m_file->EndJob(pageCount);
        return;
    }
    for (int copy = 0; copy < m_copies && !m_held.isEmpty(); ++copy)
        for (const TppPage& page : std::as_const(m_held))
            PrintPage(page);
    m_held.clear();
    if (m_painter.isActive())
        m_painter.end();
}

void TppPrinterDevice::CancelJob() {
    if (m_file)
        m_file->CancelJob();
    m_held.clear();
    if (m_painter.isActive())
        m_painter.end();
    if (m_printer)
        m_printer->abort();
}
