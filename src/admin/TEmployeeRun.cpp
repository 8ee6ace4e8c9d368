#include "TEmployeeRun.h"

#include "Exception.h"

void TEmployeeRun::Run(TEmployeeRunSteps& Steps, const QString& Key, const Work& DoEmployee,
                       const Progress& Report) {
    if (!m_stopped || Key != m_key) {
        m_key = Key;
        m_next = 0;
        m_employees.clear();
        m_stopped = false;
        m_employees = Steps.Employees();
    }
    m_stopped = false;
    m_stoppedAt.clear();
    m_reason.clear();
    for (; m_next < m_employees.size(); ++m_next) {
        const TRunEmployee& employee = m_employees[m_next];
        if (Report)
            Report(m_next, Count(), employee.Name);
        try {
            DoEmployee(employee);
        } catch (const std::exception& e) {
            m_stopped = true;
            m_stoppedAt = employee.Name;
            m_reason = messageOf(e);
            throw;
        }
    }
}
