/*
 * Routes one absence's length into a summary's day and minute pairs using two independent codes.
 * The deductable code picks entitlement, planned or taken. The linkTo code picks a sick, exam or
 * plannable category, so one absence can count in two places.
 */
#include "datamodule/TAbsenceTally.h"

namespace {

// The caller passes the matching days and minutes fields of one quantity, keeping the two in step.
void add(double& days, double& minutes, TBalanceSource::Length length) {
    days += length.days;
    minutes += length.minutes;
}

} // namespace

void TAbsenceTally::Add(TAbsenceSummary& summary, const TBalanceSource::Absence& absence,
                        TDateTime start, TBalanceSource::Length length, TDateTime asOf) {
    if (absence.taken == QLatin1String("N") || absence.taken == QLatin1String("R"))
        return;
    if (absence.deductable == QLatin1String("I"))
        add(summary.OTHERPOS, summary.OTHERPOS_HRS, length);
    else if (absence.deductable == QLatin1String("D")) {
        // Example: with asOf on 10 March, a part starting 11 March is planned, but a part starting
        // on asOf itself counts as taken.
        if (start > asOf)
            add(summary.PLANNED, summary.PLANNED_HRS, length);
        else
            add(summary.OTHERNEG, summary.OTHERNEG_HRS, length);
    }
    // This is independent of deductable, so a deducted "CS" absence adds to both OTHERNEG and
    // CERTSICK. Unlisted codes add nothing here.
    if (absence.linkTo == QLatin1String("US"))
        add(summary.UNSICK_TAKEN, summary.UNSICKHRS_TAKEN, length);
    else if (absence.linkTo == QLatin1String("CS"))
        add(summary.CERTSICK, summary.CERTSICKHRS, length);
    else if (absence.linkTo == QLatin1String("EX"))
        add(summary.EXAM_STUDY, summary.EXAM_STUDY_HRS, length);
    else if (absence.linkTo == QLatin1String("OP"))
        add(summary.OTHER_PLANABLE, summary.OTHER_PLANABLE_HRS, length);
}
