/*
 * Builds absence summaries from period dates or from a plug-in record and derives their totals,
 * rounding to two decimals with halves going to the even neighbour. Calculate picks the standard
 * or alternate derivation by ALTERNATE. Each derivation times itself and logs the elapsed time
 * when Globals exists.
 */
#include "datamodule/JOV_AbsenceSummary_Unit.h"

#include "framework/settings/zrGlobals.h"
#include "framework/settings/zrStopWatch.h"

#include <cmath>

TAbsenceSummary::TAbsenceSummary(TDateTime periodStart, TDateTime periodEnd, TDateTime asOfDate)
    : TAbsenceSummaryRecord{} {
    START_DATE = periodStart.days();
    END_DATE = periodEnd.days();
    CALC_DATE = asOfDate.days();
    // The as-of date serves as both the calculation date and the creation date.
    CREATED = asOfDate.days();
}

std::unique_ptr<TAbsenceSummary> TAbsenceSummary::FromRecord(const TAbsenceSummaryRecord& record) {
    auto summary = std::make_unique<TAbsenceSummary>(TDateTime(), TDateTime(), TDateTime());
    // Copies every field of the record over the base part, replacing the default dates the
    // constructor set.
    static_cast<TAbsenceSummaryRecord&>(*summary) = record;
    return summary;
}

double TAbsenceSummary::RoundTo2(quint8 decimals, double value) {
    const double factor = std::pow(10.0, decimals);
    const double scaled = value * factor;
    double rounded = std::round(scaled);
    // An exact half goes to the even neighbour: 0.125 scales to 12.5 and gives 0.12, while 0.375
    // scales to 37.5 and gives 0.38. Other values round to the nearest.
    if (std::fabs(scaled - std::trunc(scaled)) == 0.5)
        rounded = 2.0 * std::round(scaled / 2.0);
    return rounded / factor;
}

void TAbsenceSummary::Calculate() {
    if (ALTERNATE)
        CalculateAlternateMode();
    else
        CalculateStandard();
}

void TAbsenceSummary::CalculateStandard() {
    const TzrStopWatch watch;
    // Totals are derived from unrounded inputs before the fields below are rounded. CARRYFWD,
    // ANNUAL, CFHRS and ANNUALHRS are never rounded here.
    TOTNEG = PLANNED + OTHERNEG;
    TOTNEG_HRS = PLANNED_HRS + OTHERNEG_HRS;
    TOTPOS = CARRYFWD + ANNUAL + OTHERPOS + SERV_DAYS;
    TOTPOS_HRS = CFHRS + ANNUALHRS + OTHERPOS_HRS + SERV_HOURS;
    REMAINING = TOTPOS - TOTNEG;
    REMAINING_HRS = TOTPOS_HRS - TOTNEG_HRS;
    UNSICK_REMAINING = UNSICK - UNSICK_TAKEN;
    UNSICKHRS_REMAINING = UNSICKHRS - UNSICKHRS_TAKEN;
    for (double* field :
         {&SERV_DAYS,    &SERV_HOURS,      &OTHERPOS,    &OTHERPOS_HRS,     &OTHERNEG,
          &OTHERNEG_HRS, &PLANNED,         &PLANNED_HRS, &UNSICK_REMAINING, &UNSICKHRS_REMAINING,
          &UNSICK_TAKEN, &UNSICKHRS_TAKEN, &UNSICK,      &UNSICKHRS,        &TOTNEG,
          &TOTNEG_HRS,   &TOTPOS,          &TOTPOS_HRS,  &REMAINING,        &REMAINING_HRS})
        *field = RoundTo2(2, *field);
    LogCalculate(watch);
}

// Day fields only; the hour fields keep what they hold.
void TAbsenceSummary::CalculateAlternateMode() {
    const TzrStopWatch watch;
    ALT_TOTNEG = PLANNED + OTHERNEG;
    // Uses ALT_SERVICE as it stood before the rounding below, while ALT_REMAINING adds
    // ALT_SERVICE_SOURCE instead; ALT_TOTPOS is not rounded.
    ALT_TOTPOS = CARRYFWD + ALT_ANNUAL + OTHERPOS + ALT_SERVICE;
    ALT_REMAINING = ALT_ANNUAL + CARRYFWD + OTHERPOS + ALT_SERVICE_SOURCE - ALT_TOTNEG;
    UNSICK_REMAINING = UNSICK - UNSICK_TAKEN;
    for (double* field :
         {&OTHERPOS, &OTHERNEG, &PLANNED, &UNSICK_REMAINING, &UNSICK_TAKEN, &UNSICK})
        *field = RoundTo2(2, *field);
    // ALT_SERVICE is replaced by the rounded source value, not by a rounding of its own previous
    // value.
    ALT_SERVICE = RoundTo2(2, ALT_SERVICE_SOURCE);
    ALT_ANNUAL = RoundTo2(2, ALT_ANNUAL);
    ALT_REMAINING = RoundTo2(2, ALT_REMAINING);
    LogCalculate(watch);
}

void TAbsenceSummary::LogCalculate(const TzrStopWatch& watch) const {
    if (Globals)
        Globals->DebugLog({LogSender(this)}, QStringLiteral(" Calculate "), watch.ElapsedText());
}
