/*
 * Applies the settings screen's save rules through the store and plug-in switch interfaces, each
 * rule writing only when something changed or the user agreed.
 */
#include "admin/TGeneralSetupRules.h"

#include "admin/TGeneralSetupStore.h"
#include "platform/ui/Dialogs.h"

namespace TGeneralSetupRules {

// Rows are walked in order; e.g. rows 0 unticked, 1 ticked, 2 ticked with ActiveModule 1 skip row
// 1 as already active, finalise module 1, start module 2 and answer 2.
int SwitchPlugin(const QList<PluginRow>& Rows, int ActiveModule, TAbsenceModuleSwitch& Modules) {
    bool anyTicked = false;
    for (const PluginRow& row : Rows) {
        if (!row.Active)
            continue;
        anyTicked = true;
        if (row.Index == ActiveModule)
            continue;
        if (ActiveModule >= 0)
            Modules.Done();
        Modules.Init(row.Index);
        return row.Index;
    }
    // With nothing ticked an active module is finalised and -1 is answered; with none active
    // either, -1 comes back unchanged.
    if (!anyTicked && ActiveModule >= 0) {
        Modules.Done();
        return -1;
    }
    return ActiveModule;
}

void SaveRoundABS(TGeneralSetupStore& Store, const QString& ChosenEntry) {
    // Only the leading digit counts, so "2 decimal place" gives 2, while an empty entry or one not
    // starting with a digit writes nothing.
    if (ChosenEntry.isEmpty() || !ChosenEntry.front().isDigit())
        return;
    const int decimals = ChosenEntry.front().digitValue();
    if (decimals != Store.Get_Round_ABS())
        Store.Set_Round_ABS(decimals);
}

void SaveLastEmployeeNumber(TGeneralSetupStore& Store, int Value) {
    if (Value != Store.Get_Last_Employee_Num())
        Store.Set_Last_Employee_Num(Value);
}

void SaveDefaultYear(TGeneralSetupStore& Store, std::optional<int> CurrentYearCode) {
    if (CurrentYearCode)
        Store.Set_Default_Year(*CurrentYearCode);
}

// The question is asked only while caching was on, and only Yes deletes the cached summaries.
void CacheUnticked(TGeneralSetupStore& Store, bool CachingWasOn) {
    if (CachingWasOn &&
        Dialogs::messageDlg(CacheQuestion, DialogKind::Confirmation,
                            DialogButton::Yes | DialogButton::No) == DialogButton::Yes)
        Store.Delete_Closed_Year();
}

} // namespace TGeneralSetupRules
