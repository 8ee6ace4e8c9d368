#pragma once

#include "platform/data/TDateTime.h"

#include <QList>
#include <QString>
#include <functional>

class ProgressToken;

// One employee as a run over every employee sees him.
struct TRunEmployee {
    int EMP_HID = 0;
    int GRADE_CODE = 0;
    TDateTime START_DATE;
    TDateTime END_DATE;
    bool Anniversary = false; // the years count from the employee's start (YEARS_SYSTEM "F")
    QString Name;             // SURNAME, a blank, FIRSTNAME
};

// What the year wizards ask of the data module.
class TEmployeeRunSteps {
public:
    virtual ~TEmployeeRunSteps() = default;
    virtual void SetDefaultYear(int YearCode) = 0;
    virtual QList<TRunEmployee> Employees() = 0;
    // Drops the employee's cached years that are not closed.
    virtual void DeleteClosedYear(int EMP_HID) = 0;
    virtual void Calculate(const TRunEmployee& Employee, TDateTime YearStart, TDateTime YearEnd,
                           TDateTime AsOf, bool CloseYears) = 0;
};

// Works through every employee in list order, telling the progress token which employee is in
// hand and how many of the list are done. A failure stops the run at that employee and passes on;
// a cancel of the token stops it once the employee in hand is done, so every employee's work is
// whole. The next run with the same key goes on from where it stopped over the same list, so
// nobody is done twice. Any other key, or a finished run, starts again from the first.
class TEmployeeRun {
public:
    // False when the employee was skipped rather than done.
    using Work = std::function<bool(const TRunEmployee&)>;

    void Run(TEmployeeRunSteps& Steps, const QString& Key, const Work& DoEmployee,
             ProgressToken* Progress);

    // Employees done and skipped since the run over this list began.
    int Done() const { return m_done; }
    int Skipped() const { return m_skipped; }
    int Count() const { return int(m_employees.size()); }
    bool Stopped() const { return m_stopped; }
    // Stopped because the token was cancelled, not by a failure.
    bool Cancelled() const { return m_cancelled; }
    // The employee the last run stopped at (after a cancel: the next one to do), and why.
    const QString& StoppedAt() const { return m_stoppedAt; }
    const QString& Reason() const { return m_reason; }

private:
    QString m_key;
    QList<TRunEmployee> m_employees;
    int m_next = 0;
    int m_done = 0;
    int m_skipped = 0;
    bool m_stopped = false;
    bool m_cancelled = false;
    QString m_stoppedAt;
    QString m_reason;
};
