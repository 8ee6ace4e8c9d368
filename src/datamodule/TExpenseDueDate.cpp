/*
 * Works out whether an expense falls due within one week, and on which day, from its frequency
 * settings. TExpenseFrequencyColumns finds the columns once and reads a TExpenseFrequency from
 * each current row. TExpenseDueDate::Of then checks the weekly, every-other-week, monthly and
 * period flags in that order, and the first one set decides. Every answer is confined to the given
 * week's days.
 */
#include "datamodule/TExpenseDueDate.h"

#include "framework/settings/JOV_weekNum.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TField.h"
#include "schema/JOV_EXP_FREQUENCY.h"

#include <QDate>
#include <algorithm>
#include <cmath>

namespace {

// A MonthWeek of 4 or above selects the month's last such weekday; values below are clamped into
// 0..3.
constexpr int kLastWeekOfMonth = 4;

std::optional<int> intOf(const TField* field) {
    // A column that was not found, or a null value, reads as unset.
    if (!field || field->IsNull())
        return std::nullopt;
    return field->AsInteger();
}

bool flagOf(const TField* field) {
    // Only the exact text "T" counts as set; a missing column counts as not set.
    return field && field->AsString() == QLatin1String("T");
}

// Days after Monday of a day-list day: Sunday (1, and 0 or empty) is the week's last day.
int daysAfterMonday(std::optional<int> dayId) {
    const int day = dayId.value_or(1);
    // Day 2 (Monday) gives 0 and day 7 (Saturday) gives 5. Any value outside 2..7 gives 6.
    return day >= 2 && day <= 7 ? day - 2 : 6;
}

bool within(TDateTime day, TDateTime first, TDateTime last) {
    return day >= first && day <= last;
}

// The weekday's date in the month, or the month's last such weekday.
TDateTime weekdayOfMonth(int year, int month, std::optional<int> dayId, int which) {
    const TDateTime first = getFirstDayofMonth(month, year);
    const int wanted = daysAfterMonday(dayId);
    const int firstOffset = (first.toDate().dayOfWeek() - 1); // 0 Monday
    // In a month starting on Wednesday (offset 2), a wanted Monday (0) gives (0-2+7)%7 = 5, so the
    // first Monday is the 6th and `which` 1 gives the 13th. The fourth occurrence is at most the
    // 28th, so it always lies in the month.
    const int toFirst = (wanted - firstOffset + 7) % 7;
    if (which < kLastWeekOfMonth)
        return first + toFirst + 7 * which;
    const TDateTime last = getLastDayofMonth(month, year);
    const int lastOffset = last.toDate().dayOfWeek() - 1;
    // The offset steps back from the last day. If the month ends on a Friday (offset 4) and Monday
    // is wanted, the result is the last day minus 4.
    return last - (lastOffset - wanted + 7) % 7;
}

std::optional<TDateTime> monthly(const TExpenseFrequency& f, TDateTime weekStart,
                                 TDateTime weekEnd) {
    // A positive Days selects the weekday rule even when Date is set too. Otherwise a fixed day of
    // at least 1 is required.
    const bool byWeekday = f.Days.value_or(0) > 0;
    if (!byWeekday && f.Date.value_or(0) < 1)
        return std::nullopt;
    // Each month the week touches, in order: a week holds at most two.
    for (const TDateTime inMonth : {weekStart, weekEnd}) {
        const int year = GetYear(inMonth);
        const int month = GetMonth(inMonth);
        const TDateTime due =
            byWeekday ? weekdayOfMonth(year, month, f.Days,
                                       std::clamp(f.MonthWeek.value_or(0), 0, kLastWeekOfMonth))
                      : getFirstDayofMonth(month, year) +
                            (std::min(*f.Date, getDaysInMonth(month, year)) - 1);
        if (within(due, weekStart, weekEnd))
            return due;
    }
    return std::nullopt;
}

std::optional<TDateTime> period(const TExpenseFrequency& f, TDateTime anchor, TDateTime weekStart,
                                TDateTime weekEnd) {
    // Here Date holds the period length in days.
    const int length = f.Date.value_or(0);
    if (length < 1)
        return std::nullopt;
    const double behind = weekStart - anchor;
    // Rounding up picks the first anchor-plus-whole-periods day on or after the week's start. With
    // an anchor of 1 Jan, a length of 10 and a week from 15 Jan, ceil(14/10) = 2 gives 21 Jan. An
    // anchor after the week's start gives the anchor itself.
    const double periods = behind > 0 ? std::ceil(behind / length) : 0;
    const TDateTime due = anchor + periods * length;
    return within(due, weekStart, weekEnd) ? std::optional(due) : std::nullopt;
}

} // namespace

TExpenseFrequencyColumns::TExpenseFrequencyColumns(const TClientDataSet& DataSet)
    : m_flags{DataSet.FindField(JOV_EXP_FREQUENCY::FREQ_WEEK),
              DataSet.FindField(JOV_EXP_FREQUENCY::FREQ_BIWEEK),
              DataSet.FindField(JOV_EXP_FREQUENCY::FREQ_MONTH),
              DataSet.FindField(JOV_EXP_FREQUENCY::FREQ_PERIOD)},
      m_days(DataSet.FindField(JOV_EXP_FREQUENCY::FREQ_DAYS)),
      m_date(DataSet.FindField(JOV_EXP_FREQUENCY::FREQ_DATE)),
      m_monthWeek(DataSet.FindField(JOV_EXP_FREQUENCY::FREQ_MONTH_WEEK)) {}

TExpenseFrequency TExpenseFrequencyColumns::Current() const {
    return {.Weekly = flagOf(m_flags[0]),
            .Biweekly = flagOf(m_flags[1]),
            .Monthly = flagOf(m_flags[2]),
            .Period = flagOf(m_flags[3]),
            .Days = intOf(m_days),
            .Date = intOf(m_date),
            .MonthWeek = intOf(m_monthWeek)};
}

std::optional<TDateTime> TExpenseDueDate::Of(const TExpenseFrequency& Frequency,
                                             std::optional<TDateTime> Anchor, TDateTime WeekStart,
                                             TDateTime WeekEnd) {
    const TDateTime first = WeekStart.datePart();
    const TDateTime last = WeekEnd.datePart();
    // A week cut by the year's start still counts its days from its Monday.
    const TDateTime monday = getFirstDayofWeek(first).datePart();
    const auto inWeek = [&](TDateTime due) -> std::optional<TDateTime> {
        return within(due, first, last) ? std::optional(due) : std::nullopt;
    };
    if (Frequency.Weekly)
        return inWeek(monday + daysAfterMonday(Frequency.Days));
    if (Frequency.Biweekly) {
        // An anchor after the week means the counting has not started yet.
        if (!Anchor || Anchor->datePart() > last)
            return std::nullopt;
        const TDateTime anchorMonday = getFirstDayofWeek(Anchor->datePart()).datePart();
        // The difference between the two Mondays is rounded before taking the parity, so a
        // fractional day difference cannot turn an even week count odd. Mondays of 6 Jan and 20
        // Jan give 2 weeks, which is even, so the expense is due.
        const auto weeks = qint64(std::llround((monday - anchorMonday) / 7));
        if (weeks % 2 != 0)
            return std::nullopt;
        return inWeek(monday + daysAfterMonday(Frequency.Days));
    }
    if (Frequency.Monthly)
        return monthly(Frequency, first, last);
    // A period frequency with no anchor never falls due.
    if (Frequency.Period && Anchor)
        return period(Frequency, Anchor->datePart(), first, last);
    return std::nullopt;
}
