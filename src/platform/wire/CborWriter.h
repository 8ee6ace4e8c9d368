#pragma once

#include <QByteArray>
#include <QString>
#include <QtCborCommon>
#include <cstddef>

// CBOR items appended straight to a byte array, in the encodings QCborStreamWriter gives them
// (the shortest head for a number or a length, doubles in 64 bits, texts as UTF-8). A frame of
// rows has a few items per cell: the stream writer's device calls per item cost more than the
// rows themselves, and so would a checked append per item. The array runs ahead of what is
// written until finish(). Only definite lengths; endArray() writes nothing.
class CborWriter {
public:
    explicit CborWriter(QByteArray& bytes) : m_bytes(bytes) {}
    CborWriter(const CborWriter&) = delete;
    CborWriter& operator=(const CborWriter&) = delete;

    // Room for `more` bytes past those written, made at once.
    void reserve(qsizetype more);
    // The array holds what was written, no more.
    void finish();

    void startArray(quint64 count) { head(4, count); }
    void endArray() {}
    void append(qint64 value) {
        if (value >= 0)
            head(0, quint64(value));
        else
            head(1, quint64(-1 - value));
    }
    void append(bool value) { *room(1) = char(value ? 0xf5 : 0xf4); }
    void append(std::nullptr_t) { *room(1) = char(0xf6); }
    void append(QCborSimpleType type);
    void append(QCborTag tag) { head(6, quint64(tag)); }
    void append(double value);
    void append(QStringView text);
    void append(QLatin1StringView text);
    void append(const QByteArray& bytes) { appendByteString(bytes.constData(), bytes.size()); }
    void appendTextString(const char* utf8, qsizetype size) { string(3, utf8, size); }
    void appendByteString(const char* data, qsizetype size) { string(2, data, size); }

private:
    char* room(qsizetype size) {
        if (m_end - m_out < size)
            grow(size);
        char* at = m_out;
        m_out += size;
        return at;
    }
    void grow(qsizetype size);
    qsizetype written() const { return m_out ? m_out - m_bytes.constData() : m_bytes.size(); }
    void head(quint8 major, quint64 value);
    void string(quint8 major, const char* data, qsizetype size);

    QByteArray& m_bytes;
    char* m_out = nullptr; // where the next byte goes, within m_bytes; none until the first
    char* m_end = nullptr;
};
