/*
 * Holds a weekly work scheme as seven hour slots and counts the worked days or hours between two
 * dates by stepping through the slots from the first day's position.
 */
#include "datamodule/TSchemePattern.h"

#include <cmath>

void TSchemePattern::addRow(int days, double hoursPerDay) {
    // Rows fill positions in the order they are added; filling stops at seven, and later rows are
    // ignored.
    for (int i = 0; i < days && m_filled < Positions; ++i)
        m_hours[size_t(m_filled++)] = hoursPerDay;
}

int TSchemePattern::position(TDateTime day) const {
    const qint64 shifted = qint64(std::round(day.days())) - m_efective;
    // The remainder is made non-negative: a shifted value of -2 gives (-2 % 7 + 7) % 7 = 5.
    return int((shifted % Positions + Positions) % Positions);
}

template <typename Add>
void TSchemePattern::forEachWorkedDay(TDateTime Start, TDateTime End, Add add) const {
    // Only the first day's position is computed; each later day moves one position on, wrapping
    // from 6 to 0.
    int p = position(Start);
    for (TDateTime d = Start; d <= End; d = d + 1) {
        if (m_hours[size_t(p)] > 0)
            add(m_hours[size_t(p)]);
        p = (p + 1) % Positions;
    }
}

int TSchemePattern::workingDays(TDateTime Start, TDateTime End) const {
    int days = 0;
    forEachWorkedDay(Start, End, [&days](double) { ++days; });
    return days;
}

double TSchemePattern::workingHours(TDateTime Start, TDateTime End) const {
    double hours = 0;
    forEachWorkedDay(Start, End, [&hours](double h) { hours += h; });
    return hours;
}
