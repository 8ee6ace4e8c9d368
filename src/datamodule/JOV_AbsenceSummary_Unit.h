#pragma once

#include "PluginInterface.h"
#include "platform/data/TDateTime.h"

#include <QtGlobal>
#include <memory>
#include <type_traits>

class TzrStopWatch;

// One employee's absence balance for one period, each quantity in days and in hours (minutes),
// with the totals derived from it. Its bytes are those of the plug-in interface's record, so a
// summary an absence plug-in returns is taken over as it stands.
class TAbsenceSummary : public TAbsenceSummaryRecord {
public:
    TAbsenceSummary(TDateTime periodStart, TDateTime periodEnd, TDateTime asOfDate);

    // A summary with the values of a record from a plug-in.
    static std::unique_ptr<TAbsenceSummary> FromRecord(const TAbsenceSummaryRecord& record);

    // Derives the totals; a summary in alternate mode gets the alternate derivation instead.
    // Both names do the same: either runs the derivation the mode selects.
    void Calculate();
    void Calculate_Alternate() { Calculate(); }

    // Value rounded to the given decimals, a half to the even neighbour.
    static double RoundTo2(quint8 decimals, double value);

private:
    void CalculateStandard();
    void CalculateAlternateMode();
    void LogCalculate(const TzrStopWatch& watch) const;
};

static_assert(std::is_standard_layout_v<TAbsenceSummary>);
static_assert(sizeof(TAbsenceSummary) == sizeof(TAbsenceSummaryRecord));
