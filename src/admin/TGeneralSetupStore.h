#pragma once

#include "datamodule/TPluginModuleInfo.h"

#include <QList>

// The server-held values the settings screen edits: the set-up record and the absence cache.
class TGeneralSetupStore {
public:
    virtual ~TGeneralSetupStore() = default;
    virtual int Get_Last_Employee_Num() = 0;
    virtual bool Set_Last_Employee_Num(int Value) = 0;
    virtual int Get_Round_ABS() = 0;
    virtual bool Set_Round_ABS(int Decimals) = 0;
    virtual int Get_Round_TC() = 0;
    virtual bool Set_Round_TC(int Minutes) = 0;
    virtual bool Set_Default_Year(int YearCode) = 0;
    // Deletes every cached absence summary.
    virtual bool Delete_Closed_Year() = 0;
};

// The modules of the absence library as the settings screen switches them.
class TAbsenceModuleSwitch {
public:
    virtual ~TAbsenceModuleSwitch() = default;
    virtual QList<TPluginModuleInfo> Modules() = 0;
    // Finalises the active module.
    virtual void Done() = 0;
    // Initialises the module at the index; false when it is not ready.
    virtual bool Init(int Index) = 0;
};
