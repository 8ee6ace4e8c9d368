#pragma once

#include "datamodule/TBalanceSource.h"

#include <functional>

// Whether a period's balance can be taken from its cache row or must be worked out again, and
// what of the row a new calculation keeps.
class TCacheDecision {
public:
    struct Outcome {
        bool fromRow = false;   // every quantity comes from the row
        bool keepCarry = false; // a new calculation starts from the row's carry-forward
        bool closed = false;
        bool cached = false;
    };
    using AbsenceEndsBetween = std::function<bool(TDateTime from, TDateTime to)>;

    // A row stands for a past period as long as caching is allowed; for a period that has not
    // ended only until it expires or an absence ends after the day it was worked out. A closed or
    // a cached row hands its carry-forward to a new calculation, so a stale row never loses it.
    static Outcome Decide(const std::optional<TBalanceSource::CacheRow>& row, bool cacheAllowed,
                          TDateTime periodEnd, TDateTime asOf,
                          const AbsenceEndsBetween& absenceEndsBetween);
};
