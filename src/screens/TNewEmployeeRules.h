#pragma once

#include <QList>
#include <QString>

// What adding an employee decides without a widget or a server: the number proposed and its
// mask, and the working hours its scheduler resource gets from the grade's work scheme.
namespace TNewEmployeeRules {

// The number after Last, padded with "0" to Length characters; a longer number stays whole.
// A last number that could not be read (-1) gives all zeros.
QString EmployeeNumber(int Last, int Length);
// The number editor takes Length digits ("!9999;1" for 4), none of them required.
QString EmployeeNumberInputMask(int Length);

// One working day of a scheduler time configuration: minutes since midnight of the day it
// starts; an end at or after midnight counts on past 1440.
struct TTimeConfig {
    int Day = 0; // 1 = Sunday .. 7 = Saturday
    int StartMinutes = 0;
    int EndMinutes = 0;
    int Slot = 0;

    bool operator==(const TTimeConfig&) const = default;
};

// The scheme's seven day hours (positions 0 to 6) and its first day number (position 7) as days
// from 09:00: days without hours get none, the slot is the greatest common divisor of the start
// and end minutes. Throws EConvertError for a day of 24 hours or more.
QList<TTimeConfig> SchemeTimeConfigs(const QList<double>& SchemeHours);

} // namespace TNewEmployeeRules
