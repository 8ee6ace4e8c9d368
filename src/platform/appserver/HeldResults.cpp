/*
 * Keeps a session's held bytes within its budget by asking the owner's callback to close the
 * oldest held result until the new bytes fit.
 */
#include "platform/appserver/HeldResults.h"

bool HeldResults::take(qint64 more) {
    // Each close that returns true must lower bytes() through give(), or this loop never ends.
    // With a budget of 100, 60 held, a request of 10 and 40 more, the total is 110, so the oldest
    // result is closed first.
    while (m_maxBytes > 0 && m_bytes + m_requestBytes + more > m_maxBytes)
        if (!m_closeOldest || !m_closeOldest())
            return false;
    m_bytes += more;
    return true;
}

void HeldResults::setRequestBytes(qint64 bytes) {
    const qint64 more = bytes - m_requestBytes;
    m_requestBytes = bytes;
    // Closed until the request fits; one larger than the budget leaves nothing beside it.
    if (more > 0)
        while (m_maxBytes > 0 && m_bytes > 0 && m_bytes + m_requestBytes > m_maxBytes)
            if (!m_closeOldest || !m_closeOldest())
                break;
}

QString HeldResults::closedMessage() const {
    return QStringLiteral("The server closed this half-read result to keep the session within its "
                          "memory limit (%1 MB of rows not sent yet); open it again to read on")
        .arg(double(m_maxBytes) / (1024 * 1024), 0, 'f', 1);
}
