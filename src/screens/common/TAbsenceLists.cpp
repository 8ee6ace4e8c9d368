#include "screens/common/TAbsenceLists.h"

#include "datamodule/JOV_DataModule_Unit.h"

void TAbsenceLists::Refresh() {
    if (DM->cDS_PERIOD.Active())
        DM->Refresh_List(&DM->cDS_PERIOD, QStringLiteral("PRD_CODE"), false);
    else
        DM->Get_PERIOD_LIST();
    if (DM->cDS_TRANSCOD.Active())
        DM->Refresh_List(&DM->cDS_TRANSCOD, QStringLiteral("TRANS_CODE"), false);
    else
        DM->Get_Transaction_Codes();
}
