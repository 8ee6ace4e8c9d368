#include "framework/settings/JOV_weekNum.h"

#include "framework/settings/zrGlobals.h"
#include "platform/data/Convert.h"
#include "platform/data/Exception.h"

#include <cmath>
#include <limits>

namespace {

// Monday 0 .. Sunday 6.
int mondayIndex(TDateTime date) {
    return (date.dayOfWeek() + 5) % 7;
}

TDateTime dayAt(qint64 day) {
    return TDateTime(double(day));
}

// Week 1 holds the year's first Thursday, so it starts on the Monday on or before 4 January.
qint64 weekOneMonday(int year) {
    const TDateTime jan1 = TDateTime::encodeDate(year, 1, 1);
    const int index = mondayIndex(jan1);
    return jan1.dayNumber() + (index <= 3 ? -index : 7 - index);
}

// Week 1 of the day's calendar year, or of the year before for early January days that precede it.
qint64 weekOneMondayOf(qint64 day) {
    const qint64 monday = weekOneMonday(dayAt(day).year());
    return day < monday ? weekOneMondayOf(day - 7) : monday;
}

Exception noSuchWeek(int weekNum, int year) {
    return Exception(
        QStringLiteral("getFirstDayofWeekEU - cannot get result : WeekNum = %1 Year = %2")
            .arg(weekNum)
            .arg(year));
}

// True when the value's whole minutes fit in 64 bits. 2^63 itself is one past the largest qint64;
// NaN fails both comparisons.
bool hasWholeMinutes(double minutes) {
    const double whole = std::trunc(minutes);
    return whole >= -0x1p63 && whole < 0x1p63;
}

QString hoursAndMinutes(qint64 minutes) {
    return QStringLiteral("%1%2:%3")
        .arg(minutes < 0 ? QStringLiteral("-") : QString())
        .arg(qAbs(minutes / 60), 2, 10, QLatin1Char('0'))
        .arg(qAbs(minutes % 60), 2, 10, QLatin1Char('0'));
}

} // namespace

int GetDay(TDateTime date) {
    return date.day();
}

int GetMonth(TDateTime date) {
    return date.month();
}

int GetYear(TDateTime date) {
    return date.year();
}

int getWeekNumEU(TDateTime date) {
    const qint64 day = date.dayNumber();
    // 29 to 31 December may already be week 1 of the next year.
    qint64 start = weekOneMondayOf(day + 31);
    if (day < start)
        start = weekOneMondayOf(day);
    return int((day - start + 7) / 7);
}

TDateTime getFirstDayofWeekEU(int weekNum, int year) {
    if (weekNum < 1 || weekNum > 53)
        throw noSuchWeek(weekNum, year);
    if (weekNum <= 2)
        return dayAt(weekOneMonday(year) + 7 * (weekNum - 1));

    TDateTime day = dayAt(TDateTime::encodeDate(year, 1, 1).dayNumber() + 7 * (weekNum - 2));
    const int startWeek = getWeekNumEU(day);
    if (startWeek == weekNum)
        return day;
    for (;;) {
        day = day + 1;
        const int week = getWeekNumEU(day);
        if (week == weekNum)
            return day;
        // Run into the next year's week 1: this year has no such week.
        if (week < startWeek)
            throw noSuchWeek(weekNum, year);
    }
}

TDateTime getLastDayofWeekEU(int weekNum, int year) {
    return getFirstDayofWeekEU(weekNum, year) + 6;
}

TDateTime getFirstDayofWeek(TDateTime date) {
    const int weekday = date.dayOfWeek();
    return weekday == 1 ? date - 6 : date - (weekday - 2);
}

TDateTime getLastDayofWeek(TDateTime date) {
    const int weekday = date.dayOfWeek();
    return weekday == 1 ? date : date + (8 - weekday);
}

TDateTime getLastDayofYear(int year) {
    return TDateTime::encodeDate(year, 12, 31);
}

TDateTime getFirstDayofMonth(int month, int year) {
    return TDateTime::encodeDate(year, month, 1);
}

TDateTime getFirstDayofMonthOf(TDateTime date) {
    return getFirstDayofMonth(date.month(), date.year());
}

TDateTime getLastDayofMonth(int month, int year) {
    if (month == 12)
        return getLastDayofYear(year);
    return TDateTime::encodeDate(year, month + 1, 1) - 1;
}

TDateTime getLastDayofMonthOf(TDateTime date) {
    return getLastDayofMonth(date.month(), date.year());
}

int getDaysInMonth(int month, int year) {
    switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0) ? 29 : 28;
    default:
        return 31;
    }
}

int getWeekOfMonth(TDateTime date) {
    const int firstIndex = mondayIndex(getFirstDayofMonthOf(date));
    return (firstIndex + date.day() + 6) / 7;
}

QString MinutesToHRSInt(int minutes) {
    return hoursAndMinutes(minutes);
}

QString MinutesToHRSFloat(double minutes) {
    if (!hasWholeMinutes(minutes))
        throw EConvertError(
            QStringLiteral("'%1' is not a valid integer value").arg(QString::number(minutes)));
    return hoursAndMinutes(qint64(std::trunc(minutes)));
}

QString MinutesToHRS(const QString& minutesText) {
    if (minutesText.isEmpty())
        return QStringLiteral("00:00");
    if (const auto minutes = Convert::tryStrToFloat(minutesText);
        minutes && hasWholeMinutes(*minutes))
        return MinutesToHRSFloat(*minutes);
    // Logged only: a bad stored value must not stop a report or a grid from drawing.
    if (Globals)
        Globals->LogException(
            Globals,
            EConvertError(
                QStringLiteral("Error in MinutesToHRS(StrToFloat) : value(%1)").arg(minutesText)));
    return QStringLiteral("00:00");
}

int HRSToMinutes(const QString& text) {
    // Without a colon the hours part is empty, which the integer conversion refuses.
    const qsizetype colon = text.indexOf(u':');
    const QString hoursText = colon < 0 ? QString() : text.left(colon);
    const QString minutesText = colon < 0 ? QString() : text.mid(colon + 1);
    const int hours = Convert::StrToInt(hoursText);
    const int minutes = Convert::StrToInt(minutesText);
    const qint64 magnitude = qAbs(qint64(hours)) * 60 + minutes;
    const qint64 total = hoursText.trimmed().startsWith(u'-') ? -magnitude : magnitude;
    if (total < std::numeric_limits<int>::min() || total > std::numeric_limits<int>::max())
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return int(total);
}
