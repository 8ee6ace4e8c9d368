/*
 * Shared helpers the scheduler's data modules use on their client datasets: reaching a field or
 * parameter by a plain name, abandoning an edit in progress, giving a dataset its server provider,
 * and drawing ids from a server generator. They hold no state of their own; each works only on the
 * dataset or module it is given.
 */
#include "datamodule/scheduler/ScheduleDataSets.h"

#include "framework/server/TClientDatasetEvents.h"
#include "framework/server/zrmb_Interface.h"
#include "platform/data/Exception.h"
#include "platform/data/TField.h"

namespace ScheduleDataSets {

// The name must be a field the dataset has, since the pointer FieldByName returns is dereferenced
// without a check.
TField& field(const TClientDataSet& dataSet, const char* name) {
    return *dataSet.FieldByName(QLatin1String(name));
}

// Integer and DateTime values keep their type and every other Variant is set as its text, so
// OpenWith's {"ResourceID", 7} sets an integer and a datePart() value sets a date-time.
void setParam(TClientDataSet& dataSet, const char* name, const Variant& value) {
    TParam& param = dataSet.Params().ParamByName(QLatin1String(name));
    if (value.type() == Variant::Type::Integer)
        param.setAsInteger(value.toInt());
    else if (value.type() == Variant::Type::DateTime)
        param.setAsDateTime(value.toDateTime());
    else
        param.setAsString(value.toString());
}

// Only an edit or insert in progress is cancelled and a dataset in browse mode is left alone, so
// this can run in any state, such as from a catch block.
void cancelEditing(TClientDataSet& dataSet) {
    if (dataSet.State() == dsEdit || dataSet.State() == dsInsert)
        dataSet.Cancel();
}

void prepare(TdmZRMB& module, TClientDataSet& dataSet, const QString& keyFields,
             const QString& relationName, const QString& commandText, const QString& channel) {
    // The server comes first because RequestProvider hands back the provider's name in its last
    // argument, and FetchParams then reads the command's parameters through that provider.
    dataSet.setRemoteServer(module.Connection());
    QString provider;
    module.RequestProvider(&dataSet, keyFields, relationName, commandText, channel, QString(),
                           provider);
    dataSet.setProviderName(provider);
    dataSet.FetchParams();
    dataSet.setPacketRecords(-1);
    dataSet.OnReconcileError = &TClientDatasetEvents::Client_ReconcileError;
}

// Asks for count values in one call and returns the first: the reply is taken as the last of them,
// so a reply of 12 for a count of 3 gives 10, leaving 10, 11 and 12 to the caller.
int newID(TdmZRMB& module, const QString& generatorName, int count) {
    Variant value;
    module.GenerateUniqueID(generatorName, count, value);
    // A reply with no value raises Exception instead of returning an id.
    if (!value.hasValue())
        throw Exception(QStringLiteral("The generator %1 gave no value").arg(generatorName));
    return value.toInt() - count + 1;
}

} // namespace ScheduleDataSets
