/*
 * Builds a frame in a single byte array: four zero bytes hold the header's place, the CBOR array
 * is written after them, and frame patches the length in at the end. Each added value counts
 * m_missing down, so frame refuses an array whose announced count was not met. answerTo and error
 * build the two answer shapes, while a request takes its value count from the call.
 */
#include "platform/wire/AppServerFrameWriter.h"

#include "platform/data/Exception.h"
#include "platform/wire/AppServerFrame.h"
#include "platform/wire/WireCall.h"
#include "platform/wire/WireCodec.h"

#include <QtEndian>

AppServerFrameWriter::AppServerFrameWriter(const QString& name, int arguments)
    // The length header goes in front once the length is known.
    : m_bytes(AppServerFrame::HeaderSize, '\0'), m_writer(m_bytes), m_missing(arguments) {
    // The count includes the name, so a call with 2 arguments opens an array of 3.
    m_writer.startArray(quint64(arguments) + 1);
    m_writer.append(QStringView(name));
}

AppServerFrameWriter::AppServerFrameWriter(const WireCall& call, int groups)
    : AppServerFrameWriter(call.nameText(), call.argumentsFor(groups)) {}

AppServerFrameWriter AppServerFrameWriter::answerTo(const WireCall& call, int groups) {
    return AppServerFrameWriter(QLatin1String(AppServerFrame::OkName), call.resultsFor(groups));
}

template <typename Shape> AppServerFrameWriter& AppServerFrameWriter::add(const Shape& shape) {
    WireCodec::write(m_writer, shape);
    --m_missing;
    return *this;
}

AppServerFrameWriter& AppServerFrameWriter::operator<<(const Variant& value) {
    return add(value);
}

// Rows take about as many bytes on the wire as in the packet: the frame grows into room made
// once, not by a copy at each doubling.
void AppServerFrameWriter::reserveFor(const TDataPacket& packet) {
    m_writer.reserve(qsizetype(packet.records().memoryBytes()));
}

AppServerFrameWriter& AppServerFrameWriter::operator<<(const TDataPacket& packet) {
    reserveFor(packet);
    return add(packet);
}

AppServerFrameWriter& AppServerFrameWriter::operator<<(const FetchResult& result) {
    reserveFor(result.Packet);
    return add(result);
}

AppServerFrameWriter& AppServerFrameWriter::operator<<(const ApplyResult& result) {
    return add(result);
}

QByteArray AppServerFrameWriter::frame() {
    if (m_missing != 0)
        throw Exception(QStringLiteral("A frame was built with the wrong number of values"));
    m_writer.endArray();
    m_writer.finish();
    const qint64 length = m_bytes.size() - AppServerFrame::HeaderSize;
    // The header holds 32 bits, so a payload longer than 2^32 − 1 bytes cannot be framed.
    if (length > std::numeric_limits<quint32>::max())
        throw Exception(QStringLiteral("A frame of %1 bytes is too large to send").arg(length));
    // The length is written over the four zero bytes at the front; the CBOR after them is left
    // unchanged.
    qToBigEndian(quint32(length), m_bytes.data());
    return m_bytes;
}

QByteArray AppServerFrameWriter::error(const QString& errorClass, const QString& message) {
    // An error answer always carries two values: the error class, then the message.
    AppServerFrameWriter w(QLatin1String(AppServerFrame::ErrorName), 2);
    w << Variant(errorClass) << Variant(message);
    return w.frame();
}
