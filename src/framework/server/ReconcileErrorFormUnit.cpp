/*
 * Shows this dialog for one failed update of DataSet and returns the action picked there, through
 * the inherited handle.
 */
#include "framework/server/ReconcileErrorFormUnit.h"

TReconcileAction TMyReconcileErrorForm::HandleReconcileError(TClientDataSet* DataSet,
                                                             TUpdateKind UpdateKind,
                                                             TReconcileError& ReconcileError) {
    TMyReconcileErrorForm form(DataSet, UpdateKind, ReconcileError);
    return handle(form);
}
