#pragma once

#include "datamodule/JOV_AbsenceSummary_Unit.h"
#include "datamodule/TProviderLoader.h"
#include "datamodule/TSchemePattern.h"
#include "datamodule/TSecurityScope.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TDataSource.h"
#include "platform/data/TDateTime.h"
#include "platform/mail/MimeMessage.h"
#include "platform/mail/SmtpClient.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TAbsencePlugin;
class TClosedYearBatch;
class TDMBalanceSource;
class TEntitlementReads;
struct TSheetTable;
class TdmScheduleCOM_ConfData;
class TdmZRMB;
class TReportQuery;
class TzrSQL;

// The central data module: the program's shared client datasets and their data sources, the
// logged-in user's context, and the load, save, audit and security operations that screens call.
// One exists per log-in attempt, reachable through DM while it lives. Every server read follows
// one pattern (Load): close, ask the connection module for a provider, set the parameters by
// name, open, and time itself into the debug log under the operation's own name.
class TDM : public QObject {
    Q_OBJECT
public:
    // Creates the components and the absence plug-in; it reads nothing of the database, since a
    // server serves nothing but the log-on before a user has logged on. A step that raises ends the
    // creation: Application::Tag() becomes 1 and the user is told; the object itself stays usable
    // for destruction. The absence plug-in is looked for in `pluginFolder` (the program's folder
    // when empty).
    TDM(QObject* Owner, TdmZRMB& ConnectionModule, const QString& pluginFolder = QString());
    ~TDM() override;
    // The rest of the creation, once the user has logged on: the scheduler's configuration module
    // (which reads the scheduler's settings), the set-up record and its default
    // year, the rounding, the active year, the server's week, the SELECT builder and the prepared
    // datasets. Fails as the creation does.
    void LoadAfterLogOn();

    TdmZRMB& ConnectionModule() const { return m_zrmb; }
    TAbsencePlugin& AbsencePlugin() const { return *m_plugin; }

    // ---- The data-method pattern -----------------------------------------------------------
    using TRequest = TProviderLoader::TRequest;
    // Runs the pattern on `DataSet` and writes the debug line `label` (none when empty) with the
    // elapsed time. Errors pass to the caller.
    void Load(TClientDataSet& DataSet, const TRequest& request, const QString& label);
    // Requests read once together (see TProviderLoader::LoadTogether).
    void LoadTogether(const QList<TProviderLoader::TRead>& reads, const QString& label);
    // `name` followed by a suffix that no other request of this run has.
    QString Suffixed(const QString& name);
    // A dataset owned by the module for the caller, who releases it with Destroy_Dataset.
    TClientDataSet* NewDataSet(const QString& name);

    // ---- Dataset helpers -------------------------------------------------------------------
    QString Get_Unique_Suffix();
    int NewRecord(TClientDataSet* DataSet, const QString& KeyField, const QString& Generator);
    bool Refresh_List(TClientDataSet* DataSet, const QString& KeyField, bool GoLast);
    void Refresh_Full_Dataset(TClientDataSet* DataSet, bool ReopenSelf);
    void CopyDataSet(TClientDataSet* Source, TClientDataSet* Target);
    void AddRecordToDataset(TClientDataSet* Source, TClientDataSet* Target, bool FromFirst);
    void CopyDatasetStructure(TClientDataSet* Source, TClientDataSet* Target, bool Create);
    // Drops the provider entry, frees the dataset and clears the variable; never raises.
    bool Destroy_Dataset(TClientDataSet*& DataSet);
    TDateTime Get_DatabaseDateTime();
    TReconcileAction ClientDataSetReconcileError(TClientDataSet& DataSet, TReconcileError& E,
                                                 TUpdateKind UpdateKind);

    // ---- Life cycle, user context, set-up record and years ----------------------------------
    bool logOff();
    void SetGlobalUserSettingByUser(const QString& UserName);
    void SetGlobalUserSettingByCard(const QString& CardNumber);
    bool Get_Setup();
    bool Set_Default_Year(int YearCode);
    int Get_Round_ABS();
    bool Set_Round_ABS(int Decimals);
    int Get_Round_TC();
    bool Set_Round_TC(int Minutes);
    // The set-up's last employee number (JOV_SETUP.LAST_EMP_NUMBER), -1 when unreadable.
    int Get_Last_Employee_Num();
    // The highest number of JOV_EMPLOYEE.EMP_NUM and its number of digits.
    int Get_Last_Employee_Num(int& Digits);
    bool Set_Last_Employee_Num(int Value);
    // Moves the set-up's last employee number on by one on the server and returns it: a number
    // given to one caller only.
    int Take_Last_Employee_Num();
    // "###,##0" with ".#" per decimal: "," and "." are placeholders the number formatter
    // localises.
    static QString AbsenceNumberFormat(int Decimals);
    void Get_Year_Active(bool Refresh, bool GoToDefault, QString& Description);
    // The same years into a screen's own list, which no other screen shows: the module's active
    // year stays.
    void Get_Year_Active(TClientDataSet& Into, bool Refresh, bool GoToDefault,
                         QString& Description);
    // The employee's anniversary years from StartDate until EndDate (when 0, the server's date
    // and time to the nearest whole day).
    void Get_Year_Active(int EMP_HID, bool Refresh, QString& Description, TDateTime StartDate,
                         TDateTime EndDate);
    void Get_Year_includes_Date(TDateTime Day, TDateTime& YearStart, TDateTime& YearEnd,
                                int& YearCode);
    bool Set_Year_Active(TDateTime Day);
    static bool Is_Date_Between(TDateTime Day, TDateTime FromDate, TDateTime ToDate);
    int get_GROUP_ID(int EMP_HID);
    void Get_EmpFullName(int EMP_HID, QString& FullName);

    // ---- List loaders ----------------------------------------------------------------------
    bool Get_Jobcode_List();
    bool Get_OverTime_List(int Kind);
    bool GetSubGroup_Emp_List(int GroupID);
    bool Consultant_List();
    bool Get_EMP_WorkGroup_List(int EMP_HID);
    bool Get_WorkGroup_List();
    bool Get_Employee_List(const QString& GroupList);
    bool Get_Employee_List();
    // The same list into a screen's own dataset, which no other screen shows.
    bool Get_Employee_List(TClientDataSet& Into);
    bool Get_Employee_List(TClientDataSet& Into, const QString& GroupList);
    bool Get_Employee_List_GR_DEP(const QString& GroupList);
    bool Get_Employee_List_GR_DEP();
    bool GetExtended_Location();
    bool Get_Location_List();
    bool Get_Location_List(TClientDataSet& Into);
    bool Get_Emp_Location_List(int EMP_HID);
    bool Get_Users_EXP(int TypeCode, bool Security);
    bool Get_GROUPS_Exp(int TypeCode, bool Security);
    int GetEMPADDR_Detail(int EMP_HID, int AddrType);
    bool Get_Employee_Detail(int EMP_HID);
    TClientDataSet* GetUsers_List(int GroupID);
    bool Get_Grades_Detail(int GradeCode);
    TClientDataSet* Get_Grades_Detail(int GradeCode, bool NewDataSet);
    bool Get_Grades_Lsit(bool AllVersions);
    bool Get_Grades_Lsit();
    bool Get_Grades_Lsit(TClientDataSet& Into, bool AllVersions = false);
    bool Get_ServiceYears(int GradeCode);
    bool Delete_ServiceYears(int GradeCode);
    // The grade with its service years and the audit row of the deletion in one server
    // transaction: all go, or all stay and the error passes to the caller.
    void Delete_Grade(int GradeCode);
    bool Get_Transaction_Codes();
    bool Get_Transaction_Staus();
    bool Get_Transaction(int TransHid);
    bool Get_Transaction(TClientDataSet& Into, int TransHid);
    bool Get_TRANSACTION_LIST(int EMP_HID, TDateTime FromDate, TDateTime ToDate);
    bool Get_TRANSACTION_LIST(TClientDataSet& Into, int EMP_HID, TDateTime FromDate,
                              TDateTime ToDate);
    bool Get_PERIOD_LIST();
    bool Get_EMFIELD(int ModuleCode);
    bool Get_Entitlement_Detail(int EmpYearCode);
    bool Get_ACCRUE_Unit_List();
    bool Get_ADDRESS_TYPE_List();
    bool Get_ADDRESS_TYPE_List(TClientDataSet& Into);
    bool Get_Schemes();
    bool Get_Schemes(TClientDataSet& Into);
    bool Get_Scheme_Details(int SchemeCode);
    bool Get_Days();
    bool Get_Days(TClientDataSet& Into);
    bool Get_Department_List();
    bool Get_Department_List(TClientDataSet& Into);
    bool Get_Sex_List();
    bool Get_Status_List();
    bool Get_Status_List(TClientDataSet& Into);
    bool Get_Marital_List();
    bool Get_Titles_List();
    bool Get_Job_List();
    bool Get_Job_List(TClientDataSet& Into);
    bool Get_Brief_Emp_Details(int EMP_HID);
    bool Get_Brief_Emp_Details_View(int EMP_HID);
    bool Get_OverLappingYears(int YearCode, QString& Text, TDateTime FromDate, TDateTime ToDate);
    int Get_Grade_In_Use(int GradeCode);
    bool Get_AddressHasName(int AddrType);
    bool Get_Expense_frequency_List();
    bool Get_Expense_Type_Details(int TypeCode);
    bool Get_Expense_Type_List();

    // ---- Absence durations ------------------------------------------------------------------
    double Get_Duration_Days(int EMP_HID, int GRADE_CODE, int LOC_CODE, TDateTime StartDate,
                             TDateTime EndDate, bool UseScheme, double Ratio);
    // To the nearest whole minute.
    int Get_Duration_Hours(int EMP_HID, int GRADE_CODE, int LOC_CODE, TDateTime StartDate,
                           TDateTime EndDate, bool UseScheme);
    double Get_Period_Ratio(int PRD_CODE);
    // Positions 0 to 6 of the grade's scheme, then EFECTIVE.
    void Get_Scheme_Hours(int GRADE_CODE, QList<double>& Hours);
    static double RoundTo2(quint8 Decimals, double Value);

private:
    TSchemePattern Get_Scheme_Pattern(int GRADE_CODE);
    // Holiday rows between the dates for the location or for every location.
    int Get_Holiday_Count(int LOC_CODE, TDateTime StartDate, TDateTime EndDate);

public:
    // ---- Entitlements and grade history ----------------------------------------------------
    void Get_Service_days(int GRADE_CODE, int Years, int& StepYears, double& Leave);
    // The request Get_Grades_History_Details reads by, for a caller that reads it with others.
    TRequest Get_Grades_History_Request(int GRADE_CODE, TDateTime FromDate, TDateTime ToDate);
    TClientDataSet* Get_Grades_History_Details(int GRADE_CODE, TDateTime FromDate,
                                               TDateTime ToDate);
    TClientDataSet* Get_Entitlement_Detail_List(int EMP_HID, int GRADE_CODE, TDateTime EmpStart,
                                                TDateTime FromDate, TDateTime ToDate);
    TClientDataSet* Get_Entitlement_Detail_Summary(int EMP_HID, int GRADE_CODE, TDateTime EmpStart,
                                                   TDateTime FromDate, TDateTime ToDate,
                                                   TDateTime PeriodStart, TDateTime PeriodEnd);
    // The same two, reading their rows through Reads.
    TClientDataSet* Get_Entitlement_Detail_List(int EMP_HID, int GRADE_CODE, TDateTime EmpStart,
                                                TDateTime FromDate, TDateTime ToDate,
                                                TEntitlementReads& Reads);
    TClientDataSet* Get_Entitlement_Detail_Summary(int EMP_HID, int GRADE_CODE, TDateTime EmpStart,
                                                   TDateTime FromDate, TDateTime ToDate,
                                                   TDateTime PeriodStart, TDateTime PeriodEnd,
                                                   TEntitlementReads& Reads);
    bool Save_Grade_History(bool ShowingAllVersions, TDateTime ChangeDate);
    // True when the grade detail's pending changes reach more than its names.
    bool Grade_Entitlement_Changed() const;
    bool Safe_Save_Service(int FromGrade, int ToGrade);
    bool Safe_Save_Grade_Employee(int EMP_HID, int GRADE_CODE, TDateTime FromDate,
                                  TDateTime ChangeDate);

    // ---- Balances and the closed-year cache ------------------------------------------------
    std::unique_ptr<TAbsenceSummary> Calculate_Absence_Full(int EMP_HID, int GRADE_CODE,
                                                            TDateTime EmpStart, TDateTime EmpEnd,
                                                            TDateTime PeriodStart,
                                                            TDateTime PeriodEnd, TDateTime AsOf,
                                                            bool Anniversary, bool CloseYears);
    std::unique_ptr<TAbsenceSummary> Calculate_Absence(int EMP_HID, int GRADE_CODE,
                                                       TDateTime EmpStart, TDateTime EmpEnd,
                                                       TDateTime PeriodStart, TDateTime PeriodEnd,
                                                       TDateTime AsOf);

private:
    std::unique_ptr<TAbsenceSummary> Calculate_Absence(TDMBalanceSource& source, TDateTime EmpStart,
                                                       TDateTime EmpEnd, TDateTime PeriodStart,
                                                       TDateTime PeriodEnd, TDateTime AsOf);

public:
    bool Is_Year_Cached(int EMP_HID, TDateTime PeriodStart, TDateTime PeriodEnd);
    bool Get_Closed_Year_Detail(int EMP_HID, TDateTime PeriodStart, TDateTime PeriodEnd);
    bool Get_Closed_Year_Detail(int EMP_HID);
    bool Close_Year(int EMP_HID, TAbsenceSummary& Summary, bool Close);
    bool Is_Transaction_Between(int EMP_HID, TDateTime FromDate, TDateTime ToDate);
    bool Delete_Closed_Year(int EMP_HID, TDateTime FromDate);
    void Delete_Closed_Year(int EMP_HID);
    bool Delete_Closed_Year();
    // The employees' unclosed rows dropped and their closed ones uncached, in one call.
    void Delete_Closed_Year(const QList<int>& EMP_HIDs);
    // Every employee of the grade (or of the grade a history version refers to): a change of its
    // entitlements makes their cached balances stale.
    void Delete_Closed_Year_Of_Grade(int GRADE_CODE);
    // The batch the balances' stored years go to while it is open; null when none is.
    TClosedYearBatch* ClosedYearBatch() const { return m_closedYearBatch; }
    void setClosedYearBatch(TClosedYearBatch* Batch) { m_closedYearBatch = Batch; }

    // ---- Audit trail -----------------------------------------------------------------------
    // Writes the audit rows of the dataset's pending changes, then applies the changes; returns
    // the number of rows the server refused (0: saved, or nothing to save). Raises, with the
    // changes kept and none sent, when the audit rows cannot be written.
    int Audit_ApplyUpdates(TClientDataSet* DataSet, int MaxErrors, const QString& Caption);
    // The same with each changed row audited as a save of its own (an incident each, in the
    // order the rows were changed), all of them sent and written at once: what a balance stores
    // of its years.
    int Audit_ApplyRowUpdates(TClientDataSet* DataSet, const QString& Caption);
    // The same with the changes sent before their audit rows: a refused change leaves both
    // unwritten. Raises, with the changes written, when their audit rows were then refused.
    int Audit_ApplyRowUpdatesTogether(TClientDataSet* DataSet, const QString& Caption);
    int Audit_Message(const QString& AType, const QString& AUser, const QString& ADesc,
                      const QString& ASource, const QString& AAction);
    // Opens the dataset that audit rows are written through with the audit columns and no rows.
    // It is the module's own: the viewer's list in cDS_Audit stays as GetAudit_List loaded it.
    void OpenAudit();
    // The period's rows newest first, the first AuditPacketRecords of them; the newest is current.
    bool GetAudit_List(TDateTime StartDate, TDateTime EndDate);
    static constexpr int AuditPacketRecords = 200;

    // ---- Employees -------------------------------------------------------------------------
    // Deletes the employee's scheduler resource, then the employee with his addresses, absences,
    // entitlements and cached years, and writes the outcome as an audit message. Nothing of the
    // employee is deleted when any step fails; false then, with the error shown and logged.
    bool Delete_EMPLOYEE(int EMP_HID);
    // Whether an employee other than EMP_HID holds the number.
    bool Employee_Number_Held(const QString& EMP_NUM, int EMP_HID);

    // ---- E-mail notices --------------------------------------------------------------------
    // Kinds of absence notice: a request, and its reply granted or declined.
    static constexpr char EmailRequest = 'R';
    static constexpr char EmailGranted = 'G';
    static constexpr char EmailDeclined = 'D';
    // The notice of the employee's request to the approvers of the group who receive mail, from
    // the employee; true when it has a body (the employee's template, else the default one).
    bool Prepare_Email_Request_Absence(int EMP_HID, int GROUP_ID, char Kind, int TRANS_HID);
    // The approver's reply to the employee, in the employee's template.
    bool Prepare_Email_Approve_Reject_Absence(int Approver, int Employee, char Kind, int TRANS_HID);
    // Checks the prepared message, shows it for confirmation when Confirm is on, and sends it
    // (as HTML when the settings say so). True when it was sent; every refusal and failure is
    // told to the user.
    bool SendEmail(bool Confirm);
    // Text := Template with each placeholder "<<name>>" (any case) replaced by the absence's
    // value; empty when the absence is not the employee's.
    void ParseEmail(int EMP_HID, int TRANS_HID, QString& Text, const QString& Template);
    // The body, escaped, as an HTML page over the inline logo, beside an empty plain part.
    void Build_Html_Email(MimeMessage& Message);
    bool Get_Employee_EmailFormat(int EMP_HID, int ModuleCode);
    bool Get_Setup_EmailFormat(int ModuleCode);

    MimeMessage idMSG;
    SmtpClient idSMTP;

    // ---- Security groups and approver scope ------------------------------------------------
    void GetSecurityGroups(int EMP_HID, QString& Scope);
    bool Get_SecUsers_List(int GroupID);
    TClientDataSet* Get_SecUsers_List(int GroupID, bool NewDataSet);
    // The same lists into a screen's own dataset, which no other screen shows.
    bool Get_SecUsers_List(TClientDataSet& Into, int GroupID);
    bool Get_Sec_Group_List();
    bool Get_Sec_Group_List(TClientDataSet& Into);
    bool Check_Group_Members(TClientDataSet* Members, int GroupID);
    // The same check against the approvers of every group: an employee approves one group only.
    bool Check_Approvers_Of_All_Groups(TClientDataSet* Members);
    bool Get_zrGroups_List();
    bool GetUsers_Access_List();
    bool GetUsers_Access_Detail(int UserCode);
    int Get_User_Code(const QString& UserName);
    // A refusal of the security store puts its reason into Refusal when given.
    bool DeleteUserzrSecurity(const QString& UserID, QString* Refusal = nullptr);
    bool DeleteGroupSecurity(int GroupCode, QString* Refusal = nullptr);

    // ---- Time-sheet and expense-sheet workflow ----------------------------------------------
    // Sheet status codes and the text of a set lock flag.
    static QString SheetSubmitted() { return QStringLiteral("S"); }
    static QString SheetApproved() { return QStringLiteral("A"); }
    static QString SheetRejected() { return QStringLiteral("R"); }
    static QString SheetLocked() { return QStringLiteral("disabled"); }

    // Submits a week: TimeSheetID -1 adds its sheet, any other id submits that sheet again.
    // Durations are fractions of a day. True when the server took the sheet; false when it
    // refused it (the update-error dialog says why) or the stored sheet is still locked.
    bool SubmitWeek_TMS(int TimeSheetID, int EMP_HID, int WeekNum, TDateTime StartDate,
                        TDateTime EndDate, TDateTime OverTime, TDateTime Absence, TDateTime Planned,
                        TDateTime Worked, const QString& Notes);
    // The same for expenses; a sheet submitted again keeps what its last decision wrote.
    bool SubmitWeek_EXP(int ExpenseSheetsCode, int EMP_HID, int WeekNum, TDateTime StartDate,
                        TDateTime EndDate, const QString& Notes, double TotalExpense);
    // The approver's notes by sheet key, for the sheets the approver typed one for.
    using TSheetNotes = QMap<int, QString>;
    // Decides every submitted sheet of the period whose employee is in Scope (the text form of
    // TSecurityScope; any other text raises). Status is SheetApproved() or SheetRejected(). A
    // sheet of Notes takes its note; every other sheet keeps its own.
    void Update_Approve_ALL_TMS(int ApproverID, const QString& Scope, TDateTime StartDate,
                                TDateTime EndDate, const QString& ApproverName,
                                const QString& Status, const TSheetNotes& Notes,
                                TDateTime DecisionDate);
    void Update_Approve_ALL_EXP(int ApproverID, const QString& Scope, TDateTime StartDate,
                                TDateTime EndDate, const QString& ApproverName,
                                const QString& Status, const TSheetNotes& Notes,
                                TDateTime DecisionDate);
    // One sheet, for a single decision.
    TClientDataSet& GetApprove_TMS_DataSet(int TimeSheetID);
    TClientDataSet& GetApprove_EXP_DataSet(int ExpenseSheetsCode);
    // Every sheet of the period in the scope, whatever its status.
    bool GetApprove_List_TMS(const QString& Scope, TDateTime StartDate, TDateTime EndDate);
    bool GetApprove_List_EXP(const QString& Scope, TDateTime StartDate, TDateTime EndDate);
    bool GetReview_List_TMS(int EMP_HID, TDateTime FirstDay, TDateTime LastDay);
    bool GetReview_List_EXP(int EMP_HID, TDateTime FirstDay, TDateTime LastDay);
    bool GET_Approve_Request_ABS_List(const QString& Scope, TDateTime StartDate, TDateTime EndDate);
    // A day row of a time sheet; -1: none, for appending one.
    TClientDataSet* Get_TimeSheetDataSet(int ActualID);
    // The employee's planned blocks of the period with the actual times over them. Each block
    // of a day takes the actual row of the same rank, both by start time. While the week is not
    // locked, each block's overtime is worked out and stored on its actual row at once.
    TClientDataSet* Get_TimeSheet_Week(int EMP_HID, const QString& OwnerApplication,
                                       TDateTime StartDate, TDateTime EndDate);

    // ---- Report feeders ----------------------------------------------------------------------
    // Each fills cDS_Report (or returns a dataset of its own) for one report of the catalogue and
    // answers whether it has rows. Department and grade: -1 (any value up to 0) for all. Days:
    // the employees keeping their absences in days, else those in hours. OrderBy: one of the
    // report screen's sort orders (any other column raises). Employee and absence-type lists hold
    // integer codes (any other text raises). A report date keeps the employees not gone by then.
    bool Report_Length_Of_Service(int DEPT_CODE, int GRADE_CODE, TDateTime ReportDate,
                                  const QString& OrderBy);
    // Years and months of service until today (the clock's date); empty for no start or one
    // after today.
    static void Get_Length_Of_Service_Text(TDateTime StartDate, QString& Text);
    static QString LengthOfServiceText(TDateTime StartDate, TDateTime Today);
    bool Report_Holidays(int DEPT_CODE, int GRADE_CODE, TDateTime ReportDate, TDateTime YearStart,
                         TDateTime YearEnd, const QString& OrderBy, bool Days);
    bool Report_Holiday_Summary(int DEPT_CODE, int GRADE_CODE, TDateTime YearStart,
                                TDateTime YearEnd, TDateTime ReportDate, const QString& OrderBy,
                                bool Days);
    // Every employee of the system when the list is empty.
    bool Report_Master_Report(const QStringList& EmployeeIDs, bool Days);
    // The employee's absences wholly inside the period, per absence or summed per type; the
    // caller releases the dataset with Destroy_Dataset.
    TClientDataSet* Report_Master_Report_Child(int EMP_HID, bool Summary, TDateTime YearStart,
                                               TDateTime YearEnd, bool Days);
    // Both of the employee's lists, per absence and summed per type, read in one call.
    struct TMasterChildren {
        TClientDataSet* Transactions;
        TClientDataSet* Summary;
    };
    TMasterChildren Report_Master_Report_Children(int EMP_HID, TDateTime YearStart,
                                                  TDateTime YearEnd, bool Days);
    bool Report_Dep_A(int DEPT_CODE, bool Days, TDateTime ReportDate, TDateTime YearStart,
                      TDateTime YearEnd);
    bool Report_Dep_Activity(int DEPT_CODE, TDateTime ReportDate, TDateTime YearStart,
                             TDateTime YearEnd);
    // Audit rows strictly between the two dates.
    bool Report_User_Activity(TDateTime YearStart, TDateTime YearEnd);

    bool Report_Non_Attendance(int DEPT_CODE, int GRADE_CODE, TDateTime YearStart,
                               TDateTime YearEnd, const QString& OrderBy, bool Days);
    bool Report_FTE(int DEPT_CODE, int GRADE_CODE, TDateTime YearStart, TDateTime YearEnd,
                    TDateTime ReportDate, const QString& OrderBy, bool Days);
    // One row per employee with the planned days (or, for hours employees, a 1 per week touched)
    // in the week columns of TPlanningWeeks.
    bool Report_Weekly_Absences(int DEPT_CODE, int GRADE_CODE, TDateTime YearStart,
                                TDateTime YearEnd, TDateTime ReportDate, const QString& OrderBy);
    bool Report_Attendance_Sheets(int DEPT_CODE, int GRADE_CODE, TDateTime FirstDay,
                                  TDateTime LastDay, TDateTime ReportDate, const QString& OrderBy);
    bool Report_Time_Taken(int DEPT_CODE, int GRADE_CODE, TDateTime YearStart, TDateTime YearEnd,
                           TDateTime ReportDate, const QString& OrderBy, bool Days);
    // ByEmployees with a non-empty list: those employees, else the department and grade.
    bool Report_Absence_Details(int DEPT_CODE, int GRADE_CODE, TDateTime ReportDate,
                                TDateTime YearStart, TDateTime YearEnd,
                                const QStringList& Employees, const QStringList& AbsenceTypes,
                                bool ByEmployees, const QString& OrderBy, bool Days);
    // Absences overlapping the period.
    bool Report_Monthly_Absences(int DEPT_CODE, int GRADE_CODE, const QStringList& AbsenceTypes,
                                 TDateTime ReportDate, TDateTime YearStart, TDateTime YearEnd);
    // The public holiday of the day for the location or for every location; false and an empty
    // name when there is none.
    bool Get_Holiday_Name(int LOC_CODE, QString& Name, TDateTime Day);

    bool Report_Employee_List();
    bool Report_Time_by_Dept(int DEPT_CODE, TDateTime StartDate, TDateTime EndDate);
    // EMP_HID 0: every employee.
    bool Report_Time_by_NCHD(int EMP_HID, TDateTime StartDate, TDateTime EndDate);
    // GROUP_ID 0: every consultant.
    bool Report_Time_by_Consultant(int GROUP_ID, TDateTime StartDate, TDateTime EndDate);
    // Folds each run of one employee's rows of cDS_Report into its first row, with the run's
    // durations summed. The dates are not used.
    void Do_Report_for_TIME(TDateTime StartDate, TDateTime EndDate);
    // One row per employee with the month's hours per day and week, the weeks running Monday to
    // Sunday within the month. Each whole week is read through the week view on its own, so a
    // locked week shows its stored overtime and an open one stores the overtime worked out.
    bool Report_Work_Act(const QStringList& EmployeeIDs, int Month, int Year);

private:
    // Loads the dataset (cDS_Report when none is named) through the query, on a provider named
    // after it; true when it has rows.
    bool OpenReport(TReportQuery& query, TClientDataSet& dataSet);
    bool OpenReport(TReportQuery& query) { return OpenReport(query, cDS_Report); }
    // The overtime sheets of the query, one row per employee (Do_Report_for_TIME).
    bool OpenOvertimeReport(TReportQuery& query);
    // cDS_Report as an empty in-memory dataset of these fields.
    void RebuildReport(const TFieldDefs& fields);

public:
    // ---- Time clock ------------------------------------------------------------------------
    // The employee's last clock event into cDS_ClockIn_Detail; true when there is one.
    bool GetLast_ClockIn_detail(int EMP_HID);
    // cDS_ClockIn_History without rows, for appending.
    void Prepare_ClockIn_History();
    // Stores one clock event ("IN" or "OUT") of the logged-in employee at ClockTime. With either
    // flag, the event is measured against the day's first planned block ("IN") or its last
    // ("OUT"): a late arrival or an early departure becomes an absence of that many minutes
    // (ToAbsence, when the clock row names an absence type) and the day row takes the clock time
    // as its start or end (ToTimeSheet, unless the week is locked). True when the history row and
    // then the clock row were saved; a refused history row leaves the clock row's change pending.
    bool Submit_ClockIn(bool HasRecord, const QString& Event, TDateTime ClockTime, bool ToTimeSheet,
                        bool ToAbsence);

    // ---- The user context ------------------------------------------------------------------
    int Current_EMP_HID = 0;
    int Current_GROUP_ID = 0;
    int Current_GRADE_CODE = 0;
    int Current_LOC_CODE = 0;
    QString Current_FullName;
    QString Current_USER_NAME;
    QString Security_Groups;
    bool Right_Modify_Parameters = false;
    bool Right_Enter_Timesheets = false;
    bool Right_Enter_Expenses = false;
    bool Right_Approve_Timesheets = false;
    bool Right_Approve_Expenses = false;
    TDateTime Week_Start;
    TDateTime Week_End;
    int Selected_TIMESHEETID = 0;
    int Selected_EXPENSE_SHEETS_CODE = 0;
    TDateTime Year_Active_Start;
    TDateTime Year_Active_End;
    int Default_Year = 0;
    std::unique_ptr<TzrSQL> SQL_Builder;
    std::unique_ptr<TdmScheduleCOM_ConfData> Schedule_ConfData;

    // ---- Shared client datasets, in the order of the module's resource ---------------------
    TClientDataSet cDS_Emp_list{this, QStringLiteral("cDS_Emp_list")};
    TClientDataSet cDS_Emp_Details{this, QStringLiteral("cDS_Emp_Details")};
    TClientDataSet cDS_Address_detail{this, QStringLiteral("cDS_Address_detail")};
    TClientDataSet cDS_SecGroup{this, QStringLiteral("cDS_SecGroup")};
    TClientDataSet cDS_Exp_FREQ_List{this, QStringLiteral("cDS_Exp_FREQ_List")};
    TClientDataSet cDS_EXP_TYPE_List{this, QStringLiteral("cDS_EXP_TYPE_List")};
    TClientDataSet cDS_SEC_Items_G{this, QStringLiteral("cDS_SEC_Items_G")};
    TClientDataSet cDS_SEC_ITEMS_U{this, QStringLiteral("cDS_SEC_ITEMS_U")};
    TClientDataSet cDS_EXP_TYPE_DETAILS{this, QStringLiteral("cDS_EXP_TYPE_DETAILS")};
    TClientDataSet cDS_TEST2{this, QStringLiteral("cDS_TEST2")};
    TClientDataSet cDS_Group{this, QStringLiteral("cDS_Group")};
    TClientDataSet cDS_User{this, QStringLiteral("cDS_User")};
    TClientDataSet cDS_LOC_SPEC{this, QStringLiteral("cDS_LOC_SPEC")};
    TClientDataSet cDS_Approve_list{this, QStringLiteral("cDS_Approve_list")};
    TClientDataSet cDS_Approve_TS_Detail{this, QStringLiteral("cDS_Approve_TS_Detail")};
    TClientDataSet cDS_Review_List{this, QStringLiteral("cDS_Review_List")};
    TClientDataSet cDS_FREQ_ITEMS_G{this, QStringLiteral("cDS_FREQ_ITEMS_G")};
    TClientDataSet cDS_FREQ_ITEMS_U{this, QStringLiteral("cDS_FREQ_ITEMS_U")};
    TClientDataSet cDS_ClockIn_Detail{this, QStringLiteral("cDS_ClockIn_Detail")};
    TClientDataSet cDS_Report{this, QStringLiteral("cDS_Report")};
    TClientDataSet cDS_ClockIn_History{this, QStringLiteral("cDS_ClockIn_History")};
    TClientDataSet cDS_Approve_Expense_Detail{this, QStringLiteral("cDS_Approve_Expense_Detail")};
    TClientDataSet cDS_Qry_Update{this, QStringLiteral("cDS_Qry_Update")};
    TClientDataSet cDS_Brief_Emp_Details_View{this, QStringLiteral("cDS_Brief_Emp_Details_View")};
    TClientDataSet cDS_Query{this, QStringLiteral("cDS_Query")};
    TClientDataSet cDS_SecUsers_List{this, QStringLiteral("cDS_SecUsers_List")};
    TClientDataSet cDS_Consultant_Users_List{this, QStringLiteral("cDS_Consultant_Users_List")};
    TClientDataSet cDS_employees_by_Con{this, QStringLiteral("cDS_employees_by_Con")};
    TClientDataSet cDS_Audit{this, QStringLiteral("cDS_Audit")};
    TClientDataSet cDS_WORKGRP_List{this, QStringLiteral("cDS_WORKGRP_List")};
    TClientDataSet cDS_OverTime{this, QStringLiteral("cDS_OverTime")};
    TClientDataSet cDS_Grades_Detail{this, QStringLiteral("cDS_Grades_Detail")};
    TClientDataSet cDS_Grades_List{this, QStringLiteral("cDS_Grades_List")};
    TClientDataSet cDS_ServiceYears{this, QStringLiteral("cDS_ServiceYears")};
    TClientDataSet cDS_Years{this, QStringLiteral("cDS_Years")};
    TClientDataSet cDS_SETUP{this, QStringLiteral("cDS_SETUP")};
    TClientDataSet cDS_uSERS_ACCESS_List{this, QStringLiteral("cDS_uSERS_ACCESS_List")};
    TClientDataSet cDS_zrGroups{this, QStringLiteral("cDS_zrGroups")};
    TClientDataSet cDS_Employee_FullName{this, QStringLiteral("cDS_Employee_FullName")};
    TClientDataSet cDS_USERS_ACCESS_Detail{this, QStringLiteral("cDS_USERS_ACCESS_Detail")};
    TClientDataSet cDS_TRANSACT{this, QStringLiteral("cDS_TRANSACT")};
    TClientDataSet cDS_TRANSCOD{this, QStringLiteral("cDS_TRANSCOD")};
    TClientDataSet cDS_TRANSACT_List{this, QStringLiteral("cDS_TRANSACT_List")};
    TClientDataSet cDS_PERIOD{this, QStringLiteral("cDS_PERIOD")};
    TClientDataSet cDS_EMFIELD{this, QStringLiteral("cDS_EMFIELD")};
    TClientDataSet cDS_Approve_Req_ABS_List{this, QStringLiteral("cDS_Approve_Req_ABS_List")};
    TClientDataSet cDS_TRANS_STATUS{this, QStringLiteral("cDS_TRANS_STATUS")};
    TClientDataSet cDS_Entitlement_List{this, QStringLiteral("cDS_Entitlement_List")};
    TClientDataSet cDS_Entitlement_Detail{this, QStringLiteral("cDS_Entitlement_Detail")};
    TClientDataSet cDS_ACCRUE_Unit{this, QStringLiteral("cDS_ACCRUE_Unit")};
    TClientDataSet cDS_ADDR_TYPE_List{this, QStringLiteral("cDS_ADDR_TYPE_List")};
    TClientDataSet cDS_Location_List{this, QStringLiteral("cDS_Location_List")};
    TClientDataSet cDS_EMPLOC_List{this, QStringLiteral("cDS_EMPLOC_List")};
    TClientDataSet cDS_SCHEMES_list{this, QStringLiteral("cDS_SCHEMES_list")};
    TClientDataSet cDS_SCHEMEDT_list{this, QStringLiteral("cDS_SCHEMEDT_list")};
    TClientDataSet cDS_DAY_List{this, QStringLiteral("cDS_DAY_List")};
    TClientDataSet cDS_EMPWG_List{this, QStringLiteral("cDS_EMPWG_List")};
    TClientDataSet cDS_Department_List{this, QStringLiteral("cDS_Department_List")};
    TClientDataSet cDS_STATUS_List{this, QStringLiteral("cDS_STATUS_List")};
    TClientDataSet cDS_Job_List{this, QStringLiteral("cDS_Job_List")};
    TClientDataSet cDS_Marital_List{this, QStringLiteral("cDS_Marital_List")};
    TClientDataSet cDS_Sex_List{this, QStringLiteral("cDS_Sex_List")};
    TClientDataSet cDS_Titles_List{this, QStringLiteral("cDS_Titles_List")};
    TClientDataSet cDS_Brief_Emp_Details{this, QStringLiteral("cDS_Brief_Emp_Details")};
    TClientDataSet cDS_Closed_Year_Detail{this, QStringLiteral("cDS_Closed_Year_Detail")};
    TClientDataSet cDS_JOBCODE_List{this, QStringLiteral("cDS_JOBCODE_List")};
    TClientDataSet cDS_Grades_List_Names{this, QStringLiteral("cDS_Grades_List_Names")};
    TClientDataSet cDS_EMAIL_FORMAT{this, QStringLiteral("cDS_EMAIL_FORMAT")};
    TClientDataSet cDS_Emp_List_GR_DEP{this, QStringLiteral("cDS_Emp_List_GR_DEP")};

    // ---- Data sources ----------------------------------------------------------------------
    TDataSource dsEmp_List{this, QStringLiteral("dsEmp_List"), &cDS_Emp_list};
    TDataSource dsEmp_Details{this, QStringLiteral("dsEmp_Details"), &cDS_Emp_Details};
    TDataSource dsAddress_detail{this, QStringLiteral("dsAddress_detail"), &cDS_Address_detail};
    TDataSource dsSecGroup{this, QStringLiteral("dsSecGroup"), &cDS_SecGroup};
    TDataSource dsExp_FREQ_List{this, QStringLiteral("dsExp_FREQ_List"), &cDS_Exp_FREQ_List};
    TDataSource dsEXP_TYPE_List{this, QStringLiteral("dsEXP_TYPE_List"), &cDS_EXP_TYPE_List};
    TDataSource dsSEC_Items_G{this, QStringLiteral("dsSEC_Items_G"), &cDS_SEC_Items_G};
    TDataSource DSSEC_Items_U{this, QStringLiteral("DSSEC_Items_U"), &cDS_SEC_ITEMS_U};
    TDataSource dsEXP_TYPE_DETAILS{this, QStringLiteral("dsEXP_TYPE_DETAILS"),
                                   &cDS_EXP_TYPE_DETAILS};
    TDataSource dsLOC_SPEC{this, QStringLiteral("dsLOC_SPEC"), &cDS_LOC_SPEC};
    TDataSource dsFREQ_ITEMS_G{this, QStringLiteral("dsFREQ_ITEMS_G"), &cDS_FREQ_ITEMS_G};
    TDataSource dsFREQ_ITEMS_U{this, QStringLiteral("dsFREQ_ITEMS_U"), &cDS_FREQ_ITEMS_U};
    TDataSource dsClockIn_Detail{this, QStringLiteral("dsClockIn_Detail"), &cDS_ClockIn_Detail};
    TDataSource dsReport{this, QStringLiteral("dsReport"), &cDS_Report};
    TDataSource dsBrief_Emp_Details_View{this, QStringLiteral("dsBrief_Emp_Details_View"),
                                         &cDS_Brief_Emp_Details_View};
    TDataSource dsSecUsers_List{this, QStringLiteral("dsSecUsers_List"), &cDS_SecUsers_List};
    TDataSource dsConsultant_Users_List{this, QStringLiteral("dsConsultant_Users_List"),
                                        &cDS_Consultant_Users_List};
    TDataSource dsAudit{this, QStringLiteral("dsAudit"), &cDS_Audit};
    TDataSource dsWORKGROUP_List{this, QStringLiteral("dsWORKGROUP_List"), &cDS_WORKGRP_List};
    TDataSource dsOverTime{this, QStringLiteral("dsOverTime"), &cDS_OverTime};
    TDataSource dsGrades_List{this, QStringLiteral("dsGrades_List"), &cDS_Grades_List};
    TDataSource dsYears{this, QStringLiteral("dsYears"), &cDS_Years};
    TDataSource dsUSERS_ACCESS_LIST{this, QStringLiteral("dsUSERS_ACCESS_LIST"),
                                    &cDS_uSERS_ACCESS_List};
    TDataSource dsZrGroups{this, QStringLiteral("dsZrGroups"), &cDS_zrGroups};
    TDataSource dsUSERS_ACCESS_DETAIL{this, QStringLiteral("dsUSERS_ACCESS_DETAIL"),
                                      &cDS_USERS_ACCESS_Detail};
    TDataSource dsTRANSACT{this, QStringLiteral("dsTRANSACT"), &cDS_TRANSACT};
    TDataSource dsTRANSCODE{this, QStringLiteral("dsTRANSCODE"), &cDS_TRANSCOD};
    TDataSource dsTRANSACT_LIST{this, QStringLiteral("dsTRANSACT_LIST"), &cDS_TRANSACT_List};
    TDataSource dsPERIOD{this, QStringLiteral("dsPERIOD"), &cDS_PERIOD};
    TDataSource dsEMFIELD{this, QStringLiteral("dsEMFIELD"), &cDS_EMFIELD};
    TDataSource dsApprove_Req_ABS_List{this, QStringLiteral("dsApprove_Req_ABS_List"),
                                       &cDS_Approve_Req_ABS_List};
    TDataSource dsTRANS_STATUS{this, QStringLiteral("dsTRANS_STATUS"), &cDS_TRANS_STATUS};
    TDataSource dsEntitlement_Detail{this, QStringLiteral("dsEntitlement_Detail"),
                                     &cDS_Entitlement_Detail};
    TDataSource dsADDR_TYPE_List{this, QStringLiteral("dsADDR_TYPE_List"), &cDS_ADDR_TYPE_List};
    TDataSource dsLocation_List{this, QStringLiteral("dsLocation_List"), &cDS_Location_List};
    TDataSource dsEMPLOC_List{this, QStringLiteral("dsEMPLOC_List"), &cDS_EMPLOC_List};
    TDataSource dsSCHEMES_list{this, QStringLiteral("dsSCHEMES_list"), &cDS_SCHEMES_list};
    TDataSource dsSCHEMEDT_list{this, QStringLiteral("dsSCHEMEDT_list"), &cDS_SCHEMEDT_list};
    TDataSource dsEMPWG_List{this, QStringLiteral("dsEMPWG_List"), &cDS_EMPWG_List};
    TDataSource dsDepartment_List{this, QStringLiteral("dsDepartment_List"), &cDS_Department_List};
    TDataSource dsStatus_List{this, QStringLiteral("dsStatus_List"), &cDS_STATUS_List};
    TDataSource dsJob_List{this, QStringLiteral("dsJob_List"), &cDS_Job_List};
    TDataSource dsMarital_List{this, QStringLiteral("dsMarital_List"), &cDS_Marital_List};
    TDataSource dsSex_List{this, QStringLiteral("dsSex_List"), &cDS_Sex_List};
    TDataSource dsTitles_List{this, QStringLiteral("dsTitles_List"), &cDS_Titles_List};
    TDataSource dsBrief_Emp_Details{this, QStringLiteral("dsBrief_Emp_Details"),
                                    &cDS_Brief_Emp_Details};
    TDataSource dsJOBCODE_List{this, QStringLiteral("dsJOBCODE_List"), &cDS_JOBCODE_List};
    // Without a dataset: screens give them theirs.
    TDataSource dsEmpYear{this, QStringLiteral("dsEmpYear")};
    TDataSource dsEmpPerson{this, QStringLiteral("dsEmpPerson")};
    TDataSource dsClockIn_History{this, QStringLiteral("dsClockIn_History")};
    TDataSource dsUserProf_COM{this, QStringLiteral("dsUserProf_COM")};
    TDataSource dsEntitlement_List{this, QStringLiteral("dsEntitlement_List")};
    TDataSource dsTimeSlots_VIEW_COM{this, QStringLiteral("dsTimeSlots_VIEW_COM")};
    TDataSource dsTimeSlots_COM{this, QStringLiteral("dsTimeSlots_COM")};

private:
    void DataModuleCreate();
    void CreationFailed(const std::exception& e);
    void DBFDataModuleDestroy();
    void SetGlobalUserSetting(bool ByCard, const QString& Value);
    void ClearEmployeeContext();
    bool SubmitWeek(const TSheetTable& sheets, int SheetID, int EMP_HID, int WeekNum,
                    TDateTime StartDate, TDateTime EndDate, const QString& Notes,
                    const std::function<void(TClientDataSet&)>& setTotals);
    void Update_Approve_ALL(const TSheetTable& sheets, int ApproverID, const QString& Scope,
                            TDateTime StartDate, TDateTime EndDate, const QString& ApproverName,
                            const QString& Status, const TSheetNotes& Notes,
                            TDateTime DecisionDate);
    bool GetApprove_List(const TSheetTable& sheets, const QString& Scope, TDateTime StartDate,
                         TDateTime EndDate);
    void LoadRights();
    // The notice of kind Kind on the employee's absence from Sender to the recipients, in the
    // employee's template (else the default one); true when it has a body.
    bool PrepareNotice(const QList<MailAddress>& Recipients, int Sender, int Employee, char Kind,
                       int TRANS_HID, const QString& Label);
    // Reads one integer column of JOV_SETUP; -1 when anything fails.
    int SetupValue(const QString& column);
    bool SetSetupValue(const QString& column, int value, const QString& caption);
    void ClockInAbsence(TDateTime Day, int Minutes, const Variant& TransCode);
    // The day row of the week view's current block, with the clock time as start or end.
    void ClockInDayRow(const TClientDataSet& Block, bool In, TDateTime ClockTime);

    TdmZRMB& m_zrmb;
    std::unique_ptr<TAbsencePlugin> m_plugin;
    TClientDataSet m_auditWriter{this, QStringLiteral("AuditWriter")};
    TClosedYearBatch* m_closedYearBatch = nullptr;
};

// The module of the current log-in attempt; null while none exists.
extern TDM* DM;
