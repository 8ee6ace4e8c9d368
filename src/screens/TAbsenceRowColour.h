#pragma once

#include "platform/data/TDateTime.h"

#include <QString>
#include <optional>

// The text colour of an absence row by its status, from the [Colours] settings: approved and taken
// absences that start after today share the future colour.
struct TAbsenceColours {
    qint32 Awaiting = 0;
    qint32 Planned = 0;
    qint32 Approved = 0;
    qint32 FutureApproved = 0;
    qint32 Rejected = 0;
    qint32 NotTaken = 0;

    static TAbsenceColours FromGlobals();
};

class TAbsenceRowColour {
public:
    // A Windows colour value; nullopt for a status without a colour of its own.
    static std::optional<qint32> Of(const QString& TAKEN, TDateTime StartDate, TDateTime TodayDate,
                                    const TAbsenceColours& colours);
};
