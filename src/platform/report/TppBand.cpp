/*
 * A band owns its components: a component joins its band when made, leaves it when destroyed, and
 * is deleted with the band. Generate lets each visible component draw into one image and takes the
 * band's height from the fixed height or, for a dynamic band, the lowest stretching component.
 */
#include "platform/report/TppBand.h"

#include "platform/report/TppComponent.h"
#include "platform/report/TppReport.h"

#include <algorithm>

TppBand::TppBand(TppReport* report, TppBandKind kind, TppGroup* group)
    : m_report(report), m_kind(kind), m_group(group) {}

TppBand::~TppBand() {
    // Each component's destructor calls Remove. This flag keeps Remove from changing the list this
    // loop is walking.
    m_destroying = true;
    for (TppComponent* c : m_components)
        delete c;
}

// A component added twice is kept once, and only a real addition tells the report its layout
// changed.
void TppBand::Add(TppComponent* component) {
    if (!m_components.contains(component)) {
        m_components.append(component);
        if (m_report)
            m_report->LayoutChanged();
    }
}

void TppBand::Remove(TppComponent* component) {
    if (!m_destroying && m_components.removeOne(component) && m_report)
        m_report->LayoutChanged();
}

// BeforePrint runs before Visible is read, so the handler can hide the band for this record. A
// hidden band returns an empty image of height 0 and skips AfterPrint.
TppBandImage TppBand::Generate() {
    if (BeforePrint)
        BeforePrint(*this);
    TppBandImage image;
    if (!Visible)
        return image;
    image.Commands.reserve(m_components.size());
    double bottom = toMillimetres(Height, m_report->Units);
    const double fixed = bottom;
    for (TppComponent* c : m_components) {
        if (!c->Visible)
            continue;
        const double reached = c->Generate(image);
        // Only a dynamic band grows, and only from stretching components, never below its fixed
        // height.
        if (PrintHeight == TppPrintHeight::phDynamic && c->Stretch)
            bottom = std::max(bottom, reached);
    }
    image.Height = std::max(fixed, bottom);
    if (AfterPrint)
        AfterPrint(*this);
    return image;
}
