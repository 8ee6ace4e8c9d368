/*
 * Appends CBOR items to the caller's byte array through a bare cursor: room() hands out bytes past
 * m_out, grow() resizes the array ahead of what is written and sets both pointers again, and
 * finish() cuts it back to what was written. Every number, length and tag goes through head(),
 * which picks the shortest head.
 */
#include "platform/wire/CborWriter.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

void CborWriter::grow(qsizetype size) {
    const qsizetype used = written();
    // At least double what is written, or 64 bytes: with 100 written and 3 wanted it grows to 200,
    // so many small items cost few reallocations.
    m_bytes.resize(std::max({used + size, 2 * used, qsizetype(64), m_bytes.capacity()}));
    // The resize may move the data, so both pointers are taken anew from it.
    m_out = m_bytes.data() + used;
    m_end = m_bytes.data() + m_bytes.size();
}

void CborWriter::reserve(qsizetype more) {
    if (m_end - m_out < more)
        grow(more);
}

void CborWriter::finish() {
    m_bytes.resize(written());
    m_out = m_end = nullptr;
}

void CborWriter::head(quint8 major, quint64 value) {
    const char type = char(major << 5);
    // A value below 24 fits the initial byte; 300 takes info 25 and two big-endian bytes.
    if (value < 24) {
        *room(1) = char(type | char(value));
        return;
    }
    if (value <= 0xff) {
        char* out = room(2);
        out[0] = char(type | 24);
        out[1] = char(value);
    } else if (value <= 0xffff) {
        char* out = room(3);
        out[0] = char(type | 25);
        qToBigEndian(quint16(value), out + 1);
    } else if (value <= 0xffffffffu) {
        char* out = room(5);
        out[0] = char(type | 26);
        qToBigEndian(quint32(value), out + 1);
    } else {
        char* out = room(9);
        out[0] = char(type | 27);
        qToBigEndian(value, out + 1);
    }
}

void CborWriter::append(QCborSimpleType type) {
    head(7, quint64(type));
}

void CborWriter::append(double value) {
    char* out = room(9);
    out[0] = char(0xfb);
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    qToBigEndian(bits, out + 1);
}

void CborWriter::append(QStringView text) {
    const QByteArray utf8 = text.toUtf8();
    appendTextString(utf8.constData(), utf8.size());
}

void CborWriter::append(QLatin1StringView text) {
    append(QString(text));
}

void CborWriter::string(quint8 major, const char* data, qsizetype size) {
    head(major, quint64(size));
    if (size > 0)
        std::memcpy(room(size), data, size_t(size));
}
