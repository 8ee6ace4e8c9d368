#pragma once

#include "platform/report/TppPage.h"

class QPainter;
class TppTextRuns;

// Draws a page's drawing list on any painter: screen, printer, PDF or picture. The painter's
// device decides the resolution; `dotsPerMM` is its dots per millimetre.
namespace TppPagePainter {

void Paint(QPainter& painter, const TppPage& page, int pageCount, double dotsPerMM);
// The same, the texts that stand on one line in their boxes drawn as glyph runs of `runs`, which
// must serve the painter's device.
void Paint(QPainter& painter, const TppPage& page, int pageCount, double dotsPerMM,
           TppTextRuns& runs);

} // namespace TppPagePainter
