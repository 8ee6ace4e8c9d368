/*
 * Holds a report's six fixed bands and its groups, finds components by name, and drives printing.
 * PrintToDevice runs the events before printing and handles a report without data. When two-pass,
 * it first runs a counting pass that throws its pages away, then runs the pass whose pages go to
 * the device. Each pass restarts every component, walks the bands into a paginator and reports
 * progress. The printing and pass flags, and the name index, last only as long as a print, through
 * scope guards.
 */
#include "platform/report/TppReport.h"

#include "platform/data/Exception.h"
#include "platform/os/Clock.h"
#include "platform/os/ProgressToken.h"
#include "platform/report/TppBandWalker.h"
#include "platform/report/TppComponent.h"
#include "platform/report/TppDBPipeline.h"
#include "platform/report/TppDevice.h"
#include "platform/report/TppDevices.h"
#include "platform/report/TppGroup.h"
#include "platform/report/TppPaginator.h"
#include "platform/report/TppPassProgress.h"

#include <QScopeGuard>
#include <algorithm>
#include <optional>

namespace {

const QString kNoDataMessage = QStringLiteral("No Data to Satisfy Report");

// Sets the flag for the guard's lifetime and clears it on every exit from the scope, including one
// by an exception.
struct Flag {
    bool& flag;
    explicit Flag(bool& f) : flag(f) { flag = true; }
    ~Flag() { flag = false; }
};

} // namespace

TppReport::TppReport() {
    // The order matches the index accessors: 0 is the title band and 5 is the page style band.
    const TppBandKind kinds[6] = {TppBandKind::Title,   TppBandKind::Header,
                                  TppBandKind::Detail,  TppBandKind::Footer,
                                  TppBandKind::Summary, TppBandKind::PageStyle};
    const char* names[6] = {"Title", "Header", "Detail", "Footer", "Summary", "PageStyle"};
    for (int i = 0; i < 6; ++i) {
        m_bands[i] = std::make_unique<TppBand>(this, kinds[i]);
        m_bands[i]->UserName = QLatin1String(names[i]);
    }
}

TppReport::~TppReport() {
    qDeleteAll(m_groups);
}

void TppReport::setUnits(TppUnits units) {
    if (units == Units)
        return;
    // Going to inches divides by 25.4, so 210 mm becomes about 8.27 in; any other target
    // multiplies by 25.4.
    const double f = units == TppUnits::utInches ? 1 / 25.4 : 25.4;
    for (double* v :
         {&PrinterSetup.PaperWidth, &PrinterSetup.PaperHeight, &PrinterSetup.MarginTop,
          &PrinterSetup.MarginBottom, &PrinterSetup.MarginLeft, &PrinterSetup.MarginRight})
        *v *= f;
    Units = units;
}

TppGroup* TppReport::AddGroup() {
    auto* g = new TppGroup(this);
    // The number is the count before appending, so the first group is Group0, with GroupHeader0
    // and GroupFooter0.
    const int n = int(m_groups.size());
    g->UserName = QStringLiteral("Group%1").arg(n);
    g->HeaderBand()->UserName = QStringLiteral("GroupHeader%1").arg(n);
    g->FooterBand()->UserName = QStringLiteral("GroupFooter%1").arg(n);
    m_groups.append(g);
    return g;
}

QList<TppBand*> TppReport::Bands() const {
    QList<TppBand*> bands{TitleBand(), HeaderBand()};
    for (TppGroup* g : m_groups)
        bands.append(g->HeaderBand());
    bands.append(DetailBand());
    // Footers are taken in reverse, so the innermost group's footer comes first and the footers
    // mirror the headers.
    for (auto it = m_groups.rbegin(); it != m_groups.rend(); ++it)
        bands.append((*it)->FooterBand());
    bands.append({FooterBand(), SummaryBand(), PageStyleBand()});
    return bands;
}

QList<TppComponent*> TppReport::AllComponents() const {
    QList<TppComponent*> all;
    for (TppBand* b : Bands())
        all.append(b->Components());
    return all;
}

QList<TppComponent*> TppReport::ComponentsNamed(const QString& userName) const {
    // Outside a print, every call walks every component and compares names without regard to case.
    if (!m_printing) {
        QList<TppComponent*> named;
        for (TppComponent* c : AllComponents())
            if (c->UserName.compare(userName, Qt::CaseInsensitive) == 0)
                named.append(c);
        return named;
    }
    // The index is built at the first lookup of a print, under case-folded keys. LayoutChanged
    // drops it, so the next lookup builds it again. value() gives an empty list for a name that is
    // not there.
    if (!m_names) {
        m_names.emplace();
        for (TppComponent* c : AllComponents())
            (*m_names)[c->UserName.toCaseFolded()].append(c);
    }
    return m_names->value(userName.toCaseFolded());
}

bool TppReport::HasComponents() const {
    const QList<TppBand*> bands = Bands();
    return std::any_of(bands.begin(), bands.end(),
                       [](TppBand* b) { return !b->Components().isEmpty(); });
}

void TppReport::ClearLayout() {
    qDeleteAll(m_groups);
    m_groups.clear();
    // The six fixed bands stay; each is reset to height 0, visible, with a static print height.
    for (auto& band : m_bands) {
        const QList<TppComponent*> components = band->Components();
        qDeleteAll(components);
        band->Height = 0;
        band->Visible = true;
        band->PrintHeight = TppPrintHeight::phStatic;
    }
}

bool TppReport::Cancelled() const {
    // Cancelled either through Cancel() or through the progress token's own cancel.
    return m_cancelled || (Progress && Progress->Cancelled());
}

bool TppReport::NoData() const {
    // A report with no pipeline counts as having data, so it is laid out rather than treated as
    // empty.
    return DataPipeline && DataPipeline->IsEmpty();
}

bool TppReport::Print() {
    // "Screen" is matched without regard to case and goes to the preview instead of a device.
    if (DeviceType.compare(QLatin1String("Screen"), Qt::CaseInsensitive) == 0)
        return TppDevices::ShowPreview(*this);
    std::unique_ptr<TppDevice> device = TppDevices::Create(DeviceType, *this);
    if (!device)
        throw Exception(QStringLiteral("100560|There is no report device \"%1\".").arg(DeviceType));
    return PrintToDevice(*device);
}

bool TppReport::PrintToDevice(TppDevice& device) {
    // m_printing stays true until this function returns or throws.
    Flag printing(m_printing);
    // Names given since the last print count; the index is made again when first asked for.
    LayoutChanged();
    // The index is dropped again on every exit, so lookups after printing walk the bands anew.
    const auto dropIndex = qScopeGuard([this] { LayoutChanged(); });
    m_cancelled = false;
    m_pageCount = 0;
    // A fixed time is kept, so every print shows the same date and time.
    if (!FixedPrintDateTime)
        PrintDateTime = Clock::instance().now();
    if (BeforePrint)
        BeforePrint(*this);
    const bool noData = NoData();
    if (noData && OnNoData)
        OnNoData(*this);
    // Without data and with none of the three blank behaviours, the print ends with false after
    // OnNoData, before any pass or device job.
    if (noData && !(NoDataBehaviors & (ndBlankPage | ndBlankReport | ndMessageOnPage)))
        return false;

    // Returns the paginator's page count. Each page reaches the sink before progress reports it
    // done.
    auto runPass = [&](const TppPaginator::PageSink& sink, bool counting) {
        for (TppComponent* c : AllComponents())
            c->StartPass();
        const TppPassProgress progress(Progress, DataPipeline, counting, m_pageCount);
        TppPaginator paginator(*this, [&](TppPage&& page) {
            const int no = page.PageNo;
            sink(std::move(page));
            progress.PageDone(no);
        });
        // The header and footer bands come only with ndBlankReport, and the message only with
        // ndMessageOnPage.
        if (noData) {
            paginator.BlankPage(NoDataBehaviors & ndBlankReport,
                                NoDataBehaviors & ndMessageOnPage ? kNoDataMessage : QString());
        } else {
            // The walker's last callback runs before each record, and its result lets the walk
            // stop once the report is cancelled.
            TppBandWalker walker(*this,
                                 {[&](TppBandImage&& image) { paginator.Add(std::move(image)); },
                                  [&] { paginator.BeginKeepTogether(); },
                                  [&] { paginator.EndKeepTogether(); },
                                  [&] {
                                      progress.Record();
                                      return Cancelled();
                                  }});
            walker.Walk();
        }
        const int pages = paginator.Finish();
        // A cancelled pass leaves the token unfinished.
        if (!Cancelled())
            progress.Finish();
        return pages;
    };

    const bool twoPass = PassSetting == TppPassSetting::psTwoPass;
    {
        // FirstPass() is true only inside this block, so the flag is cleared before the second
        // pass begins.
        Flag first(m_firstPass);
        if (twoPass) {
            if (OnStartFirstPass)
                OnStartFirstPass(*this);
            // The counting pass drops its pages. Its count becomes m_pageCount, which the device's
            // StartJob and the second pass's progress then receive.
            m_pageCount = runPass([](TppPage&&) {}, true);
            if (Cancelled())
                return false;
        }
    }
    // The flags are held in optionals, so that the pass flag lasts until the function returns. A
    // one-pass print's only pass counts as the first pass.
    std::optional<Flag> firstOfOne;
    std::optional<Flag> second;
    if (twoPass) {
        second.emplace(m_secondPass);
        if (OnStartSecondPass)
            OnStartSecondPass(*this);
    } else {
        firstOfOne.emplace(m_firstPass);
        if (OnStartFirstPass)
            OnStartFirstPass(*this);
    }
    // When StartJob returns false, the print ends with false and no page is laid out for the
    // device.
    if (!device.StartJob(*this, m_pageCount))
        return false;
    int pages = 0;
    // Any exception from the pass cancels the device job before it is thrown on.
    try {
        pages = runPass([&](TppPage&& page) { device.ReceivePage(std::move(page)); }, false);
    } catch (...) {
        device.CancelJob();
        throw;
    }
    // After a cancel, m_pageCount keeps the count of the first of two passes.
    if (Cancelled()) {
        device.CancelJob();
        return false;
    }
    m_pageCount = pages;
    device.EndJob(pages);
    if (AfterPrint)
        AfterPrint(*this);
    return true;
}
