#pragma once

#include "platform/data/TDateTime.h"

#include <QElapsedTimer>
#include <functional>

// A clock that runs on from a time it was set to: that time plus what a monotonic timer counted
// since. A timer's ticks would fall behind while the event loop is busy; this does not.
class TRunningClock {
public:
    // Milliseconds counted since some fixed moment; a steady clock unless a test gives its own.
    using Elapsed = std::function<qint64()>;

    explicit TRunningClock(Elapsed elapsed = {});

    void Set(TDateTime time);
    TDateTime Now() const;

private:
    Elapsed m_elapsed;
    QElapsedTimer m_timer;
    TDateTime m_setTo;
    qint64 m_setAt = 0;
};
