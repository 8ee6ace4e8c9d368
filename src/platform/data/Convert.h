#pragma once

#include <QString>
#include <optional>

// Text-to-number conversions with the product's rules: an integer is an optional sign and decimal
// digits (or "$" and hexadecimal digits), blanks around it allowed; a real number uses "." as its
// decimal separator. The raising forms throw EConvertError with a message naming the text.
namespace Convert {

std::optional<qint64> tryStrToInt64(const QString& text);
std::optional<int> tryStrToInt(const QString& text);
std::optional<double> tryStrToFloat(const QString& text);

int StrToInt(const QString& text);
qint64 StrToInt64(const QString& text);
double StrToFloat(const QString& text);
int StrToIntDef(const QString& text, int defaultValue);

} // namespace Convert
