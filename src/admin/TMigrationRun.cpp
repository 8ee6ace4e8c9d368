/*
 * Works out the as-of date and the ex-employee test for the migration and runs Calculate for each
 * employee with year closing off, through TEmployeeRun.
 */
#include "admin/TMigrationRun.h"

#include <algorithm>

// A year starting after the wizard's date answers its first day; otherwise the earlier of YearEnd
// and WizardDate, so a finished year answers its end.
TDateTime TMigrationRun::AsOf(TDateTime YearStart, TDateTime YearEnd, TDateTime WizardDate) {
    if (YearStart > WizardDate)
        return YearStart;
    return std::min(YearEnd, WizardDate);
}

bool TMigrationRun::IsExEmployee(TDateTime EndDate, TDateTime WizardDate) {
    return !EndDate.isEmpty() && EndDate <= WizardDate;
}

void TMigrationRun::Run(int YearCode, TDateTime YearStart, TDateTime YearEnd, TDateTime WizardDate,
                        bool ExcludeExEmployees, ProgressToken* Progress) {
    const TDateTime asOf = AsOf(YearStart, YearEnd, WizardDate);
    // The key holds the year and the exclude flag, so changing either starts from the first
    // employee instead of resuming.
    const QString key = QStringLiteral("%1 %2").arg(YearCode).arg(ExcludeExEmployees);
    m_employees.Run(
        m_steps, key,
        [&](const TRunEmployee& employee) {
            // Excluded ex-employees count as skipped.
            if (ExcludeExEmployees && IsExEmployee(employee.END_DATE, WizardDate))
                return false;
            m_steps.Calculate(employee, YearStart, YearEnd, asOf, false);
            return true;
        },
        Progress);
}
