/*
 * Loads the data module's lookup lists and single records from the server into client datasets,
 * and runs a few one-off queries and deletes. Most methods hand Load a target dataset and a
 * request, plus a debug label. The request carries a request name (usually the dataset's name
 * passed through Suffixed), optional SQL with named parameters, key fields and a packet size. Each
 * method then reports whether the dataset got rows. Overloads without a dataset argument fill a
 * fixed member dataset, while those taking Into fill the caller's. Methods that create a dataset
 * for the caller destroy it if loading throws, and TemporaryDataSet holds the result of a query
 * that is reduced to a single value.
 */
#include "datamodule/JOV_DataModule_Unit.h"

#include "framework/server/TemporaryDataSet.h"
#include "framework/server/zrmb_Interface.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/Exception.h"
#include "platform/data/TField.h"
#include "schema/JOV_ADDRESS.h"
#include "schema/JOV_EMPWG.h"
#include "schema/JOV_EXP_FREQUENCY.h"
#include "schema/JOV_EXP_TYPE.h"
#include "schema/JOV_YEARS.h"

#include <array>

namespace {

// Pads the operation name with a space on each side for the label passed to Load, so "Get_Days"
// gives " Get_Days ".
QString label(const char* operation) {
    return QLatin1Char(' ') + QLatin1String(operation) + QLatin1Char(' ');
}

// Has no where clause: the filtered Get_Employee_List appends " where " and a group condition to
// it, and the unfiltered overload uses it as is.
const QString kEmployeeListSql = QStringLiteral(
    "select EMP_HID, emp_num, SURNAME, FIRSTNAME, START_DATE, END_DATE, DAYSLEFT, HRSLEFT, "
    "DAYS_SYSTEM, YEARS_SYSTEM, EMP_ACTIVE, GRADE_CODE, LOC_CODE from JOV_EMPLOYEE");

// The left joins keep employees whose grade or department code has no match; their DESCRIPT and
// DEPT_DESC come back null instead of the employee being dropped.
const QString kEmployeeListGradeDeptSql = QStringLiteral(
    "select e.EMP_HID, e.emp_num, e.SURNAME, e.FIRSTNAME, e.START_DATE, e.END_DATE, e.DAYSLEFT, "
    "e.EMP_ACTIVE, e.DAYS_SYSTEM, e.YEARS_SYSTEM, e.GRADE_CODE, e.LOC_CODE, g.DESCRIPT, "
    "d.DEPT_DESC from JOV_EMPLOYEE e left join JOV_GRADES g on (g.GRADE_CODE = e.grade_code) "
    "left join JOV_DEPTHEAD d on (d.DEPT_CODE = e.DEPT_CODE)");

// Shared by Get_Brief_Emp_Details and Get_Brief_Emp_Details_View, which differ only in the dataset
// they fill.
const QString kBriefEmployeeSql = QStringLiteral(
    "select e.EMP_NUM, e.SURNAME, e.FIRSTNAME, e.START_DATE, e.END_DATE, e.EMAIL, e.DAYS_SYSTEM, "
    "e.YEARS_SYSTEM, g.DESCRIPT, d.DEPT_DESC from JOV_EMPLOYEE e left join JOV_GRADES g on "
    "(g.GRADE_CODE = e.GRADE_CODE) left join JOV_DEPTHEAD d on (d.DEPT_CODE = e.DEPT_CODE) "
    "where e.EMP_HID = :EMP_HID");

// Shared by both Get_Grades_Detail overloads; GRADE_CODE is bound as a parameter, not spliced into
// the text.
const QString kGradeSql = QStringLiteral("select * from JOV_GRADES where GRADE_CODE = :GRADE_CODE");

// The employees or groups who may use an expense type (security) or receive it by frequency,
// with the names joined from `join`.
QString expenseItemsSql(bool security, const char* names, const char* join, const char* isGroup) {
    // The flag picks the table and its key column together: true reads JOV_SEC_ITEMS by
    // SECITEM_CODE, false reads JOV_FREQ_ITEMS by FREQITEM_CODE.
    const QLatin1String table(security ? "JOV_SEC_ITEMS" : "JOV_FREQ_ITEMS");
    const QLatin1String key(security ? "SECITEM_CODE" : "FREQITEM_CODE");
    // arg fills %1..%5 in the order table, key, names, join, isGroup, so the callers' column list,
    // join text and group flag become literal SQL; only TYPE_CODE stays a bound parameter.
    return QStringLiteral("select i.%2, %3 from %1 i inner join %4 inner join JOV_EXP_TYPE t on "
                          "(t.TYPE_CODE = i.TYPE_CODE) where i.ISGROUP = '%5' and i.TYPE_CODE = "
                          ":TYPE_CODE")
        .arg(table, key, QLatin1String(names), QLatin1String(join), QLatin1String(isGroup));
}

} // namespace

bool TDM::Get_Jobcode_List() {
    Load(cDS_JOBCODE_List,
         {.requestName = Suffixed(cDS_JOBCODE_List.Name()),
          .sql = QStringLiteral("select * from JOV_JOBCODE")},
         label("Get_Jobcode_List"));
    // Load is not wrapped here, so anything it throws reaches the caller; false means only that
    // the dataset has no rows.
    return !cDS_JOBCODE_List.IsEmpty();
}

bool TDM::Get_OverTime_List(int Kind) {
    // Indexed by Kind: 0 weekdays, 1 Saturday, 2 Sunday, 3 bank holidays, each a provider relation
    // chosen by name.
    static const std::array<QString, 4> relations = {
        QStringLiteral("OVERTIME_WEEK"), QStringLiteral("OVERTIME_SATURDAY"),
        QStringLiteral("OVERTIME_SUNDAY"), QStringLiteral("OVERTIME_BANK_HOLIDAY")};
    // Keeps Kind within 0..3 before indexing; for example, Kind 4 throws "There is no kind 4 of
    // overtime bands" rather than reading past the array.
    if (Kind < 0 || Kind >= int(relations.size()))
        throw Exception(QStringLiteral("There is no kind %1 of overtime bands").arg(Kind));
    // No SQL is given: the relation name alone selects what is loaded, and the label is fixed
    // rather than built by label().
    Load(cDS_OverTime, {.requestName = relations[size_t(Kind)]}, QStringLiteral(" cDS_OverTime"));
    return !cDS_OverTime.IsEmpty();
}

// Looks one level down only. s2 is the employee's group and s1 its parent, so only employees whose
// group has GroupID as parent come back, not employees placed in GroupID itself.
bool TDM::GetSubGroup_Emp_List(int GroupID) {
    Load(cDS_employees_by_Con,
         {.requestName = Suffixed(cDS_employees_by_Con.Name()),
          .sql = QStringLiteral(
              "select e.emp_hid, e.SURNAME, e.FIRSTNAME from JOV_EMPLOYEE e inner join JOV_SECGRP "
              "s2 on (s2.GROUP_ID = e.group_id) inner join JOV_SECGRP s1 on (s1.GROUP_ID = "
              "s2.parent_id) where s1.GROUP_ID = :GROUP_ID"),
          .params = {{QStringLiteral("GROUP_ID"), GroupID}}},
         label("GetSubGroup_Emp_List"));
    return !cDS_employees_by_Con.IsEmpty();
}

// No SQL is given: the provider relation defines the query, and EMP_HID is named as the key field.
bool TDM::Consultant_List() {
    Load(cDS_Consultant_Users_List,
         {.keyFields = QStringLiteral("EMP_HID"),
          .requestName = QStringLiteral("rel_c_Consultant_List")},
         label("Consultant_List"));
    return !cDS_Consultant_Users_List.IsEmpty();
}

// The key field comes from the JOV_EMPWG schema constant rather than a string literal.
bool TDM::Get_EMP_WorkGroup_List(int EMP_HID) {
    Load(cDS_EMPWG_List,
         {.keyFields = JOV_EMPWG::EMP_HID,
          .requestName = Suffixed(cDS_EMPWG_List.Name()),
          .sql = QStringLiteral("select * from JOV_EMPWG where EMP_HID = :EMP_HID"),
          .params = {{QStringLiteral("EMP_HID"), EMP_HID}}},
         label("Get_EMP_WorkGroup_List"));
    return !cDS_EMPWG_List.IsEmpty();
}

bool TDM::Get_WorkGroup_List() {
    Load(cDS_WORKGRP_List,
         {.requestName = Suffixed(cDS_WORKGRP_List.Name()),
          .sql = QStringLiteral("select * from JOV_WORKGRP")},
         label("Get_WorkGroup_List"));
    return !cDS_WORKGRP_List.IsEmpty();
}

bool TDM::Get_Employee_List(const QString& GroupList) {
    return Get_Employee_List(cDS_Emp_list, GroupList);
}

bool TDM::Get_Employee_List(TClientDataSet& Into, const QString& GroupList) {
    // InCondition builds a GROUP_ID condition from GroupList together with its own parameters. Its
    // sql goes after " where " and its params go into the same request, so the text and the
    // bindings stay in step.
    const TSecurityScope::Condition scope =
        TSecurityScope::InCondition(QStringLiteral("GROUP_ID"), GroupList);
    // This request sets no requestName, unlike most loaders in this file.
    Load(Into,
         {.keyFields = QStringLiteral("EMP_HID"),
          .sql = kEmployeeListSql + QStringLiteral(" where ") + scope.sql,
          .params = scope.params},
         QStringLiteral(" Get_Employee_List - filtered "));
    return !Into.IsEmpty();
}

bool TDM::Get_Employee_List() {
    return Get_Employee_List(cDS_Emp_list);
}

bool TDM::Get_Employee_List(TClientDataSet& Into) {
    Load(Into, {.keyFields = QStringLiteral("EMP_HID"), .sql = kEmployeeListSql},
         label("Get_Employee_List"));
    return !Into.IsEmpty();
}

bool TDM::Get_Employee_List_GR_DEP(const QString& GroupList) {
    // The column is qualified as e.GROUP_ID because the joined query aliases the employee table as
    // e.
    const TSecurityScope::Condition scope =
        TSecurityScope::InCondition(QStringLiteral("e.GROUP_ID"), GroupList);
    Load(cDS_Emp_List_GR_DEP,
         {.keyFields = QStringLiteral("EMP_HID"),
          .sql = kEmployeeListGradeDeptSql + QStringLiteral(" where ") + scope.sql,
          .params = scope.params},
         QStringLiteral(" Get_Employee_List (grade,departments)"));
    return !cDS_Emp_List_GR_DEP.IsEmpty();
}

bool TDM::Get_Employee_List_GR_DEP() {
    Load(cDS_Emp_List_GR_DEP,
         {.keyFields = QStringLiteral("EMP_HID"), .sql = kEmployeeListGradeDeptSql},
         QStringLiteral(" Get_Employee_List (grade,departments)"));
    return !cDS_Emp_List_GR_DEP.IsEmpty();
}

bool TDM::GetExtended_Location() {
    Load(cDS_LOC_SPEC,
         {.requestName = Suffixed(cDS_LOC_SPEC.Name()),
          .sql = QStringLiteral(
              "select * from JOV_LOC_SPEC where LOC_CODE is null order by SPEC_CODE")},
         label("GetExtended_Location"));
    return !cDS_LOC_SPEC.IsEmpty();
}

bool TDM::Get_Location_List() {
    return Get_Location_List(cDS_Location_List);
}

bool TDM::Get_Location_List(TClientDataSet& Into) {
    // The request name follows Into's name, so each target dataset gets its own suffixed request.
    Load(Into,
         {.requestName = Suffixed(Into.Name()),
          .sql = QStringLiteral("select * from JOV_LOCATION order by LOC_DESC")},
         label("Get_Location_List"));
    return !Into.IsEmpty();
}

bool TDM::Get_Emp_Location_List(int EMP_HID) {
    Load(cDS_EMPLOC_List,
         {.requestName = Suffixed(cDS_EMPLOC_List.Name()),
          .sql = QStringLiteral("select * from JOV_EMPLOC where EMP_HID = :EMP_HID"),
          .params = {{QStringLiteral("EMP_HID"), EMP_HID}}},
         label("Get_Emp_Location_List"));
    return !cDS_EMPLOC_List.IsEmpty();
}

bool TDM::Get_Users_EXP(int TypeCode, bool Security) {
    // Employee entries (ISGROUP 'F') with surname and first name. For example, Security=false
    // reads JOV_FREQ_ITEMS, with ITEM_ID matched to JOV_EMPLOYEE.EMP_HID.
    Load(cDS_User,
         {.requestName = QStringLiteral("cDS_User_xx"),
          .sql = expenseItemsSql(Security, "e.SURNAME, e.FIRSTNAME",
                                 "JOV_EMPLOYEE e on (e.EMP_HID = i.ITEM_ID)", "F"),
          .params = {{QStringLiteral("TYPE_CODE"), TypeCode}}},
         label("Get_Users_EXP"));
    return !cDS_User.IsEmpty();
}

bool TDM::Get_GROUPS_Exp(int TypeCode, bool Security) {
    // Group entries (ISGROUP 'T'): here ITEM_ID is matched to a JOV_SECGRP GROUP_ID rather than to
    // an employee.
    Load(cDS_Group,
         {.requestName = QStringLiteral("cDS_GROUP"),
          .sql = expenseItemsSql(Security, "g.DESCRIPT", "JOV_SECGRP g on (g.GROUP_ID = i.ITEM_ID)",
                                 "T"),
          .params = {{QStringLiteral("TYPE_CODE"), TypeCode}}},
         label("Get_GROUPS_Exp"));
    return !cDS_Group.IsEmpty();
}

int TDM::GetEMPADDR_Detail(int EMP_HID, int AddrType) {
    // Binds EMP_HID to the EMP_DETAILS parameter, asks for a packet of one record, and returns
    // RecordCount, so the caller gets a count rather than a flag.
    Load(cDS_Address_detail,
         {.requestName = QStringLiteral("rel_EMP_ADDR"),
          .params = {{QStringLiteral("EMP_DETAILS"), EMP_HID},
                     {QStringLiteral("ADDR_TYPE"), AddrType}},
          .packetRecords = 1},
         label("GetEMPADDR_Detail"));
    return cDS_Address_detail.RecordCount();
}

bool TDM::Get_Employee_Detail(int EMP_HID) {
    // The provider was asked for once, at creation; only its parameter changes.
    TzrStopWatch& watch = Globals->StopWatch;
    watch.Start();
    // Closed before the parameter changes, so Open fetches again with the new EMP_DETAILS value
    // instead of keeping the previous employee.
    cDS_Emp_Details.Close();
    cDS_Emp_Details.Params().ParamByName(QStringLiteral("EMP_DETAILS")).setAsInteger(EMP_HID);
    cDS_Emp_Details.setPacketRecords(1);
    cDS_Emp_Details.Open();
    watch.Stop();
    // Logs the elapsed time under the same kind of label Load is given elsewhere, since this
    // method bypasses Load.
    Globals->DebugLog({this}, label("Get_Employee_Detail"), watch.ElapsedText());
    return !cDS_Emp_Details.IsEmpty();
}

// Returns a new dataset that the caller owns and must release.
TClientDataSet* TDM::GetUsers_List(int GroupID) {
    const QString relation = QStringLiteral("rel_c_getUser_list_by_Group");
    // The dataset is named after the relation; from here until the return this method is
    // responsible for destroying it.
    TClientDataSet* users = NewDataSet(relation);
    try {
        Load(*users,
             {.keyFields = QStringLiteral("EMP_HID"),
              .requestName = relation,
              .params = {{QStringLiteral("GROUP_ID"), GroupID}}},
             QStringLiteral("DM.GetUsers_List "));
        // Runs only after Load succeeded and adds the relation's virtual fields to the loaded
        // dataset, using both connection names from Globals.
        m_zrmb.AddVirtualFields(users, relation, Globals->DuriruziziConnectionName, true,
                                Globals->ConnectionName);
    } catch (...) {
        Destroy_Dataset(users);
        throw;
    }
    return users;
}

bool TDM::Get_Grades_Detail(int GradeCode) {
    QString byKeys;
    // SetUseKeyFieldsOnUpdate writes the extra provider parameters into byKeys, and they travel
    // with the request as extraParams alongside the GRADE_CODE key field.
    TdmZRMB::SetUseKeyFieldsOnUpdate(true, QString(), byKeys);
    Load(cDS_Grades_Detail,
         {.keyFields = QStringLiteral("GRADE_CODE"),
          .requestName = Suffixed(cDS_Grades_Detail.Name()),
          .sql = kGradeSql,
          .extraParams = byKeys,
          .params = {{QStringLiteral("GRADE_CODE"), GradeCode}},
          .packetRecords = 1},
         label("Get_Grades_Detail"));
    return !cDS_Grades_Detail.IsEmpty();
}

TClientDataSet* TDM::Get_Grades_Detail(int GradeCode, bool NewDataSet) {
    Q_UNUSED(NewDataSet) // tells the overloads apart: this one always makes a dataset
    QString byKeys;
    TdmZRMB::SetUseKeyFieldsOnUpdate(true, QString(), byKeys);
    // this-> is needed because the bool parameter NewDataSet hides the member function of the same
    // name.
    TClientDataSet* grade = this->NewDataSet(QStringLiteral("result"));
    // Any throw from Load destroys the new dataset before rethrowing; on success the caller owns
    // it.
    try {
        Load(*grade,
             {.keyFields = QStringLiteral("GRADE_CODE"),
              .requestName = Suffixed(QStringLiteral("result")),
              .sql = kGradeSql,
              .extraParams = byKeys,
              .params = {{QStringLiteral("GRADE_CODE"), GradeCode}},
              .packetRecords = 1},
             label("Get_Grades_Detail"));
    } catch (...) {
        Destroy_Dataset(grade);
        throw;
    }
    return grade;
}

bool TDM::Get_Grades_Lsit(bool AllVersions) {
    return Get_Grades_Lsit(cDS_Grades_List, AllVersions);
}

bool TDM::Get_Grades_Lsit(TClientDataSet& Into, bool AllVersions) {
    // AllVersions true lists every grade and includes PARENT_GRADE_CODE; false keeps only grades
    // with a null parent and leaves that column out. Both lists are ordered by description.
    const QString sql =
        AllVersions
            ? QStringLiteral("select GRADE_CODE, DESCRIPT, ANNUAL, CARRYFWD, UNSICK, ABBREVIATE, "
                             "PARENT_GRADE_CODE, DAYS_SYSTEM from JOV_GRADES order by descript")
            : QStringLiteral("select GRADE_CODE, DESCRIPT, ANNUAL, CARRYFWD, UNSICK, ABBREVIATE, "
                             "DAYS_SYSTEM from JOV_GRADES where PARENT_GRADE_CODE is null order "
                             "by descript");
    Load(Into, {.requestName = Suffixed(Into.Name()), .sql = sql}, label("Get_Grades_Lsit"));
    return !Into.IsEmpty();
}

bool TDM::Get_Grades_Lsit() {
    // With no argument, only grades with a null parent are listed.
    return Get_Grades_Lsit(false);
}

bool TDM::Get_ServiceYears(int GradeCode) {
    Load(cDS_ServiceYears,
         {.requestName = Suffixed(cDS_ServiceYears.Name()),
          .sql = QStringLiteral(
              "select * from JOV_GRDSERV where GRADE_CODE = :GRADE_CODE order by YEARS"),
          .params = {{QStringLiteral("GRADE_CODE"), GradeCode}}},
         label("Get_ServiceYears"));
    return !cDS_ServiceYears.IsEmpty();
}

bool TDM::Delete_ServiceYears(int GradeCode) {
    try {
        // Runs a delete through Load with execute set, reusing cDS_ServiceYears' request name; no
        // rows are expected back.
        Load(cDS_ServiceYears,
             {.requestName = Suffixed(cDS_ServiceYears.Name()),
              .sql = QStringLiteral("delete from JOV_GRDSERV where GRADE_CODE=:GRADE_CODE"),
              .params = {{QStringLiteral("GRADE_CODE"), GradeCode}},
              .execute = true},
             label("Delete_ServiceYears"));
        // True means the statement ran without throwing, not that any rows were deleted.
        return true;
    } catch (const std::exception& e) {
        Globals->LogException(LogSender(this), e);
        return false;
    }
}

void TDM::Delete_Grade(int GradeCode) {
    Variant audit;
    // Asks the JOV_AUDIT_G_NEW_REC generator for one new id; the delete is not attempted without
    // it.
    m_zrmb.GenerateUniqueID(QStringLiteral("JOV_AUDIT_G_NEW_REC"), 1, audit);
    if (!audit.hasValue())
        throw Exception(QStringLiteral("No audit number came for the grade's deletion"));
    // The database's time, not the client's, is split into the date and time audit parameters.
    const TDateTime now = Get_DatabaseDateTime();
    // A one-off command dataset named like cDS_Query, held by TemporaryDataSet for this scope
    // only.
    TemporaryDataSet command(m_zrmb, cDS_Query.Name());
    // Executes rel_Delete_GRADE with the audit fields and the grade. AUSER is the full name, or
    // the user name when the full name is empty.
    Load(*command.get(),
         {.requestName = QStringLiteral("rel_Delete_GRADE"),
          .params = {{QStringLiteral("AUDITID"), audit},
                     {QStringLiteral("ADATE"), now.datePart()},
                     {QStringLiteral("ATIME"), now.timePart()},
                     {QStringLiteral("AUSER"),
                      Current_FullName.isEmpty() ? Current_USER_NAME : Current_FullName},
                     {QStringLiteral("GRADE_CODE"), GradeCode}},
          .execute = true},
         label("Delete_Grade"));
}

bool TDM::Get_Transaction_Codes() {
    Load(cDS_TRANSCOD,
         {.requestName = Suffixed(cDS_TRANSCOD.Name()),
          .sql = QStringLiteral("select * from JOV_TRANSCOD order by DESCRIPT")},
         label("Get_Transaction_Codes"));
    return !cDS_TRANSCOD.IsEmpty();
}

bool TDM::Get_Transaction_Staus() {
    Load(cDS_TRANS_STATUS,
         {.requestName = Suffixed(cDS_TRANS_STATUS.Name()),
          .sql = QStringLiteral("select * from JOV_TRANS_STATUS")},
         label("Get_Transaction_Staus"));
    return !cDS_TRANS_STATUS.IsEmpty();
}

bool TDM::Get_Transaction(int TransHid) {
    return Get_Transaction(cDS_TRANSACT, TransHid);
}

bool TDM::Get_Transaction(TClientDataSet& Into, int TransHid) {
    // Asks for a packet of one record, since the request selects by a single TRANS_HID.
    Load(Into,
         {.requestName = Suffixed(Into.Name()),
          .sql = QStringLiteral("select * from JOV_TRANSACT where TRANS_HID = :TRANS_HID"),
          .params = {{QStringLiteral("TRANS_HID"), TransHid}},
          .packetRecords = 1},
         label("Get_Transaction"));
    return !Into.IsEmpty();
}

bool TDM::Get_TRANSACTION_LIST(int EMP_HID, TDateTime FromDate, TDateTime ToDate) {
    return Get_TRANSACTION_LIST(cDS_TRANSACT_List, EMP_HID, FromDate, ToDate);
}

bool TDM::Get_TRANSACTION_LIST(TClientDataSet& Into, int EMP_HID, TDateTime FromDate,
                               TDateTime ToDate) {
    // Only transactions wholly inside FromDate..ToDate count. For example, with a range of days
    // 30..60, an absence on days 28..33 is left out because it starts before FromDate.
    Load(Into,
         {.requestName = Suffixed(Into.Name()),
          .sql = QStringLiteral("select * from JOV_TRANSACT where EMP_HID = :EMP_HID and "
                                "START_DATE >= :FROM_DATE and END_DATE <= :TO_DATE"),
          .params = {{QStringLiteral("EMP_HID"), EMP_HID},
                     {QStringLiteral("FROM_DATE"), FromDate},
                     {QStringLiteral("TO_DATE"), ToDate}}},
         label("Get_TRANSACTION_LIST"));
    return !Into.IsEmpty();
}

bool TDM::Get_PERIOD_LIST() {
    Load(cDS_PERIOD,
         {.requestName = Suffixed(cDS_PERIOD.Name()),
          .sql = QStringLiteral("select * from JOV_PERIOD")},
         label("Get_PERIOD_LIST"));
    return !cDS_PERIOD.IsEmpty();
}

bool TDM::Get_EMFIELD(int ModuleCode) {
    // Returns fields that belong to no licence (null LICENCE_CODE) together with those for
    // ModuleCode.
    Load(cDS_EMFIELD,
         {.requestName = Suffixed(cDS_EMFIELD.Name()),
          .sql = QStringLiteral("select * from JOV_EMFIELD where LICENCE_CODE is null or "
                                "LICENCE_CODE = :LICENCE_CODE"),
          .params = {{QStringLiteral("LICENCE_CODE"), ModuleCode}}},
         label("Get_EMFIELD"));
    return !cDS_EMFIELD.IsEmpty();
}

bool TDM::Get_Entitlement_Detail(int EmpYearCode) {
    Load(cDS_Entitlement_Detail,
         {.requestName = Suffixed(cDS_Entitlement_Detail.Name()),
          .sql = QStringLiteral("select * from JOV_EMPYEAR where EMPYEAR_CODE = :EMPYEAR_CODE"),
          .params = {{QStringLiteral("EMPYEAR_CODE"), EmpYearCode}}},
         label("Get_Entitlement_Detail"));
    return !cDS_Entitlement_Detail.IsEmpty();
}

bool TDM::Get_ACCRUE_Unit_List() {
    Load(cDS_ACCRUE_Unit,
         {.requestName = Suffixed(cDS_ACCRUE_Unit.Name()),
          .sql = QStringLiteral("select * from JOV_ACCRUE_UNIT")},
         label("Get_ACCRUE_Unit_List"));
    return !cDS_ACCRUE_Unit.IsEmpty();
}

bool TDM::Get_ADDRESS_TYPE_List() {
    return Get_ADDRESS_TYPE_List(cDS_ADDR_TYPE_List);
}

bool TDM::Get_ADDRESS_TYPE_List(TClientDataSet& Into) {
    // The request name alone selects the relation: there is no suffix and no SQL.
    Load(Into, {.requestName = QStringLiteral("ADDRESS_TYPE")}, label("Get_ADDRESS_TYPE_List"));
    return !Into.IsEmpty();
}

bool TDM::Get_Schemes() {
    return Get_Schemes(cDS_SCHEMES_list);
}

bool TDM::Get_Schemes(TClientDataSet& Into) {
    // Only top-level schemes, those with a null PARENT_SCHEME_CODE.
    Load(Into,
         {.requestName = Suffixed(Into.Name()),
          .sql = QStringLiteral("select * from JOV_SCHEMES where PARENT_SCHEME_CODE is null")},
         label("Get_Schemes"));
    return !Into.IsEmpty();
}

bool TDM::Get_Scheme_Details(int SchemeCode) {
    // The day pattern runs in the order of its rows.
    Load(cDS_SCHEMEDT_list,
         {.requestName = Suffixed(cDS_SCHEMEDT_list.Name()),
          .sql = QStringLiteral("select * from JOV_SCHEMEDT where SCHEME_CODE = :SCHEME_CODE "
                                "order by SCHEMEDT_CODE"),
          .params = {{QStringLiteral("SCHEME_CODE"), SchemeCode}}},
         label("Get_Scheme_Details"));
    return !cDS_SCHEMEDT_list.IsEmpty();
}

bool TDM::Get_Days() {
    return Get_Days(cDS_DAY_List);
}

bool TDM::Get_Days(TClientDataSet& Into) {
    Load(
        Into,
        {.requestName = Suffixed(Into.Name()), .sql = QStringLiteral("select * from JOV_DAY_DESC")},
        label("Get_Days"));
    return !Into.IsEmpty();
}

bool TDM::Get_Department_List() {
    return Get_Department_List(cDS_Department_List);
}

bool TDM::Get_Department_List(TClientDataSet& Into) {
    Load(Into,
         {.requestName = Suffixed(Into.Name()),
          .sql = QStringLiteral("select * from JOV_DEPTHEAD order by DEPT_DESC")},
         label("Get_Department_List"));
    return !Into.IsEmpty();
}

bool TDM::Get_Sex_List() {
    Load(cDS_Sex_List,
         {.requestName = Suffixed(cDS_Sex_List.Name()),
          .sql = QStringLiteral("select * from JOV_EMPSEX")},
         label("Get_Sex_List"));
    return !cDS_Sex_List.IsEmpty();
}

bool TDM::Get_Status_List() {
    return Get_Status_List(cDS_STATUS_List);
}

bool TDM::Get_Status_List(TClientDataSet& Into) {
    Load(Into,
         {.requestName = Suffixed(Into.Name()), .sql = QStringLiteral("select * from JOV_STATUS")},
         label("Get_Status_List"));
    return !Into.IsEmpty();
}

bool TDM::Get_Marital_List() {
    Load(cDS_Marital_List,
         {.requestName = Suffixed(cDS_Marital_List.Name()),
          .sql = QStringLiteral("select * from JOV_MARITAL")},
         label("Get_Marital_List"));
    return !cDS_Marital_List.IsEmpty();
}

bool TDM::Get_Titles_List() {
    Load(cDS_Titles_List,
         {.requestName = Suffixed(cDS_Titles_List.Name()),
          .sql = QStringLiteral("select * from JOV_TITLES")},
         label("Get_Titles_List"));
    return !cDS_Titles_List.IsEmpty();
}

bool TDM::Get_Job_List() {
    return Get_Job_List(cDS_Job_List);
}

bool TDM::Get_Job_List(TClientDataSet& Into) {
    Load(Into,
         {.requestName = Suffixed(Into.Name()), .sql = QStringLiteral("select * from JOV_JOB")},
         label("Get_Job_List"));
    return !Into.IsEmpty();
}

bool TDM::Get_Brief_Emp_Details(int EMP_HID) {
    Load(cDS_Brief_Emp_Details,
         {.requestName = Suffixed(cDS_Brief_Emp_Details.Name()),
          .sql = kBriefEmployeeSql,
          .params = {{QStringLiteral("EMP_HID"), EMP_HID}},
          .packetRecords = 1},
         label("Get_Brief_Emp_Details"));
    return !cDS_Brief_Emp_Details.IsEmpty();
}

bool TDM::Get_Brief_Emp_Details_View(int EMP_HID) {
    Load(cDS_Brief_Emp_Details_View,
         {.requestName = Suffixed(cDS_Brief_Emp_Details_View.Name()),
          .sql = kBriefEmployeeSql,
          .params = {{QStringLiteral("EMP_HID"), EMP_HID}},
          .packetRecords = 1},
         label("Get_Brief_Emp_Details_View"));
    return !cDS_Brief_Emp_Details_View.IsEmpty();
}

bool TDM::Get_OverLappingYears(int YearCode, QString& Text, TDateTime FromDate, TDateTime ToDate) {
    // Cleared first, so a false return always leaves Text empty.
    Text.clear();
    TemporaryDataSet years(m_zrmb, QStringLiteral("cDS_OverLappingYears"));
    // An overlap test: another year overlaps when it starts on or before ToDate and ends on or
    // after FromDate, and YearCode itself is excluded. For example, a range of days 10..20 against
    // a year of days 15..40 matches.
    Load(*years.get(),
         {.requestName = Suffixed(years->Name()),
          .sql = QStringLiteral("select YEAR_CODE, DESCRIPT, YEAR_START, YEAR_END from JOV_YEARS "
                                "where YEAR_CODE <> :YEAR_CODE and YEAR_START <= :TO_DATE and "
                                "YEAR_END >= :FROM_DATE order by YEAR_START"),
          .params = {{QStringLiteral("YEAR_CODE"), YearCode},
                     {QStringLiteral("TO_DATE"), ToDate},
                     {QStringLiteral("FROM_DATE"), FromDate}}},
         label("Get_OverLappingYears"));
    // Descriptions are joined in YEAR_START order, each followed by a space; two overlaps give "A
    // B ", trailing space included.
    for (years->First(); !years->Eof(); years->Next())
        Text += years->FieldByName(JOV_YEARS::DESCRIPT)->AsString() + QLatin1Char(' ');
    return !Text.isEmpty();
}

int TDM::Get_Grade_In_Use(int GradeCode) {
    TemporaryDataSet total(m_zrmb, QStringLiteral("cDS_Grade_In_Use"));
    // count() returns one row even when no employee has the grade, so TOTAL is read without an
    // emptiness check; 0 means the grade is unused.
    Load(*total.get(),
         {.requestName = Suffixed(total->Name()),
          .sql = QStringLiteral("select count(GRADE_CODE) as TOTAL from JOV_EMPLOYEE where "
                                "GRADE_CODE = :GRADE_CODE"),
          .params = {{QStringLiteral("GRADE_CODE"), GradeCode}},
          .packetRecords = 1},
         label("Get_Grade_In_Use"));
    return total->FieldByName(QStringLiteral("TOTAL"))->AsInteger();
}

bool TDM::Get_AddressHasName(int AddrType) {
    TemporaryDataSet address(m_zrmb, QStringLiteral("cDS_AddressHasName"));
    Load(*address.get(),
         {.requestName = Suffixed(address->Name()),
          .sql =
              QStringLiteral("select ADDR_HAS_NAME from JOV_ADDRESS where ADDR_CODE = :ADDR_CODE"),
          .params = {{QStringLiteral("ADDR_CODE"), AddrType}},
          .packetRecords = 1},
         label("Get_AddressHasName"));
    // True only when exactly one row exists and its ADDR_HAS_NAME is "T"; an unknown code gives
    // false rather than an error.
    return address->RecordCount() == 1 &&
           address->FieldByName(JOV_ADDRESS::ADDR_HAS_NAME)->AsString() == QLatin1String("T");
}

bool TDM::Get_Expense_frequency_List() {
    // These expense loaders use fixed "new_" request names instead of Suffixed and take their key
    // fields from the schema constants.
    Load(cDS_Exp_FREQ_List,
         {.keyFields = JOV_EXP_FREQUENCY::FREQ_CODE,
          .requestName = QStringLiteral("new_cDS_Exp_FREQ_List"),
          .sql = QStringLiteral("select * from JOV_EXP_FREQUENCY")},
         label("Get_Expense_frequency_List"));
    return !cDS_Exp_FREQ_List.IsEmpty();
}

bool TDM::Get_Expense_Type_Details(int TypeCode) {
    Load(cDS_EXP_TYPE_DETAILS,
         {.keyFields = JOV_EXP_TYPE::TYPE_CODE,
          .requestName = QStringLiteral("new_cDS_EXP_TYPE_DETAILS"),
          .sql = QStringLiteral("select * from JOV_EXP_TYPE where TYPE_CODE = :TYPE_CODE"),
          .params = {{QStringLiteral("TYPE_CODE"), TypeCode}}},
         label("Get_Expense_Type_Details"));
    return !cDS_EXP_TYPE_DETAILS.IsEmpty();
}

bool TDM::Get_Expense_Type_List() {
    // Limits the list to the code, the description and the two flags.
    Load(cDS_EXP_TYPE_List,
         {.keyFields = JOV_EXP_TYPE::TYPE_CODE,
          .requestName = QStringLiteral("new_cDS_EXP_TYPE_List"),
          .sql = QStringLiteral(
              "select TYPE_CODE, TYPE_DESC, TYP_HAS_SEC, TYP_HAS_FREQ from JOV_EXP_TYPE")},
         label("Get_Expense_Type_List"));
    return !cDS_EXP_TYPE_List.IsEmpty();
}
