#pragma once

#include "platform/data/TDateTime.h"

#include <optional>

class TClientDataSet;
class TField;

// When a recurring expense falls due within one week. FREQ_DAYS is a day of the day list
// (1 Sunday .. 7 Saturday; 0 or empty counts as Sunday), FREQ_DATE a day of the month or a period
// in days, FREQ_MONTH_WEEK 0..3 the first to fourth such weekday of a month and 4 the last one.
struct TExpenseFrequency {
    bool Weekly = false;
    bool Biweekly = false;
    bool Monthly = false;
    bool Period = false;
    std::optional<int> Days = std::nullopt;
    std::optional<int> Date = std::nullopt;
    std::optional<int> MonthWeek = std::nullopt;
};

// The frequency columns of a dataset, found once, read from its current row.
class TExpenseFrequencyColumns {
public:
    explicit TExpenseFrequencyColumns(const TClientDataSet& DataSet);
    TExpenseFrequency Current() const;

private:
    const TField* m_flags[4];
    const TField* m_days;
    const TField* m_date;
    const TField* m_monthWeek;
};

class TExpenseDueDate {
public:
    // The day in WeekStart .. WeekEnd on which the expense falls due; nullopt when it does not
    // fall due in that week. Anchor is the type's TYPE_NEXT_TRG: the week counting starts from
    // its week for every other week, and a period falls on it and every whole period after it.
    // A fixed day past a month's end falls on the month's last day; every month the week touches
    // counts.
    static std::optional<TDateTime> Of(const TExpenseFrequency& Frequency,
                                       std::optional<TDateTime> Anchor, TDateTime WeekStart,
                                       TDateTime WeekEnd);
};
