#include "TEmployeeRun.h"

#include "Exception.h"

void TEmployeeRun::Run(TEmployeeRunSteps& Steps, const QString& Key, const Work& DoEmployee,
                       const Progress& Report) {
    if (!m_stopped || Key != m_key) {
        m_key = Key;
        m_next = m_done = m_skipped = 0;
        m_employees.clear();
        m_stopped = false;
        m_employees = Steps.Employees();
    }
    m_stopped = m_cancelled = m_stopRequested = false;
    m_stoppedAt.clear();
    m_reason.clear();
    for (; m_next < m_employees.size(); ++m_next) {
        const TRunEmployee& employee = m_employees[m_next];
        if (Report)
            Report(m_next, Count(), employee.Name);
        try {
            ++(DoEmployee(employee) ? m_done : m_skipped);
        } catch (const std::exception& e) {
            m_stopped = true;
            m_stoppedAt = employee.Name;
            m_reason = messageOf(e);
            throw;
        }
        if (m_stopRequested && m_next + 1 < m_employees.size()) {
            ++m_next;
            m_stopped = m_cancelled = true;
            m_stoppedAt = m_employees[m_next].Name;
            return;
        }
    }
}
