#pragma once

#include "platform/data/TClientDataSet.h" // before TDataSource.h, whose inline DataSet() needs it
#include "platform/data/TDataSource.h"

#include <QPointer>
#include <functional>

// A data-aware widget's hold on its data source: rebinds whenever the source is set or switches
// to another dataset, and lets go of a source that is destroyed.
class DataSourceLink {
public:
    DataSourceLink(QObject* owner, std::function<void()> rebind);
    ~DataSourceLink();
    DataSourceLink(const DataSourceLink&) = delete;
    DataSourceLink& operator=(const DataSourceLink&) = delete;

    TDataSource* source() const { return m_source; }
    void setSource(TDataSource* source);

private:
    QObject* m_owner;
    std::function<void()> m_rebind;
    QPointer<TDataSource> m_source;
    QMetaObject::Connection m_connection;
};
