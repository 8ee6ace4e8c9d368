/*
 * Runs a piece of work over each employee of a list and keeps its place, so a run stopped by a
 * failure or a cancel can resume. Run reloads the list from the steps unless the last run stopped
 * under the same key, then counts each employee as done or skipped by what the work returns.
 */
#include "admin/TEmployeeRun.h"

#include "platform/data/Exception.h"
#include "platform/os/ProgressToken.h"

void TEmployeeRun::Run(TEmployeeRunSteps& Steps, const QString& Key, const Work& DoEmployee,
                       ProgressToken* Progress) {
    // Only a stopped run with the same key keeps its list, counts and m_next; e.g. a failure at
    // the fourth of ten employees resumes at index 3 under the same key.
    if (!m_stopped || Key != m_key) {
        m_key = Key;
        m_next = m_done = m_skipped = 0;
        m_employees.clear();
        m_stopped = false;
        m_employees = Steps.Employees();
    }
    // Without a token the calls go to a local one, so the loop needs no null checks.
    ProgressToken unwatched;
    ProgressToken& progress = Progress ? *Progress : unwatched;
    m_stopped = m_cancelled = false;
    m_stoppedAt.clear();
    m_reason.clear();
    progress.Start(QStringLiteral("employees"), Count());
    for (; m_next < m_employees.size(); ++m_next) {
        const TRunEmployee& employee = m_employees[m_next];
        progress.Say(employee.Name);
        // Reports m_next employees as finished out of Count before this employee's work starts.
        progress.Step(m_next, Count());
        try {
            ++(DoEmployee(employee) ? m_done : m_skipped);
        } catch (const std::exception& e) {
            m_stopped = true;
            m_stoppedAt = employee.Name;
            m_reason = messageOf(e);
            // m_next stays on the failed employee so a resumed run retries him; the exception goes
            // on to the caller.
            throw;
        }
        // The cancel is checked only once an employee's work is finished and is ignored on the
        // last employee, which finishes normally; m_next is advanced so the resumed run starts at
        // the following employee.
        if (progress.Cancelled() && m_next + 1 < m_employees.size()) {
            ++m_next;
            m_stopped = m_cancelled = true;
            m_stoppedAt = m_employees[m_next].Name;
            progress.Step(m_next, Count());
            return;
        }
    }
    progress.Finish();
}
