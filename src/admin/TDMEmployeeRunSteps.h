#pragma once

#include "admin/TEmployeeRun.h"

#include <QSet>
#include <memory>

class TClosedYearBatch;
class TDM;

// The year wizards' steps on the central data module: the employee list of cDS_Emp_list and the
// balance engine with its closed-year cache. The cache of the employees next in the list is
// dropped in one call, and their years are stored several employees at a time.
class TDMEmployeeRunSteps : public TEmployeeRunSteps {
public:
    explicit TDMEmployeeRunSteps(TDM& Module);
    ~TDMEmployeeRunSteps() override;

    void SetDefaultYear(int YearCode) override;
    QList<TRunEmployee> Employees() override;
    void DeleteClosedYear(int EMP_HID) override;
    void Calculate(const TRunEmployee& Employee, TDateTime YearStart, TDateTime YearEnd,
                   TDateTime AsOf, bool CloseYears) override;
    void Store() override;

private:
    TDM& m_dm;
    QList<int> m_list;   // the employees of the run, in order
    QSet<int> m_dropped; // those whose cache was dropped since the list was read
    std::unique_ptr<TClosedYearBatch> m_stores;
};
