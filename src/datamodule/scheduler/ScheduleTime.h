#pragma once

#include "platform/data/TDateTime.h"

#include <QList>
#include <QString>
#include <QStringList>

// Times of day as the scheduler keeps them: "hh:nn" texts in its tables and settings, and the
// slot starts of a working day.
namespace ScheduleTime {

// A time of day from "h:n" or "h:n:s" (hours 0 to 23); throws EConvertError "'x' is not a valid
// time" for any other text.
TDateTime StrToTime(const QString& text);
// Minutes from one time to the other, rounded to the nearest minute (negative when `to` is
// earlier).
int MinutesBetween(TDateTime from, TDateTime to);
// Throws Exception unless a slot lasts at least one minute.
void RequireSlotLength(int minutesPerSlot);
// The slot starts from `start`, every `minutesPerSlot` minutes, while the start shown as "hh:nn"
// comes before `end` shown as "hh:nn". Stops at midnight: a start would wrap to "00:00" there and
// never reach an end the day cannot reach. Throws as RequireSlotLength does.
QList<TDateTime> SlotStarts(TDateTime start, TDateTime end, int minutesPerSlot);
// "hh:nn".
QString SlotText(TDateTime time);
// The slot starts of a configured day as "hh:nn" texts; none for a slot length below a minute.
QStringList SlotTimes(TDateTime start, TDateTime end, int minutesPerSlot);

// A working day cut to whole slots: the end moves back to the last slot's end.
struct WholeSlotDay {
    TDateTime EndTime;
    int TimeAvailable = 0;
    int NumberOfSlots = 0;
};
// A slot length below one minute counts one minute for the number of slots.
WholeSlotDay CutToWholeSlots(TDateTime start, TDateTime end, int minutesPerSlot);

} // namespace ScheduleTime
