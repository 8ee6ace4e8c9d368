#include "TSheetDuration.h"

#include <cmath>

namespace {
constexpr double kMinutesPerDay = 24 * 60;
}

TDateTime TSheetDuration::ToMinute(double days) {
    return TDateTime(std::round(days * kMinutesPerDay) / kMinutesPerDay);
}

QString TSheetDuration::Text(TDateTime amount) {
    const qint64 minutes = std::llround(amount.days() * kMinutesPerDay);
    return QString::asprintf("%lld:%.2lld", minutes / 60, std::llabs(minutes % 60));
}
