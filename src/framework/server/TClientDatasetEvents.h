#pragma once

#include "platform/data/DataSetTypes.h"
#include "platform/data/Variant.h"

#include <memory>

class TClientDataSet;
class TParams;
class TReconcileError;
class TRelationInfo;
class TRelationInfoItem;

// The handlers that keep a dataset's request-context array current at its server events. Each
// finds the dataset's entry through its Tag in the collection it was hooked to; when the entry or
// the collection is gone it raises its "State Record Not Found" text.
class TClientDatasetEvents {
public:
    // Sets the dataset's close, fetch, apply, row-request, execute and parameter-fetch events to
    // these handlers, replacing whatever it had; the reconcile-error and after-post events stay.
    static void Hook(TClientDataSet& DataSet, std::weak_ptr<TRelationInfo> Entries);
    // Takes those handlers off again: the dataset has no entry any more.
    static void Unhook(TClientDataSet& DataSet);
    // Empty texts travel as null, as the first fetch of a dataset sends its parameters.
    static void ClearEmptyTexts(TParams& Params);

    static void Client_BeforeClose(TRelationInfoItem* Entry, TClientDataSet& DataSet);
    static void Client_BeforeGetRecords(TRelationInfoItem* Entry, TClientDataSet& DataSet,
                                        Variant& OwnerData);
    static void Client_AfterGetRecords(TRelationInfoItem* Entry, TClientDataSet& DataSet,
                                       Variant& OwnerData);
    static void Client_BeforeApplyUpdates(TRelationInfoItem* Entry, TClientDataSet& DataSet,
                                          Variant& OwnerData);
    // Before a parameter fetch and before a command runs.
    static void Client_BeforeExecute(TRelationInfoItem* Entry, TClientDataSet& DataSet,
                                     Variant& OwnerData);
    static void Client_BeforeRowRequest(TRelationInfoItem* Entry, TClientDataSet& DataSet,
                                        Variant& OwnerData);

    // Applies pending changes with no limit on errors.
    static void Client_AfterPost(TClientDataSet& DataSet);
    // The update-error dialog's answer for the refused row.
    static void Client_ReconcileError(TClientDataSet& DataSet, TReconcileError& Error,
                                      TUpdateKind UpdateKind, TReconcileAction& Action);
};
