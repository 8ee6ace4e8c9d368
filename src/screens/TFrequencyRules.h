#pragma once

#include <QString>
#include <functional>

class TClientDataSet;

// What the frequency editor does to the current row of a frequency list: the kind chosen by its
// four "T"/"F" flags, the monthly choice between a day of the month ("&Day :") and a weekday of
// the month ("T&he "), the defaults of a new row, what a save clears, and the summary text.
class TFrequencyRules {
public:
    enum class Kind { None, Period, Weekly, Biweekly, Monthly };
    // The week words of FREQ_MONTH_WEEK 0..4.
    static const QStringList WeekWords;

    explicit TFrequencyRules(TClientDataSet& Row) : m_row(Row) {}

    Kind kind() const;
    // Sets the chosen kind's flag "T" and the others "F", then shows the kind.
    void ChooseKind(Kind kind);
    // Follows the row: a monthly row by weekday when it has a day, by date otherwise; a monthly
    // row then has its day of the month brought into 1..31.
    void ShowKind();
    bool ByWeekday() const { return m_byWeekday; }
    void SelectByDate();
    void SelectByWeekday();
    void SetMonthWeek(int index);
    // A new row, once described, is weekly with its day and date at 0.
    void NewRowDefaults();
    // Clears the monthly field the selection does not use.
    void PrepareSave();
    // "every Monday once in a week." and the like; DayName gives a day id's name.
    QString Summary(const std::function<QString(int dayId)>& DayName) const;

private:
    void edit();
    void post();
    void ClampMonthDate();

    TClientDataSet& m_row;
    bool m_byWeekday = false;
};
