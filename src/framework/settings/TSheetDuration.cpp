#include "TSheetDuration.h"

#include <cmath>

namespace {
constexpr double kMinutesPerDay = 24 * 60;
}

TDateTime TSheetDuration::ToMinute(double days) {
    // To a millionth of a minute first: the noise of day fractions must not decide a half minute.
    const double minutes = std::round(days * kMinutesPerDay * 1e6) / 1e6;
    return TDateTime(std::round(minutes) / kMinutesPerDay);
}

QString TSheetDuration::Text(TDateTime amount) {
    const qint64 minutes = std::llround(ToMinute(amount.days()).days() * kMinutesPerDay);
    return QString::asprintf("%lld:%.2lld", minutes / 60, std::llabs(minutes % 60));
}
