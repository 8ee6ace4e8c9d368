#include "TDurationText.h"

#include <cmath>
#include <cstdlib>

namespace {
QString hoursText(TDateTime duration, int minuteWidth) {
    const long long minutes = std::llround(duration.days() * 24 * 60);
    const QString sign = minutes < 0 ? QStringLiteral("-") : QString();
    const long long whole = std::llabs(minutes);
    return sign + QStringLiteral("%1:%2")
                      .arg(whole / 60)
                      .arg(whole % 60, minuteWidth, 10, QLatin1Char('0'));
}
} // namespace

QString TDurationText::HoursMinutes(TDateTime duration) {
    return hoursText(duration, 2);
}

QString TDurationText::HoursBareMinutes(TDateTime duration) {
    return hoursText(duration, 0);
}
