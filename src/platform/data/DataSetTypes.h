#pragma once

#include <QFlags>
#include <QString>
#include <QStringList>

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsCalcFields, dsFilter };

// The state of a row against the data it was fetched with. The numbers travel on the wire.
enum TUpdateStatus : quint8 { usUnmodified, usModified, usInserted, usDeleted };

enum TUpdateKind { ukModify, ukInsert, ukDelete };

// What to do with a row the server refused:
//  raSkip     leave the change in the log and go on with the next error;
//  raAbort    stop reconciling; every remaining change stays in the log;
//  raMerge    take the server's current values of the fields we did not change, keep ours pending;
//  raCorrect  keep the (corrected) new values pending for the next apply, with no retry now;
//  raCancel   undo this row's change;
//  raRefresh  undo this row's change and load the server's current values.
enum TReconcileAction { raSkip, raAbort, raMerge, raCorrect, raCancel, raRefresh };

// "Modified", "Inserted", "Deleted".
QString updateKindName(TUpdateKind kind);
// "Skip", "Abort", "Merge", "Correct", "Cancel", "Refresh".
QString reconcileActionName(TReconcileAction action);

enum class TLocateOption { loCaseInsensitive = 1, loPartialKey = 2 };
Q_DECLARE_FLAGS(TLocateOptions, TLocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TLocateOptions)

enum class TIndexOption { ixPrimary = 1, ixUnique = 2, ixDescending = 4, ixCaseInsensitive = 8 };
Q_DECLARE_FLAGS(TIndexOptions, TIndexOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TIndexOptions)

enum class TFilterOption { foCaseInsensitive = 1, foNoPartialCompare = 2 };
Q_DECLARE_FLAGS(TFilterOptions, TFilterOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFilterOptions)

// How a provider finds the row to update or delete: by all original values, by the key fields
// only, or by the key fields and the original values of the changed fields.
enum class TUpdateMode { upWhereAll, upWhereKeyOnly, upWhereChanged };

// The names of a list "A;B", trimmed, empty ones left out.
QStringList splitFieldNames(const QString& names);
