#pragma once

#include "platform/os/Clock.h"

// A clock that stands where a test puts it.
class FixedClock : public Clock {
public:
    explicit FixedClock(TDateTime value) : m_value(value) {}
    TDateTime now() const override { return m_value; }
    void set(TDateTime value) { m_value = value; }
    void advanceMSecs(qint64 msecs);

private:
    TDateTime m_value;
};
