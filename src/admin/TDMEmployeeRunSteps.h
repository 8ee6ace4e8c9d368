#pragma once

#include "admin/TEmployeeRun.h"

class TDM;

// The year wizards' steps on the central data module: the employee list of cDS_Emp_list and the
// balance engine with its closed-year cache.
class TDMEmployeeRunSteps : public TEmployeeRunSteps {
public:
    explicit TDMEmployeeRunSteps(TDM& Module) : m_dm(Module) {}

    void SetDefaultYear(int YearCode) override;
    QList<TRunEmployee> Employees() override;
    void DeleteClosedYear(int EMP_HID) override;
    void Calculate(const TRunEmployee& Employee, TDateTime YearStart, TDateTime YearEnd,
                   TDateTime AsOf, bool CloseYears) override;

private:
    TDM& m_dm;
};
