#include "RegisterScreenClasses.h"

#include "JOV_frmApprove_TS_Unit.h"
#include "JOV_frmOverTime_params_Unit.h"
#include "JOV_frmParams_Grades_Unit.h"
#include "JOV_frmParams_Work_Shemes_Unit.h"
#include "JOV_frmParams_Years_Unit.h"
#include "JOV_frmPersons_Unit.h"
#include "JOV_frmRecord_Absence_Unit.h"
#include "JOV_frmReview_TMS_Unit.h"
#include "JOV_frmTimeSheet_Entry_Unit.h"
#include "TzrScreenRegistry.h"

void RegisterScreenClasses() {
    // Each screen adds its line here: TzrScreenRegistry::Register<TJOV_frmX>("TJOV_frmX");
    TzrScreenRegistry::Register<TJOV_frmRecord_Absence>(QStringLiteral("TJOV_frmRecord_Absence"));
    TzrScreenRegistry::Register<TJOV_frmTimeSheet_Entry>(QStringLiteral("TJOV_frmTimeSheet_Entry"));
    TzrScreenRegistry::Register<TJOV_frmReview_TMS>(QStringLiteral("TJOV_frmReview_TMS"));
    TzrScreenRegistry::Register<TJOV_frmApprove_TS>(QStringLiteral("TJOV_frmApprove_TS"));
    TzrScreenRegistry::Register<TJOV_frmPersons>(QStringLiteral("TJOV_frmPersons"));
    TzrScreenRegistry::Register<TJOV_frmParams_Work_Shemes>(
        QStringLiteral("TJOV_frmParams_Work_Shemes"));
    TzrScreenRegistry::Register<TJOV_frmParams_Grades>(QStringLiteral("TJOV_frmParams_Grades"));
    TzrScreenRegistry::Register<TJOV_frmParams_Years>(QStringLiteral("TJOV_frmParams_Years"));
    TzrScreenRegistry::Register<TJOV_frmOverTime_params>(QStringLiteral("TJOV_frmOverTime_params"));
}
