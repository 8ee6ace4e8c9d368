#pragma once

#include "platform/data/TDateTime.h"

#include <memory>

// The one source of the current date and time, so tests can fix it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual TDateTime now() const = 0;

    static const Clock& instance();
    // Installs a clock for the whole process; a null pointer puts the system clock back.
    static void install(std::unique_ptr<Clock> clock);
};

class SystemClock : public Clock {
public:
    // Without TZ, glibc reads the time zone afresh on every local-time conversion, a race when
    // threads convert at once; a process calls this before it starts threads.
    static void readTimeZoneOnce();
    TDateTime now() const override;
};
