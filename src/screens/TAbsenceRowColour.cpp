/*
 * Maps an absence row's TAKEN status to a text colour from the global colour settings; for U and Y
 * the start date against today decides whether the future colour is used.
 */
#include "screens/TAbsenceRowColour.h"

#include "framework/settings/zrGlobals.h"

TAbsenceColours TAbsenceColours::FromGlobals() {
    return {.Awaiting = Globals->ColourAwaiting,
            .Planned = Globals->ColourPlanned,
            .Approved = Globals->ColourApproved,
            .FutureApproved = Globals->ColourFutureApproved,
            .Rejected = Globals->ColourRejected,
            .NotTaken = Globals->ColourNotTaken};
}

std::optional<qint32> TAbsenceRowColour::Of(const QString& TAKEN, TDateTime StartDate,
                                            TDateTime TodayDate, const TAbsenceColours& colours) {
    // Strictly after today, so an absence starting today takes the current colour and not the
    // future one.
    const bool future = StartDate > TodayDate;
    if (TAKEN == QLatin1String("U"))
        return future ? colours.FutureApproved : colours.Approved;
    if (TAKEN == QLatin1String("Y"))
        return future ? colours.FutureApproved : colours.Planned;
    if (TAKEN == QLatin1String("R"))
        return colours.Rejected;
    if (TAKEN == QLatin1String("A"))
        return colours.Awaiting;
    if (TAKEN == QLatin1String("N"))
        return colours.NotTaken;
    // Any other code gets no colour of its own; the match is case-sensitive, so a lowercase "u"
    // lands here too.
    return std::nullopt;
}
