/*
 * Holds the week of a sheet entry screen. Read takes the period from the data module's Week_Start
 * and Week_End and numbers it from the first day. AskSubmitPeriod lets the employee change the
 * period before submitting. SubmitState judges the period against the active year, and StoredSheet
 * reads the submission's sheet id.
 */
#include "screens/TSheetWeek.h"

#include "datamodule/JOV_DM_COM_Unit.h"
#include "datamodule/JOV_DataModule_Unit.h"
#include "framework/settings/JOV_weekNum.h"
#include "platform/data/TField.h"
#include "platform/ui/Dialogs.h"
#include "screens/TSubmitPeriod.h"

void TSheetWeek::Read() {
    PeriodStart = m_dm.Week_Start;
    PeriodEnd = m_dm.Week_End;
    WeekNo = getWeekNumEU(PeriodStart);
}

bool TSheetWeek::AskSubmitPeriod() {
    const TSubmitPeriod::Result period = TSubmitPeriod::AskForEmployee(
        PeriodStart, PeriodEnd, m_dm.cDS_Brief_Emp_Details, m_dm.Get_DatabaseDateTime());
    // Any outcome other than Submit leaves the period as it was and returns false.
    if (period.outcome != TSubmitPeriod::Outcome::Submit)
        return false;
    PeriodStart = period.Start;
    PeriodEnd = period.End;
    return true;
}

TSubmitState TSheetWeek::SubmitState(bool MaySubmit, const QString& WholeWeekMessage) const {
    const TSubmitState state = TSubmitState::Of(PeriodStart, PeriodEnd, m_dm.Year_Active_Start,
                                                m_dm.Year_Active_End, MaySubmit);
    // The message appears every time the computed state asks for it, so any call can open a
    // dialog.
    if (state.ShowMessage)
        Dialogs::showMessage(WholeWeekMessage);
    return state;
}

int TSheetWeek::StoredSheet(const char* IdField) {
    const TClientDataSet& sheet = DM_COM->cDS_SubmitWeek_Details;
    const int id = sheet.Active() && !sheet.IsEmpty()
                       ? sheet.FieldByName(QLatin1String(IdField))->AsInteger()
                       : 0;
    // A missing or empty submission row, or an id of 0 or less, gives -1.
    return id > 0 ? id : -1;
}
