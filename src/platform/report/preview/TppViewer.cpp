/*
 * Shows a report's pages on screen and prints them. Generate lays the report out into the page
 * store, paintEvent draws only the current page at Scale, and Print sends the kept pages, or a
 * fresh layout, to the report's device. Each run holds a Running object that sets up progress and
 * the busy state and undoes them on every exit. Page number 0 means no page is shown.
 */
#include "platform/report/preview/TppViewer.h"

#include "platform/os/ProgressToken.h"
#include "platform/report/TppDevice.h"
#include "platform/report/TppDevices.h"
#include "platform/report/TppPagePainter.h"
#include "platform/report/TppReport.h"
#include "platform/report/preview/TppPrinterDevice.h"
#include "platform/ui/ProgressView.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace {
constexpr int kGap = 10; // pixels around the page
}

TppViewer::TppViewer(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("Viewer"));
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
}

void TppViewer::setBusy(bool busy) {
    m_busy = busy;
    emit PrintStateChange(busy);
}

// One layout or print: the viewer busy, its progress on the status text and the window's bar,
// and the report told where to report; all put back however the run ends.
class TppViewer::Running {
public:
    explicit Running(TppViewer& viewer)
        : m_viewer(viewer), m_view(m_progress, viewer.ProgressBar, [&viewer](const QString& what) {
              viewer.m_status = what;
              emit viewer.StatusChange();
          }) {
        m_viewer.m_progress = &m_progress;
        m_viewer.m_report->Progress = &m_progress;
        m_viewer.setBusy(true);
    }
    ~Running() {
        // Undone on every exit, an exception included, so neither the viewer nor the report keeps
        // a pointer to the destroyed token.
        m_viewer.m_report->Progress = nullptr;
        m_viewer.m_progress = nullptr;
        m_viewer.m_status.clear();
        m_viewer.setBusy(false);
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
    ProgressToken& Progress() { return m_progress; }

private:
    TppViewer& m_viewer;
    ProgressToken m_progress;
    ProgressView m_view;
};

void TppViewer::Generate() {
    // Refused while busy, so a layout never starts inside another layout or a print.
    if (!m_report || m_busy)
        return;
    m_isArchive = false;
    m_complete = false;
    // The window paints while pages are made: no page is in view until they are there.
    m_pageNo = 0;
    {
        const Running running(*this);
        // The result decides whether Print reuses the kept pages.
        m_complete = m_report->PrintToDevice(m_store);
    }
    // With m_pageNo at 0, page 1 always differs from it when pages exist, so page 1 is shown and
    // PageChange fires. With no pages, GotoPage returns early and the next two lines still refresh
    // the view.
    GotoPage(1);
    UpdateScrollBars();
    viewport()->update();
}

void TppViewer::LoadPages(QList<TppPage> pages, int pageCount) {
    m_store.setPages(std::move(pages), pageCount);
    m_isArchive = true;
    m_complete = true;
    m_pageNo = 0;
    GotoPage(1);
}

void TppViewer::Cancel() {
    if (m_progress)
        m_progress->Cancel();
}

void TppViewer::GotoPage(int pageNo) {
    // With 5 pages, 9 becomes 5 and 0 becomes 1, so PriorPage on page 1 stays there; no pages
    // gives 0.
    const int clamped = AbsolutePageCount() == 0 ? 0 : std::clamp(pageNo, 1, AbsolutePageCount());
    if (clamped == m_pageNo)
        return;
    m_pageNo = clamped;
    verticalScrollBar()->setValue(0);
    UpdateScrollBars();
    viewport()->update();
    emit PageChange(m_pageNo);
}

void TppViewer::setZoomSetting(TppZoomSetting setting) {
    m_zoomSetting = setting;
    UpdateScrollBars();
    viewport()->update();
}

void TppViewer::setZoomPercentage(int percentage) {
    m_zoom = std::clamp(percentage, kMinZoom, kMaxZoom);
    setZoomSetting(TppZoomSetting::zsPercentage);
}

double TppViewer::Scale() const {
    // With no page in view, the A4 size of 210 by 297 mm is used.
    const QSizeF paper = m_pageNo > 0 ? m_store.Pages()[m_pageNo - 1].PaperSize : QSizeF(210, 297);
    const double w = std::max(1, viewport()->width() - 2 * kGap);
    const double h = std::max(1, viewport()->height() - 2 * kGap);
    switch (m_zoomSetting) {
    case TppZoomSetting::zsPageWidth:
        // For example, a 620 px viewport leaves 600 px, which is about 2.86 px/mm for 210 mm
        // paper.
        return w / paper.width();
    case TppZoomSetting::zsWholePage:
        return std::min(w / paper.width(), h / paper.height());
    case TppZoomSetting::zsPercentage:
        break;
    }
    // 100 % is true size: at 96 dpi that is about 3.78 px/mm.
    return m_zoom / 100.0 * logicalDpiX() / 25.4;
}

void TppViewer::UpdateScrollBars() {
    const QSizeF paper = m_pageNo > 0 ? m_store.Pages()[m_pageNo - 1].PaperSize : QSizeF(210, 297);
    const double f = Scale();
    // For example, A4 at 3.78 px/mm is 813 by 1142 px with the gaps. In a 600 by 800 viewport the
    // ranges are 213 and 342, and they are 0 when the page fits.
    const int w = int(paper.width() * f) + 2 * kGap, h = int(paper.height() * f) + 2 * kGap;
    horizontalScrollBar()->setRange(0, std::max(0, w - viewport()->width()));
    verticalScrollBar()->setRange(0, std::max(0, h - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setPageStep(viewport()->height());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
}

void TppViewer::Scroll(ScrollDirection direction, bool byPage) {
    QScrollBar* bar = direction == ScrollDirection::Up || direction == ScrollDirection::Down
                          ? verticalScrollBar()
                          : horizontalScrollBar();
    const int step = byPage ? bar->pageStep() : bar->singleStep();
    const bool back = direction == ScrollDirection::Up || direction == ScrollDirection::Left;
    bar->setValue(bar->value() + (back ? -step : step));
}

void TppViewer::paintEvent(QPaintEvent*) {
    if (m_pageNo <= 0)
        return;
    const TppPage& page = m_store.Pages()[m_pageNo - 1];
    const double f = Scale();
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF paper(0, 0, page.PaperSize.width() * f, page.PaperSize.height() * f);
    int x = kGap - horizontalScrollBar()->value();
    // A page narrower than the viewport is centred and ignores the horizontal scroll value.
    if (paper.width() + 2 * kGap < viewport()->width())
        x = int((viewport()->width() - paper.width()) / 2);
    painter.translate(x, kGap - verticalScrollBar()->value());
    painter.fillRect(paper.translated(3, 3), Qt::darkGray);
    painter.fillRect(paper, Qt::white);
    // Fonts are sized in points: scale them to the page's zoom, not the screen's dpi.
    const double screenDotsPerMM = logicalDpiY() / 25.4;
    painter.save();
    // Paint draws at screen dots per mm, and this factor maps that to the zoom: for example 2.86 /
    // 3.78 ≈ 0.76 at page width, and 1 at 100 %.
    painter.scale(f / screenDotsPerMM, f / screenDotsPerMM);
    TppPagePainter::Paint(painter, page, m_store.PageCount(), screenDotsPerMM);
    painter.restore();
}

void TppViewer::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The ranges depend on the viewport's size and, for the fitting zooms, on Scale.
    UpdateScrollBars();
}

bool TppViewer::Print() {
    if (!m_report || m_busy)
        return false;
    std::unique_ptr<TppDevice> device = TppDevices::Create(m_report->DeviceType, *m_report);
    if (!device)
        return false;
    Running running(*this);
    // A cancelled layout kept only some pages, so the whole report is laid out again on the
    // device.
    if (!m_complete)
        return m_report->PrintToDevice(*device);
    return PrintKeptPages(*device, running.Progress());
}

bool TppViewer::PrintKeptPages(TppDevice& device, ProgressToken& progress) {
    const int count = int(m_store.Pages().size());
    if (!device.StartJob(*m_report, m_store.PageCount()))
        return false;
    progress.Start(QStringLiteral("pages"), count);
    try {
        for (int i = 0; i < count; ++i) {
            // Checked before each page; CancelJob is called so the device can end the job
            // unfinished.
            if (progress.Cancelled()) {
                device.CancelJob();
                return false;
            }
            progress.Say(QStringLiteral("Printing page %1 of %2").arg(i + 1).arg(count));
            // A copy is passed, because ReceivePage takes the page by rvalue and the store keeps
            // its own.
            device.ReceivePage(TppPage(m_store.Pages()[i]));
            progress.Step(i + 1, count);
        }
        device.EndJob(m_store.PageCount());
    } catch (...) {
        device.CancelJob();
        throw;
    }
    progress.Finish();
    return true;
}
