#pragma once

#include "framework/server/IAppServerConnection.h"
#include "platform/appserver/DatabaseLocation.h"
#include "platform/appserver/ServerOptions.h"

#include <memory>

class AppServerEngine;
class ServerSession;

// The application server in this process, where the product's DCOM connection stood: opening
// makes a session of the server library over the database (an SQLite file is built from db/ the
// first time), closing ends it and frees its providers.
class InProcessConnection : public IAppServerConnection {
public:
    explicit InProcessConnection(DatabaseLocation location, QString computerName = {},
                                 ServerOptions options = {});
    ~InProcessConnection() override;

    const DatabaseLocation& location() const { return m_location; }
    // The computer the product's DCOM connection named; configuration only.
    const QString& computerName() const { return m_computerName; }

    void Open() override;
    void Close() override;
    bool Connected() const override { return m_session != nullptr; }

    QString RequestProvider(const QString& RelationName, const QString& CommandText,
                            const QString& ChannelName, const Variant& ParamLines,
                            Variant& OwnerData) override;
    Variant GenerateUniqueID(const QString& GeneratorName, int Increment) override;
    void ExecuteSQL(const QString& ChannelName, const QString& SQL) override;
    Variant ExecuteProcedure(const QString& ProcedureName, const Variant& Param1,
                             const Variant& Param2) override;
    int GetRelationID(const QString& RelationName) override;
    bool ReleaseProvider(const QString& ProviderName) override;

    FetchResult getRecords(const QString& providerName, int count, bool reset,
                           const Variant& params, Variant& ownerData) override;
    Variant getParams(const QString& providerName, Variant& ownerData) override;
    Variant execute(const QString& providerName, const Variant& params,
                    Variant& ownerData) override;
    ApplyResult applyUpdates(const QString& providerName, const TDataPacket& delta, int maxErrors,
                             Variant& ownerData) override;
    QList<ApplyResult> applyUpdatesTogether(QList<ApplyRequest>& requests) override;
    TDataPacket rowRequest(const QString& providerName, const TDataPacket& rows,
                           Variant& ownerData) override;

private:
    ServerSession& session() const;

    DatabaseLocation m_location;
    QString m_computerName;
    ServerOptions m_options;
    std::unique_ptr<AppServerEngine> m_server;
    std::unique_ptr<ServerSession> m_session;
};
