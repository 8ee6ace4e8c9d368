#pragma once

#include "IProviderCalls.h"
#include "Variant.h"

#include <QString>

// The calls of the application server: those made by name on the server object, and the provider
// calls of the client datasets. The server's session, the in-process connection and the socket
// connection implement them; zrmbsrv's dispatcher calls them. Every call is synchronous; errors are
// raised as Exception.
class IAppServerCalls : public IProviderCalls {
public:
    // A new provider for CommandText (SQL with ":name" parameters) or, when it is empty, for the
    // relation the server holds under RelationName; returns its handle. OwnerData is the request
    // context; the server may change it.
    virtual QString RequestProvider(const QString& RelationName, const QString& CommandText,
                                    const QString& ChannelName, const Variant& ParamLines,
                                    Variant& OwnerData) = 0;
    // The most one call may move a generator on by: keys for a batch of rows come in one call,
    // and no call takes a share of the key space that would starve everyone else.
    static constexpr int MaxIncrement = 100'000;

    // The generator's value after moving it on by Increment (1..MaxIncrement), so the keys
    // value - Increment + 1 .. value are the caller's; or for "GetServerDate" and
    // "GetServerTime" the server's date or time of day as a date-time.
    virtual Variant GenerateUniqueID(const QString& GeneratorName, int Increment) = 0;
    virtual void ExecuteSQL(const QString& ChannelName, const QString& SQL) = 0;
    virtual Variant ExecuteProcedure(const QString& ProcedureName, const Variant& Param1,
                                     const Variant& Param2) = 0;
    virtual int GetRelationID(const QString& RelationName) = 0;
    // Frees a provider the client will not use again; false when there is no such handle.
    virtual bool ReleaseProvider(const QString& ProviderName) = 0;

    // The first `Count` rows of a request read once: RequestProvider, the first fetch with
    // Params, and the provider freed, as one call. OwnerData goes to both calls as to those, and
    // comes back as the fetch leaves it. This default makes the three calls; a transport that
    // pays for each round trip overrides it.
    virtual FetchResult RequestRecords(const QString& RelationName, const QString& CommandText,
                                       const QString& ChannelName, const Variant& ParamLines,
                                       Variant& OwnerData, const Variant& Params, int Count);
};
