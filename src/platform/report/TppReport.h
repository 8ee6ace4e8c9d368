#pragma once

#include "platform/data/TDateTime.h"
#include "platform/report/TppBand.h"
#include "platform/report/TppComponent.h"
#include "platform/report/TppTypes.h"

#include <QHash>
#include <QIODevice>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class ProgressToken;
class TppDBPipeline;
class TppDevice;
class TppGroup;

// Paper, margins and what the printer is told. Sizes are in the report's units.
struct TppPrinterSetup {
    QString PaperName = QStringLiteral("A4");
    double PaperWidth = 210;
    double PaperHeight = 297;
    TppOrientation Orientation = TppOrientation::poPortrait;
    double MarginTop = 6.35;
    double MarginBottom = 6.35;
    double MarginLeft = 6.35;
    double MarginRight = 6.35;
    QString DocumentName = QStringLiteral("Report");
    QString PrinterName;
    int Copies = 1;
    bool Collation = false;
    // The driver makes uncollated copies; collated ones are still printed one by one.
    bool DelegateCopies = false;
};

// A banded report: bands, groups and components over a pipeline, printed to the device its
// DeviceType names.
class TppReport {
public:
    TppReport();
    ~TppReport();
    TppReport(const TppReport&) = delete;
    TppReport& operator=(const TppReport&) = delete;

    QString UserName;
    TppUnits Units = TppUnits::utMillimeters;
    // Changes the units and converts the paper and margins to them.
    void setUnits(TppUnits units);
    TppPrinterSetup PrinterSetup;
    TppPassSetting PassSetting = TppPassSetting::psOnePass;
    TppDBPipeline* DataPipeline = nullptr;

    QString DeviceType = QStringLiteral("Screen");
    QString TextFileName;
    QString ArchiveFileName;
    bool ShowPrintDialog = true;
    bool AllowPrintToFile = false;
    bool AllowPrintToArchive = false;
    bool ShowAutoSearchDialog = false;
    bool ModalPreview = true;
    TppNoDataBehaviors NoDataBehaviors = ndBlankPage;
    // The print date and time every page shows; set when printing starts unless fixed.
    TDateTime PrintDateTime;
    bool FixedPrintDateTime = false;

    std::function<void(TppReport& Sender)> BeforePrint;
    std::function<void(TppReport& Sender)> AfterPrint;
    std::function<void(TppReport& Sender)> OnStartFirstPass;
    std::function<void(TppReport& Sender)> OnStartSecondPass;
    std::function<void(TppReport& Sender)> OnNoData;
    // Told after each page is laid out.
    std::function<void(TppReport& Sender, int PageNo)> OnPageGenerated;
    // Told how far the layout is, record by record and page by page; its Cancel stops it as
    // Cancel() does. None unless whoever prints the report shows its progress.
    ProgressToken* Progress = nullptr;

    TppBand* TitleBand() const { return m_bands[0].get(); }
    TppBand* HeaderBand() const { return m_bands[1].get(); }
    TppBand* DetailBand() const { return m_bands[2].get(); }
    TppBand* FooterBand() const { return m_bands[3].get(); }
    TppBand* SummaryBand() const { return m_bands[4].get(); }
    TppBand* PageStyleBand() const { return m_bands[5].get(); }
    TppGroup* AddGroup();
    // Outermost first.
    const QList<TppGroup*>& Groups() const { return m_groups; }
    // Every band in printing order: title, header, group headers, detail, group footers (innermost
    // first), footer, summary, page style.
    QList<TppBand*> Bands() const;
    // Every component of every band in that order.
    QList<TppComponent*> AllComponents() const;
    // The components of that user name, compared without regard to case, in printing order.
    // While the report prints its names stand still, so they come from an index made once per
    // print (and again after a component joins or leaves a band) instead of a walk of every band.
    QList<TppComponent*> ComponentsNamed(const QString& userName) const;
    // The last component of that user name and kind; null when there is none.
    template <class T> T* FindComponent(const QString& userName) const {
        T* found = nullptr;
        for (TppComponent* c : ComponentsNamed(userName))
            if (auto* t = dynamic_cast<T*>(c))
                found = t;
        return found;
    }
    bool HasComponents() const;
    // Removes every band's components and every group.
    void ClearLayout();

    // Pass state while printing.
    bool Printing() const { return m_printing; }
    bool FirstPass() const { return m_firstPass; }
    bool SecondPass() const { return m_secondPass; }
    int PageCount() const { return m_pageCount; } // known after the first of two passes
    void Cancel() { m_cancelled = true; }
    bool Cancelled() const;
    // True when the pipeline has no rows to print.
    bool NoData() const;

    // Prints to the device DeviceType names; false when a dialog was cancelled.
    bool Print();
    // Lays the report out onto `device`: a counting pass first when two-pass.
    bool PrintToDevice(TppDevice& device);

private:
    friend class TppBand;
    // A band's components changed: the name index no longer holds.
    void LayoutChanged() { m_names.reset(); }

    std::unique_ptr<TppBand> m_bands[6];
    // Case-folded user name -> its components in printing order; only while printing.
    mutable std::optional<QHash<QString, QList<TppComponent*>>> m_names;
    QList<TppGroup*> m_groups;
    bool m_printing = false;
    bool m_firstPass = false;
    bool m_secondPass = false;
    bool m_cancelled = false;
    int m_pageCount = 0;
};
