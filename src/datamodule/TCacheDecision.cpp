#include "datamodule/TCacheDecision.h"

TCacheDecision::Outcome TCacheDecision::Decide(const std::optional<TBalanceSource::CacheRow>& row,
                                               bool cacheAllowed, TDateTime periodEnd,
                                               TDateTime asOf,
                                               const AbsenceEndsBetween& absenceEndsBetween) {
    Outcome outcome;
    if (!row)
        return outcome;
    outcome.closed = row->closed;
    outcome.keepCarry = row->closed || row->cached;
    if (!row->cached || !cacheAllowed)
        return outcome;
    // A period is past from the day after its last; an absence recorded on the day the row was
    // worked out may have come after it.
    if (periodEnd < asOf.datePart())
        outcome.fromRow = true;
    else if (row->expire.isEmpty() || asOf <= row->expire)
        outcome.fromRow = !absenceEndsBetween(row->created.datePart(), asOf);
    outcome.cached = outcome.fromRow;
    return outcome;
}
