/*
 * readFrom picks up where it left off across calls: m_length stays -1 until the header is whole,
 * then holds the announced length until the payload is taken. clear resets both the bytes and the
 * length.
 */
#include "platform/wire/AppServerFrameAssembler.h"

#include "platform/wire/AppServerFrame.h"
#include "platform/wire/WireCodec.h"

#include <QIODevice>
#include <utility>

std::optional<QByteArray> AppServerFrameAssembler::readFrom(QIODevice& device) {
    using AppServerFrame::HeaderSize;
    // Asking for exactly the header size means no payload byte is read before its room has been
    // reserved.
    while (m_bytes.size() < HeaderSize)
        if (!readUpTo(device, HeaderSize))
            return std::nullopt;
    if (m_length < 0) {
        m_length = AppServerFrame::announcedLength(m_bytes);
        if (m_length > m_maxBytes) {
            const qint64 length = m_length;
            clear();
            throw EWireError(QStringLiteral("A frame of %1 bytes is over the limit of %2 bytes")
                                 .arg(length)
                                 .arg(m_maxBytes));
        }
        m_bytes.reserve(HeaderSize + m_length);
    }
    while (m_bytes.size() < HeaderSize + m_length)
        if (!readUpTo(device, HeaderSize + m_length))
            return std::nullopt;
    QByteArray payload = std::exchange(m_bytes, QByteArray());
    payload.remove(0, HeaderSize); // moves the start, copies nothing
    m_length = -1;
    return payload;
}

bool AppServerFrameAssembler::readUpTo(QIODevice& device, qint64 size) {
    const qint64 old = m_bytes.size();
    m_bytes.resize(size);
    const qint64 read = device.read(m_bytes.data() + old, size - old);
    // A failed read returns -1, so the buffer shrinks back to the bytes actually read, and held
    // and started report only real data.
    m_bytes.resize(old + std::max<qint64>(read, 0));
    return read > 0;
}

void AppServerFrameAssembler::clear() {
    m_bytes = QByteArray();
    m_length = -1;
}
