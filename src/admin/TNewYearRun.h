#pragma once

#include "admin/TEmployeeRun.h"

// Carries every employee into a new default year: the default year is stored first, then each
// employee's cache is dropped (Recalculate) and his year calculated as of the run's date (its
// last day once it is over), closing the years before it with Close. A balance cached as of the
// run's date counts the absences still to come as planned, and is refreshed as days pass.
// Dropping the cache keeps closed years, so running it again gives the same balances; a run that
// stopped goes on from the employee it stopped at.
class TNewYearRun {
public:
    explicit TNewYearRun(TEmployeeRunSteps& Steps) : m_steps(Steps) {}

    // RunDate: the server's date and time when the run starts.
    void Run(int YearCode, TDateTime YearStart, TDateTime YearEnd, TDateTime RunDate,
             bool Recalculate, bool Close, ProgressToken* Progress = nullptr);
    const TEmployeeRun& Employees() const { return m_employees; }
    TEmployeeRun& Employees() { return m_employees; }

private:
    TEmployeeRunSteps& m_steps;
    TEmployeeRun m_employees;
};
