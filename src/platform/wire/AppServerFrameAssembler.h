#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <optional>

class QIODevice;

// Gathers one frame at a time from a device. Once a frame's length header is read its whole size
// is reserved and its bytes are read straight into place, and a whole frame is handed over
// without a copy, so a request costs its own size once while it arrives. Bytes of the next frame
// stay in the device until this one is taken.
class AppServerFrameAssembler {
public:
    explicit AppServerFrameAssembler(qint64 maxBytes) : m_maxBytes(maxBytes) {}

    void setMaxBytes(qint64 maxBytes) { m_maxBytes = maxBytes; }
    // Reads what the frame under way still lacks; returns its CBOR bytes once it is whole.
    // Throws EWireError when a frame announces more than the limit.
    std::optional<QByteArray> readFrom(QIODevice& device);
    // Bytes of an unfinished frame are held.
    bool started() const { return !m_bytes.isEmpty(); }
    qint64 held() const { return m_bytes.size(); }
    // Drops the unfinished frame and gives its memory back.
    void clear();

private:
    bool readUpTo(QIODevice& device, qint64 size);

    qint64 m_maxBytes;
    qint64 m_length = -1;
    QByteArray m_bytes;
};
