#pragma once

#include "platform/data/TDateTime.h"

#include <optional>

// What one clock event makes of the planned block it is measured against: how far it falls short
// of the plan, and the time-sheet day row it leaves. Times of day and durations are fractions of
// a day; minutes are minutes of the day.
class TClockInDay {
public:
    enum class Event { In, Out };

    struct Deviation {
        // Positive: a late arrival or an early departure, the minutes the plan falls short of;
        // negative: an early arrival or a late departure. Rounded toward the plan.
        int minutes = 0;
        // The clock time rounded the same way: the day row's start ("IN") or end ("OUT").
        int clockMinutes = 0;
        int absenceMinutes() const { return minutes > 0 ? minutes : 0; }
    };
    // RoundTC 0 or less keeps the deviation to the minute; otherwise it is cut to a whole
    // multiple of that many minutes.
    static Deviation Of(Event event, int plannedMinutes, int clockMinutes, int RoundTC);

    struct Block {
        TDateTime plannedStart;
        TDateTime plannedEnd;
        std::optional<TDateTime> actualStart;
        std::optional<TDateTime> actualEnd;
    };
    struct DayRow {
        TDateTime start;
        TDateTime end;
        TDateTime planned;
        TDateTime worked;
        TDateTime absence;
        TDateTime overTime;
    };
    // The event's rounded clock time replaces the start ("IN") or the end ("OUT"); the other end
    // stays as worked so far, or as planned. Durations are kept to the minute.
    static DayRow RowOf(Event event, const Block& block, TDateTime clockTime);

    static int MinutesOf(TDateTime timeOfDay);
    static TDateTime TimeOf(int minutes);
};
