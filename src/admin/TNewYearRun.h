#pragma once

#include "TEmployeeRun.h"

// Carries every employee into a new default year: the default year is stored first, then each
// employee's cache is dropped (Recalculate) and his year calculated as of its last day, closing
// it with Close. Dropping the cache keeps closed years, so running it again gives the same
// balances; a run that stopped goes on from the employee it stopped at.
class TNewYearRun {
public:
    explicit TNewYearRun(TEmployeeRunSteps& Steps) : m_steps(Steps) {}

    void Run(int YearCode, TDateTime YearStart, TDateTime YearEnd, bool Recalculate, bool Close,
             const TEmployeeRun::Progress& Report = {});
    const TEmployeeRun& Employees() const { return m_employees; }

private:
    TEmployeeRunSteps& m_steps;
    TEmployeeRun m_employees;
};
