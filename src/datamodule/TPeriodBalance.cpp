/*
 * Works out one employee's absence summary for a period. Calculate first clips the period to the
 * employment dates, then finds the period's cache row and lets TCacheDecision choose between
 * copying the row's quantities and rebuilding them. A rebuild takes the entitlement for the
 * clipped span and adds the absences through AddAbsences, optionally keeping the row's
 * carry-forward. AddAbsences walks the absences touching that span and hands each to TAbsenceTally
 * with its length, measured again when it crosses an edge of the span. The summary's own Calculate
 * runs last on either path.
 */
#include "datamodule/TPeriodBalance.h"

#include "datamodule/TAbsenceTally.h"
#include "datamodule/TCacheDecision.h"

#include <algorithm>

namespace {

// Copies each listed quantity, days and hours alike, through member pointers, so the summary
// matches the row field for field; a quantity left out of the list is not copied.
void takeQuantities(TAbsenceSummary& summary, const TBalanceSource::CacheRow& row) {
    const TAbsenceSummaryRecord& v = row.values;
    for (auto field :
         {&TAbsenceSummaryRecord::MCARRYFWD,      &TAbsenceSummaryRecord::MCARRYFWD_HRS,
          &TAbsenceSummaryRecord::CARRYFWD,       &TAbsenceSummaryRecord::CFHRS,
          &TAbsenceSummaryRecord::ANNUAL,         &TAbsenceSummaryRecord::ANNUALHRS,
          &TAbsenceSummaryRecord::PLANNED,        &TAbsenceSummaryRecord::PLANNED_HRS,
          &TAbsenceSummaryRecord::SERV_DAYS,      &TAbsenceSummaryRecord::SERV_HOURS,
          &TAbsenceSummaryRecord::OTHERPOS,       &TAbsenceSummaryRecord::OTHERPOS_HRS,
          &TAbsenceSummaryRecord::OTHERNEG,       &TAbsenceSummaryRecord::OTHERNEG_HRS,
          &TAbsenceSummaryRecord::UNSICK,         &TAbsenceSummaryRecord::UNSICKHRS,
          &TAbsenceSummaryRecord::UNSICK_TAKEN,   &TAbsenceSummaryRecord::UNSICKHRS_TAKEN,
          &TAbsenceSummaryRecord::CERTSICK,       &TAbsenceSummaryRecord::CERTSICKHRS,
          &TAbsenceSummaryRecord::EXAM_STUDY,     &TAbsenceSummaryRecord::EXAM_STUDY_HRS,
          &TAbsenceSummaryRecord::OTHER_PLANABLE, &TAbsenceSummaryRecord::OTHER_PLANABLE_HRS})
        summary.*field = v.*field;
    // The row's own created and expiry dates replace the summary's, stored as day counts.
    summary.CREATED = row.created.days();
    summary.EXPIRE_DATE = row.expire.days();
}

} // namespace

std::unique_ptr<TAbsenceSummary> TPeriodBalance::Calculate(TDateTime periodStart,
                                                           TDateTime periodEnd, TDateTime asOf) {
    // Example: a period from 1 January to 31 December for an employee who left on 30 June gives to
    // = 30 June. An end date not above the default TDateTime counts as none, and then to =
    // periodEnd.
    const TDateTime from = std::max(periodStart, m_empStart);
    const TDateTime to = m_empEnd > TDateTime() && m_empEnd < periodEnd ? m_empEnd : periodEnd;
    // The summary keeps the whole period's bounds, even though the quantities only cover the
    // clipped span.
    auto summary = std::make_unique<TAbsenceSummary>(periodStart, periodEnd, asOf);
    // The cache row is looked up by the unclipped period.
    const std::optional<TBalanceSource::CacheRow> row =
        m_source.CacheRowWithin(periodStart, periodEnd);
    // The lambda lets the decision ask whether an absence ends between two dates without being
    // given the source.
    const TCacheDecision::Outcome outcome = TCacheDecision::Decide(
        row, m_cacheAllowed, periodEnd, asOf,
        [this](TDateTime a, TDateTime b) { return m_source.AbsenceEndsBetween(a, b); });
    summary->CLOSED = outcome.closed;
    summary->CACHED = outcome.cached;
    if (outcome.fromRow) {
        takeQuantities(*summary, *row);
    } else {
        // Only the carried-forward days and hours come from the row here; every other quantity is
        // worked out again below.
        if (outcome.keepCarry) {
            summary->CARRYFWD = row->values.CARRYFWD;
            summary->CFHRS = row->values.CFHRS;
        }
        // With no entitlement for the span, these fields keep their initial values and only the
        // absences are added.
        if (const auto e = m_source.EntitlementOf(from, to, periodStart, periodEnd)) {
            summary->ANNUAL = e->annual;
            summary->ANNUALHRS = e->annualHours;
            summary->SERV_DAYS = e->serviceDays;
            summary->SERV_HOURS = e->serviceHours;
            summary->UNSICK = e->unsick;
            summary->UNSICKHRS = e->unsickHours;
            summary->MCARRYFWD = e->maxCarry;
            summary->MCARRYFWD_HRS = e->maxCarryHours;
            summary->EXPIRE_DATE = e->expire.days();
        }
        // Absences use the clipped span, so days outside the employment never count.
        AddAbsences(*summary, from, to, asOf);
    }
    // Derived totals are computed only after every quantity is in place, on both paths.
    summary->Calculate();
    return summary;
}

void TPeriodBalance::AddAbsences(TAbsenceSummary& summary, TDateTime from, TDateTime to,
                                 TDateTime asOf) {
    // Dates are compared by their date parts, so a time of day cannot drop the first or last day.
    // When employment ends before the period starts, last < first and nothing is added.
    const TDateTime first = from.datePart();
    const TDateTime last = to.datePart();
    if (last < first)
        return;
    for (const TBalanceSource::Absence& absence : m_source.AbsencesTouching(first, last)) {
        const TDateTime start = std::max(absence.start, first);
        const TDateTime end = std::min(absence.end, last);
        // Example: an absence from 28 December to 3 January, with a span from 1 January, is not
        // inside. It is then measured by LengthOf over 1 to 3 January, and it is tallied from 1
        // January.
        const bool inside = absence.start.datePart() >= first && absence.end.datePart() <= last;
        const TBalanceSource::Length length =
            inside ? TBalanceSource::Length{absence.days, absence.minutes}
                   : m_source.LengthOf(absence, start.datePart(), end.datePart());
        TAbsenceTally::Add(summary, absence, inside ? absence.start : start, length, asOf);
    }
}
