#pragma once

#include "platform/report/TppPageListDevice.h"

#include <QAbstractScrollArea>
#include <QPointer>

class ProgressToken;
class QProgressBar;
class TppDevice;
class TppReport;

enum class TppZoomSetting { zsPercentage, zsPageWidth, zsWholePage };

// The preview's page view: lays the report out once into drawing lists, keeps them and paints
// only the page in view, at a zoom; prints the kept pages to the report's device. While it lays
// out or prints it is busy: its status text and progress bar say how far it is, and Cancel stops
// it.
class TppViewer : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kMinZoom = 10;
    static constexpr int kMaxZoom = 500;

    explicit TppViewer(QWidget* parent = nullptr);

    void setReport(TppReport* report) { m_report = report; }
    TppReport* Report() const { return m_report; }
    // Lays the report out; a cancelled layout keeps the pages made so far to look at.
    void Generate();
    // All of the report's pages are kept (not cut short by Cancel).
    bool Complete() const { return m_complete; }
    // Shows the pages of an archive instead of a report.
    void LoadPages(QList<TppPage> pages, int pageCount);
    bool IsArchive() const { return m_isArchive; }
    bool Busy() const { return m_busy; }
    void Cancel();
    QString StatusText() const { return m_status; }

    int AbsolutePageNo() const { return m_pageNo; }
    int AbsolutePageCount() const { return int(m_store.Pages().size()); }
    // Clamped to the pages.
    void GotoPage(int pageNo);
    void FirstPage() { GotoPage(1); }
    void PriorPage() { GotoPage(m_pageNo - 1); }
    void NextPage() { GotoPage(m_pageNo + 1); }
    void LastPage() { GotoPage(AbsolutePageCount()); }
    const TppPageListDevice& Pages() const { return m_store; }

    TppZoomSetting ZoomSetting() const { return m_zoomSetting; }
    void setZoomSetting(TppZoomSetting setting);
    int ZoomPercentage() const { return m_zoom; }
    // Clamped to 10-500 %.
    void setZoomPercentage(int percentage);
    // Dots per millimetre the page is painted at now.
    double Scale() const;

    enum class ScrollDirection { Up, Down, Left, Right };
    void Scroll(ScrollDirection direction, bool byPage);

    // Where the window shows how far the viewer is while busy.
    QPointer<QProgressBar> ProgressBar;
    // Prints the kept pages to the report's device, or, when the layout was cancelled, lays the
    // whole report out there, so nothing prints a part of it; false when a dialog or the user
    // cancelled, leaving no file behind.
    bool Print();

signals:
    void PrintStateChange(bool busy);
    void PageChange(int pageNo);
    void StatusChange();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Running;
    void UpdateScrollBars();
    void setBusy(bool busy);
    bool PrintKeptPages(TppDevice& device, ProgressToken& progress);

    TppReport* m_report = nullptr;
    TppPageListDevice m_store;
    bool m_isArchive = false;
    bool m_busy = false;
    bool m_complete = true;
    ProgressToken* m_progress = nullptr;
    QString m_status;
    int m_pageNo = 0;
    TppZoomSetting m_zoomSetting = TppZoomSetting::zsPageWidth;
    int m_zoom = 100;
};
