/*
 * Reports a refused security change in two ways. It shows an error box with the fixed message,
 * plus the store's reason after a blank line when there is one, and it writes an "E" audit entry
 * with the data module's Current_FullName and the action.
 */
#include "admin/TSecurityStoreFailure.h"

#include "datamodule/JOV_DataModule_Unit.h"
#include "platform/ui/Dialogs.h"

const QString TSecurityStoreFailure::Message = QStringLiteral(
    "Com object failed. Changes have not been applied.\r\nFor more information, see log file.");

void TSecurityStoreFailure::Report(TDM& DataModule, const QString& Action, const QString& Reason) {
    Dialogs::messageDlg(Reason.isEmpty() ? Message : Message + QStringLiteral("\r\n\r\n") + Reason,
                        DialogKind::Error, DialogButton::Ok);
    DataModule.Audit_Message(QStringLiteral("E"), DataModule.Current_FullName,
                             QStringLiteral("Security COM failed"), QStringLiteral("COM Security"),
                             Action);
}
