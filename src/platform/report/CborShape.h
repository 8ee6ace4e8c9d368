#pragma once

#include <QByteArrayView>
#include <QString>

// Walks one CBOR item of untrusted bytes before anything decodes it: every length and count it
// declares must fit in the bytes that follow, it nests no deeper than a limit and holds no more
// items than the caller's, so decoding it allocates no more than the bytes hold, recurses no
// deeper and takes no longer than that many items take.
class CborShape {
public:
    static constexpr int MaxDepth = 32;

    // The end of the item starting at `at`; -1 with `why` set when the bytes cannot hold it.
    static qsizetype itemEnd(QByteArrayView bytes, qsizetype at, qint64 maxItems, QString* why);

private:
    CborShape(QByteArrayView bytes, qsizetype at, qint64 maxItems)
        : m_bytes(bytes), m_at(at), m_itemsLeft(maxItems) {}
    bool item(int depth, bool breakAllowed = false);
    bool argument(quint8 info, quint64& value);
    bool fail(const QString& why);

    QByteArrayView m_bytes;
    qsizetype m_at;
    qint64 m_itemsLeft;
    bool m_sawBreak = false;
    QString m_why;
};
