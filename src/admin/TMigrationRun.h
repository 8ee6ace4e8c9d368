#pragma once

#include "admin/TEmployeeRun.h"

// Recalculates every employee's default year after the data moved to a new database, without
// closing any year, so a run again after a failure is safe; it goes on from the employee it
// stopped at.
class TMigrationRun {
public:
    explicit TMigrationRun(TEmployeeRunSteps& Steps) : m_steps(Steps) {}

    // The year as of the wizard's date: its end once over, its first day while still to come.
    static TDateTime AsOf(TDateTime YearStart, TDateTime YearEnd, TDateTime WizardDate);
    // Gone by the wizard's date (which has a time of day, so an end today is gone).
    static bool IsExEmployee(TDateTime EndDate, TDateTime WizardDate);

    void Run(int YearCode, TDateTime YearStart, TDateTime YearEnd, TDateTime WizardDate,
             bool ExcludeExEmployees, ProgressToken* Progress = nullptr);
    const TEmployeeRun& Employees() const { return m_employees; }
    TEmployeeRun& Employees() { return m_employees; }

private:
    TEmployeeRunSteps& m_steps;
    TEmployeeRun m_employees;
};
