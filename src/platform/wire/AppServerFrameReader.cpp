/*
 * The constructor checks that the payload is an array of known length whose first element is a
 * text, the frame's name. The remaining elements are then handed out one typed read at a time.
 * Each read goes through next, which counts it against the announced count, and a read past that
 * count or of the wrong type throws EWireError. finish must come last: it checks that every value
 * was read and that nothing follows the array, then drops the bytes. m_reader reads m_payload in
 * place, which is why the reader cannot be copied.
 */
#include "platform/wire/AppServerFrameReader.h"

#include "platform/wire/WireCodec.h"

AppServerFrameReader::AppServerFrameReader(QByteArray payload)
    : m_payload(std::move(payload)), m_reader(m_payload) {
    if (!m_reader.isArray() || !m_reader.isLengthKnown())
        fail(QStringLiteral("a frame must be an array of known length"));
    const quint64 length = m_reader.length();
    // An array cannot hold more elements than the payload has bytes, so a larger count is rejected
    // before it is used; a count of zero leaves no room for the name.
    if (length < 1 || length > quint64(m_payload.size()))
        fail(QStringLiteral("a frame array of %1 elements").arg(length));
    // The name is not counted, so ["ok", 5, "x"] gives values() 2.
    m_values = int(length - 1);
    if (!m_reader.enterContainer())
        fail(QStringLiteral("cannot enter the frame array"));
    const Variant name = WireCodec::readVariant(m_reader, m_payload.size());
    if (name.type() != Variant::Type::String)
        fail(QStringLiteral("a frame must begin with its name"));
    m_name = name.toString();
}

void AppServerFrameReader::fail(const QString& what) const {
    throw EWireError(QStringLiteral("Malformed frame: %1").arg(what));
}

void AppServerFrameReader::next(const char* what) {
    if (m_read >= m_values)
        fail(QStringLiteral("\"%1\" lacks its %2").arg(m_name, QLatin1String(what)));
    ++m_read;
}

Variant AppServerFrameReader::variant() {
    next("value");
    return WireCodec::readVariant(m_reader, m_payload.size());
}

QString AppServerFrameReader::text() {
    next("text");
    const Variant v = WireCodec::readVariant(m_reader, m_payload.size());
    // m_read has already been counted by next, so the message numbers the values from 1.
    if (v.type() != Variant::Type::String)
        fail(QStringLiteral("\"%1\" expects a text as value %2").arg(m_name).arg(m_read));
    return v.toString();
}

qint64 AppServerFrameReader::integer() {
    next("integer");
    const Variant v = WireCodec::readVariant(m_reader, m_payload.size());
    if (v.type() != Variant::Type::Integer)
        fail(QStringLiteral("\"%1\" expects an integer as value %2").arg(m_name).arg(m_read));
    return v.toInt64();
}

bool AppServerFrameReader::boolean() {
    next("boolean");
    const Variant v = WireCodec::readVariant(m_reader, m_payload.size());
    if (v.type() != Variant::Type::Boolean)
        fail(QStringLiteral("\"%1\" expects a boolean as value %2").arg(m_name).arg(m_read));
    return v.toBool();
}

TDataPacket AppServerFrameReader::packet() {
    next("data packet");
    return WireCodec::readPacket(m_reader, m_payload.size());
}

FetchResult AppServerFrameReader::fetchResult() {
    next("rows");
    return WireCodec::readFetchResult(m_reader, m_payload.size());
}

void AppServerFrameReader::packetAppendedTo(TDataPacket& packet) {
    next("data packet");
    WireCodec::readPacketAppending(m_reader, m_payload.size(), packet);
}

void AppServerFrameReader::fetchResultAppendedTo(FetchResult& result) {
    next("rows");
    WireCodec::readFetchResultAppending(m_reader, m_payload.size(), result);
}

ApplyResult AppServerFrameReader::applyResult() {
    next("apply result");
    return WireCodec::readApplyResult(m_reader, m_payload.size());
}

void AppServerFrameReader::finish() {
    // Reading fewer values than the frame announced also fails here, not only trailing items.
    if (m_read != m_values || m_reader.hasNext())
        fail(QStringLiteral("\"%1\" carries %2 values").arg(m_name).arg(m_values));
    if (!m_reader.leaveContainer() || m_reader.lastError() != QCborError::NoError)
        fail(QStringLiteral("a broken frame array"));
    if (m_reader.currentOffset() != m_payload.size())
        fail(QStringLiteral("bytes after the frame array"));
    // The reader is reset before the payload is freed, so it never points into released bytes.
    m_reader = CborReader(QByteArrayView());
    m_payload = QByteArray();
}
