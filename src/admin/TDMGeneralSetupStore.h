/*
 * Declares the adapter through which the settings screen reaches the central data module by two
 * interfaces, TGeneralSetupStore for the set-up record and TAbsenceModuleSwitch for the absence
 * plug-in. It holds only a reference to TDM, which must outlive it.
 */
#pragma once

#include "admin/TGeneralSetupStore.h"

class TDM;

// The set-up record and the absence plug-in of the central data module.
class TDMGeneralSetupStore : public TGeneralSetupStore, public TAbsenceModuleSwitch {
public:
    explicit TDMGeneralSetupStore(TDM& dm) : m_dm(dm) {}

    int Get_Last_Employee_Num() override;
    bool Set_Last_Employee_Num(int Value) override;
    int Get_Round_ABS() override;
    bool Set_Round_ABS(int Decimals) override;
    int Get_Round_TC() override;
    bool Set_Round_TC(int Minutes) override;
    bool Set_Default_Year(int YearCode) override;
    bool Delete_Closed_Year() override;

    QList<TPluginModuleInfo> Modules() override;
    void Done() override;
    bool Init(int Index) override;

private:
    TDM& m_dm;
};
