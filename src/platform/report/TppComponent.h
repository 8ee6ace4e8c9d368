#pragma once

#include "platform/report/TppBandImage.h"
#include "platform/report/TppTypes.h"

#include <QString>

class TppBand;
class TppReport;

// Everything printable a band holds. Positions and sizes are in the report's units, from the
// band's top left corner.
class TppComponent {
public:
    explicit TppComponent(TppBand* band);
    virtual ~TppComponent();
    TppComponent(const TppComponent&) = delete;
    TppComponent& operator=(const TppComponent&) = delete;

    QString UserName;
    int Tag = 0;
    bool Visible = true;
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
    // A component that grows with its content lets a stretching band grow.
    bool Stretch = false;

    TppBand* Band() const { return m_band; }
    TppReport* Report() const;
    // The component's place in millimetres.
    QRectF RectMM() const;
    // Adds the component's drawing for the current record to the band's image; returns the bottom
    // it reached, in millimetres.
    virtual double Generate(TppBandImage& image) = 0;
    // A pass of the report begins: what the last pass printed counts no more.
    virtual void StartPass() {}

protected:
    TppDrawCommand MakeCommand(TppDrawCommand::Kind kind) const;

private:
    TppBand* m_band;
};
