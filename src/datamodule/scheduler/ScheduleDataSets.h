#pragma once

#include "platform/data/TClientDataSet.h"

class TField;
class TdmZRMB;

// What the scheduler's data modules do alike with their client datasets.
namespace ScheduleDataSets {

TField& field(const TClientDataSet& dataSet, const char* name);
// An integer, date or text parameter, by the value's type.
void setParam(TClientDataSet& dataSet, const char* name, const Variant& value);
void cancelEditing(TClientDataSet& dataSet);
// Gives the dataset its provider on the channel, with its parameters fetched, every row in one
// packet and its update errors shown through the shared reconcile handler.
void prepare(TdmZRMB& module, TClientDataSet& dataSet, const QString& keyFields,
             const QString& relationName, const QString& commandText, const QString& channel);
// The generator's next `count` values; the first of them.
int newID(TdmZRMB& module, const QString& generatorName, int count = 1);

} // namespace ScheduleDataSets
