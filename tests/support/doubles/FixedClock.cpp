#include "FixedClock.h"

// Passes the same day number and the time of day plus msecs to fromDayAndMSecs.
void FixedClock::advanceMSecs(qint64 msecs) {
    m_value = TDateTime::fromDayAndMSecs(m_value.dayNumber(), m_value.msecsOfDay() + msecs);
}
