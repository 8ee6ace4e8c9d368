#pragma once

#include "platform/report/TppBandImage.h"
#include "platform/report/TppPage.h"

#include <QSet>
#include <functional>
#include <vector>

class TppReport;

// Puts band images onto pages: the page header and footer on every page, a page break where an
// image does not fit (a band taller than the page is cut between its drawings), groups kept
// together moved whole to a new page when they do not fit, and each page handed on when done.
class TppPaginator {
public:
    using PageSink = std::function<void(TppPage&& page)>;
    TppPaginator(TppReport& report, PageSink sink);

    void Add(TppBandImage&& image);
    void BeginKeepTogether();
    void EndKeepTogether();
    // A page with the report's header and footer only, for reports without data; the message is
    // centred on it when given.
    void BlankPage(bool withBands, const QString& message);
    // Finishes the last page; returns the number of pages.
    int Finish();

private:
    // A new empty page of the report's paper.
    void OpenPage();
    void StartPage();
    void FinishPage();
    void Place(TppBandImage& image);
    void PlaceAt(TppBandImage& image, double top);
    double Remaining() const { return m_bodyBottom - m_y; }
    double BufferHeight(size_t from, size_t to) const;
    void Flush();

    TppReport& m_report;
    PageSink m_sink;
    TppPage m_page;
    bool m_open = false;
    bool m_atTop = true;
    bool m_newPagePending = false;
    double m_left = 0;
    double m_y = 0;
    double m_bodyTop = 0;
    double m_bodyBottom = 0;
    TppBandImage m_footer;
    int m_pages = 0;
    struct Block {
        size_t start;
        size_t end;
    };
    std::vector<TppBandImage> m_buffer;
    std::vector<size_t> m_openBlocks;
    std::vector<Block> m_blocks;
    // The texts leaving out repeated values that have printed on this page.
    QSet<QString> m_pageTopShown;
};
