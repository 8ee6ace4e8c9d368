#pragma once

#include "platform/data/TDateTime.h"
#include "screens/TSubmitState.h"

#include <QString>

class TDM;

// The week a sheet entry screen shows (its data module's current week) and the period of it the
// employee submits.
class TSheetWeek {
public:
    explicit TSheetWeek(TDM& DataModule) : m_dm(DataModule) {}

    TDateTime PeriodStart;
    TDateTime PeriodEnd;
    int WeekNo = 0;

    // The module's current week, whole.
    void Read();
    // The employee narrows the period to submit: false when he submits none.
    bool AskSubmitPeriod();
    // Whether the period may be submitted; WholeWeekMessage shown when the state asks for it.
    TSubmitState SubmitState(bool MaySubmit, const QString& WholeWeekMessage) const;
    // The sheet stored for the period in the submitted-week details (its IdField), -1 for none.
    static int StoredSheet(const char* IdField);

private:
    TDM& m_dm;
};
