#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <compare>

// A date-time as the product counts it: days since 30 December 1899 (day 0, a Saturday), the time
// of day as the fraction. Before day 0 the whole part counts back and the fraction still adds time
// forward in magnitude (-1.25 is 29 December 1899 06:00). Day 0 also stands for "no date".
// Conversions are exact to the millisecond.
class TDateTime {
public:
    static constexpr qint64 MSecsPerDay = 86'400'000;

    constexpr TDateTime() = default;
    constexpr explicit TDateTime(double days) : m_days(days) {}

    static TDateTime fromDate(const QDate& date);
    static TDateTime fromDateTime(const QDateTime& dateTime); // the local wall-clock time is kept
    static TDateTime fromTime(const QTime& time);
    static TDateTime encodeDate(int year, int month, int day); // throws EConvertError when invalid
    static TDateTime encodeTime(int hour, int minute, int second = 0, int msec = 0);
    // Whole days plus milliseconds of the day, the exact form behind every conversion.
    static TDateTime fromDayAndMSecs(qint64 day, qint64 msecsOfDay);

    constexpr double days() const { return m_days; }
    bool isEmpty() const { return m_days == 0.0; }

    QDate toDate() const;
    QTime toTime() const;
    QDateTime toDateTime() const; // local time, no time zone conversion

    qint64 dayNumber() const;  // the whole-day part (toward zero)
    qint64 msecsOfDay() const; // 0 .. 86'399'999, rounded to the millisecond
    TDateTime datePart() const { return TDateTime(double(dayNumber())); }
    TDateTime timePart() const { return fromDayAndMSecs(0, msecsOfDay()); }

    int year() const { return toDate().year(); }
    int month() const { return toDate().month(); }
    int day() const { return toDate().day(); }
    // 1 = Sunday .. 7 = Saturday, as schemes and scheduler tables count.
    int dayOfWeek() const;

    TDateTime addDays(double n) const { return TDateTime(m_days + n); }
    friend TDateTime operator+(TDateTime a, double n) { return a.addDays(n); }
    friend TDateTime operator-(TDateTime a, double n) { return a.addDays(-n); }
    friend double operator-(TDateTime a, TDateTime b) { return a.m_days - b.m_days; }

    friend bool operator==(TDateTime a, TDateTime b) { return a.m_days == b.m_days; }
    friend std::partial_ordering operator<=>(TDateTime a, TDateTime b) {
        return a.m_days <=> b.m_days;
    }

private:
    double m_days = 0.0;
};
