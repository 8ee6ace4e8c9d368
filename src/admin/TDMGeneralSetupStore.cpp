/*
 * Adapts the central data module TDM to the settings screen's store and plug-in switch, each
 * method forwarding to one TDM call. Set_Default_Year also keeps TDM's Default_Year in step, and
 * the plug-in methods go through TDM's AbsencePlugin.
 */
#include "admin/TDMGeneralSetupStore.h"

#include "datamodule/JOV_DataModule_Unit.h"
#include "datamodule/TAbsencePlugin.h"
#include "framework/settings/zrGlobals.h"

int TDMGeneralSetupStore::Get_Last_Employee_Num() {
    return m_dm.Get_Last_Employee_Num();
}

bool TDMGeneralSetupStore::Set_Last_Employee_Num(int Value) {
    return m_dm.Set_Last_Employee_Num(Value);
}

int TDMGeneralSetupStore::Get_Round_ABS() {
    return m_dm.Get_Round_ABS();
}

bool TDMGeneralSetupStore::Set_Round_ABS(int Decimals) {
    return m_dm.Set_Round_ABS(Decimals);
}

int TDMGeneralSetupStore::Get_Round_TC() {
    return m_dm.Get_Round_TC();
}

bool TDMGeneralSetupStore::Set_Round_TC(int Minutes) {
    return m_dm.Set_Round_TC(Minutes);
}

// Default_Year changes only once the server accepted the year, so on failure the module keeps the
// old one.
bool TDMGeneralSetupStore::Set_Default_Year(int YearCode) {
    if (!m_dm.Set_Default_Year(YearCode))
        return false;
    m_dm.Default_Year = YearCode;
    return true;
}

bool TDMGeneralSetupStore::Delete_Closed_Year() {
    return m_dm.Delete_Closed_Year();
}

QList<TPluginModuleInfo> TDMGeneralSetupStore::Modules() {
    return m_dm.AbsencePlugin().Modules();
}

void TDMGeneralSetupStore::Done() {
    m_dm.AbsencePlugin().Finalise();
}

// The connection settings come from the global settings object.
bool TDMGeneralSetupStore::Init(int Index) {
    // The plug-in reports a failed start itself.
    return m_dm.AbsencePlugin().Initialise(Index, TPluginConnection::FromGlobals(*Globals));
}
