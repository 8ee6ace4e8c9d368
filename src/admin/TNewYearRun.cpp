/*
 * Sets the new default year and then, when asked, recalculates and/or closes it for each employee
 * through TEmployeeRun.
 */
#include "admin/TNewYearRun.h"

#include <algorithm>

void TNewYearRun::Run(int YearCode, TDateTime YearStart, TDateTime YearEnd, TDateTime RunDate,
                      bool Recalculate, bool Close, ProgressToken* Progress) {
    // The default year is set even when neither option is chosen, before the early return.
    m_steps.SetDefaultYear(YearCode);
    const TDateTime asOf = std::min(YearEnd, RunDate);
    if (!Recalculate && !Close)
        return;
    const QString key = QStringLiteral("%1 %2 %3").arg(YearCode).arg(Recalculate).arg(Close);
    m_employees.Run(
        m_steps, key,
        [&](const TRunEmployee& employee) {
            // Recalculate first drops the employee's cached years that are not closed; Close goes
            // to Calculate as CloseYears.
            if (Recalculate)
                m_steps.DeleteClosedYear(employee.EMP_HID);
            m_steps.Calculate(employee, YearStart, YearEnd, asOf, Close);
            return true;
        },
        Progress);
}
