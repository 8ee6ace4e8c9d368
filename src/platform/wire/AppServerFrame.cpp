/*
 * Splits whole frames off a byte buffer. announcedLength reads the 4-byte big-endian header, and
 * take checks that length against the limit before it removes the whole frame from the front of
 * the buffer.
 */
#include "platform/wire/AppServerFrame.h"

#include "platform/wire/WireCodec.h"

#include <QtEndian>
#include <utility>

namespace AppServerFrame {

qint64 announcedLength(const QByteArray& buffer) {
    if (buffer.size() < HeaderSize)
        return -1;
    return qFromBigEndian<quint32>(buffer.constData());
}

std::optional<QByteArray> take(QByteArray& buffer, qint64 maxBytes) {
    const qint64 length = announcedLength(buffer);
    if (length < 0)
        return std::nullopt;
    if (length > maxBytes)
        throw EWireError(QStringLiteral("A frame of %1 bytes is over the limit of %2 bytes")
                             .arg(length)
                             .arg(maxBytes));
    // An incomplete frame leaves the buffer as it was, so the caller can append more bytes and
    // call again.
    if (buffer.size() < HeaderSize + length)
        return std::nullopt;
    if (buffer.size() == HeaderSize + length) {
        // The usual case for a large frame: hand the bytes over instead of copying them.
        QByteArray payload = std::exchange(buffer, QByteArray());
        payload.remove(0, HeaderSize);
        return payload;
    }
    // The bytes past this frame belong to the next one and stay in the buffer.
    QByteArray payload = buffer.mid(HeaderSize, length);
    buffer.remove(0, HeaderSize + length);
    return payload;
}

} // namespace AppServerFrame
