#include "admin/Schedule_ConfigurationModules.h"

#include "datamodule/JOV_DataModule_Unit.h"
#include "datamodule/scheduler/Schedule_Resource_Configuration_Data.h"

TdmSchedule_Resource_Configuration_Data& ResourceConfigurationData(TDM& DataModule) {
    if (dmSchedule_Resource_Configuration_Data)
        return *dmSchedule_Resource_Configuration_Data;
    // It lives as long as the data module of the log-in it serves, whose connection and shared
    // scheduler data it uses: a later log-in in the same process gets one of its own.
    return *new TdmSchedule_Resource_Configuration_Data(&DataModule, DataModule.ConnectionModule(),
                                                        DataModule.Schedule_ConfData.get());
}
