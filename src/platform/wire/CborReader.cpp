/*
 * Reads CBOR in place from a byte view, one item at a time. It keeps a stack of open containers,
 * each recording how many items it still holds or, if indefinite, how many it has read. readHead
 * decodes the head at an offset into its kind, argument and head size. nextOfAnyKind,
 * enterContainer, leaveContainer, takeString and readIndefiniteString move m_at past an item and
 * then settle on the next one. Skipping a whole item walks its nested containers with its own
 * stack rather than recursion. An error is kept in m_error and sets the kind to None, after which
 * nextOfAnyKind returns false.
 */
#include "platform/wire/CborReader.h"

#include <QByteArray>
#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace {
// 0xff is the break byte that ends an indefinite-length item.
constexpr quint8 kBreak = 0xff;
} // namespace

// As Qt's reader, one item at the top: what follows it is not read.
CborReader::CborReader(QByteArrayView data) : m_data(data), m_containers(1, Container{1}) {
    settle();
}

void CborReader::fail(QCborError::Code code) {
    m_error = code;
    m_kind = Kind::None;
}

bool CborReader::readHead(qsizetype at, Head& head) {
    if (at >= m_data.size()) {
        fail(QCborError::EndOfFile);
        return false;
    }
    const quint8 initial = quint8(m_data[at]);
    const quint8 major = initial >> 5;
    const quint8 info = initial & 0x1f;
    head = Head();
    head.size = 1;
    // Info 0–23 is the argument itself; 24–27 announce 1, 2, 4 or 8 big-endian bytes after the
    // initial byte, so info 26 reads 4 bytes and gives a head of 5.
    if (info < 24) {
        head.argument = info;
    } else if (info < 28) {
        const qsizetype bytes = qsizetype(1) << (info - 24);
        if (at + 1 + bytes > m_data.size()) {
            fail(QCborError::EndOfFile);
            return false;
        }
        const uchar* p = reinterpret_cast<const uchar*>(m_data.data() + at + 1);
        head.argument = bytes == 1   ? *p
                        : bytes == 2 ? qFromBigEndian<quint16>(p)
                        : bytes == 4 ? qFromBigEndian<quint32>(p)
                                     : qFromBigEndian<quint64>(p);
        head.size += bytes;
    } else if (info == 31 && major >= 2 && major <= 5) {
        head.indefinite = true;
    } else if (info == 31 && major == 7) {
        fail(QCborError::UnexpectedBreak);
        return false;
    } else {
        fail(QCborError::IllegalNumber);
        return false;
    }
    switch (major) {
    case 0:
        head.kind = Kind::Unsigned;
        break;
    case 1:
        head.kind = Kind::Negative;
        break;
    case 2:
        head.kind = Kind::Bytes;
        break;
    case 3:
        head.kind = Kind::Text;
        break;
    case 4:
        head.kind = Kind::Array;
        break;
    case 5:
        head.kind = Kind::Map;
        break;
    case 6:
        head.kind = Kind::Tag;
        break;
    default:
        switch (info) {
        case 20:
            head.kind = Kind::False;
            break;
        case 21:
            head.kind = Kind::True;
            break;
        case 22:
            head.kind = Kind::Null;
            break;
        case 23:
            head.kind = Kind::Undefined;
            break;
        case 24:
            // A simple value below 32 written with a following byte is not well-formed CBOR,
            // because those values must use the one-byte form.
            if (head.argument < 32) {
                fail(QCborError::IllegalSimpleType);
                return false;
            }
            head.kind = Kind::Simple;
            break;
        case 25:
            head.kind = Kind::Float16;
            break;
        case 26:
            head.kind = Kind::Float;
            break;
        case 27:
            head.kind = Kind::Double;
            break;
        default:
            head.kind = Kind::Simple;
        }
    }
    return true;
}

void CborReader::settleAnyHead() {
    m_kind = Kind::None;
    if (m_error != QCborError::NoError)
        return;
    // A tag with nothing after it in its container is an error, not the end of the container.
    if (!hasNext()) {
        if (m_tagged)
            fail(QCborError::UnexpectedBreak); // a tag of nothing
        return;
    }
    Head head;
    if (!readHead(m_at, head))
        return;
    m_kind = head.kind;
    m_argument = head.argument;
    m_head = head.size;
    m_indefinite = head.indefinite;
}

// A float's bits are its head's argument.
qfloat16 CborReader::toFloat16() const {
    // Reads the two bytes after the initial byte rather than converting the argument.
    return qFromBigEndian<qfloat16>(m_data.data() + m_at + 1);
}

float CborReader::toFloat() const {
    const quint32 bits = quint32(m_argument);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double CborReader::toDouble() const {
    const quint64 bits = m_argument;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Returns the offset just past the item at `at`, including everything nested in it, or -1 after an
// error. The outer level counts one item, so the loop ends once that item and everything it opened
// are done.
qsizetype CborReader::skip(qsizetype at) {
    // The containers entered on the way, the innermost in `level`.
    std::vector<Container> open;
    Container level{1};
    bool tagged = false; // a tag was read last: an item must follow
    for (;;) {
        // A definite container whose count has run out is closed by returning to its parent; an
        // empty stack means the item is finished.
        if (!level.indefinite && level.left == 0) {
            if (open.empty())
                return at;
            level = open.back();
            open.pop_back();
            continue;
        }
        if (level.indefinite) {
            if (at >= m_data.size()) {
                fail(QCborError::EndOfFile);
                return -1;
            }
            if (quint8(m_data[at]) == kBreak) {
                // A break directly after a tag, or after a map key that still lacks its value, is
                // malformed.
                if (tagged || (level.map && level.read % 2 != 0)) {
                    fail(QCborError::UnexpectedBreak);
                    return -1;
                }
                ++at;
                level = open.back();
                open.pop_back();
                continue;
            }
        }
        Head head;
        if (!readHead(at, head))
            return -1;
        at += head.size;
        tagged = head.kind == Kind::Tag;
        if (tagged)
            continue; // the item it tags counts for both
        if (level.indefinite)
            ++level.read;
        else
            --level.left;
        switch (head.kind) {
        case Kind::Bytes:
        case Kind::Text:
            if (!head.indefinite) {
                // The length is compared with the bytes left before `at` moves, so a huge
                // announced length cannot push `at` past the data.
                if (head.argument > quint64(m_data.size() - at)) {
                    fail(QCborError::EndOfFile);
                    return -1;
                }
                at += qsizetype(head.argument);
                break;
            }
            // An indefinite string is walked like a container of chunks that ends with a break.
            [[fallthrough]];
        case Kind::Array:
        case Kind::Map: {
            open.push_back(level);
            level = Container{};
            level.indefinite = head.indefinite;
            level.map = head.kind == Kind::Map;
            // More items than bytes cannot all come: the count is kept within reach.
            const quint64 most = quint64(m_data.size() - at);
            // A map announcing 2^40 pairs with 10 bytes left expects 20 items; the cap also keeps
            // the doubling for maps from overflowing.
            level.left = std::min(head.argument, most) * (level.map ? 2 : 1);
            break;
        }
        default:
            break;
        }
    }
}

bool CborReader::nextOfAnyKind() {
    if (m_kind == Kind::None)
        return false;
    // A tag is stepped over on its own, so the tagged item becomes current; m_tagged turns a
    // missing item after the tag into an error.
    if (m_kind == Kind::Tag) {
        m_at += m_head;
        m_tagged = true;
        settle();
        m_tagged = false;
        return m_error == QCborError::NoError;
    }
    const qsizetype after = skip(m_at);
    if (after < 0)
        return false;
    m_at = after;
    consumed();
    settle();
    return m_error == QCborError::NoError;
}

bool CborReader::enterContainer() {
    if (m_kind != Kind::Array && m_kind != Kind::Map)
        return false;
    Container c;
    c.indefinite = m_indefinite;
    c.map = m_kind == Kind::Map;
    // An indefinite container counts nothing up front; its break byte marks where it ends.
    c.left = m_indefinite ? 0 : std::min(m_argument, quint64(m_data.size())) * (c.map ? 2 : 1);
    m_containers.push_back(c);
    m_at += m_head;
    settle();
    return m_error == QCborError::NoError;
}

bool CborReader::leaveContainer() {
    // Leaving is allowed only when a container has no items left, and never from the top level.
    if (m_containers.size() < 2 || m_error != QCborError::NoError || hasNext())
        return false;
    const Container& c = m_containers.back();
    if (c.indefinite) {
        if (m_at >= m_data.size()) {
            fail(QCborError::EndOfFile);
            return false;
        }
        // An indefinite map that ends after a key but before its value is malformed.
        if (c.map && c.read % 2 != 0) {
            fail(QCborError::UnexpectedBreak);
            return false;
        }
        ++m_at; // the break
    }
    m_containers.pop_back();
    consumed();
    settle();
    return m_error == QCborError::NoError;
}

bool CborReader::takeString(QByteArrayView& bytes) {
    if ((m_kind != Kind::Bytes && m_kind != Kind::Text) || m_indefinite)
        return false;
    const qsizetype start = m_at + m_head;
    // The string's bytes are sliced rather than copied, so the view stays tied to the data the
    // reader was given.
    if (m_argument > quint64(m_data.size() - start)) {
        fail(QCborError::EndOfFile);
        return false;
    }
    bytes = m_data.sliced(start, qsizetype(m_argument));
    m_at = start + qsizetype(m_argument);
    consumed();
    settle(); // an error in what follows shows at the next read, as Qt's reader shows it
    return true;
}

bool CborReader::readIndefiniteString(QByteArray& out, qsizetype most) {
    if ((m_kind != Kind::Bytes && m_kind != Kind::Text) || !m_indefinite)
        return false;
    const Kind kind = m_kind;
    qsizetype at = m_at + m_head;
    out.clear();
    for (;;) {
        if (at >= m_data.size()) {
            fail(QCborError::EndOfFile);
            return false;
        }
        if (quint8(m_data[at]) == kBreak)
            break;
        Head chunk;
        if (!readHead(at, chunk))
            return false;
        // Every chunk must be a definite string of the same major type as the whole string.
        if (chunk.kind != kind || chunk.indefinite) {
            fail(QCborError::IllegalType);
            return false;
        }
        // A string that would grow past `most` stops without setting an error, and the reader
        // stays on that string.
        if (qsizetype(chunk.argument) > most - out.size())
            return false;
        out.append(m_data.data() + at + chunk.size, qsizetype(chunk.argument));
        at += chunk.size + qsizetype(chunk.argument);
    }
    // Steps past the break that ended the chunks.
    m_at = at + 1;
    consumed();
    settle();
    return m_error == QCborError::NoError;
}
