#pragma once

#include "framework/server/zrmb_reconcile.h"

// The same dialog under the name the central data module and the common-query module use.
class TMyReconcileErrorForm : public TReconcileErrorForm {
public:
    using TReconcileErrorForm::TReconcileErrorForm;

    static TReconcileAction HandleReconcileError(TClientDataSet* DataSet, TUpdateKind UpdateKind,
                                                 TReconcileError& ReconcileError);

    QString formName() const override { return QStringLiteral("MyReconcileErrorForm"); }
};
