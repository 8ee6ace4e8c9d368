#pragma once

#include "platform/data/TDateTime.h"

#include <QString>
#include <functional>

class TClientDataSet;

// The period a submission goes with, narrowed to the employment: the questions asked before a
// week is submitted and what the answers make of the period. A week after the employee's last day
// is refused: its period would end before it starts.
class TSubmitPeriod {
public:
    static const QString StartedThisWeek;
    static const QString FinishedBefore;
    static const QString WeekNotFinished;

    enum class Outcome { Submit, Cancelled, Refused };
    struct Result {
        Outcome outcome = Outcome::Cancelled;
        TDateTime Start;
        TDateTime End;
        QString Refusal; // the message of a refused one
    };

    // `Ask` puts a yes/no question and is true for Yes. EmpEnd is 0 while the employee stays.
    static Result Narrow(TDateTime PeriodStart, TDateTime PeriodEnd, TDateTime EmpStart,
                         TDateTime EmpEnd, TDateTime Today,
                         const std::function<bool(const QString&)>& Ask);
    // Narrow with the employment of the brief panel's employee, the questions put as Yes/No
    // boxes and a refusal shown as a warning.
    static Result AskForEmployee(TDateTime PeriodStart, TDateTime PeriodEnd,
                                 const TClientDataSet& Employee, TDateTime Today);
    // The same ISO week of the same calendar year.
    static bool SameWeek(TDateTime a, TDateTime b);
};
