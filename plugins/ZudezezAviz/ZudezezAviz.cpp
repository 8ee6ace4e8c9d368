// The absence library. Its one module grants a flat annual entitlement pro rata to the days of the
// period on which the employee is employed, and counts no absences: a stand-in for a customer's
// own rule, and the proof that a balance crosses the library boundary intact.

#include "PluginInterface.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kAnnualDays = 20.0;
constexpr double kMinutesPerDay = 7.5 * 60.0;

bool ready = false;

double roundToCents(double value) {
    const double scaled = value * 100.0;
    double rounded = std::round(scaled);
    if (std::fabs(scaled - std::trunc(scaled)) == 0.5)
        rounded = 2.0 * std::round(scaled / 2.0);
    return rounded / 100.0;
}

// Inclusive whole days of the period that the employment covers; an employment without an end
// date (0) runs on.
double employedShare(double empStart, double empEnd, double periodStart, double periodEnd) {
    const double periodDays = std::floor(periodEnd) - std::floor(periodStart) + 1.0;
    if (periodDays <= 0.0)
        return 0.0;
    const double from = std::max(std::floor(periodStart), std::floor(empStart));
    const double to =
        empEnd == 0.0 ? std::floor(periodEnd) : std::min(std::floor(periodEnd), std::floor(empEnd));
    return std::clamp((to - from + 1.0) / periodDays, 0.0, 1.0);
}

bool initialise(bool, void*, const char*, const char*, const char* connectionName) {
    // Without the product's connection there is nothing a balance could be read from.
    ready = connectionName != nullptr && *connectionName != '\0';
    return ready;
}

TAbsenceSummaryRecord* calculate(int32_t, int32_t, double empStart, double empEnd,
                                 double periodStart, double periodEnd, double asOf, bool, bool,
                                 bool) {
    if (!ready)
        return nullptr;
    auto* summary =
        static_cast<TAbsenceSummaryRecord*>(std::calloc(1, sizeof(TAbsenceSummaryRecord)));
    if (!summary)
        return nullptr;
    const double share = employedShare(empStart, empEnd, periodStart, periodEnd);
    summary->ANNUAL = roundToCents(kAnnualDays * share);
    summary->ANNUALHRS = std::round(kAnnualDays * share * kMinutesPerDay);
    summary->TOTPOS = summary->ANNUAL;
    summary->TOTPOS_HRS = summary->ANNUALHRS;
    summary->REMAINING = summary->ANNUAL;
    summary->REMAINING_HRS = summary->ANNUALHRS;
    summary->START_DATE = periodStart;
    summary->END_DATE = periodEnd;
    summary->CALC_DATE = asOf;
    summary->CREATED = asOf;
    return summary;
}

void finalise() {
    ready = false;
}

const TPluginModuleRecord kModules[] = {
    {1,
     "Pro rata entitlement",
     "20 days (150 hours) a year, pro rata to the days employed in the period; absences are not "
     "counted",
     {nullptr, nullptr, nullptr},
     initialise,
     {calculate},
     finalise},
};
constexpr int32_t kModuleCount = int32_t(sizeof kModules / sizeof kModules[0]);

} // namespace

extern "C" int32_t GetModuleCount(void) {
    return kModuleCount;
}

extern "C" const TPluginModuleRecord* GetModuleInfo(int32_t index) {
    return index >= 0 && index < kModuleCount ? &kModules[index] : nullptr;
}
