/*
 * Refreshes the data module's period list and then its transaction codes, each by its key field
 * (PRD_CODE, TRANS_CODE) when already open, or loads it when not.
 */
#include "screens/common/TAbsenceLists.h"

#include "datamodule/JOV_DataModule_Unit.h"

void TAbsenceLists::Refresh(TDM& DataModule) {
    if (DataModule.cDS_PERIOD.Active())
        DataModule.Refresh_List(&DataModule.cDS_PERIOD, QStringLiteral("PRD_CODE"), false);
    else
        DataModule.Get_PERIOD_LIST();
    if (DataModule.cDS_TRANSCOD.Active())
        DataModule.Refresh_List(&DataModule.cDS_TRANSCOD, QStringLiteral("TRANS_CODE"), false);
    else
        DataModule.Get_Transaction_Codes();
}
