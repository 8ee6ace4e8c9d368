#pragma once

#include "datamodule/TBalanceSource.h"

#include <memory>

// One employee's balance for one period: from the period's cache row while it holds, else worked
// out from the entitlement and the absences. The carry-forward is the cache row's or 0; the year
// chain supplies it.
class TPeriodBalance {
public:
    TPeriodBalance(TBalanceSource& source, TDateTime empStart, TDateTime empEnd, bool cacheAllowed)
        : m_source(source), m_empStart(empStart), m_empEnd(empEnd), m_cacheAllowed(cacheAllowed) {}

    std::unique_ptr<TAbsenceSummary> Calculate(TDateTime periodStart, TDateTime periodEnd,
                                               TDateTime asOf);

private:
    // The absences of the employee's days in the period; one that lies partly outside counts
    // with the length of its part inside.
    void AddAbsences(TAbsenceSummary& summary, TDateTime from, TDateTime to, TDateTime asOf);

    TBalanceSource& m_source;
    TDateTime m_empStart;
    TDateTime m_empEnd;
    bool m_cacheAllowed;
};
