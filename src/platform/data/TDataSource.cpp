/*
 * Links a dataset to its controls. Changing the dataset or the enabled flag emits bindingChanged
 * only on a real change. The QPointer becomes null when the dataset is destroyed.
 */
#include "platform/data/TDataSource.h"

#include "platform/data/TClientDataSet.h"

TDataSource::TDataSource(QObject* owner, const QString& name, TClientDataSet* dataSet)
    : QObject(owner), m_dataSet(dataSet) {
    setObjectName(name);
}

void TDataSource::setDataSet(TClientDataSet* dataSet) {
    if (m_dataSet == dataSet)
        return;
    m_dataSet = dataSet;
    emit bindingChanged();
}

void TDataSource::setEnabled(bool enabled) {
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    emit bindingChanged();
}
