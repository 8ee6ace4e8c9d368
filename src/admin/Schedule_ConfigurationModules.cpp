#include "Schedule_ConfigurationModules.h"

#include "Exception.h"
#include "JOV_DataModule_Unit.h"
#include "Schedule_Resource_Configuration_Data.h"
#include "zrmb_Interface.h"

#include <QCoreApplication>

TdmSchedule_Resource_Configuration_Data& ResourceConfigurationData() {
    if (dmSchedule_Resource_Configuration_Data)
        return *dmSchedule_Resource_Configuration_Data;
    if (!dmZRMB)
        throw Exception(QStringLiteral("The scheduler's configuration needs a server connection"));
    return *new TdmSchedule_Resource_Configuration_Data(QCoreApplication::instance(), *dmZRMB,
                                                        DM ? DM->Schedule_ConfData.get() : nullptr);
}
