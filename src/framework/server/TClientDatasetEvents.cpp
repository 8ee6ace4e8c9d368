/*
 * Wires a client dataset's server events to handlers that keep its entry's OwnerData array in step
 * with the server. Hook installs closures that look the entry up again by the dataset's Tag at
 * each event, through a weak reference. Before a request the entry's array is copied out to the
 * request, and after a fetch the server's paging state is copied back. Closing clears that paging
 * state, which makes the next fetch a first one that repacks the parameters.
 */
#include "framework/server/TClientDatasetEvents.h"

#include "framework/server/zrmb_RelationInfo.h"
#include "framework/server/zrmb_reconcile.h"
#include "platform/data/Exception.h"
#include "platform/data/RequestContext.h"
#include "platform/data/TClientDataSet.h"

namespace {

using Handler = void (*)(TRelationInfoItem*, TClientDataSet&, Variant&);

TRelationInfoItem* entryOf(const std::weak_ptr<TRelationInfo>& entries, TClientDataSet& DataSet,
                           const char* missing) {
    const auto info = entries.lock();
    // An expired collection and a Tag with no entry both end in the same exception, carrying the
    // event's own text.
    TRelationInfoItem* entry = info ? info->FindByHandle(DataSet.Tag()) : nullptr;
    if (!entry)
        throw Exception(QString::fromLatin1(missing));
    return entry;
}

TClientDataSet::TRemoteEvent remote(std::weak_ptr<TRelationInfo> entries, Handler handler,
                                    const char* missing) {
    // The weak reference travels into the event, so the lookup happens on every call rather than
    // once at hooking.
    return [entries = std::move(entries), handler, missing](TClientDataSet& DataSet,
                                                            Variant& OwnerData) {
        handler(entryOf(entries, DataSet, missing), DataSet, OwnerData);
    };
}

bool isTextParam(TFieldType type) {
    return type == ftString || type == ftMemo || type == ftWideString;
}

} // namespace

void TClientDatasetEvents::Hook(TClientDataSet& DataSet, std::weak_ptr<TRelationInfo> Entries) {
    DataSet.BeforeClose = [Entries](TClientDataSet& ds) {
        Client_BeforeClose(
            entryOf(Entries, ds,
                    "TClientDatasetEvents.Client_BeforeClose - State Record Not Found"),
            ds);
    };
    DataSet.BeforeGetRecords =
        remote(Entries, Client_BeforeGetRecords,
               "TClientDatasetEvents.Client_BeforeGetRecords - State Record Not Found");
    DataSet.AfterGetRecords =
        remote(Entries, Client_AfterGetRecords,
               "TClientDatasetEvents.Client_AfterGetRecords - StateRecord Not Found");
    DataSet.BeforeApplyUpdates =
        remote(Entries, Client_BeforeApplyUpdates,
               "TClientDatasetEvents.Client_BeforeApplyUpdates - State Record Not Found");
    DataSet.BeforeExecute =
        remote(Entries, Client_BeforeExecute,
               "TClientDatasetEvents.Client_BeforeExecute - State Record Not Found");
    // Parameter fetches share the execute closure, so both repack the parameters before the call.
    DataSet.BeforeGetParams = DataSet.BeforeExecute;
    DataSet.BeforeRowRequest =
        remote(Entries, Client_BeforeRowRequest,
               "TClientDatasetEvents.Client_BeforeRowRequest - State Record Not Found");
    // Of the After events only AfterGetRecords stays hooked; nothing is copied back after an
    // apply, execute, parameter fetch or row request.
    DataSet.AfterApplyUpdates = nullptr;
    DataSet.AfterExecute = nullptr;
    DataSet.AfterGetParams = nullptr;
    DataSet.AfterRowRequest = nullptr;
}

void TClientDatasetEvents::Unhook(TClientDataSet& DataSet) {
    DataSet.BeforeClose = nullptr;
    DataSet.BeforeGetRecords = nullptr;
    DataSet.AfterGetRecords = nullptr;
    DataSet.BeforeApplyUpdates = nullptr;
    DataSet.BeforeExecute = nullptr;
    DataSet.BeforeGetParams = nullptr;
    DataSet.BeforeRowRequest = nullptr;
}

void TClientDatasetEvents::ClearEmptyTexts(TParams& Params) {
    // Only string, memo and wide-string parameters with empty text are cleared; other types and
    // non-empty texts stay as set.
    for (TParam& param : Params)
        if (isTextParam(param.DataType()) && param.AsString().isEmpty())
            param.Clear();
}

void TClientDatasetEvents::Client_BeforeClose(TRelationInfoItem* Entry, TClientDataSet&) {
    // An unassigned paging state is what marks the next fetch of a closed dataset as a first one.
    Entry->OwnerData.setAt(RequestContext::PagingState, Variant::unassigned());
}

void TClientDatasetEvents::Client_BeforeGetRecords(TRelationInfoItem* Entry,
                                                   TClientDataSet& DataSet, Variant& OwnerData) {
    // Only the first fetch of a closed dataset starts the result anew; later packets go on from
    // the server's paging state and must not change the parameters under it.
    const bool firstFetch =
        !DataSet.Active() && Entry->OwnerData.at(RequestContext::PagingState).isUnassigned();
    // Example: opening a closed dataset after a close finds PagingState unassigned, so it packs
    // the cleaned parameters; the next packet, with the dataset active, sends the stored pack
    // unchanged.
    if (firstFetch) {
        ClearEmptyTexts(DataSet.Params());
        Entry->OwnerData.setAt(RequestContext::PackedParams, DataSet.Params().pack());
    }
    // The request gets a copy of the whole array, carrying the entry's packed parameters and
    // paging state.
    OwnerData = Entry->OwnerData;
}

void TClientDatasetEvents::Client_AfterGetRecords(TRelationInfoItem* Entry, TClientDataSet&,
                                                  Variant& OwnerData) {
    // Only the paging state is taken from the server's answer; no other element it returned is
    // kept.
    Entry->OwnerData.setAt(RequestContext::PagingState, OwnerData.at(RequestContext::PagingState));
}

void TClientDatasetEvents::Client_BeforeApplyUpdates(TRelationInfoItem* Entry,
                                                     TClientDataSet& DataSet, Variant& OwnerData) {
    // Repacked on every apply and execute, without ClearEmptyTexts, so empty texts go as they are.
    Entry->OwnerData.setAt(RequestContext::PackedParams, DataSet.Params().pack());
    OwnerData = Entry->OwnerData;
}

void TClientDatasetEvents::Client_BeforeExecute(TRelationInfoItem* Entry, TClientDataSet& DataSet,
                                                Variant& OwnerData) {
    Client_BeforeApplyUpdates(Entry, DataSet, OwnerData);
}

void TClientDatasetEvents::Client_BeforeRowRequest(TRelationInfoItem* Entry, TClientDataSet&,
                                                   Variant& OwnerData) {
    OwnerData = Entry->OwnerData;
}

void TClientDatasetEvents::Client_AfterPost(TClientDataSet& DataSet) {
    // No apply request is made when nothing is pending.
    if (DataSet.ChangeCount() > 0)
        DataSet.ApplyUpdates(-1);
}

void TClientDatasetEvents::Client_ReconcileError(TClientDataSet& DataSet, TReconcileError& Error,
                                                 TUpdateKind UpdateKind, TReconcileAction& Action) {
    Action = TReconcileErrorForm::HandleReconcileError(&DataSet, UpdateKind, Error);
}
