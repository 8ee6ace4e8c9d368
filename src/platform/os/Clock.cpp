#include "Clock.h"

#include <QDateTime>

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

TDateTime SystemClock::now() const {
    return TDateTime::fromDateTime(QDateTime::currentDateTime());
}
