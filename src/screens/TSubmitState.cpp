/*
 * Works out whether a period may be submitted and what the submit button says. It uses the period,
 * the active year's bounds and whether the period is open. WholeWeek checks for a seven-day span
 * inside one ISO week, and Of combines that with the year's edges.
 */
#include "screens/TSubmitState.h"

#include "framework/settings/JOV_weekNum.h"

QString TSubmitState::WholeWeekMessage(const char* SheetName) {
    return QStringLiteral(
               "User can submit only the whole week.\r\nPlease change a week period for your ") +
           QLatin1String(SheetName) + QLatin1Char('.');
}

const QString TSubmitState::WholeWeekOnly = WholeWeekMessage("TimeSheet");
const QString TSubmitState::SubmitWeek = QStringLiteral("&Submit Week");
const QString TSubmitState::SubmitPeriod = QStringLiteral("&Submit Period");

bool TSubmitState::WholeWeek(TDateTime PeriodStart, TDateTime PeriodEnd) {
    // For example, Monday the 3rd to Sunday the 9th passes. A Tuesday-to-Monday span is also six
    // days apart but crosses two week numbers, so it fails.
    return getWeekNumEU(PeriodStart) == getWeekNumEU(PeriodEnd) &&
           PeriodEnd.datePart() - PeriodStart.datePart() == 6;
}

TSubmitState TSubmitState::Of(TDateTime PeriodStart, TDateTime PeriodEnd, TDateTime YearStart,
                              TDateTime YearEnd, bool Open) {
    const bool whole = WholeWeek(PeriodStart, PeriodEnd);
    // A locked period never submits and shows no message, but the caption still tells a week from
    // a period.
    if (!Open)
        return {false, false, whole ? SubmitWeek : SubmitPeriod};
    // A period that touches the year's first or last day is the cut week at the year's edge and
    // may go although it is shorter.
    const bool yearEdge = PeriodStart.datePart() == YearStart.datePart() ||
                          PeriodEnd.datePart() == YearEnd.datePart();
    if (!whole && !yearEdge)
        return {false, true, SubmitPeriod};
    // Whole weeks and year-edge weeks alike get the week caption.
    return {true, false, SubmitWeek};
}
