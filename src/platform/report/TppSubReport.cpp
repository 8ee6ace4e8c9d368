/*
 * Prints a child report inside a component. Generate walks the child's bands and moves each band
 * image's drawings into the outer image. The drawings are shifted to the component's left and
 * stacked down from its top. StartPass restarts the child's components along with the outer pass.
 */
#include "platform/report/TppSubReport.h"

#include "platform/report/TppBandWalker.h"
#include "platform/report/TppReport.h"

TppSubReport::TppSubReport(TppBand* band) : TppComponent(band), m_child(new TppReport) {
    Stretch = true;
    // The child takes the outer report's units only at construction.
    if (Report())
        m_child->Units = Report()->Units;
}

TppSubReport::~TppSubReport() = default;

double TppSubReport::Generate(TppBandImage& image) {
    const QRectF place = RectMM();
    double y = place.top();
    // The keep-together and per-record callbacks are left empty, so the child's walk has no cancel
    // check.
    TppBandWalker walker(*m_child, {[&](TppBandImage&& part) {
                                        for (TppDrawCommand& c : part.Commands) {
                                            c.rect.translate(place.left(), y);
                                            image.Commands.append(std::move(c));
                                        }
                                        y += part.Height;
                                    },
                                    {},
                                    {},
                                    {}});
    walker.Walk();
    // The component top plus the heights of all parts; a top of 20 with parts of 5 and 7 gives 32.
    return y;
}

void TppSubReport::StartPass() {
    for (TppComponent* c : m_child->AllComponents())
        c->StartPass();
}
