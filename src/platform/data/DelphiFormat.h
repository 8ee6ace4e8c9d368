#pragma once

#include "platform/data/TDateTime.h"

#include <QString>

// The product writes its display formats in its own notation ("dd/mm/yyyy", "hh:nn" with "nn" for
// minutes, "ddd dd mmmm yyyy", "mmm yyyy"). This is the one place that reads that notation.
namespace DelphiFormat {

// Separators that "/" and ":" stand for, and the names of days and months (English).
struct FormatSettings {
    QChar dateSeparator = u'/';
    QChar timeSeparator = u':';
    QChar decimalSeparator = u'.';
    QChar thousandSeparator = u',';
};
const FormatSettings& formatSettings();
void setFormatSettings(const FormatSettings& settings);

// The same format in QDateTime::toString notation, literals quoted.
QString toQtDateTimeFormat(const QString& format);

QString FormatDateTime(const QString& format, TDateTime value);

// A number in a format of "0" (a digit always shown), "#" (a digit shown when it counts), "." and
// "," (the decimal point and thousands grouping, localised) with literal text around them; up to
// three sections "positive;negative;zero", the value rounded to the digits shown.
QString FormatFloat(const QString& format, double value);

} // namespace DelphiFormat
