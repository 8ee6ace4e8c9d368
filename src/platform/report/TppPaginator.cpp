#include "platform/report/TppPaginator.h"

#include "platform/report/TppReport.h"

#include <algorithm>
#include <utility>

TppPaginator::TppPaginator(TppReport& report, PageSink sink)
    : m_report(report), m_sink(std::move(sink)) {}

void TppPaginator::OpenPage() {
    const TppPrinterSetup& p = m_report.PrinterSetup;
    const TppUnits u = m_report.Units;
    double w = toMillimetres(p.PaperWidth, u), h = toMillimetres(p.PaperHeight, u);
    if (p.Orientation == TppOrientation::poLandscape)
        std::swap(w, h);
    m_page = TppPage();
    m_page.PageNo = ++m_pages;
    m_page.PaperSize = QSizeF(w, h);
    m_open = true;
    m_pageTopShown.clear();
}

void TppPaginator::StartPage() {
    OpenPage();
    const TppPrinterSetup& p = m_report.PrinterSetup;
    const TppUnits u = m_report.Units;
    const double h = m_page.PaperSize.height();
    m_left = toMillimetres(p.MarginLeft, u);
    const double top = toMillimetres(p.MarginTop, u);
    TppBandImage pageStyle = m_report.PageStyleBand()->Generate();
    PlaceAt(pageStyle, top);
    TppBandImage header = m_report.HeaderBand()->Generate();
    PlaceAt(header, top);
    m_y = m_bodyTop = top + header.Height;
    m_footer = m_report.FooterBand()->Generate();
    m_bodyBottom = h - toMillimetres(p.MarginBottom, u) - m_footer.Height;
    // A page always takes at least a little of the body, however tall header and footer are.
    m_bodyBottom = std::max(m_bodyBottom, m_bodyTop + 1);
    m_atTop = true;
}

void TppPaginator::FinishPage() {
    PlaceAt(m_footer, m_bodyBottom);
    m_open = false;
    const int no = m_page.PageNo;
    m_sink(std::move(m_page));
    if (m_report.OnPageGenerated)
        m_report.OnPageGenerated(m_report, no);
}

void TppPaginator::PlaceAt(TppBandImage& image, double top) {
    for (TppDrawCommand& c : image.Commands) {
        // A value left out because the line above shows it is shown again at a page's top.
        if (!c.pageTopText.isEmpty()) {
            const QString key = c.band + u'|' + c.userName + u'|' + QString::number(c.rect.left());
            if (!m_pageTopShown.contains(key)) {
                m_pageTopShown.insert(key);
                c.text = c.pageTopText;
            }
        }
        c.rect.translate(m_left, top);
        m_page.Commands.append(std::move(c));
    }
    image.Commands.clear();
}

void TppPaginator::Place(TppBandImage& image) {
    // An empty band prints nothing, but the new page it asks for (a group's empty header) still
    // comes before the next band that prints.
    m_newPagePending = m_newPagePending || image.NewPageBefore;
    if (image.Height <= 0 && image.Commands.isEmpty())
        return;
    if (!m_open)
        StartPage();
    const bool newPage = std::exchange(m_newPagePending, false);
    if (!m_atTop && (newPage || image.Height > Remaining())) {
        FinishPage();
        StartPage();
    }
    // Taller than what is left of an empty body: cut it between drawings.
    while (image.Height > Remaining() + 1e-6) {
        const double room = Remaining();
        TppBandImage rest;
        TppBandImage here;
        for (TppDrawCommand& c : image.Commands)
            (c.rect.bottom() <= room + 1e-6 ? here : rest).Commands.append(std::move(c));
        if (here.Commands.isEmpty() && !rest.Commands.isEmpty()) {
            // Nothing fits: print the top drawing anyway rather than loop.
            here.Commands.append(rest.Commands.takeFirst());
        }
        PlaceAt(here, m_y);
        double shift = room;
        for (const TppDrawCommand& c : rest.Commands)
            shift = std::min(shift, c.rect.top());
        for (TppDrawCommand& c : rest.Commands)
            c.rect.translate(0, -shift);
        rest.Height = image.Height - shift;
        image = std::move(rest);
        FinishPage();
        StartPage();
        if (image.Commands.isEmpty())
            return;
    }
    PlaceAt(image, m_y);
    m_y += image.Height;
    m_atTop = false;
}

double TppPaginator::BufferHeight(size_t from, size_t to) const {
    double h = 0;
    for (size_t i = from; i < to; ++i)
        h += m_buffer[i].Height;
    return h;
}

void TppPaginator::Add(TppBandImage&& image) {
    if (!m_openBlocks.empty()) {
        m_buffer.push_back(std::move(image));
        return;
    }
    Place(image);
}

void TppPaginator::BeginKeepTogether() {
    m_openBlocks.push_back(m_buffer.size());
}

void TppPaginator::EndKeepTogether() {
    if (m_openBlocks.empty())
        return;
    const size_t start = m_openBlocks.back();
    m_openBlocks.pop_back();
    if (start < m_buffer.size())
        m_blocks.push_back({start, m_buffer.size()});
    if (m_openBlocks.empty())
        Flush();
}

void TppPaginator::Flush() {
    for (size_t i = 0; i < m_buffer.size(); ++i) {
        double tallest = 0;
        for (const Block& b : m_blocks)
            if (b.start == i)
                tallest = std::max(tallest, BufferHeight(b.start, b.end));
        if (!m_open)
            StartPage();
        // A block taller than a whole page would not fit on the next one either: it goes on here
        // rather than leave this page nearly empty.
        if (!m_atTop && tallest > Remaining() && tallest <= m_bodyBottom - m_bodyTop)
            m_buffer[i].NewPageBefore = true;
        Place(m_buffer[i]);
    }
    m_buffer.clear();
    m_blocks.clear();
}

void TppPaginator::BlankPage(bool withBands, const QString& message) {
    if (withBands) {
        StartPage();
    } else {
        OpenPage();
        m_footer = TppBandImage();
        m_left = 0;
        m_bodyTop = m_y = 0;
        m_bodyBottom = m_page.PaperSize.height();
    }
    if (!message.isEmpty()) {
        TppDrawCommand c;
        c.band = QStringLiteral("NoData");
        c.text = message;
        c.font.Size = 12;
        c.alignment = TppTextAlignment::taCentered;
        c.rect = QRectF(0, m_bodyTop + (m_bodyBottom - m_bodyTop) / 2 - 3,
                        m_page.PaperSize.width() - 2 * m_left, 6);
        c.rect.translate(m_left, 0);
        m_page.Commands.append(c);
    }
}

int TppPaginator::Finish() {
    while (!m_openBlocks.empty())
        EndKeepTogether();
    // A report whose bands print nothing still has its one page.
    if (!m_open && m_pages == 0)
        StartPage();
    if (m_open)
        FinishPage();
    return m_pages;
}
