#pragma once

#include "platform/report/TppTypes.h"

#include <QFont>

// Fonts and text sizes of the engine, independent of any screen or printer: measured at 72 dots
// per inch, so one dot is one point. Arial and Times New Roman print as their metric twins.
namespace TppTextMetrics {

QFont ToQFont(const TppFont& font);
double WidthOf(const QString& text, const TppFont& font); // millimetres
double HeightOf(const QString& text, const TppFont& font, double widthMM, bool wordWrap);
double LineHeight(const TppFont& font);

} // namespace TppTextMetrics
