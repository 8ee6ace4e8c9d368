/*
 * Finds where one CBOR item ends without decoding it, and checks its shape on the way. item reads
 * a head, resolves its argument and recurses into arrays, maps, tags and indefinite-length items.
 * m_at advances and m_itemsLeft counts down over the whole walk. itemEnd returns the offset past
 * the item, or -1 with the first failure reason.
 */
#include "platform/report/CborShape.h"

namespace {

constexpr quint8 kIndefinite = 31;
constexpr quint8 kBreak = 0xff;

enum Major : quint8 { Unsigned, Negative, Bytes, Text, Array, Map, Tag, Simple };

} // namespace

qsizetype CborShape::itemEnd(QByteArrayView bytes, qsizetype at, qint64 maxItems, QString* why) {
    CborShape shape(bytes, at, maxItems);
    if (shape.item(0))
        return shape.m_at;
    if (why)
        *why = shape.m_why;
    return -1;
}

// Only the first reason is kept, and that is the innermost failure, which is reported first.
bool CborShape::fail(const QString& why) {
    if (m_why.isEmpty())
        m_why = why;
    return false;
}

bool CborShape::argument(quint8 info, quint64& value) {
    if (info < 24) {
        value = info;
        return true;
    }
    if (info > 27)
        return fail(QStringLiteral("a CBOR head of a reserved kind"));
    // info 24 to 27 selects 1, 2, 4 or 8 big-endian bytes; example: info 25 followed by 0x01 0x00
    // gives 256.
    const int size = 1 << (info - 24);
    if (m_bytes.size() - m_at < size)
        return fail(QStringLiteral("it ends in the middle of an item"));
    value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | quint8(m_bytes.at(m_at++));
    return true;
}

bool CborShape::item(int depth, bool breakAllowed) {
    if (depth > MaxDepth)
        return fail(QStringLiteral("its items nest deeper than %1").arg(MaxDepth));
    if (m_at >= m_bytes.size())
        return fail(QStringLiteral("it ends in the middle of an item"));
    if (--m_itemsLeft < 0)
        return fail(QStringLiteral("an item holds more than a report's"));
    const quint8 head = quint8(m_bytes.at(m_at++));
    const quint8 major = head >> 5;
    const quint8 info = head & 0x1f;
    // The break byte is major 7 with info 31, so it is tested before the indefinite case handles
    // info 31.
    if (head == kBreak) {
        m_sawBreak = true;
        return breakAllowed || fail(QStringLiteral("a CBOR break outside an open item"));
    }
    const qsizetype left = m_bytes.size() - m_at;
    if (info == kIndefinite) {
        if (major != Bytes && major != Text && major != Array && major != Map)
            return fail(QStringLiteral("a CBOR head of a reserved kind"));
        for (;;) {
            m_sawBreak = false;
            const qsizetype chunk = m_at;
            if (!item(depth + 1, true))
                return false;
            if (m_sawBreak)
                return true;
            // A string's chunks are definite strings of its own kind.
            if ((major == Bytes || major == Text) &&
                (quint8(m_bytes.at(chunk)) >> 5 != major || (m_bytes.at(chunk) & 0x1f) == 31))
                return fail(QStringLiteral("a string chunk of another kind"));
            if (major == Map && !item(depth + 1))
                return false;
        }
    }
    quint64 value = 0;
    if (!argument(info, value))
        return false;
    switch (major) {
    case Bytes:
    case Text:
        if (value > quint64(m_bytes.size() - m_at))
            return fail(QStringLiteral("a string longer than the bytes that follow"));
        m_at += qsizetype(value);
        return true;
    case Array:
    case Map: {
        // Each element takes a byte at least.
        const quint64 elements = major == Map ? value * 2 : value;
        // Every element takes at least one byte, so a claimed count above the remaining bytes
        // fails before any loop; example: a map of 10 pairs with 15 bytes left needs 20.
        if (value > quint64(left) || elements > quint64(m_bytes.size() - m_at))
            return fail(QStringLiteral("more elements than the bytes that follow could hold"));
        for (quint64 i = 0; i < elements; ++i)
            if (!item(depth + 1))
                return false;
        return true;
    }
    case Tag:
        // A tag's content is the single item that follows it.
        return item(depth + 1);
    default: // integers and simple values are their head alone
        return true;
    }
}
