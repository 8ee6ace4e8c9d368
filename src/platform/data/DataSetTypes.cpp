#include "DataSetTypes.h"

QString updateKindName(TUpdateKind kind) {
    switch (kind) {
    case ukModify:
        return QStringLiteral("Modified");
    case ukInsert:
        return QStringLiteral("Inserted");
    case ukDelete:
        return QStringLiteral("Deleted");
    }
    return {};
}

QString reconcileActionName(TReconcileAction action) {
    switch (action) {
    case raSkip:
        return QStringLiteral("Skip");
    case raAbort:
        return QStringLiteral("Abort");
    case raMerge:
        return QStringLiteral("Merge");
    case raCorrect:
        return QStringLiteral("Correct");
    case raCancel:
        return QStringLiteral("Cancel");
    case raRefresh:
        return QStringLiteral("Refresh");
    }
    return {};
}
