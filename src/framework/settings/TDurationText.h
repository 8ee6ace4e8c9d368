#pragma once

#include "platform/data/TDateTime.h"

#include <QString>

// The texts of a duration held as a date-time value (whole days of 24 hours, the time of day the
// rest), rounded to the minute: the hours counted on past 24, a colon and the minutes. Two forms
// exist and stay apart: the sheet totals ("153:45") and the read-only week view's footers, whose
// minutes have no leading zero ("41:5").
class TDurationText {
public:
    // The amount rounded to the nearest minute, as the texts show it and time sheets store it.
    static TDateTime ToMinute(double days);
    static QString HoursMinutes(TDateTime duration);
    static QString HoursBareMinutes(TDateTime duration);
};
