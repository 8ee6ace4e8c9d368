#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

// The memory one session may hold for its client: the rest of a result read aside so that its
// connection could run another statement, beside the request it is taking or running. Past the
// budget the session closes the result it read aside longest ago, and a result that does not fit
// even then is closed itself, so a session never holds more, however many results it leaves
// half-read; a request counts from its first byte and makes room for itself the same way.
class HeldResults {
public:
    // 0: no budget.
    explicit HeldResults(qint64 maxBytes) : m_maxBytes(maxBytes) {}
    HeldResults(const HeldResults&) = delete;
    HeldResults& operator=(const HeldResults&) = delete;

    qint64 maxBytes() const { return m_maxBytes; }
    qint64 bytes() const { return m_bytes; }
    // What the request under way holds, arriving or decoded; 0 between requests.
    qint64 requestBytes() const { return m_requestBytes; }
    // The request now holds `bytes`: half-read results it has no room beside are closed.
    void setRequestBytes(qint64 bytes);
    // Closes the result read aside longest ago and returns true, or false when none is left.
    void setCloseOldest(std::function<bool()> closeOldest) {
        m_closeOldest = std::move(closeOldest);
    }

    // `more` bytes for a result being read aside, closing older ones to make room; false when
    // there is no room even without them.
    bool take(qint64 more);
    void give(qint64 bytes) { m_bytes -= bytes; }
    // What a client that asks for a closed result is told.
    QString closedMessage() const;

private:
    qint64 m_maxBytes;
    qint64 m_bytes = 0;
    qint64 m_requestBytes = 0;
    std::function<bool()> m_closeOldest;
};
