/*
 * Turns the last clock record, the presence of an employee and the two record-to settings into
 * what the time clock screen enables and shows.
 */
#include "screens/TTimeClockState.h"

TTimeClockState TTimeClockState::Of(const Inputs& inputs) {
    TTimeClockState state;
    state.absencePanelVisible = inputs.allowToTimeSheet || inputs.allowToAbsence;
    state.toTimeSheetShown = inputs.allowToTimeSheet;
    state.toAbsenceShown = inputs.allowToAbsence;
    // Without a record only IN can be offered, and only when there is an employee.
    if (!inputs.hasRecord) {
        state.inEnabled = inputs.hasEmployee;
        state.atText = QStringLiteral("No records.");
        return state;
    }
    state.atText = QStringLiteral("at");
    state.showsWorkDate = true;
    // The button opposite the last status is enabled; a status other than IN or OUT enables
    // neither.
    state.outEnabled = inputs.hasEmployee && inputs.lastStatus == QLatin1String("IN");
    state.inEnabled = inputs.hasEmployee && inputs.lastStatus == QLatin1String("OUT");
    return state;
}
