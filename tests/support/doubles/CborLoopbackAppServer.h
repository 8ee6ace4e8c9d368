#pragma once

#include "platform/data/IProviderCalls.h"

// Passes every argument and every answer of the provider calls through their CBOR frames on the
// way to and from another server, as a transport would, so tests see what survives the wire.
class CborLoopbackAppServer : public IProviderCalls {
public:
    explicit CborLoopbackAppServer(IProviderCalls& server) : m_server(server) {}

    // Bytes of all frames so far.
    qint64 bytesTransferred() const { return m_bytes; }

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
    Variant viaWire(const Variant& value);
    IProviderCalls& m_server;
    qint64 m_bytes = 0;
};
