#pragma once

class TDM;
class TdmSchedule_Resource_Configuration_Data;

// The resource configuration data module, made on first need on the data module's connection
// beside its scheduler module, and kept as long as that data module.
TdmSchedule_Resource_Configuration_Data& ResourceConfigurationData(TDM& DataModule);
