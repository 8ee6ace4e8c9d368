#pragma once

#include "admin/TEmployeeRun.h"
#include "platform/data/Exception.h"

#include <QStringList>
#include <functional>

// The year wizards' steps as a list of what was asked, over a fixed list of employees; one
// employee's calculation may be made to fail.
class RecordingRunSteps : public TEmployeeRunSteps {
public:
    explicit RecordingRunSteps(int employees) {
        for (int i = 1; i <= employees; ++i) {
            TRunEmployee employee;
            employee.EMP_HID = i;
            employee.GRADE_CODE = 1;
            employee.Name = QStringLiteral("Emp %1").arg(i);
            list.append(employee);
        }
    }

    void SetDefaultYear(int YearCode) override {
        calls << QStringLiteral("default %1").arg(YearCode);
    }
    QList<TRunEmployee> Employees() override {
        calls << QStringLiteral("list");
        return list;
    }
    void DeleteClosedYear(int EMP_HID) override {
        calls << QStringLiteral("delete %1").arg(EMP_HID);
    }
    void Calculate(const TRunEmployee& Employee, TDateTime, TDateTime, TDateTime AsOf,
                   bool CloseYears) override {
        if (whileCalculating)
            whileCalculating(Employee.EMP_HID);
        if (Employee.EMP_HID == failAt)
            throw Exception(QStringLiteral("10001|No grade for the employee."));
        calls << QStringLiteral("calculate %1 %2 %3")
                     .arg(Employee.EMP_HID)
                     .arg(AsOf.toDate().toString(Qt::ISODate))
                     .arg(CloseYears ? "close" : "open");
    }

    QList<TRunEmployee> list;
    QStringList calls;
    int failAt = 0;
    // What the user does while an employee is calculated (the wizard takes his input meanwhile).
    std::function<void(int EMP_HID)> whileCalculating;
};
