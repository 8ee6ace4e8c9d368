/*
 * Both texts round through ToMinute and then hoursText, so they differ only in how the minutes are
 * padded.
 */
#include "framework/settings/TDurationText.h"

#include <cmath>
#include <cstdlib>

namespace {
constexpr double kMinutesPerDay = 24 * 60;

QString hoursText(TDateTime duration, int minuteWidth) {
    const long long minutes =
        std::llround(TDurationText::ToMinute(duration.days()).days() * kMinutesPerDay);
    const QString sign = minutes < 0 ? QStringLiteral("-") : QString();
    // The sign goes before the whole text: -90 minutes gives "-1:30", not "-1:-30".
    const long long whole = std::llabs(minutes);
    return sign + QStringLiteral("%1:%2")
                      .arg(whole / 60)
                      .arg(whole % 60, minuteWidth, 10, QLatin1Char('0'));
}
} // namespace

TDateTime TDurationText::ToMinute(double days) {
    // To a millionth of a minute first: the noise of day fractions must not decide a half minute.
    const double minutes = std::round(days * kMinutesPerDay * 1e6) / 1e6;
    // Half a day plus float noise gives 720.0000001 minutes. This rounds to 720.000000 and then to
    // 720.
    return TDateTime(std::round(minutes) / kMinutesPerDay);
}

QString TDurationText::HoursMinutes(TDateTime duration) {
    return hoursText(duration, 2);
}

QString TDurationText::HoursBareMinutes(TDateTime duration) {
    return hoursText(duration, 0);
}
