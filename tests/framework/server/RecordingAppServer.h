#pragma once

#include "InMemoryAppServer.h"
#include "framework/server/IAppServerConnection.h"

#include <QList>
#include <QString>
#include <functional>

// A connection for tests of the connection module: it records every call made by name, answers
// them from a script, and serves the provider calls from an in-memory server whose providers are
// named after the relation requested. It holds the system settings the module's set-up reads.
// Calls made while it is closed raise, as a transport would.
class RecordingAppServer : public IAppServerConnection {
public:
    struct Call {
        QString name;
        VariantList args;
    };

    RecordingAppServer();

    // Settings rows; a missing row reads as none.
    void setSystemSetting(const QString& systemName, const QString& settingName,
                          const QString& value);
    void removeSystemSetting(const QString& systemName, const QString& settingName);

    // Calls named `name` (RequestProvider, GenerateUniqueID, ExecuteSQL, ExecuteProcedure,
    // GetRelationID, ReleaseProvider) in order.
    QList<Call> callsNamed(const QString& name) const;
    // ExecuteProcedure calls for one procedure.
    QList<Call> procedureCalls(const QString& procedure) const;
    void clearCalls() { calls.clear(); }

    QList<Call> calls;
    // Answers every call but RequestProvider; throwing from it makes the call fail.
    std::function<Variant(const Call& call)> answer;
    // Called with the OwnerData each provider call brings back, before the client sees it.
    std::function<void(const QString& call, Variant& ownerData)> reply;
    // The OwnerData each provider call arrived with, in order.
    QList<Variant> ownerDataSent;
    InMemoryAppServer providers;
    int opens = 0;
    int failingOpens = 0; // the next this many opens fail

    void Open() override;
    void Close() override { m_connected = false; }
    bool Connected() const override { return m_connected; }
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
    TDataPacket rowRequest(const QString& providerName, const TDataPacket& rows,
                           Variant& ownerData) override;

private:
    Variant record(const QString& name, const VariantList& args);
    void checkOpen() const;
    void sent(const QString& call, Variant& ownerData);
    void replied(const QString& call, Variant& ownerData);

    bool m_connected = false;
};
