#pragma once

#include "platform/data/IProviderCalls.h"
#include "platform/data/TDataPacket.h"
#include "platform/data/Variant.h"

#include "platform/wire/CborWriter.h"

#include <QByteArray>

struct WireCall;

// Builds one frame: the call name (or "ok" / "error") and then exactly `arguments` values.
class AppServerFrameWriter {
public:
    AppServerFrameWriter(const QString& name, int arguments);
    // The request of `call`, with its arguments (for that many groups) to follow.
    explicit AppServerFrameWriter(const WireCall& call, int groups = 0);
    // The "ok" answer to `call`, with its results (for that many groups) to follow.
    static AppServerFrameWriter answerTo(const WireCall& call, int groups = 0);
    // Its writer points into its bytes.
    AppServerFrameWriter(const AppServerFrameWriter&) = delete;
    AppServerFrameWriter& operator=(const AppServerFrameWriter&) = delete;

    AppServerFrameWriter& operator<<(const Variant& value);
    AppServerFrameWriter& operator<<(const TDataPacket& packet);
    AppServerFrameWriter& operator<<(const FetchResult& result);
    AppServerFrameWriter& operator<<(const ApplyResult& result);

    // The length header and the CBOR bytes.
    QByteArray frame();

    static QByteArray error(const QString& errorClass, const QString& message);

private:
    template <typename Shape> AppServerFrameWriter& add(const Shape& shape);
    void reserveFor(const TDataPacket& packet);

    QByteArray m_bytes;
    CborWriter m_writer;
    int m_missing;
};
