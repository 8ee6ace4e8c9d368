/*
 * Builds the security scope string for one employee. It loads the employee's JOV_SECEMP rows and
 * the whole JOV_SECGRP table into temporary datasets, passes both to TSecurityGroupWalk::Groups,
 * and formats the result into Scope. The scope guard logs the elapsed time on every exit,
 * including an exception.
 */
#include "datamodule/JOV_DataModule_Unit.h"

#include "datamodule/TSecurityGroupWalk.h"
#include "framework/server/TemporaryDataSet.h"
#include "framework/settings/zrGlobals.h"
#include "framework/settings/zrStopWatch.h"

#include <QScopeGuard>

void TDM::GetSecurityGroups(int EMP_HID, QString& Scope) {
    TzrStopWatch watch;
    watch.Start();
    const auto logAtEnd = qScopeGuard([&] {
        watch.Stop();
        Globals->DebugLog({this}, QStringLiteral(" GetSecurityGroups "), watch.ElapsedText());
    });
    TemporaryDataSet approverRows(m_zrmb, QStringLiteral("cDS_GROUP_List"));
    Load(*approverRows.get(),
         {.requestName = Suffixed(QStringLiteral("cDS_GROUP_List")),
          .sql = QStringLiteral("select * from JOV_SECEMP where EMP_HID=:EMP_HID"),
          .params = {{QStringLiteral("EMP_HID"), Variant(EMP_HID)}}},
         QString());
    TemporaryDataSet groupRows(m_zrmb, QStringLiteral("cDS_pom_SEC"));
    Load(*groupRows.get(),
         {.requestName = Suffixed(QStringLiteral("cDS_pom_SEC")),
          .sql = QStringLiteral("select * from JOV_SECGRP ")},
         QString());
    Scope =
        TSecurityScope::Format(TSecurityGroupWalk::Groups(*approverRows.get(), *groupRows.get()));
}
