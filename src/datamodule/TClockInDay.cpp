/*
 * Turns one clock event into its deviation from the planned minute, rounded toward the plan, and
 * into the time-sheet row it leaves; times of day move between fractions of a day and minutes of
 * the day.
 */
#include "datamodule/TClockInDay.h"

#include "framework/settings/TDurationText.h"

#include <cstdlib>

TClockInDay::Deviation TClockInDay::Of(Event event, int plannedMinutes, int clockMinutes,
                                       int RoundTC) {
    // With RoundTC 5, an "IN" planned at 480 and clocked at 487 gives a shortfall of 7, cut to 5,
    // so clockMinutes is 485; clocked at 473 it gives -7, cut to -5, so clockMinutes is 475.
    const int shortfall =
        event == Event::In ? clockMinutes - plannedMinutes : plannedMinutes - clockMinutes;
    int magnitude = std::abs(shortfall);
    if (RoundTC > 0)
        magnitude = magnitude / RoundTC * RoundTC;
    const int rounded = shortfall < 0 ? -magnitude : magnitude;
    return {rounded, event == Event::In ? plannedMinutes + rounded : plannedMinutes - rounded};
}

TClockInDay::DayRow TClockInDay::RowOf(Event event, const Block& block, TDateTime clockTime) {
    DayRow row;
    row.start = event == Event::In ? clockTime : block.actualStart.value_or(block.plannedStart);
    row.end = event == Event::Out ? clockTime : block.actualEnd.value_or(block.plannedEnd);
    row.worked = TDurationText::ToMinute(row.end - row.start);
    row.planned = TDurationText::ToMinute(block.plannedEnd - block.plannedStart);
    if (row.worked > row.planned) {
        row.overTime = TDateTime(row.worked - row.planned);
    } else {
        row.absence = TDateTime(row.planned - row.worked);
    }
    return row;
}

// 08:07:59 gives 487.
int TClockInDay::MinutesOf(TDateTime timeOfDay) {
    // Seconds do not count.
    return timeOfDay.msecsOfDay() / 60000;
}

// 720 minutes gives 0.5.
TDateTime TClockInDay::TimeOf(int minutes) {
    return TDateTime(minutes / 1440.0);
}
