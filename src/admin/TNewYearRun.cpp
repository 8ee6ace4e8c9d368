#include "TNewYearRun.h"

void TNewYearRun::Run(int YearCode, TDateTime YearStart, TDateTime YearEnd, bool Recalculate,
                      bool Close, const TEmployeeRun::Progress& Report) {
    m_steps.SetDefaultYear(YearCode);
    if (!Recalculate && !Close)
        return;
    const QString key = QStringLiteral("%1 %2 %3").arg(YearCode).arg(Recalculate).arg(Close);
    m_employees.Run(
        m_steps, key,
        [&](const TRunEmployee& employee) {
            if (Recalculate)
                m_steps.DeleteClosedYear(employee.EMP_HID);
            m_steps.Calculate(employee, YearStart, YearEnd, YearEnd, Close);
        },
        Report);
}
