#pragma once

#include "platform/data/TClientDataSet.h"

#include <QString>

class TdmZRMB;

// Sets an input parameter of the dataset by name (an integer, or else a text), created when the
// dataset has none of that name.
void SetDataSetParam(TClientDataSet& DataSet, const QString& Name, const Variant& Value);

// A dataset of one request of the connection module's own, given back to its provider entry
// however it ends.
class TemporaryDataSet {
public:
    TemporaryDataSet(TdmZRMB& module, const QString& name);
    ~TemporaryDataSet();
    TemporaryDataSet(const TemporaryDataSet&) = delete;
    TemporaryDataSet& operator=(const TemporaryDataSet&) = delete;

    // Asks the module for a provider and names it on the dataset.
    void request(const QString& keyFields, const QString& relationName, const QString& commandText,
                 const QString& channelName);
    // Sets an input parameter by name (an integer, or else a text), created when the dataset has
    // none of that name.
    void setParam(const QString& name, const Variant& value);

    TClientDataSet* operator->() { return &m_dataSet; }
    TClientDataSet* get() { return &m_dataSet; }

private:
    TdmZRMB& m_module;
    TClientDataSet m_dataSet;
};
