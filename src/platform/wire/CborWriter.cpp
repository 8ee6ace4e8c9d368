#include "CborWriter.h"

#include <QtEndian>
#include <cstring>

void CborWriter::head(quint8 major, quint64 value) {
    const char type = char(major << 5);
    if (value < 24) {
        m_bytes.append(char(type | char(value)));
        return;
    }
    char out[9];
    qsizetype size;
    if (value <= 0xff) {
        out[0] = char(type | 24);
        out[1] = char(value);
        size = 2;
    } else if (value <= 0xffff) {
        out[0] = char(type | 25);
        qToBigEndian(quint16(value), out + 1);
        size = 3;
    } else if (value <= 0xffffffffu) {
        out[0] = char(type | 26);
        qToBigEndian(quint32(value), out + 1);
        size = 5;
    } else {
        out[0] = char(type | 27);
        qToBigEndian(value, out + 1);
        size = 9;
    }
    m_bytes.append(out, size);
}

void CborWriter::append(QCborSimpleType type) {
    head(7, quint64(type));
}

void CborWriter::append(double value) {
    char out[9];
    out[0] = char(0xfb);
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    qToBigEndian(bits, out + 1);
    m_bytes.append(out, sizeof out);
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
        m_bytes.append(data, size);
}
