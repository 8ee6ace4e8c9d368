#pragma once

#include <QByteArrayView>
#include <QFloat16>
#include <QtCborCommon>
#include <QtEndian>
#include <vector>

// CBOR items read straight from bytes held elsewhere, item by item as QCborStreamReader reads
// them (the calls of it the codec makes, with the same answers and errors), for a frame of rows:
// the stream reader's work per item cost more than the rows themselves. Strings are read in
// place: a definite one is a view of the bytes.
class CborReader {
public:
    explicit CborReader(QByteArrayView data);

    // The current item; none at the end of a container or after an error.
    bool isValid() const { return m_kind != Kind::None; }
    QCborError lastError() const { return {m_error}; }
    qint64 currentOffset() const { return m_at; }
    inline bool hasNext() const;

    bool isUnsignedInteger() const { return m_kind == Kind::Unsigned; }
    bool isNegativeInteger() const { return m_kind == Kind::Negative; }
    bool isByteArray() const { return m_kind == Kind::Bytes; }
    bool isString() const { return m_kind == Kind::Text; }
    bool isArray() const { return m_kind == Kind::Array; }
    bool isMap() const { return m_kind == Kind::Map; }
    bool isTag() const { return m_kind == Kind::Tag; }
    bool isBool() const { return m_kind == Kind::False || m_kind == Kind::True; }
    bool isNull() const { return m_kind == Kind::Null; }
    bool isUndefined() const { return m_kind == Kind::Undefined; }
    bool isSimpleType() const { return m_kind == Kind::Simple; }
    bool isFloat16() const { return m_kind == Kind::Float16; }
    bool isFloat() const { return m_kind == Kind::Float; }
    bool isDouble() const { return m_kind == Kind::Double; }

    // Of a string or a container: false for an indefinite one.
    bool isLengthKnown() const { return !m_indefinite; }
    quint64 length() const { return m_indefinite ? 0 : m_argument; }

    quint64 toUnsignedInteger() const { return m_argument; }
    QCborNegativeInteger toNegativeInteger() const { return QCborNegativeInteger(m_argument + 1); }
    QCborTag toTag() const { return QCborTag(m_argument); }
    bool toBool() const { return m_kind == Kind::True; }
    qfloat16 toFloat16() const;
    float toFloat() const;
    double toDouble() const;

    // The bytes of a definite string, in place, and the item after it current; false when the
    // data ends first.
    bool takeString(QByteArrayView& bytes);
    // The chunks of an indefinite string joined, and the item after it current; false on an
    // error, or when they would pass `most` bytes.
    bool readIndefiniteString(QByteArray& out, qsizetype most);

    // Past the current item (a container with everything in it; a tag to the item it tags).
    inline bool next();
    bool enterContainer();
    // At the end of the current container, past it.
    bool leaveContainer();

private:
    enum class Kind {
        None,
        Unsigned,
        Negative,
        Bytes,
        Text,
        Array,
        Map,
        Tag,
        False,
        True,
        Null,
        Undefined,
        Simple,
        Float16,
        Float,
        Double,
    };
    struct Container {
        quint64 left = 0; // items still to come, of a definite one
        bool indefinite = false;
        bool map = false;
        quint64 read = 0; // items of an indefinite one so far: a map's come in pairs
    };
    struct Head {
        Kind kind = Kind::None;
        quint64 argument = 0;
        qsizetype size = 0;
        bool indefinite = false;
    };

    // The head at `at`; false (with the error set) when it is malformed or cut short.
    bool readHead(qsizetype at, Head& head);
    // Makes the item at m_at current, if the container holds one.
    inline void settle();
    void settleAnyHead();
    // The common heads of a row's values read in place: false for any other, settleAnyHead's.
    inline bool settleShortHead();
    bool nextOfAnyKind();
    void fail(QCborError::Code code);
    // Past the item whose head is at `at`, every item within it included; -1 on an error.
    qsizetype skip(qsizetype at);
    // One item of the innermost container has been read.
    void consumed() {
        Container& c = m_containers.back();
        if (c.indefinite)
            ++c.read;
        else
            --c.left;
    }

    QByteArrayView m_data;
    qsizetype m_at = 0;
    Kind m_kind = Kind::None;
    quint64 m_argument = 0;
    qsizetype m_head = 0;
    bool m_indefinite = false;
    QCborError::Code m_error = QCborError::NoError;
    bool m_tagged = false; // settling on the item a tag tags
    // The top and those entered, innermost last; a tag and the item it tags count as one item.
    std::vector<Container> m_containers;
};

// Inline: a frame of rows steps through several values per row.

bool CborReader::hasNext() const {
    if (m_error != QCborError::NoError)
        return false;
    const Container& c = m_containers.back();
    if (!c.indefinite)
        return c.left > 0;
    return m_at >= m_data.size() || quint8(m_data[m_at]) != 0xff;
}

bool CborReader::settleShortHead() {
    if (m_at >= m_data.size())
        return false;
    const quint8 initial = quint8(m_data[m_at]);
    const quint8 major = initial >> 5;
    const quint8 info = initial & 0x1f;
    if (major == 7) {
        // A double, or false, true, null and undefined.
        if (info == 27 && m_at + 9 <= m_data.size()) {
            m_kind = Kind::Double;
            m_argument = qFromBigEndian<quint64>(m_data.data() + m_at + 1);
            m_head = 9;
        } else if (info >= 20 && info <= 23) {
            static constexpr Kind simple[] = {Kind::False, Kind::True, Kind::Null, Kind::Undefined};
            m_kind = simple[info - 20];
            m_argument = info;
            m_head = 1;
        } else {
            return false;
        }
        m_indefinite = false;
        return true;
    }
    if (info >= 24) {
        if (info > 27)
            return false;
        const qsizetype bytes = qsizetype(1) << (info - 24);
        if (m_at + 1 + bytes > m_data.size())
            return false;
        const char* p = m_data.data() + m_at + 1;
        m_argument = bytes == 1   ? quint8(*p)
                     : bytes == 2 ? qFromBigEndian<quint16>(p)
                     : bytes == 4 ? qFromBigEndian<quint32>(p)
                                  : qFromBigEndian<quint64>(p);
        m_head = 1 + bytes;
    } else {
        m_argument = info;
        m_head = 1;
    }
    static constexpr Kind kinds[] = {Kind::Unsigned, Kind::Negative, Kind::Bytes, Kind::Text,
                                     Kind::Array,    Kind::Map,      Kind::Tag};
    m_kind = kinds[major];
    m_indefinite = false;
    return true;
}

void CborReader::settle() {
    if (m_error == QCborError::NoError && hasNext() && settleShortHead())
        return;
    settleAnyHead();
}

bool CborReader::next() {
    // A value's head tells its whole size: only a container, a tag or an indefinite string is
    // walked.
    if (m_kind == Kind::None || m_kind == Kind::Tag || m_kind == Kind::Array ||
        m_kind == Kind::Map || m_indefinite)
        return nextOfAnyKind();
    qsizetype after = m_at + m_head;
    if (m_kind == Kind::Bytes || m_kind == Kind::Text) {
        if (m_argument > quint64(m_data.size() - after))
            return nextOfAnyKind();
        after += qsizetype(m_argument);
    }
    m_at = after;
    consumed();
    settle();
    return m_error == QCborError::NoError;
}
