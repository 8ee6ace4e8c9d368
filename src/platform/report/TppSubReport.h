#pragma once

#include "platform/report/TppComponent.h"

#include <memory>

class TppReport;

// A report printed inside a band of another, once per record of the outer report: its title,
// groups, details and summary over its own pipeline, stacked from the component's top. The band
// stretches to hold it.
class TppSubReport : public TppComponent {
public:
    explicit TppSubReport(TppBand* band);
    ~TppSubReport() override;

    TppReport* ChildReport() const { return m_child.get(); }
    double Generate(TppBandImage& image) override;
    void StartPass() override;

private:
    std::unique_ptr<TppReport> m_child;
};
