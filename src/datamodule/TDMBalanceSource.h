#pragma once

#include "TBalanceSource.h"

#include <optional>

class TDM;

// An employee's balance data read through the central data module.
class TDMBalanceSource : public TBalanceSource {
public:
    TDMBalanceSource(TDM& dm, int empHid, int gradeCode, TDateTime empStart)
        : m_dm(dm), m_empHid(empHid), m_gradeCode(gradeCode), m_empStart(empStart) {}

    std::optional<CacheRow> CacheRowWithin(TDateTime periodStart, TDateTime periodEnd) override;
    bool AbsenceEndsBetween(TDateTime from, TDateTime to) override;
    QList<Absence> AbsencesTouching(TDateTime from, TDateTime to) override;
    Length LengthOf(const Absence& absence, TDateTime from, TDateTime to) override;
    std::optional<Entitlement> EntitlementOf(TDateTime effectiveStart, TDateTime effectiveEnd,
                                             TDateTime periodStart, TDateTime periodEnd) override;

private:
    int Location();

    TDM& m_dm;
    int m_empHid;
    int m_gradeCode;
    TDateTime m_empStart;
    std::optional<int> m_location;
};
