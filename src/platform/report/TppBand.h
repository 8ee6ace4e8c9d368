#pragma once

#include "platform/report/TppBandImage.h"
#include "platform/report/TppTypes.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class TppComponent;
class TppGroup;
class TppReport;

enum class TppBandKind {
    Title,
    Header,
    Detail,
    Footer,
    Summary,
    GroupHeader,
    GroupFooter,
    PageStyle
};

// A horizontal strip of a report that prints once per page, per record, per group or per report.
// It owns the components put on it.
class TppBand {
public:
    TppBand(TppReport* report, TppBandKind kind, TppGroup* group = nullptr);
    ~TppBand();
    TppBand(const TppBand&) = delete;
    TppBand& operator=(const TppBand&) = delete;

    TppBandKind Kind() const { return m_kind; }
    TppReport* Report() const { return m_report; }
    TppGroup* Group() const { return m_group; }
    QString UserName;
    bool Visible = true;
    double Height = 0; // report units
    TppPrintHeight PrintHeight = TppPrintHeight::phStatic;

    std::function<void(TppBand& Sender)> BeforePrint;
    std::function<void(TppBand& Sender)> AfterPrint;

    const QList<TppComponent*>& Components() const { return m_components; }
    // Takes ownership; components made with this band as parent add themselves.
    void Add(TppComponent* component);
    void Remove(TppComponent* component);
    template <class T, class... Args> T* Make(Args&&... args) {
        return new T(this, std::forward<Args>(args)...);
    }

    // Runs BeforePrint, then draws every visible component; nothing when the band is hidden.
    TppBandImage Generate();

private:
    TppReport* m_report;
    TppBandKind m_kind;
    TppGroup* m_group;
    QList<TppComponent*> m_components;
    bool m_destroying = false;
};
