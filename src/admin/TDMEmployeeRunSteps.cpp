#include "admin/TDMEmployeeRunSteps.h"

#include "datamodule/JOV_DataModule_Unit.h"
#include "datamodule/TClosedYearBatch.h"
#include "platform/data/TField.h"

namespace {

// Employees whose cache one call drops.
constexpr int kDroppedAtOnce = 100;

} // namespace

TDMEmployeeRunSteps::TDMEmployeeRunSteps(TDM& Module) : m_dm(Module) {}

TDMEmployeeRunSteps::~TDMEmployeeRunSteps() = default;

void TDMEmployeeRunSteps::SetDefaultYear(int YearCode) {
    m_dm.Set_Default_Year(YearCode);
    m_dm.Default_Year = YearCode;
}

QList<TRunEmployee> TDMEmployeeRunSteps::Employees() {
    QList<TRunEmployee> employees;
    TClientDataSet& list = m_dm.cDS_Emp_list;
    m_dm.Get_Employee_List();
    const auto field = [&list](const char* name) { return list.FieldByName(QLatin1String(name)); };
    for (list.First(); !list.Eof(); list.Next())
        employees.append({.EMP_HID = field("EMP_HID")->AsInteger(),
                          .GRADE_CODE = field("GRADE_CODE")->AsInteger(),
                          .START_DATE = field("START_DATE")->AsDateTime(),
                          .END_DATE = field("END_DATE")->AsDateTime(),
                          .Anniversary = field("YEARS_SYSTEM")->AsString() == QLatin1String("F"),
                          .Name = field("SURNAME")->AsString() + QLatin1Char(' ') +
                                  field("FIRSTNAME")->AsString()});
    list.First();
    m_list.clear();
    for (const TRunEmployee& employee : std::as_const(employees))
        m_list.append(employee.EMP_HID);
    m_dropped.clear();
    return employees;
}

// The employee's cache and that of those after him in the list, up to a call's worth; dropping
// one ahead of his turn loses nothing, as a balance works it out again when asked.
void TDMEmployeeRunSteps::DeleteClosedYear(int EMP_HID) {
    if (m_dropped.contains(EMP_HID))
        return;
    const qsizetype at = m_list.indexOf(EMP_HID);
    if (at < 0) {
        m_dm.Delete_Closed_Year(EMP_HID);
        return;
    }
    QList<int> next;
    for (qsizetype i = at; i < m_list.size() && next.size() < kDroppedAtOnce; ++i)
        if (!m_dropped.contains(m_list[i]))
            next.append(m_list[i]);
    m_dm.Delete_Closed_Year(next);
    for (const int emp : std::as_const(next))
        m_dropped.insert(emp);
}

void TDMEmployeeRunSteps::Calculate(const TRunEmployee& Employee, TDateTime YearStart,
                                    TDateTime YearEnd, TDateTime AsOf, bool CloseYears) {
    if (!m_stores)
        m_stores = std::make_unique<TClosedYearBatch>(m_dm);
    m_dm.Calculate_Absence_Full(Employee.EMP_HID, Employee.GRADE_CODE, Employee.START_DATE,
                                Employee.END_DATE, YearStart, YearEnd, AsOf, Employee.Anniversary,
                                CloseYears);
}

void TDMEmployeeRunSteps::Store() {
    if (!m_stores)
        return;
    const auto batch = std::move(m_stores);
    batch->Write();
}
