#pragma once

#include "TDateTime.h"

#include <QString>

// The durations of a time sheet: date-time values holding a fraction of a day, kept to the
// minute, shown as hours and minutes with the whole days counted in ("26:05", "41:30").
class TSheetDuration {
public:
    // The amount rounded to the nearest minute.
    static TDateTime ToMinute(double days);
    // "%d:%.2d": hours = 24 x the whole days + the hour of day, then the minute.
    static QString Text(TDateTime amount);
};
