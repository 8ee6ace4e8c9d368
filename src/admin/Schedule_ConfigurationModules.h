#pragma once

class TdmSchedule_Resource_Configuration_Data;

// The resource configuration data module, made on first need on the program's connection beside
// the central data module's scheduler module, and kept until the program ends.
TdmSchedule_Resource_Configuration_Data& ResourceConfigurationData();
