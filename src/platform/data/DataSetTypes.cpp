/*
 * Turns the update-kind and reconcile-action enums into their English display names, and splits a
 * semicolon-separated field list into trimmed names. An enum value that no case matches gives an
 * empty string.
 */
#include "platform/data/DataSetTypes.h"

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

QStringList splitFieldNames(const QString& names) {
    QStringList list;
    // The split drops empty parts between semicolons, and the trim check below drops parts that
    // hold only spaces, so "A; ;B" gives two names.
    for (const QString& part : names.split(u';', Qt::SkipEmptyParts))
        if (const QString t = part.trimmed(); !t.isEmpty())
            list << t;
    return list;
}
