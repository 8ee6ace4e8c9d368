/*
 * Keeps the first reconcile error of an apply until Clear; the handler captures this, so the
 * object must outlive every use of it.
 */
#include "framework/server/zrLastReconcileErrorDtls.h"

void TzrLastReconcileErrorDtls::Clear() {
    m_dataSet = nullptr;
    m_error = TReconcileError();
    m_updateKind = ukModify;
    m_hasError = false;
}

void TzrLastReconcileErrorDtls::Record(TClientDataSet& DataSet, const TReconcileError& Error,
                                       TUpdateKind UpdateKind) {
    if (m_hasError)
        return;
    m_dataSet = &DataSet;
    m_error = Error;
    m_updateKind = UpdateKind;
    m_hasError = true;
}

TClientDataSet::TReconcileErrorEvent TzrLastReconcileErrorDtls::Handler() {
    return [this](TClientDataSet& DataSet, TReconcileError& Error, TUpdateKind UpdateKind,
                  TReconcileAction&) { Record(DataSet, Error, UpdateKind); };
}
