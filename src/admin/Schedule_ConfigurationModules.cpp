#include "admin/Schedule_ConfigurationModules.h"

#include "datamodule/JOV_DataModule_Unit.h"
#include "datamodule/scheduler/Schedule_Resource_Configuration_Data.h"
#include "framework/server/zrmb_Interface.h"
#include "platform/data/Exception.h"

#include <QCoreApplication>

TdmSchedule_Resource_Configuration_Data& ResourceConfigurationData() {
    if (dmSchedule_Resource_Configuration_Data)
        return *dmSchedule_Resource_Configuration_Data;
    if (!dmZRMB)
        throw Exception(QStringLiteral("The scheduler's configuration needs a server connection"));
    // It lives as long as the data module of the log-in it serves, whose connection and shared
    // scheduler data it uses: a later log-in in the same process gets one of its own.
    QObject* owner = DM ? static_cast<QObject*>(DM) : QCoreApplication::instance();
    return *new TdmSchedule_Resource_Configuration_Data(owner, *dmZRMB,
                                                        DM ? DM->Schedule_ConfData.get() : nullptr);
}
