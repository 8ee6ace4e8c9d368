#pragma once

#include "platform/data/TDateTime.h"

#include <QString>

// Parts of dates, ISO 8601 weeks (Monday to Sunday), month bounds and the "hh:mm" texts of hour
// quantities, which are stored as whole minutes. Weekday numbers count 1 = Sunday .. 7 = Saturday.

int GetDay(TDateTime date);
int GetMonth(TDateTime date);
int GetYear(TDateTime date);

int getWeekNumEU(TDateTime date);
// Throws Exception for a week number the year does not have.
TDateTime getFirstDayofWeekEU(int weekNum, int year);
TDateTime getLastDayofWeekEU(int weekNum, int year);

// The Monday on or before, and the Sunday on or after, the date; the time of day is kept.
TDateTime getFirstDayofWeek(TDateTime date);
TDateTime getLastDayofWeek(TDateTime date);

TDateTime getLastDayofYear(int year);
TDateTime getFirstDayofMonth(int month, int year);
TDateTime getFirstDayofMonthOf(TDateTime date);
TDateTime getLastDayofMonth(int month, int year);
TDateTime getLastDayofMonthOf(TDateTime date);
// Any month number outside 1..12 counts as a 31-day month.
int getDaysInMonth(int month, int year);
// Weeks counted from Monday; the first, possibly partial, week of the month is 1.
int getWeekOfMonth(TDateTime date);

// "hh:mm" with at least two digits of hours and a leading "-" for negative values.
QString MinutesToHRSInt(int minutes);
// Throws EConvertError for NaN and for values whose whole minutes do not fit in 64 bits.
QString MinutesToHRSFloat(double minutes);
// A text that is not a number, or too large a one, is written to the exception log and gives
// "00:00".
QString MinutesToHRS(const QString& minutesText);
// "-01:30" is -90: the sign belongs to the whole value. Throws EConvertError.
int HRSToMinutes(const QString& text);
