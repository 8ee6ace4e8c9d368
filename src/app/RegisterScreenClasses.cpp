/*
 * Registers every screen class the shell can open under its class name, and installs the
 * master-report printer and the report preview. main calls RegisterScreenClasses after the dialogs
 * are installed and before TzrStartup runs, so all registrations are in place when startup begins.
 */
#include "app/RegisterScreenClasses.h"

#include "admin/JOV_frmBrowse_Wizard_unit.h"
#include "admin/JOV_frmGeneral_Setup_Unit.h"
#include "admin/JOV_frmOverTime_params_Unit.h"
#include "admin/JOV_frmParams_Closed_Year_Unit.h"
#include "admin/JOV_frmParams_Email_Format_Unit.h"
#include "admin/JOV_frmParams_Grades_Unit.h"
#include "admin/JOV_frmParams_Work_Shemes_Unit.h"
#include "admin/JOV_frmParams_Years_Unit.h"
#include "admin/JOV_frmSec_Groups_Unit.h"
#include "admin/JOV_frmSec_User_Access_Unit.h"
#include "admin/JOV_frmSec_User_Profiles_Unit.h"
#include "admin/Parameters_Main.h"
#include "admin/Schedule_Resource_Configuration.h"
#include "reports/JOV_frmReports_Unit.h"
#include "reports/zrReportPreview_Plugin.h"
#include "screens/JOV_frmApprove_Absence_Unit.h"
#include "screens/JOV_frmApprove_EXP_Unit.h"
#include "screens/JOV_frmApprove_TS_Unit.h"
#include "screens/JOV_frmAudit_Unit.h"
#include "screens/JOV_frmExpense_Entry_Unit.h"
#include "screens/JOV_frmExpenses_Types_Unit.h"
#include "screens/JOV_frmExpenses_Unit.h"
#include "screens/JOV_frmPersons_Unit.h"
#include "screens/JOV_frmRecord_Absence_Unit.h"
#include "screens/JOV_frmRequest_Absence_Unit.h"
#include "screens/JOV_frmReview_EXP_Unit.h"
#include "screens/JOV_frmReview_TMS_Unit.h"
#include "screens/JOV_frmTimeSheet_Entry_Unit.h"
#include "screens/JOV_frmToDo_Unit.h"
#include "screens/TimeClock_frmInput_Unit.h"
#include "zrShell/TzrMasterReport.h"
#include "zrShell/TzrScreenRegistry.h"

// Each key string is written out to match the class named in its template argument, so renaming a
// class means renaming its key along with it.
void RegisterScreenClasses() {
    // Each screen adds its line here: TzrScreenRegistry::Register<TJOV_frmX>("TJOV_frmX");
    TzrScreenRegistry::Register<TJOV_frmRecord_Absence>(QStringLiteral("TJOV_frmRecord_Absence"));
    // The absence screens for approval and request, next to the recording screen above.
    TzrScreenRegistry::Register<TJOV_frmApprove_Absence>(QStringLiteral("TJOV_frmApprove_Absence"));
    TzrScreenRegistry::Register<TJOV_frmRequest_Absence>(QStringLiteral("TJOV_frmRequest_Absence"));
    // The time-sheet screens: entry, review and approval.
    TzrScreenRegistry::Register<TJOV_frmTimeSheet_Entry>(QStringLiteral("TJOV_frmTimeSheet_Entry"));
    TzrScreenRegistry::Register<TJOV_frmReview_TMS>(QStringLiteral("TJOV_frmReview_TMS"));
    TzrScreenRegistry::Register<TJOV_frmApprove_TS>(QStringLiteral("TJOV_frmApprove_TS"));
    TzrScreenRegistry::Register<TJOV_frmToDo>(QStringLiteral("TJOV_frmToDo"));
    // TCLOCKIN_frmINPUT keeps its own spelling as its key, without the TJOV_ prefix most keys
    // carry.
    TzrScreenRegistry::Register<TCLOCKIN_frmINPUT>(QStringLiteral("TCLOCKIN_frmINPUT"));
    TzrScreenRegistry::Register<TJOV_frmReports>(QStringLiteral("TJOV_frmReports"));
    TzrScreenRegistry::Register<TJOV_frmAudit>(QStringLiteral("TJOV_frmAudit"));
    // The employees and record-absence screens print the master report through the catalogue.
    TzrMasterReport::Register(&TJOV_frmReports::RunHiddenMasterReport);
    // Every report preview goes through the program's own preview.
    TzrReportPreview::Register();
    // This class has no TJOV_ prefix either, and its key follows it.
    TzrScreenRegistry::Register<TfrmSchedule_Resource_Configuration>(
        QStringLiteral("TfrmSchedule_Resource_Configuration"));
    TzrScreenRegistry::Register<TJOV_frmPersons>(QStringLiteral("TJOV_frmPersons"));
    // The key is the singular name of the class, although its header is
    // JOV_frmExpenses_Types_Unit.
    TzrScreenRegistry::Register<TJOV_frmExpenses_Type>(QStringLiteral("TJOV_frmExpenses_Type"));
    TzrScreenRegistry::Register<TJOV_frmExpenses>(QStringLiteral("TJOV_frmExpenses"));
    TzrScreenRegistry::Register<TJOV_frmExpense_Entry>(QStringLiteral("TJOV_frmExpense_Entry"));
    TzrScreenRegistry::Register<TJOV_frmApprove_EXP>(QStringLiteral("TJOV_frmApprove_EXP"));
    TzrScreenRegistry::Register<TJOV_frmReview_EXP>(QStringLiteral("TJOV_frmReview_EXP"));
    // The parameters main screen, whose key likewise has no TJOV_ prefix.
    TzrScreenRegistry::Register<TfrmParameters_Main>(QStringLiteral("TfrmParameters_Main"));
    // Work_Shemes is spelled as in the class, and the key matches it letter for letter.
    TzrScreenRegistry::Register<TJOV_frmParams_Work_Shemes>(
        QStringLiteral("TJOV_frmParams_Work_Shemes"));
    TzrScreenRegistry::Register<TJOV_frmParams_Grades>(QStringLiteral("TJOV_frmParams_Grades"));
    TzrScreenRegistry::Register<TJOV_frmParams_Years>(QStringLiteral("TJOV_frmParams_Years"));
    // The plural Closed_Years is the class name, although its header is
    // JOV_frmParams_Closed_Year_Unit.
    TzrScreenRegistry::Register<TJOV_frmParams_Closed_Years>(
        QStringLiteral("TJOV_frmParams_Closed_Years"));
    TzrScreenRegistry::Register<TJOV_frmBrowse_Wizard>(QStringLiteral("TJOV_frmBrowse_Wizard"));
    TzrScreenRegistry::Register<TJOV_frmOverTime_params>(QStringLiteral("TJOV_frmOverTime_params"));
    TzrScreenRegistry::Register<TJOV_frmGeneral_Setup>(QStringLiteral("TJOV_frmGeneral_Setup"));
    TzrScreenRegistry::Register<TJOV_frmParams_Email_Format>(
        QStringLiteral("TJOV_frmParams_Email_Format"));
    // The security screens for groups, user profiles and user access, registered last.
    TzrScreenRegistry::Register<TJOV_frmSec_Groups>(QStringLiteral("TJOV_frmSec_Groups"));
    TzrScreenRegistry::Register<TJOV_frmSec_User_Profiles>(
        QStringLiteral("TJOV_frmSec_User_Profiles"));
    TzrScreenRegistry::Register<TJOV_frmSec_User_Access>(QStringLiteral("TJOV_frmSec_User_Access"));
}
