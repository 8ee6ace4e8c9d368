#pragma once

#include "TDateTime.h"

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
    TDateTime now() const override;
};
