#include "screens/TNewEmployeeRules.h"

#include "platform/data/TDateTime.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace TNewEmployeeRules {

namespace {
constexpr int kDayStartMinutes = 9 * 60;
constexpr int kDaysInWeek = 7;
} // namespace

QString EmployeeNumber(int Last, int Length) {
    return QString::number(Last + 1).rightJustified(Length, u'0');
}

QString EmployeeNumberInputMask(int Length) {
    // Qt's "0" is a digit that may be left out, as the product's "9".
    return QString(std::max(Length, 0), u'0');
}

QList<TTimeConfig> SchemeTimeConfigs(const QList<double>& SchemeHours) {
    QList<TTimeConfig> configs;
    if (SchemeHours.size() <= kDaysInWeek)
        return configs;
    int day = int(std::lround(SchemeHours[kDaysInWeek]));
    const TDateTime start = TDateTime::encodeTime(9, 0);
    for (int i = 0; i < kDaysInWeek; ++i, ++day) {
        if (day == 8)
            day = 1;
        const double hours = SchemeHours[i];
        if (hours <= 0)
            continue;
        const double whole = std::trunc(hours);
        const int minutes = int(whole) * 60 + int(std::lround((hours - whole) * 60));
        // A time of day holds less than 24 hours: a longer day is refused here.
        const TDateTime length = TDateTime::encodeTime(minutes / 60, minutes % 60);
        const TDateTime end = start + length.days();
        const int endMinutes = int(std::lround(end.days() * 24 * 60));
        configs.append({day, kDayStartMinutes, endMinutes, std::gcd(kDayStartMinutes, endMinutes)});
    }
    return configs;
}

} // namespace TNewEmployeeRules
