#pragma once

#include "TDateTime.h"

#include <QString>

// The product writes its display formats in its own notation ("dd/mm/yyyy", "hh:nn" with "nn" for
// minutes, "ddd dd mmmm yyyy", "mmm yyyy"). This is the one place that reads that notation.
namespace DelphiFormat {

// Separators that "/" and ":" stand for, and the names of days and months (English).
struct FormatSettings {
    QChar dateSeparator = u'/';
    QChar timeSeparator = u':';
    QChar decimalSeparator = u'.';
};
const FormatSettings& formatSettings();
void setFormatSettings(const FormatSettings& settings);

// The same format in QDateTime::toString notation, literals quoted.
QString toQtDateTimeFormat(const QString& format);

QString FormatDateTime(const QString& format, TDateTime value);

} // namespace DelphiFormat
