#pragma once

#include "platform/data/TDateTime.h"

#include <QString>
#include <optional>

// What the absence request screen says before it stores a request.
class TAbsenceRequestRules {
public:
    static const QString DurationNotPositive;

    // The question before a request is stored: one day "on" its date, a range "from" and "to".
    static QString ConfirmationText(const QString& Type, TDateTime Start, TDateTime End);
    // A request of no length is refused: days in days mode, typed minutes in hours mode.
    static std::optional<QString> DurationRefusal(bool DaysMode, double Duration, int Minutes);
    // The comments a request starts with.
    static QString Comments(const QString& Type, TDateTime Start, TDateTime End, bool DaysMode,
                            const QString& Duration);
};
