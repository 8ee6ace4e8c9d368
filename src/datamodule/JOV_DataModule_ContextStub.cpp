#include "JOV_DataModule_Unit.h"

// Stands in for the log-in context until its loading is merged.
void TDM::SetGlobalUserSettingByUser(const QString& UserName) {
    Q_UNUSED(UserName);
}

void TDM::SetGlobalUserSettingByCard(const QString& CardNumber) {
    Q_UNUSED(CardNumber);
}
