#pragma once

#include "platform/data/Exception.h"
#include "platform/data/IProviderCalls.h"
#include "platform/data/Variant.h"

#include <QList>
#include <QScopeGuard>
#include <QString>

// One request read once (see IAppServerCalls::RequestRecordsTogether): the arguments of
// RequestProvider, then the parameters and the count of its first fetch. OwnerData goes to both
// calls and comes back as the fetch leaves it.
struct ReadRequest {
    QString RelationName;
    QString CommandText;
    QString ChannelName;
    Variant ParamLines;
    Variant OwnerData;
    Variant Params;
    int Count = -1;
};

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

    // The most requests one RequestRecordsTogether call reads, and the most rows each of several
    // brings.
    static constexpr int MaxReadsTogether = 8;
    static constexpr int MaxRowsTogether = 1'000;

    // Requests read once, in order and in one call: each is RequestProvider, the first fetch of
    // Count rows (-1: all) with Params, and the provider freed. An error in any raises. A server
    // that bounds what one answer holds may answer only the first ones of several (never none),
    // the caller asking again for the rest, and may cut a read of several short (MoreData with
    // fewer rows than Count), which its caller reads alone for the rest. This default reads them
    // all whole with the three calls of each; a transport that pays for each round trip overrides
    // it.
    virtual QList<FetchResult> RequestRecordsTogether(QList<ReadRequest>& requests);
    // Throws when one call would read more than MaxReadsTogether requests.
    static void checkReadsTogether(qsizetype requests);
    // What `read` makes of the handle of a provider for the request, freed after it whatever
    // happens.
    template <typename Read> auto withProviderOf(ReadRequest& request, Read read) {
        const QString provider =
            RequestProvider(request.RelationName, request.CommandText, request.ChannelName,
                            request.ParamLines, request.OwnerData);
        const auto release = qScopeGuard([&] {
            try {
                ReleaseProvider(provider);
            } catch (const Exception&) {
                // The rows or the error of the read count; the session frees it at its end.
            }
        });
        return read(provider);
    }
    // One request read once, as RequestRecordsTogether reads it.
    FetchResult RequestRecords(const QString& RelationName, const QString& CommandText,
                               const QString& ChannelName, const Variant& ParamLines,
                               Variant& OwnerData, const Variant& Params, int Count);
};
