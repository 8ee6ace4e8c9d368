/*
 * Implements the year wizards' steps by passing each call to the central data module TDM.
 * Employees reloads cDS_Emp_list through Get_Employee_List and copies each row into a
 * TRunEmployee, so a run works on its own list rather than on the live dataset.
 */
#include "admin/TDMEmployeeRunSteps.h"

#include "datamodule/JOV_DataModule_Unit.h"
#include "platform/data/TField.h"

// Updates the module's in-memory Default_Year as well as the value on the server.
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
    // Leaves cDS_Emp_list on its first row after the copy.
    list.First();
    return employees;
}

void TDMEmployeeRunSteps::DeleteClosedYear(int EMP_HID) {
    m_dm.Delete_Closed_Year(EMP_HID);
}

// The employee's own fields and the year bounds go straight to Calculate_Absence_Full; CloseYears
// decides whether the year is closed.
void TDMEmployeeRunSteps::Calculate(const TRunEmployee& Employee, TDateTime YearStart,
                                    TDateTime YearEnd, TDateTime AsOf, bool CloseYears) {
    m_dm.Calculate_Absence_Full(Employee.EMP_HID, Employee.GRADE_CODE, Employee.START_DATE,
                                Employee.END_DATE, YearStart, YearEnd, AsOf, Employee.Anniversary,
                                CloseYears);
}
