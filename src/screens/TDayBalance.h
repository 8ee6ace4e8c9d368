#pragma once

#include "platform/data/TDateTime.h"

// A worked day against its plan: the shortfall is absence, the excess overtime, each a duration
// to the minute; a day worked exactly as planned has neither.
struct TDayBalance {
    TDateTime Absence;
    TDateTime OverTime;

    // Both lengths are durations as fractions of a day.
    static TDayBalance Of(double Planned, double Actual);
};
