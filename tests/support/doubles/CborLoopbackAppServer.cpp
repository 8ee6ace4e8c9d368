/*
 * Wraps another IProviderCalls so that every argument is encoded and decoded by WireCodec before
 * the inner server sees it, and every answer, the changed ownerData included, makes the same round
 * trip before the caller gets it. Each call sends ownerData first, then the other arguments, and
 * carries ownerData back before the result. The size of every encoded frame is added to m_bytes,
 * so a getRecords call counts four frames: ownerData out, params, ownerData back and the result.
 */
#include "CborLoopbackAppServer.h"

#include "platform/wire/WireCodec.h"

// Returns the decoded copy and counts the frame's bytes.
Variant CborLoopbackAppServer::viaWire(const Variant& value) {
    const QByteArray frame = WireCodec::encode(value);
    m_bytes += frame.size();
    return WireCodec::decodeVariant(frame);
}

FetchResult CborLoopbackAppServer::getRecords(const QString& providerName, int count, bool reset,
                                              const Variant& params, Variant& ownerData) {
    // ownerData goes both ways: the inner server gets the copy that crossed the wire, and whatever
    // it leaves there crosses back into the caller's variable.
    Variant sent = viaWire(ownerData);
    const FetchResult result =
        m_server.getRecords(providerName, count, reset, viaWire(params), sent);
    ownerData = viaWire(sent);
    // FetchResult has its own codec entries, so it is framed whole rather than as a Variant.
    const QByteArray frame = WireCodec::encode(result);
    m_bytes += frame.size();
    return WireCodec::decodeFetchResult(frame);
}

Variant CborLoopbackAppServer::getParams(const QString& providerName, Variant& ownerData) {
    Variant sent = viaWire(ownerData);
    const Variant params = m_server.getParams(providerName, sent);
    ownerData = viaWire(sent);
    return viaWire(params);
}

Variant CborLoopbackAppServer::execute(const QString& providerName, const Variant& params,
                                       Variant& ownerData) {
    Variant sent = viaWire(ownerData);
    const Variant result = m_server.execute(providerName, viaWire(params), sent);
    ownerData = viaWire(sent);
    return viaWire(result);
}

ApplyResult CborLoopbackAppServer::applyUpdates(const QString& providerName,
                                                const TDataPacket& delta, int maxErrors,
                                                Variant& ownerData) {
    Variant sent = viaWire(ownerData);
    // A delta packet is framed with the packet codec, and the inner server applies the decoded
    // copy.
    const QByteArray deltaFrame = WireCodec::encode(delta);
    m_bytes += deltaFrame.size();
    const ApplyResult result =
        m_server.applyUpdates(providerName, WireCodec::decodePacket(deltaFrame), maxErrors, sent);
    ownerData = viaWire(sent);
    const QByteArray frame = WireCodec::encode(result);
    m_bytes += frame.size();
    return WireCodec::decodeApplyResult(frame);
}

TDataPacket CborLoopbackAppServer::rowRequest(const QString& providerName, const TDataPacket& rows,
                                              Variant& ownerData) {
    Variant sent = viaWire(ownerData);
    // The requested rows make the same round trip as a delta does.
    const QByteArray rowsFrame = WireCodec::encode(rows);
    m_bytes += rowsFrame.size();
    const TDataPacket answer =
        m_server.rowRequest(providerName, WireCodec::decodePacket(rowsFrame), sent);
    ownerData = viaWire(sent);
    const QByteArray frame = WireCodec::encode(answer);
    m_bytes += frame.size();
    return WireCodec::decodePacket(frame);
}
