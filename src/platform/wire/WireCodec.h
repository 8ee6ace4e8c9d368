#pragma once

#include "platform/data/Exception.h"
#include "platform/data/IProviderCalls.h"
#include "platform/data/TDataPacket.h"
#include "platform/data/TParams.h"
#include "platform/data/TReconcileError.h"
#include "platform/data/Variant.h"

#include <QByteArray>

class CborWriter;
class CborReader;
class QCborStreamWriter;

// A frame that is not a well-formed encoding of the shape asked for.
class EWireError : public Exception {
public:
    using Exception::Exception;
    const char* className() const noexcept override { return "EWireError"; }
};

// The CBOR encoding of what travels between client and application server. A frame is the array
// [shape name, shape]. Values: unassigned is CBOR undefined, null is null, dates are the tag
// DateTimeTag around the day count as a 64-bit double, doubles are 64-bit, blobs are byte strings.
// Data packets carry their field definitions, the update status and id of every row, and the rows
// as arrays typed by their columns. Decoding checks every length and type and throws EWireError;
// it never trusts a length beyond the bytes present, and its messages never quote a value read.
class WireCodec {
public:
    static constexpr quint64 DateTimeTag = 1899;

    static QByteArray encode(const Variant& value);
    static QByteArray encode(const TParams& params);
    static QByteArray encode(const TDataPacket& packet);
    static QByteArray encode(const TReconcileError& error);
    static QByteArray encode(const FetchResult& result);
    static QByteArray encode(const ApplyResult& result);

    static Variant decodeVariant(const QByteArray& frame);
    static TParams decodeParams(const QByteArray& frame);
    static TDataPacket decodePacket(const QByteArray& frame);
    static TReconcileError decodeReconcileError(const QByteArray& frame);
    static FetchResult decodeFetchResult(const QByteArray& frame);
    static ApplyResult decodeApplyResult(const QByteArray& frame);

    // The shapes without the frame, for a transport that builds frames of its own: through Qt's
    // stream writer, or (the same bytes) straight into the frame through CborWriter. Shape:
    // Variant, TDataPacket, TReconcileError, FetchResult or ApplyResult.
    template <typename Writer, typename Shape>
    static void write(Writer& writer, const Shape& shape);
    static Variant readVariant(CborReader& reader, qsizetype frameSize);
    static TDataPacket readPacket(CborReader& reader, qsizetype frameSize);
    static TReconcileError readReconcileError(CborReader& reader, qsizetype frameSize);
    static FetchResult readFetchResult(CborReader& reader, qsizetype frameSize);
    // A large fetch travels in parts: these add the rows read to those of `packet` (or `result`),
    // whose field definitions the part must repeat; an empty packet takes the part's.
    static void readPacketAppending(CborReader& reader, qsizetype frameSize, TDataPacket& packet);
    static void readFetchResultAppending(CborReader& reader, qsizetype frameSize,
                                         FetchResult& result);
    static ApplyResult readApplyResult(CborReader& reader, qsizetype frameSize);
};
