#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <optional>

// The frames between the socket connection and zrmbsrv: a 4-byte big-endian length, then that
// many bytes of CBOR holding one array. A request is [call name, arguments...] (see WireCalls);
// its answer is ["ok", results...] or ["error", error class, message]. A connection begins with
// the call "Hello" (protocol version) and then carries one answer for each request, in order. A
// fetch of many rows answers with ["part", rows] frames and then its ["ok", ...], so that the
// client reads one part while the server reads the next.
namespace AppServerFrame {

constexpr int HeaderSize = 4;
constexpr int ProtocolVersion = 2;
// The TCP port zrmbsrv listens on and clients connect to unless told otherwise.
constexpr quint16 DefaultPort = 211;
inline constexpr char OkName[] = "ok";
inline constexpr char ErrorName[] = "error";
inline constexpr char PartName[] = "part";
// What a client accepts from its server; the server's limit for requests is a setting.
constexpr qint64 DefaultClientMaxBytes = qint64(1) << 30;

// Takes the next whole frame off the front of `buffer` and returns its CBOR bytes; nothing while
// the frame is incomplete. Throws EWireError when the frame announces more than maxBytes.
std::optional<QByteArray> take(QByteArray& buffer, qint64 maxBytes);
// The announced length of the frame at the front of `buffer`, -1 before the header is complete.
qint64 announcedLength(const QByteArray& buffer);

} // namespace AppServerFrame
