#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

// The memory one session's half-read results may hold: the rest of a result read aside so that
// its connection could run another statement. Past the budget the session closes the result it
// read aside longest ago, and a result that does not fit even then is closed itself, so a session
// never holds more, however many results it leaves half-read.
class HeldResults {
public:
    // 0: no budget.
    explicit HeldResults(qint64 maxBytes) : m_maxBytes(maxBytes) {}
    HeldResults(const HeldResults&) = delete;
    HeldResults& operator=(const HeldResults&) = delete;

    qint64 maxBytes() const { return m_maxBytes; }
    qint64 bytes() const { return m_bytes; }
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
    std::function<bool()> m_closeOldest;
};
