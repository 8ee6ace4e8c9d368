#pragma once

#include "platform/data/TDataPacket.h"
#include "platform/data/TReconcileError.h"
#include "platform/data/Variant.h"

// What a record fetch returns: the rows, and whether the provider has more after them.
struct FetchResult {
    TDataPacket Packet;
    bool MoreData = false;
};

// What an apply returns. ErrorCount is the number of refused rows; when it exceeds the MaxErrors
// of the call (and MaxErrors is not -1) the provider committed nothing and Committed is false.
struct ApplyResult {
    int ErrorCount = 0;
    bool Committed = true;
    QList<TReconcileError> Errors;
};

// One delta of several applied together, with the OwnerData its call carries in and back.
struct ApplyRequest {
    QString ProviderName;
    TDataPacket Delta;
    int MaxErrors = 0;
    Variant OwnerData;
};

// The provider calls a client dataset makes. The in-memory double implements them for tests, the
// application server's calls for the program. Every call carries the dataset's OwnerData in and
// brings the provider's version of it back. Errors are raised as Exception.
class IProviderCalls {
public:
    virtual ~IProviderCalls() = default;

    // Up to `count` rows of the provider's result (-1: all that are left; 0: only the field
    // definitions). `reset` starts the result anew with `params` (a packed TParams), as the first
    // fetch of an opening dataset does; later fetches go on where the last one stopped.
    virtual FetchResult getRecords(const QString& providerName, int count, bool reset,
                                   const Variant& params, Variant& ownerData) = 0;
    // The provider's parameters, packed.
    virtual Variant getParams(const QString& providerName, Variant& ownerData) = 0;
    // Runs the provider's command with the packed parameters; returns them packed, with the
    // output values set.
    virtual Variant execute(const QString& providerName, const Variant& params,
                            Variant& ownerData) = 0;
    // Writes a delta inside one transaction; see ApplyResult for MaxErrors (-1: no limit).
    virtual ApplyResult applyUpdates(const QString& providerName, const TDataPacket& delta,
                                     int maxErrors, Variant& ownerData) = 0;

    // The most deltas one applyUpdatesTogether call may carry.
    static constexpr int MaxTogether = 8;
    // Applies the deltas in order, each as applyUpdates would, as if one call followed the other,
    // and commits them in one transaction: one write of the database for all of them. Stops at
    // the first delta that is not committed, whose result is the last one returned. A delta that
    // raises takes the whole call back: nothing of it is written, and the error passes on. This
    // default makes one call after the other (what came before a delta that raises stays); a
    // server overrides it to write them together.
    virtual QList<ApplyResult> applyUpdatesTogether(QList<ApplyRequest>& requests);
    // The server's current version of the rows of `rows` (found by the provider's key fields, or
    // by all values when it has none); rows it no longer has are left out.
    virtual TDataPacket rowRequest(const QString& providerName, const TDataPacket& rows,
                                   Variant& ownerData) = 0;
};
