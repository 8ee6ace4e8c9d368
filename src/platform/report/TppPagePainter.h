#pragma once

#include "TppPage.h"

class QPainter;

// Draws a page's drawing list on any painter: screen, printer, PDF or picture. The painter's
// device decides the resolution; `dotsPerMM` is its dots per millimetre.
namespace TppPagePainter {

void Paint(QPainter& painter, const TppPage& page, int pageCount, double dotsPerMM);

} // namespace TppPagePainter
