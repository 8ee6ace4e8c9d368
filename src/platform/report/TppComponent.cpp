#include "platform/report/TppComponent.h"

#include "platform/report/TppBand.h"
#include "platform/report/TppReport.h"

// A component given a band registers itself there, which is how a band gains ownership of it.
TppComponent::TppComponent(TppBand* band) : m_band(band) {
    if (band)
        band->Add(this);
}

TppComponent::~TppComponent() {
    if (m_band)
        m_band->Remove(this);
}

TppReport* TppComponent::Report() const {
    return m_band ? m_band->Report() : nullptr;
}

QRectF TppComponent::RectMM() const {
    // Without a report the values are taken as millimetres already.
    const TppUnits units = Report() ? Report()->Units : TppUnits::utMillimeters;
    return {toMillimetres(Left, units), toMillimetres(Top, units), toMillimetres(Width, units),
            toMillimetres(Height, units)};
}

// Stamps a command with the band's name, the component's name and its place in millimetres.
// Subclasses fill in the rest.
TppDrawCommand TppComponent::MakeCommand(TppDrawCommand::Kind kind) const {
    TppDrawCommand c;
    c.kind = kind;
    c.band = m_band ? m_band->UserName : QString();
    c.userName = UserName;
    c.rect = RectMM();
    return c;
}
