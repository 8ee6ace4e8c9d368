#pragma once

#include "platform/data/DataSetTypes.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TReconcileError.h"

#include <QPointer>

// The first row one apply refused: installed as a dataset's reconcile-error handler, it keeps
// that row's dataset, error and update kind, and ignores the rows after it.
class TzrLastReconcileErrorDtls {
public:
    void Clear();
    bool HasError() const { return m_hasError; }
    TClientDataSet* DataSet() const { return m_dataSet; }
    const TReconcileError& Error() const { return m_error; }
    TUpdateKind UpdateKind() const { return m_updateKind; }

    void Record(TClientDataSet& DataSet, const TReconcileError& Error, TUpdateKind UpdateKind);
    // A handler for OnReconcileError that records into this object; it leaves the action as it is.
    TClientDataSet::TReconcileErrorEvent Handler();

private:
    QPointer<TClientDataSet> m_dataSet;
    TReconcileError m_error;
    TUpdateKind m_updateKind = ukModify;
    bool m_hasError = false;
};
