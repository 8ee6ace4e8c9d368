#include "platform/os/Clock.h"

#include <QDateTime>
#include <ctime>

namespace {
std::unique_ptr<Clock>& installed() {
    static std::unique_ptr<Clock> clock = std::make_unique<SystemClock>();
    return clock;
}
} // namespace

const Clock& Clock::instance() {
    return *installed();
}

void Clock::install(std::unique_ptr<Clock> clock) {
    installed() = clock ? std::move(clock) : std::make_unique<SystemClock>();
}

void SystemClock::readTimeZoneOnce() {
    // The zone glibc takes when TZ is unset; named, it is read once and then only compared.
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
    tzset();
}

TDateTime SystemClock::now() const {
    return TDateTime::fromDateTime(QDateTime::currentDateTime());
}
