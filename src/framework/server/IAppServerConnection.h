#pragma once

#include "AppServer.h"
#include "Variant.h"

#include <QString>

// The application server as the connection module reaches it: the calls made by name on the
// server object, and the provider calls of the client datasets that name it as their remote
// server. One implementation per transport (in-process, TCP). Every call is synchronous. Server
// errors are raised as Exception with the server's text; a call while closed, or one during which
// the server went away, raises EAppServerConnectionError and leaves the connection closed.
class IAppServerConnection : public AppServer {
public:
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual bool Connected() const = 0;

    // A new provider for CommandText (SQL with ":name" parameters) or, when it is empty, for the
    // relation the server holds under RelationName; returns its name. OwnerData is the entry's
    // request-context array; the server may change it.
    virtual QString RequestProvider(const QString& RelationName, const QString& CommandText,
                                    const QString& ChannelName, const Variant& ParamLines,
                                    Variant& OwnerData) = 0;
    virtual Variant GenerateUniqueID(const QString& GeneratorName, int Increment) = 0;
    virtual void ExecuteSQL(const QString& ChannelName, const QString& SQL) = 0;
    virtual Variant ExecuteProcedure(const QString& ProcedureName, const Variant& Param1,
                                     const Variant& Param2) = 0;
    virtual int GetRelationID(const QString& RelationName) = 0;
    // Frees a provider the client will not use again. Best effort: it never raises.
    virtual void ReleaseProvider(const QString& ProviderName) = 0;
};
