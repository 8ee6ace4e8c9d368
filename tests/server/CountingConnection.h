/*
 * A wrapper around another IAppServerConnection that owns it, forwards every call to it and
 * tallies calls per name in a QMap until reset. Open, Close and Connected are forwarded without
 * being counted. The counted calls are defined in CountingConnection.cpp.
 */
#pragma once

#include "framework/server/IAppServerConnection.h"

#include <QMap>
#include <QString>
#include <memory>

// A connection that counts the calls it passes on to another: what a client asks of the server,
// call by call, as a transport carries it (each call one round trip over TCP).
class CountingConnection : public IAppServerConnection {
public:
    // Takes ownership of inner; every forward dereferences it, so it must not be null.
    explicit CountingConnection(std::unique_ptr<IAppServerConnection> inner)
        : m_inner(std::move(inner)) {}

    // Calls by name since the last reset.
    const QMap<QString, int>& calls() const { return m_calls; }
    int total() const;
    // Clears the counts only; the inner connection stays as it is.
    void reset() { m_calls.clear(); }

    void Open() override { m_inner->Open(); }
    void Close() override { m_inner->Close(); }
    bool Connected() const override { return m_inner->Connected(); }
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
    QList<FetchResult> RequestRecordsTogether(QList<ReadRequest>& requests) override;
    QList<ApplyResult> applyUpdatesTogether(QList<ApplyRequest>& requests) override;

private:
    // operator[] inserts 0 for a name not yet seen, so the first call counts as 1.
    void count(const char* name) { ++m_calls[QString::fromLatin1(name)]; }

    std::unique_ptr<IAppServerConnection> m_inner;
    QMap<QString, int> m_calls;
};
