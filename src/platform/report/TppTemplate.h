#pragma once

#include <QIODevice>
#include <QString>

class TppReport;

// A report layout as text (JSON): units, paper and the bands with their labels, shapes, lines and
// pictures. Loading one replaces the report's layout.
namespace TppTemplate {

// Raises the coded message when the text is not a template.
void LoadFromStream(TppReport& report, QIODevice& stream);
void LoadFromText(TppReport& report, const QString& text);

} // namespace TppTemplate
