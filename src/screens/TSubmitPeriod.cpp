/*
 * Decides, before a week is submitted, which period goes with it, given the employee's start and
 * end of employment and today's date. Narrow works on plain dates and asks its questions through a
 * callback, so it needs no dialogs. AskForEmployee reads the dates from the employee data set,
 * asks through Yes/No boxes and shows a refusal as a warning. The result carries the outcome and a
 * start that may have moved; the end is passed through as given.
 */
#include "screens/TSubmitPeriod.h"

#include "framework/settings/JOV_weekNum.h"
#include "platform/data/DelphiFormat.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TField.h"
#include "platform/ui/Dialogs.h"

const QString TSubmitPeriod::StartedThisWeek = QStringLiteral(
    "You are not allowed to submit a week before you started to work.\r\nCorrect then problem?");
const QString TSubmitPeriod::FinishedBefore =
    QStringLiteral("You are not allowed to submit a week after you finished.");
const QString TSubmitPeriod::WeekNotFinished = QStringLiteral(
    "You are about to submit week that hasn't finished yet.\r\nWould you like to continue?");

bool TSubmitPeriod::SameWeek(TDateTime a, TDateTime b) {
    // The calendar year is compared too, so two days of one ISO week that straddle New Year count
    // as different weeks.
    return getWeekNumEU(a) == getWeekNumEU(b) && GetYear(a) == GetYear(b);
}

TSubmitPeriod::Result TSubmitPeriod::Narrow(TDateTime PeriodStart, TDateTime PeriodEnd,
                                            TDateTime EmpStart, TDateTime EmpEnd, TDateTime Today,
                                            const std::function<bool(const QString&)>& Ask) {
    // Starts as Cancelled with the period unchanged, so each early return below reports a cancel
    // without further setup.
    Result result{Outcome::Cancelled, PeriodStart, PeriodEnd, {}};
    // Starting on the period's first day or before it leaves nothing to correct.
    if (!EmpStart.isEmpty() && SameWeek(EmpStart, PeriodStart) &&
        EmpStart.datePart() > PeriodStart.datePart()) {
        // A No cancels the whole submission, not just the correction.
        if (!Ask(StartedThisWeek))
            return result;
        // For example, a week from Monday the 5th with a start on Wednesday the 7th is submitted
        // from the 7th; only the date part is kept.
        result.Start = EmpStart.datePart();
    }
    // The check is against the start as possibly moved, so a last day before it means the period
    // would end before it begins. An empty EmpEnd skips the check.
    if (!EmpEnd.isEmpty() && EmpEnd.datePart() < result.Start.datePart()) {
        result.outcome = Outcome::Refused;
        result.Refusal =
            FinishedBefore +
            QStringLiteral("\r\nYour last working day was %1.")
                .arg(DelphiFormat::FormatDateTime(QStringLiteral("dd/mm/yyyy"), EmpEnd));
        return result;
    }
    // A period in today's week needs one more Yes; a No cancels.
    if (SameWeek(result.Start, Today) && !Ask(WeekNotFinished))
        return result;
    result.outcome = Outcome::Submit;
    return result;
}

TSubmitPeriod::Result TSubmitPeriod::AskForEmployee(TDateTime PeriodStart, TDateTime PeriodEnd,
                                                    const TClientDataSet& Employee,
                                                    TDateTime Today) {
    // An inactive or empty data set gives empty dates, which Narrow treats as no start limit and
    // no end limit.
    const bool known = Employee.Active() && !Employee.IsEmpty();
    const auto day = [&](const char* name) {
        return known ? Employee.FieldByName(QLatin1String(name))->AsDateTime() : TDateTime();
    };
    const Result period = Narrow(
        PeriodStart, PeriodEnd, day("START_DATE"), day("END_DATE"), Today,
        [](const QString& question) {
            return Dialogs::messageDlg(question, DialogKind::Confirmation,
                                       DialogButton::Yes | DialogButton::No) == DialogButton::Yes;
        });
    // Only a refusal is shown here; the questions were already put by the callback.
    if (period.outcome == Outcome::Refused)
        Dialogs::messageDlg(period.Refusal, DialogKind::Warning, DialogButton::Ok);
    return period;
}
