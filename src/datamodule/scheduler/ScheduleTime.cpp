/*
 * Converts between the scheduler's "hh:nn" texts and TDateTime times of day, and works out the
 * slot starts and whole-slot length of a working day. SlotStarts is the core: SlotTimes turns its
 * starts into texts with SlotText, and both guard the slot length before any loop runs.
 */
#include "datamodule/scheduler/ScheduleTime.h"

#include "platform/data/Exception.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace ScheduleTime {

namespace {

constexpr qint64 MSecsPerMinute = 60'000;

} // namespace

TDateTime StrToTime(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?\s*$)"));
    // A text that does not match still yields groups that read as 0, so the range test is paired
    // with hasMatch; "7:5" gives 07:05:00 and "24:00" is refused.
    const QRegularExpressionMatch m = pattern.match(text);
    const int hour = m.captured(1).toInt();
    const int minute = m.captured(2).toInt();
    const int second = m.captured(3).toInt();
    if (!m.hasMatch() || hour > 23 || minute > 59 || second > 59)
        throw EConvertError(QStringLiteral("'%1' is not a valid time").arg(text));
    return TDateTime::encodeTime(hour, minute, second);
}

int MinutesBetween(TDateTime from, TDateTime to) {
    // The difference in days times 1440, rounded: 08:00 to 17:30 is 0.395833 days, so 570 minutes.
    return int(std::lround((to - from) * 1440.0));
}

void RequireSlotLength(int minutesPerSlot) {
    if (minutesPerSlot <= 0)
        throw Exception(QStringLiteral("The time per slot must be at least one minute, not %1.")
                            .arg(minutesPerSlot));
}

QList<TDateTime> SlotStarts(TDateTime start, TDateTime end, int minutesPerSlot) {
    RequireSlotLength(minutesPerSlot);
    // Whole minutes compare as the "hh:nn" texts do; counting in milliseconds keeps the starts
    // free of the rounding a sum of day fractions would gather.
    const qint64 endMinute = end.msecsOfDay() / MSecsPerMinute;
    const qint64 step = minutesPerSlot * MSecsPerMinute;
    QList<TDateTime> starts;
    // Both ends count in whole minutes, seconds dropped. With start 08:00, end 09:00 and 25-minute
    // slots the starts are 08:00, 08:25 and 08:50, as 09:15 is not before 09:00. With 23:30 to
    // 23:59 at 30 minutes, the next start reaches MSecsPerDay and the loop stops after one.
    for (qint64 at = start.msecsOfDay();
         at < TDateTime::MSecsPerDay && at / MSecsPerMinute < endMinute; at += step)
        starts.append(TDateTime::fromDayAndMSecs(0, at));
    return starts;
}

QString SlotText(TDateTime time) {
    // Written out rather than formatted: this runs for every slot of a period.
    const qint64 minutes = time.msecsOfDay() / MSecsPerMinute;
    const auto digit = [](qint64 n) { return QChar(char16_t(u'0' + n)); };
    const QChar text[] = {digit(minutes / 600), digit(minutes / 60 % 10), QChar(u':'),
                          digit(minutes % 60 / 10), digit(minutes % 10)};
    return QString(text, 5);
}

QStringList SlotTimes(TDateTime start, TDateTime end, int minutesPerSlot) {
    QStringList times;
    // A bad length gives an empty list here instead of the exception SlotStarts would raise.
    if (minutesPerSlot <= 0)
        return times;
    for (const TDateTime at : SlotStarts(start, end, minutesPerSlot))
        times << SlotText(at);
    return times;
}

WholeSlotDay CutToWholeSlots(TDateTime start, TDateTime end, int minutesPerSlot) {
    WholeSlotDay day;
    const int minutes = MinutesBetween(start, end);
    // 08:00 to 17:30 with 25-minute slots: 570 / 25 = 22 slots, 550 minutes available, and the end
    // moved back to 17:10 on the start's day.
    day.NumberOfSlots = minutes / std::max(minutesPerSlot, 1);
    day.TimeAvailable = day.NumberOfSlots * minutesPerSlot;
    day.EndTime = TDateTime::fromDayAndMSecs(
        start.dayNumber(), start.msecsOfDay() + qint64(day.TimeAvailable) * MSecsPerMinute);
    return day;
}

} // namespace ScheduleTime
