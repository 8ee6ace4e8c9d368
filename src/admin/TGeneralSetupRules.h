#pragma once

#include <QList>
#include <QString>
#include <optional>

class TAbsenceModuleSwitch;
class TGeneralSetupStore;

// How the settings screen's savers write what the server and the plug-in hold.
namespace TGeneralSetupRules {

struct PluginRow {
    int Index = -1;
    bool Active = false;
};

// Switches to the first ticked module other than the active one, or finalises the active one when
// none is ticked; answers the index to record as active. A module whose start failed is recorded
// all the same.
int SwitchPlugin(const QList<PluginRow>& Rows, int ActiveModule, TAbsenceModuleSwitch& Modules);

// The decimals of the chosen entry ("2 decimal place"), written only when they differ from the
// stored ones.
void SaveRoundABS(TGeneralSetupStore& Store, const QString& ChosenEntry);
void SaveLastEmployeeNumber(TGeneralSetupStore& Store, int Value);
// The years list's current year; without one the stored default year stays.
void SaveDefaultYear(TGeneralSetupStore& Store, std::optional<int> CurrentYearCode);

inline const QString CacheQuestion =
    QStringLiteral("Would you like to delete all cached information?");
// The cache box was unticked: while caching was on, asks whether to delete the cache.
void CacheUnticked(TGeneralSetupStore& Store, bool CachingWasOn);

} // namespace TGeneralSetupRules
