/*
 * Returns the set time moved on by the milliseconds elapsed since Set, at 86,400,000 per day.
 */
#include "screens/TRunningClock.h"

TRunningClock::TRunningClock(Elapsed elapsed) : m_elapsed(std::move(elapsed)) {
    m_timer.start();
    if (!m_elapsed)
        m_elapsed = [this] { return m_timer.elapsed(); };
}

void TRunningClock::Set(TDateTime time) {
    m_setTo = time;
    m_setAt = m_elapsed();
}

TDateTime TRunningClock::Now() const {
    return m_setTo + double(m_elapsed() - m_setAt) / 86'400'000.0;
}
