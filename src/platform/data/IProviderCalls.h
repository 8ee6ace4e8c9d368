#pragma once

#include "TDataPacket.h"
#include "TReconcileError.h"
#include "Variant.h"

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
    // The server's current version of the rows of `rows` (found by the provider's key fields, or
    // by all values when it has none); rows it no longer has are left out.
    virtual TDataPacket rowRequest(const QString& providerName, const TDataPacket& rows,
                                   Variant& ownerData) = 0;
};
