/*
 * Collects every page a job sends, in order, and keeps the page count so the pages can be read
 * back or dumped.
 */
#pragma once

#include "platform/report/TppDevice.h"

#include <QList>

// Keeps every page: the preview's store, and what tests read.
class TppPageListDevice : public TppDevice {
public:
    bool StartJob(TppReport&, int pageCount) override {
        m_pages.clear();
        m_pageCount = pageCount;
        return true;
    }
    // Reports how many pages are now held; the number grows with each page until the next StartJob
    // clears them.
    void ReceivePage(TppPage&& page) override {
        m_pages.append(std::move(page));
        NotePagesHeld(int(m_pages.size()));
    }
    // The count given at the job's end replaces the one from StartJob.
    void EndJob(int pageCount) override { m_pageCount = pageCount; }
    void CancelJob() override {}

    const QList<TppPage>& Pages() const { return m_pages; }
    // Fills the store directly, without running a job.
    void setPages(QList<TppPage> pages, int pageCount) {
        m_pages = std::move(pages);
        m_pageCount = pageCount;
    }
    // 0 until the last page when the report runs one pass.
    int PageCount() const { return m_pageCount; }
    QString Dump() const {
        QString out;
        for (const TppPage& p : m_pages)
            out += QStringLiteral("-- page %1\n").arg(p.PageNo) + p.Dump(m_pageCount);
        return out;
    }

private:
    QList<TppPage> m_pages;
    int m_pageCount = 0;
};
