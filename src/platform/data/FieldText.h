#pragma once

#include "platform/data/TFieldType.h"
#include "platform/data/Variant.h"

// Text of a field value and the value of a text, by field type, as the product's fields show and
// read them: dates "dd/mm/yyyy", times "hh:nn:ss", date-times with the time only when it is not
// midnight, floats with up to 15 significant digits, booleans "True" and "False".
namespace FieldText {

// Null and unassigned give an empty text; throws EConvertError when the value does not fit.
QString format(const Variant& value, TFieldType type);
// The typed value of a text; an empty text gives null except for text types. Throws
// EConvertError with the product's wording when the text is not a value of the type.
Variant parse(const QString& text, TFieldType type);
// `value` as a value of `type`: texts are parsed, numbers and dates converted.
Variant coerce(const Variant& value, TFieldType type);

QString FloatToStr(double value);
QString DateTimeToStr(TDateTime value, TFieldType type = ftDateTime);
TDateTime StrToDateTime(const QString& text);

} // namespace FieldText
