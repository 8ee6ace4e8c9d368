#include "JOV_DataModule_Unit.h"

#include "Clock.h"
#include "TField.h"
#include "zrGlobals.h"

namespace {

const QString kAuditGenerator = QStringLiteral("JOV_AUDIT_G_NEW_REC");

} // namespace

void TDM::OpenAudit() {
    Load(cDS_Audit,
         {.requestName = Suffixed(QStringLiteral("cDS_Audit")),
          .sql = QStringLiteral("select * from JOV_AUDIT"),
          .packetRecords = 0},
         QStringLiteral(" OpenAudit "));
}

int TDM::Audit_Message(const QString& AType, const QString& AUser, const QString& ADesc,
                       const QString& ASource, const QString& AAction) {
    OpenAudit();
    NewRecord(&cDS_Audit, QStringLiteral("AUDITID"), kAuditGenerator);
    cDS_Audit.FieldByName(QStringLiteral("ADATE"))
        ->setAsDateTime(Get_DatabaseDateTime().datePart());
    cDS_Audit.FieldByName(QStringLiteral("ATIME"))
        ->setAsDateTime(Clock::instance().now().timePart());
    cDS_Audit.FieldByName(QStringLiteral("AUSER"))->setAsString(AUser);
    cDS_Audit.FieldByName(QStringLiteral("AACTION"))->setAsString(AAction);
    cDS_Audit.FieldByName(QStringLiteral("ASOURCE"))->setAsString(ASource);
    cDS_Audit.FieldByName(QStringLiteral("ADESC"))->setAsString(ADesc);
    cDS_Audit.FieldByName(QStringLiteral("ATYPE"))->setAsString(AType);
    cDS_Audit.Post();
    return cDS_Audit.ChangeCount() > 0 ? cDS_Audit.ApplyUpdates(0) : 0;
}

int TDM::Audit_ApplyUpdates(TClientDataSet* DataSet, int MaxErrors, const QString& Caption) {
    Q_UNUSED(Caption);
    return DataSet->ChangeCount() > 0 ? DataSet->ApplyUpdates(MaxErrors) : 0;
}
