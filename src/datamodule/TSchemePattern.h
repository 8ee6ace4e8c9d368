#pragma once

#include "platform/data/TDateTime.h"

#include <array>

// The week of a work scheme: the hours of seven positions, filled from its day rows in order, and
// the weekday (1 = Sunday .. 7 = Saturday) on which position 0 falls. A position of 0 hours is a
// day off; a scheme without rows works no day.
class TSchemePattern {
public:
    static constexpr int Positions = 7;

    // The next `days` positions get `hoursPerDay`; days past the last position are dropped.
    void addRow(int days, double hoursPerDay);
    void setEfective(int weekday) { m_efective = weekday; }
    int efective() const { return m_efective; }
    const std::array<double, Positions>& hours() const { return m_hours; }

    // The position of the day, the date rounded to the nearest whole day.
    int position(TDateTime day) const;
    // The days from Start to End inclusive whose position is worked.
    int workingDays(TDateTime Start, TDateTime End) const;
    // The hours of those days.
    double workingHours(TDateTime Start, TDateTime End) const;

private:
    template <typename Add> void forEachWorkedDay(TDateTime Start, TDateTime End, Add add) const;

    std::array<double, Positions> m_hours{};
    int m_filled = 0;
    int m_efective = 0;
};
