/*
 * Calculates each year in order, seeding it with the previous year's capped remainder, and passes
 * each result to the store.
 */
#include "datamodule/TYearChain.h"

#include <algorithm>

std::unique_ptr<TAbsenceSummary> TYearChain::Run(const QList<Year>& years, TDateTime empEnd,
                                                 bool closeYears, TDateTime today) {
    std::unique_ptr<TAbsenceSummary> summary;
    double carry = 0;
    double carryHours = 0;
    bool first = true;
    for (Year year : years) {
        // A year starting after the employee left shrinks to zero days and is skipped, leaving the
        // result null if it is the last.
        if (empEnd > TDateTime() && empEnd < year.start)
            year.end = year.start;
        summary.reset();
        if (year.end.dayNumber() - year.start.dayNumber() > 0) {
            summary = m_calculate(year);
            if (!first && !summary->CLOSED) {
                summary->CARRYFWD = carry;
                summary->CFHRS = carryHours;
            }
            summary->Calculate();
            // e.g. 7 days remaining with a maximum of 5 carries 5.
            carry = std::min(summary->REMAINING, summary->MCARRYFWD);
            carryHours = std::min(summary->REMAINING_HRS, summary->MCARRYFWD_HRS);
            if (m_store)
                m_store(*summary, closeYears && today.datePart() > TDateTime(summary->END_DATE));
        }
        first = false;
    }
    return summary;
}
