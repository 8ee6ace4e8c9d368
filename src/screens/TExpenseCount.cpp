/*
 * Reads a typed count with the C locale, refuses it outside a range with a distinct nonzero
 * maximum, and prices the count at Rate.
 */
#include "screens/TExpenseCount.h"

#include <QLocale>

const QString TExpenseCount::OutOfRange = QStringLiteral("10001|Expense is out of range.");

TExpenseCount::Limits TExpenseCount::Limits::Of(std::optional<double> TypeMin,
                                                std::optional<double> TypeMax) {
    return {TypeMin.value_or(1), TypeMax.value_or(0)};
}

TExpenseCount::Result TExpenseCount::Validate(const QString& Typed, const Limits& Range,
                                              double Rate) {
    bool number = false;
    const double count = QLocale::c().toDouble(Typed.trimmed(), &number);
    // Unreadable text, as "abc" with minimum 1 and Rate 2.5, gives count 1 and total 2.5.
    if (!number)
        return {Range.Minimum, Range.Minimum * Rate};
    const bool ranged = Range.Maximum != Range.Minimum && Range.Maximum != 0;
    // With range 1..5, "7" is refused: an empty count and total 0.
    if (ranged && (count < Range.Minimum || count > Range.Maximum))
        return {};
    return {count, count * Rate};
}
