#include "TemporaryDataSet.h"

#include "zrmb_Interface.h"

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
    m_module.RequestProvider(&m_dataSet, keyFields, relationName, commandText, channelName,
                             QString(), provider);
    m_dataSet.setProviderName(provider);
}

void TemporaryDataSet::setParam(const QString& name, const Variant& value) {
    TParam* param = m_dataSet.Params().FindParam(name);
    if (!param)
        param = &m_dataSet.Params().CreateParam(ftUnknown, name);
    if (value.type() == Variant::Type::Integer)
        param->setAsInteger(value.toInt());
    else
        param->setAsString(value.toString());
}
