#pragma once

#include "datamodule/TBalanceSource.h"

// Adds one absence, or the part of it inside a period, to the quantities of a balance.
class TAbsenceTally {
public:
    // Refused ("R") and not taken ("N") absences count nowhere. A deducted one is planned while
    // `start` (of the part counted) lies after AsOf, taken from then on; an added one adds to the
    // entitlement. The sick, exam and plannable categories count besides.
    static void Add(TAbsenceSummary& summary, const TBalanceSource::Absence& absence,
                    TDateTime start, TBalanceSource::Length length, TDateTime asOf);
};
