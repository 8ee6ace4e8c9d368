/*
 * Converts between Qt dates and times and a count of days. Every conversion goes through whole
 * days plus milliseconds of the day, so values stay exact to the millisecond. Dates are anchored
 * by a fixed Julian-day offset. encodeDate and encodeTime throw EConvertError for invalid parts.
 */
#include "platform/data/TDateTime.h"

#include "platform/data/Exception.h"

#include <cmath>

namespace {
// 30 December 1899 as a Julian day: a constant, so values made during static initialisation
// are right too.
constexpr qint64 kDayZeroJulian = 2415019;
qint64 daysFromZero(const QDate& date) {
    return date.toJulianDay() - kDayZeroJulian;
}
} // namespace

TDateTime TDateTime::fromDayAndMSecs(qint64 day, qint64 msecsOfDay) {
    // Moves whole days out of the milliseconds, and brings a negative remainder back into range by
    // borrowing a day. Example: day 0 with -1 ms becomes day -1 with 86,399,999 ms.
    day += msecsOfDay / MSecsPerDay;
    msecsOfDay %= MSecsPerDay;
    if (msecsOfDay < 0) {
        msecsOfDay += MSecsPerDay;
        --day;
    }
    const double fraction = double(msecsOfDay) / double(MSecsPerDay);
    // Before day 0 the fraction is subtracted, so it still adds time in magnitude. Example: day -1
    // with 21,600,000 ms gives -1.25.
    return TDateTime(day < 0 ? double(day) - fraction : double(day) + fraction);
}

TDateTime TDateTime::fromDate(const QDate& date) {
    return TDateTime(double(daysFromZero(date)));
}

TDateTime TDateTime::fromTime(const QTime& time) {
    return fromDayAndMSecs(0, time.msecsSinceStartOfDay());
}

TDateTime TDateTime::fromDateTime(const QDateTime& dateTime) {
    return fromDayAndMSecs(daysFromZero(dateTime.date()), dateTime.time().msecsSinceStartOfDay());
}

TDateTime TDateTime::encodeDate(int year, int month, int day) {
    const QDate date(year, month, day);
    if (!date.isValid())
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return fromDate(date);
}

TDateTime TDateTime::encodeTime(int hour, int minute, int second, int msec) {
    const QTime time(hour, minute, second, msec);
    if (!time.isValid())
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    return fromTime(time);
}

namespace {
qint64 roundedFractionMSecs(double days) {
    // Example: a fraction of 0.9999999999 rounds to 86,400,000 ms, a full day.
    return qint64(
        std::llround(std::fabs(days - std::trunc(days)) * double(TDateTime::MSecsPerDay)));
}
} // namespace

qint64 TDateTime::dayNumber() const {
    // A time that rounds up to midnight belongs to the next day.
    const qint64 whole = qint64(std::trunc(m_days));
    if (roundedFractionMSecs(m_days) >= MSecsPerDay)
        return whole < 0 || (whole == 0 && std::signbit(m_days)) ? whole - 1 : whole + 1;
    return whole;
}

qint64 TDateTime::msecsOfDay() const {
    const qint64 ms = roundedFractionMSecs(m_days);
    // A time that rolled over to a full day reads as midnight, matching the day dayNumber added.
    return ms >= MSecsPerDay ? 0 : ms;
}

QDate TDateTime::toDate() const {
    return QDate::fromJulianDay(kDayZeroJulian + dayNumber());
}

QTime TDateTime::toTime() const {
    return QTime::fromMSecsSinceStartOfDay(int(msecsOfDay()));
}

QDateTime TDateTime::toDateTime() const {
    return QDateTime(toDate(), toTime());
}

int TDateTime::dayOfWeek() const {
    // Day zero is a Saturday (7); Qt counts Monday 1 .. Sunday 7.
    return toDate().dayOfWeek() % 7 + 1;
}
