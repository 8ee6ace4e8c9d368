#pragma once

#include "datamodule/JOV_AbsenceSummary_Unit.h"

#include <QList>
#include <functional>
#include <memory>

// The balances of an employee's leave years in order, each year starting with what remained of
// the year before, up to that year's maximum carry-forward; a deficit carries in full. A closed
// year keeps its own carry-forward.
class TYearChain {
public:
    struct Year {
        TDateTime start;
        TDateTime end;
    };
    using CalculateYear = std::function<std::unique_ptr<TAbsenceSummary>(const Year&)>;
    // Called for each year worked out, with true when the year is to be closed.
    using StoreYear = std::function<void(TAbsenceSummary&, bool close)>;

    TYearChain(CalculateYear calculate, StoreYear store)
        : m_calculate(std::move(calculate)), m_store(std::move(store)) {}

    // The last year's balance; none when there is no year or the employee left before the last
    // one began. Years are closed when `closeYears` and they ended before `today`; without a
    // store nothing is stored.
    std::unique_ptr<TAbsenceSummary> Run(const QList<Year>& years, TDateTime empEnd,
                                         bool closeYears, TDateTime today);

private:
    CalculateYear m_calculate;
    StoreYear m_store;
};
