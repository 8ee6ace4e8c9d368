/*
 * Ties a dataset's life to the module: construction binds it to the module's connection, request
 * names the provider the module hands back, and destruction releases it to the module.
 */
#include "framework/server/TemporaryDataSet.h"

#include "framework/server/zrmb_Interface.h"

TemporaryDataSet::TemporaryDataSet(TdmZRMB& module, const QString& name)
    : m_module(module), m_dataSet(nullptr, name) {
    m_dataSet.setRemoteServer(module.Connection());
}

TemporaryDataSet::~TemporaryDataSet() {
    m_module.ReleaseDataSet(&m_dataSet);
}

void TemporaryDataSet::request(const QString& keyFields, const QString& relationName,
                               const QString& commandText, const QString& channelName) {
    QString provider;
    // The module fills provider through the last argument.
    m_module.RequestProvider(&m_dataSet, keyFields, relationName, commandText, channelName,
                             QString(), provider);
    m_dataSet.setProviderName(provider);
}

void SetDataSetParam(TClientDataSet& DataSet, const QString& Name, const Variant& Value) {
    TParam* param = DataSet.Params().FindParam(Name);
    if (!param)
        param = &DataSet.Params().CreateParam(ftUnknown, Name);
    // Example: an Integer variant 7 sets integer 7; any other type, a double 2.5 included, goes as
    // its text.
    if (Value.type() == Variant::Type::Integer)
        param->setAsInteger(Value.toInt());
    else
        param->setAsString(Value.toString());
}

void TemporaryDataSet::setParam(const QString& name, const Variant& value) {
    SetDataSetParam(m_dataSet, name, value);
}
