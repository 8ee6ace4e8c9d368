/*
 * Handles the weekly sheet workflow: submitting time and expense sheets, approving or rejecting
 * them in bulk within a security scope, and loading the approval, review and absence-request
 * lists. It also builds the week view that lays the employee's actual day rows over the planned
 * blocks, and records clock-in and clock-out events. Time and expense sheets share one code path
 * driven by a TSheetTable constant; the _TMS and _EXP methods only choose the constant and, when
 * submitting, supply the totals. Get_TimeSheet_Week feeds Submit_ClockIn, which picks the day's
 * first or last planned block, may book an absence and update that block's day row, then writes
 * the clock detail and history rows. Most list methods load into shared member datasets and return
 * whether rows came back, so callers read the rows from those datasets.
 */
#include "datamodule/JOV_DataModule_Unit.h"

#include "datamodule/JOV_DM_COM_Unit.h"
#include "datamodule/TClockInDay.h"
#include "datamodule/TOwnedDataSet.h"
#include "datamodule/TTimedOperation.h"
#include "datamodule/scheduler/ScheduleCOM_ConfData.h"
#include "framework/server/TemporaryDataSet.h"
#include "framework/server/zrmb_Interface.h"
#include "framework/settings/JOV_weekNum.h"
#include "framework/settings/TDurationText.h"
#include "framework/settings/zrGlobals.h"
#include "framework/settings/zrStopWatch.h"
#include "platform/data/Exception.h"
#include "platform/data/TField.h"
#include "schema/JOV_CLOCKIN.h"
#include "schema/JOV_CLOCKIN_HISTORY.h"
#include "schema/JOV_EXPENSE_SHEETS.h"
#include "schema/JOV_LOC_SPEC.h"
#include "schema/JOV_SCHEDULE_ACTUAL.h"
#include "schema/JOV_TIMESHEETS.h"
#include "schema/JOV_TRANSACT.h"

#include <QHash>
#include <algorithm>
#include <optional>
#include <tuple>

// What tells a time sheet from an expense sheet in the workflow.
struct TSheetTable {
    // Table name substituted into every statement built for this kind of sheet.
    QLatin1String table;
    // Primary key column; it also serves as the name of the key parameter, as in
    // "TIMESHEETID=:TIMESHEETID".
    QLatin1String key;
    // Generator passed to NewRecord when a sheet is submitted for the first time.
    QLatin1String generator;
    // Used only in the error raised when an existing sheet cannot be found.
    const char* noun;
    // Label of the TimedOperation that wraps a submission.
    const char* submitLabel;
    // Caption handed to Audit_ApplyUpdates when the submitted sheet is saved.
    const char* submitCaption;
    // A time sheet submitted again forgets its last decision; an expense sheet keeps it.
    bool resubmitClearsDecision;
    // The approval list's totals.
    QLatin1String listTotals;
    // Operation name of the approval-list load, passed through label().
    const char* listLabel;
    // Operation name of the bulk decision update, passed through label().
    const char* updateLabel;
};

namespace {

// Time-sheet settings: the approval list shows absence and overtime totals, and a resubmission
// wipes the earlier approval fields.
const TSheetTable kTimeSheets{QLatin1String("JOV_TIMESHEETS"),
                              QLatin1String("TIMESHEETID"),
                              QLatin1String("JOV_TIMESHEETS_G_NEW_REC"),
                              "time sheet",
                              "SubmitWeek_TMS",
                              "TimeSheet Submit",
                              true,
                              QLatin1String("s.total_al, s.total_ot"),
                              "GetApprove_List_TMS",
                              "Update_Approve_ALL_TMS"};
// Expense-sheet settings: the approval list shows one expense total, and a resubmission leaves the
// approval fields as they are.
const TSheetTable kExpenseSheets{QLatin1String("JOV_EXPENSE_SHEETS"),
                                 QLatin1String("EXPENSE_SHEETS_CODE"),
                                 QLatin1String("JOV_EXPENSE_SHEETS_G_NEW_REC"),
                                 "expense sheet",
                                 "SubmitWeek_EXP",
                                 "Expenses Submit",
                                 false,
                                 QLatin1String("s.total_expense"),
                                 "GetApprove_List_EXP",
                                 "Update_Approve_ALL_EXP"};

// Pads an operation name with one space on each side, so "GetApprove_List_TMS" becomes "
// GetApprove_List_TMS ". The result is the last argument of Load.
QString label(const char* operation) {
    return QLatin1Char(' ') + QLatin1String(operation) + QLatin1Char(' ');
}

// Returns the field as a reference so call sites can chain a setter directly onto the lookup.
TField& field(const TClientDataSet& dataSet, const char* name) {
    return *dataSet.FieldByName(QLatin1String(name));
}

// Raises instead of handing back a null when the global common-query module has not been created.
TDM_COM& commonQueries() {
    if (!DM_COM)
        throw Exception(QStringLiteral("The common-query module does not exist"));
    return *DM_COM;
}

// `request`, named after `dataSet`, with the scope's IN condition on `column` in place of
// "%SCOPE" and its parameters added. A scope text that is not a list of groups raises here,
// before anything is asked of the server.
TProviderLoader::TRequest inScope(const TClientDataSet& dataSet, TProviderLoader::TRequest request,
                                  const QString& column, const QString& Scope) {
    // Builds the SQL fragment and its parameters from the scope text; a scope text that is not a
    // list of groups raises here, before any request is made.
    const TSecurityScope::Condition scope = TSecurityScope::InCondition(column, Scope);
    // The request name is derived from the dataset's own name, so callers of inScope leave
    // requestName unset.
    request.requestName = TProviderLoader::Suffixed(dataSet.Name());
    // QString::replace substitutes every occurrence of the marker, and the scope's parameters are
    // added after the request's own.
    request.sql.replace(QLatin1String("%SCOPE"), scope.sql);
    request.params.append(scope.params);
    return request;
}

} // namespace

// ---- Submission ----------------------------------------------------------------------------

bool TDM::SubmitWeek_TMS(int TimeSheetID, int EMP_HID, int WeekNum, TDateTime StartDate,
                         TDateTime EndDate, TDateTime OverTime, TDateTime Absence,
                         TDateTime Planned, TDateTime Worked, const QString& Notes) {
    // The lambda runs inside SubmitWeek after the shared fields and before NOTES. It captures the
    // four durations by reference, which holds because it is called before SubmitWeek returns.
    return SubmitWeek(kTimeSheets, TimeSheetID, EMP_HID, WeekNum, StartDate, EndDate, Notes,
                      [&](TClientDataSet& sheet) {
                          field(sheet, JOV_TIMESHEETS::TOTAL_OT).setAsDateTime(OverTime);
                          field(sheet, JOV_TIMESHEETS::TOTAL_AL).setAsDateTime(Absence);
                          field(sheet, JOV_TIMESHEETS::SCHEDULE_TIME).setAsDateTime(Planned);
                          field(sheet, JOV_TIMESHEETS::TOTAL_TIME).setAsDateTime(Worked);
                      });
}

// Expense counterpart of SubmitWeek_TMS; the only total it sets is the expense amount, stored as a
// float.
bool TDM::SubmitWeek_EXP(int ExpenseSheetsCode, int EMP_HID, int WeekNum, TDateTime StartDate,
                         TDateTime EndDate, const QString& Notes, double TotalExpense) {
    return SubmitWeek(kExpenseSheets, ExpenseSheetsCode, EMP_HID, WeekNum, StartDate, EndDate,
                      Notes, [&](TClientDataSet& sheet) {
                          field(sheet, JOV_EXPENSE_SHEETS::TOTAL_EXPENSE).setAsFloat(TotalExpense);
                      });
}

// Creates or updates one sheet and marks it submitted and locked. It returns false when the sheet
// is already locked or when saving does not report 0. It raises when no key can be generated or
// when the given ID matches no sheet.
bool TDM::SubmitWeek(const TSheetTable& sheets, int SheetID, int EMP_HID, int WeekNum,
                     TDateTime StartDate, TDateTime EndDate, const QString& Notes,
                     const std::function<void(TClientDataSet&)>& setTotals) {
    // The timing object lives until the function returns, so it covers the whole submission,
    // including the save.
    const TimedOperation timing(this, sheets.submitLabel);
    // The owned wrapper disposes of the scratch dataset on every exit path, including the early
    // return and any exception.
    TOwnedDataSet<TDM> sheet(*this, NewDataSet(QStringLiteral("cDS_SubmitWeek_loc")));
    const QString key(sheets.key);
    // -1 means no sheet exists yet for this week, so a new record is taken from the table's
    // generator.
    if (SheetID == -1) {
        Load(*sheet,
             {.keyFields = key,
              .requestName = Suffixed(sheet->Name()),
              .sql = QStringLiteral("select * from %1").arg(sheets.table),
              .packetRecords = 0},
             QString());
        // A negative result from NewRecord means no key came back.
        if (NewRecord(sheet.get(), key, sheets.generator) < 0)
            throw Exception(QStringLiteral("No key came from ") + sheets.generator);
        field(*sheet, "WEEK_NUM").setAsInteger(WeekNum);
        // Only the date part is stored, so a time of day carried in by the caller never reaches
        // START_DATE or END_DATE.
        field(*sheet, "START_DATE").setAsDateTime(StartDate.datePart());
        field(*sheet, "END_DATE").setAsDateTime(EndDate.datePart());
    } else {
        // Loads the one sheet by its key, for example "select * from JOV_TIMESHEETS WHERE
        // TIMESHEETID=:TIMESHEETID" with TIMESHEETID bound to SheetID.
        Load(*sheet,
             {.keyFields = key,
              .requestName = Suffixed(sheet->Name()),
              .sql = QStringLiteral("select * from %1 WHERE %2=:%2").arg(sheets.table, key),
              .params = {{key, Variant(SheetID)}},
              .packetRecords = 1},
             QString());
        if (sheet->IsEmpty())
            throw Exception(
                QStringLiteral("There is no %1 %2").arg(QLatin1String(sheets.noun)).arg(SheetID));
        // Submitted or approved meanwhile: submitting again would undo that.
        if (field(*sheet, "SUBMIT_UPDATE").AsString() == SheetLocked())
            return false;
        // Edit must come before any field change on the loaded row. Only time sheets clear their
        // approver fields, according to resubmitClearsDecision.
        sheet->Edit();
        if (sheets.resubmitClearsDecision)
            for (const char* name :
                 {"APPROVE_UPDATE", "APPROVED_BY_ID", "APPROVED_BY", "APPROVED_DATE"})
                field(*sheet, name).Clear();
    }
    // The employee's full name is written as SUBMITTED_BY, while the numeric ID goes to both
    // EMP_HID and SUBMITTED_BY_ID.
    QString fullName;
    Get_EmpFullName(EMP_HID, fullName);
    field(*sheet, "EMP_HID").setAsInteger(EMP_HID);
    // This lock is what the check above reads. A rejection in Update_Approve_ALL sets
    // SUBMIT_UPDATE to null, which lets the sheet be submitted again; an approval keeps the lock.
    field(*sheet, "SUBMIT_UPDATE").setAsString(SheetLocked());
    // The submission date comes from the database clock, not the client clock, and is reduced to a
    // whole day.
    field(*sheet, "SUBMITTED_DATE").setAsDateTime(Get_DatabaseDateTime().datePart());
    field(*sheet, "STATUS").setAsString(SheetSubmitted());
    field(*sheet, "SUBMITTED_BY").setAsString(fullName);
    field(*sheet, "SUBMITTED_BY_ID").setAsInteger(EMP_HID);
    // The kind-specific totals are written after the shared fields and before the notes.
    setTotals(*sheet);
    field(*sheet, "NOTES").setAsString(Notes);
    // Post commits the row locally first; the sheet counts as submitted only when
    // Audit_ApplyUpdates returns 0.
    sheet->Post();
    return Audit_ApplyUpdates(sheet.get(), 0, QLatin1String(sheets.submitCaption)) == 0;
}

// ---- Decisions -----------------------------------------------------------------------------

void TDM::Update_Approve_ALL_TMS(int ApproverID, const QString& Scope, TDateTime StartDate,
                                 TDateTime EndDate, const QString& ApproverName,
                                 const QString& Status, const TSheetNotes& Notes,
                                 TDateTime DecisionDate) {
    // Time-sheet form of Update_Approve_ALL.
    Update_Approve_ALL(kTimeSheets, ApproverID, Scope, StartDate, EndDate, ApproverName, Status,
                       Notes, DecisionDate);
}

void TDM::Update_Approve_ALL_EXP(int ApproverID, const QString& Scope, TDateTime StartDate,
                                 TDateTime EndDate, const QString& ApproverName,
                                 const QString& Status, const TSheetNotes& Notes,
                                 TDateTime DecisionDate) {
    // Expense-sheet form of Update_Approve_ALL.
    Update_Approve_ALL(kExpenseSheets, ApproverID, Scope, StartDate, EndDate, ApproverName, Status,
                       Notes, DecisionDate);
}

// Applies one decision to every submitted sheet (STATUS 'S') that lies wholly inside the date
// range and belongs to an employee in the scope, all in a single update statement. Sheets already
// decided are left alone.
void TDM::Update_Approve_ALL(const TSheetTable& sheets, int ApproverID, const QString& Scope,
                             TDateTime StartDate, TDateTime EndDate, const QString& ApproverName,
                             const QString& Status, const TSheetNotes& Notes,
                             TDateTime DecisionDate) {
    // Any status other than approved or rejected raises before any statement is built.
    if (Status != SheetApproved() && Status != SheetRejected())
        throw Exception(QStringLiteral("'%1' is no decision on a sheet").arg(Status));
    // On approval SUBMIT_UPDATE stays locked; on rejection it becomes null, so SubmitWeek will
    // accept the sheet again.
    TParamValues params = {{QStringLiteral("Approved_by"), ApproverName},
                           {QStringLiteral("Approved_Date"), DecisionDate},
                           {QStringLiteral("status"), Status},
                           {QStringLiteral("approved_by_id"), ApproverID},
                           {QStringLiteral("SUBMIT_UPDATE"),
                            Status == SheetApproved() ? Variant(SheetLocked()) : Variant()},
                           {QStringLiteral("scheduledatetime"), StartDate},
                           {QStringLiteral("scheduleenddatetime"), EndDate}};
    // One statement: each sheet the approver wrote a note for takes it, the others keep theirs.
    QString notes;
    // Each note is keyed by a sheet's key value. Two notes give "when TIMESHEETID = :sheet0 then
    // :notes0 when TIMESHEETID = :sheet1 then :notes1", with parameters sheet0, notes0, sheet1 and
    // notes1. With no notes, the %2 slot stays empty and the Notes column is not touched.
    if (!Notes.isEmpty()) {
        QStringList cases;
        int n = 0;
        for (auto note = Notes.cbegin(); note != Notes.cend(); ++note, ++n) {
            cases << QStringLiteral("when %1 = :sheet%2 then :notes%2").arg(sheets.key).arg(n);
            params.append({QStringLiteral("sheet%1").arg(n), note.key()});
            params.append({QStringLiteral("notes%1").arg(n), note.value()});
        }
        // The trailing ", " lets the clause sit directly before APPROVE_UPDATE in the SET list.
        notes = QStringLiteral("Notes = case %1 else Notes end, ").arg(cases.join(u' '));
    }
    // The statement is executed, not fetched; cDS_Qry_Update only lends its name to the request.
    // The scope is matched on JOV_EMPLOYEE.GROUP_ID inside the subquery.
    Load(cDS_Qry_Update,
         inScope(cDS_Qry_Update,
                 {.sql = QStringLiteral(
                             "update %1 set Approved_by = :Approved_by, Approved_Date = "
                             ":Approved_Date, approved_by_id = :approved_by_id, Status = :status, "
                             "%2APPROVE_UPDATE = 'disabled', SUBMIT_UPDATE = :SUBMIT_UPDATE where "
                             "START_DATE >= :scheduledatetime and END_DATE <= :scheduleenddatetime "
                             "and STATUS = 'S' and EMP_HID in (select EMP_HID from JOV_EMPLOYEE "
                             "where %SCOPE)")
                             .arg(sheets.table, notes),
                  .params = params,
                  .execute = true},
                 QStringLiteral("GROUP_ID"), Scope),
         label(sheets.updateLabel));
}

// ---- Approval and review lists -------------------------------------------------------------

TClientDataSet& TDM::GetApprove_TMS_DataSet(int TimeSheetID) {
    // Loads one time sheet into the shared detail dataset and returns it; when the ID is unknown
    // the returned dataset is empty.
    Load(cDS_Approve_TS_Detail,
         {.requestName = Suffixed(QStringLiteral("cDS_Approve_TS_detail")),
          .sql = QStringLiteral("select * from JOV_TIMESHEETS where TIMESHEETID = :TIMESHEETID"),
          .params = {{QStringLiteral("TIMESHEETID"), TimeSheetID}},
          .packetRecords = 1},
         label("GetApprove_TMS_DataSet"));
    return cDS_Approve_TS_Detail;
}

// Loads one expense sheet into the shared detail dataset and returns it; when the code is unknown
// the returned dataset is empty.
TClientDataSet& TDM::GetApprove_EXP_DataSet(int ExpenseSheetsCode) {
    Load(cDS_Approve_Expense_Detail,
         {.requestName = Suffixed(cDS_Approve_Expense_Detail.Name()),
          .sql = QStringLiteral("select * from JOV_EXPENSE_SHEETS where EXPENSE_SHEETS_CODE = "
                                ":EXPENSE_SHEETS_CODE"),
          .params = {{QStringLiteral("EXPENSE_SHEETS_CODE"), ExpenseSheetsCode}},
          .packetRecords = 1},
         label("GetApprove_EXP_DataSet"));
    return cDS_Approve_Expense_Detail;
}

// Time-sheet approval list; the rows are read from cDS_Approve_list.
bool TDM::GetApprove_List_TMS(const QString& Scope, TDateTime StartDate, TDateTime EndDate) {
    return GetApprove_List(kTimeSheets, Scope, StartDate, EndDate);
}

// Expense-sheet approval list; the rows are read from cDS_Approve_list.
bool TDM::GetApprove_List_EXP(const QString& Scope, TDateTime StartDate, TDateTime EndDate) {
    return GetApprove_List(kExpenseSheets, Scope, StartDate, EndDate);
}

// Lists sheets of every status lying wholly inside the range for employees in the scope, ordered
// by employee, start date and key. For time sheets the columns include s.TIMESHEETID and
// "s.total_al, s.total_ot". The result replaces whatever cDS_Approve_list held before.
bool TDM::GetApprove_List(const TSheetTable& sheets, const QString& Scope, TDateTime StartDate,
                          TDateTime EndDate) {
    Load(cDS_Approve_list,
         inScope(cDS_Approve_list,
                 {.sql = QStringLiteral(
                             "select s.%2, s.status, s.week_num, s.start_date, s.end_date, "
                             "s.submitted_date, s.submitted_by, s.approved_date, s.approved_by, "
                             "s.APPROVE_UPDATE, %3, s.notes, e.EMP_HID as EMP_HID_USER from %1 s "
                             "inner join JOV_EMPLOYEE e on (e.EMP_HID = s.EMP_HID) where "
                             "s.START_DATE >= :scheduledatetime and s.END_DATE <= "
                             ":scheduleenddatetime and %SCOPE order by e.EMP_HID, s.START_DATE, "
                             "s.%2")
                             .arg(sheets.table, sheets.key, sheets.listTotals),
                  .params = {{QStringLiteral("scheduledatetime"), StartDate},
                             {QStringLiteral("scheduleenddatetime"), EndDate}}},
                 QStringLiteral("e.GROUP_ID"), Scope),
         label(sheets.listLabel));
    return !cDS_Approve_list.IsEmpty();
}

namespace {

// No SQL is passed here: the request is named by relation and carries the employee as JOV_ID and
// the range as FIRSTDAY and LASTDAY. Both review lists share cDS_Review_List, so loading one
// replaces the other.
bool loadReviewList(TDM& dm, const char* relation, const char* key, int EMP_HID, TDateTime FirstDay,
                    TDateTime LastDay, const char* operation) {
    dm.Load(dm.cDS_Review_List,
            {.keyFields = QLatin1String(key),
             .requestName = QLatin1String(relation),
             .params = {{QStringLiteral("JOV_ID"), EMP_HID},
                        {QStringLiteral("FIRSTDAY"), FirstDay},
                        {QStringLiteral("LASTDAY"), LastDay}}},
            label(operation));
    return !dm.cDS_Review_List.IsEmpty();
}

} // namespace

// Review list of the employee's time sheets, keyed on TIMESHEETID.
bool TDM::GetReview_List_TMS(int EMP_HID, TDateTime FirstDay, TDateTime LastDay) {
    return loadReviewList(*this, "rel_Review_List_TMS", "TIMESHEETID", EMP_HID, FirstDay, LastDay,
                          "GetReview_List_TMS");
}

// Review list of the employee's expense sheets, keyed on EXPENSE_SHEETS_CODE.
bool TDM::GetReview_List_EXP(int EMP_HID, TDateTime FirstDay, TDateTime LastDay) {
    return loadReviewList(*this, "rel_Review_List_EXP", "EXPENSE_SHEETS_CODE", EMP_HID, FirstDay,
                          LastDay, "GetReview_List_EXP");
}

bool TDM::GET_Approve_Request_ABS_List(const QString& Scope, TDateTime StartDate,
                                       TDateTime EndDate) {
    // Lists transactions with TAKEN 'A' whose start and end both fall inside the range. The left
    // joins keep rows whose period or department head is missing, and the scope is matched on
    // e.GROUP_ID.
    Load(cDS_Approve_Req_ABS_List,
         inScope(cDS_Approve_Req_ABS_List,
                 {.sql = QStringLiteral(
                      "select e.emp_hid, e.SURNAME, e.FIRSTNAME, e.DAYS_SYSTEM, d.dept_desc, "
                      "c.DESCRIPT, p.PRD_DESC, t.START_DATE, t.END_DATE, t.TRANS_HID, t.DURATION, "
                      "t.HOURS from JOV_TRANSACT t inner join JOV_TRANSCOD c on (c.TRANS_CODE = "
                      "t.TRANS_CODE) inner join JOV_EMPLOYEE e on (e.EMP_HID = t.EMP_HID) left "
                      "join JOV_PERIOD p on (p.PRD_CODE = t.PRD_CODE) left join JOV_DEPTHEAD d on "
                      "(d.DEPT_CODE = e.DEPT_CODE) where t.TAKEN = 'A' and t.START_DATE >= "
                      ":START_DATE and t.END_DATE <= :END_DATE and %SCOPE order by t.START_DATE, "
                      "e.EMP_HID, t.TRANS_HID"),
                  .params = {{QStringLiteral("START_DATE"), StartDate},
                             {QStringLiteral("END_DATE"), EndDate}}},
                 QStringLiteral("e.GROUP_ID"), Scope),
         label("GET_Approve_Request_ABS_List"));
    return !cDS_Approve_Req_ABS_List.IsEmpty();
}

// ---- Day rows and the week view ------------------------------------------------------------

TClientDataSet* TDM::Get_TimeSheetDataSet(int ActualID) {
    // Returns a new dataset that the caller must take over. With -1 it carries the columns needed
    // for a new day row, including EMP_HID and Dayofweek_name; otherwise it holds the single row
    // with that ID.
    TOwnedDataSet<TDM> day(*this, NewDataSet(QStringLiteral("timeSheetDataset1")));
    if (ActualID == -1)
        Load(*day,
             {.requestName = Suffixed(day->Name()),
              .sql = QStringLiteral("select ACTUAL_ID,resourceID,Dayofweek_name,PlanDate,"
                                    "StartTime,EndTime,TotalTime,item_type,EMP_HID,OVERTIME, "
                                    "ABSENCE, description, SCHEDULE_TIME from "
                                    "jov_schedule_actual"),
              .packetRecords = 0},
             label("Get_TimeSheetDataSet"));
    else
        Load(*day,
             {.requestName = Suffixed(day->Name()),
              .sql = QStringLiteral("select Actual_ID,resourceID,PlanDate,StartTime,EndTime,"
                                    "TotalTime,item_type, OVERTIME, ABSENCE, description, "
                                    "SCHEDULE_TIME from jov_schedule_actual where "
                                    "ACTUAL_ID=:Actual_ID"),
              .params = {{QStringLiteral("Actual_ID"), ActualID}},
              .packetRecords = 1},
             label("Get_TimeSheetDataSet"));
    // Ownership passes to the caller only here; if a load raises first, the wrapper disposes of
    // the dataset.
    return day.release();
}

namespace {

// The rank of each block among the blocks of its day, by start time: row number -> rank.
QHash<int, int> rankInDay(TClientDataSet& plan) {
    // A day number keeps blocks of the same date together, the start as fractional days orders
    // them within the day, and the ID breaks ties.
    struct Block {
        int recNo;
        qint64 day;
        double start;
        int id;
    };
    QList<Block> blocks;
    // Walks the whole plan and leaves its cursor at Eof, so callers must reposition it before
    // reading.
    for (plan.First(); !plan.Eof(); plan.Next())
        blocks.append({plan.RecNo(), field(plan, "PlanDate").AsDateTime().dayNumber(),
                       field(plan, "StartTime").AsDateTime().days(),
                       field(plan, "ID").AsInteger()});
    // Sorting by day, then start, then ID gives a fixed order even when two blocks start at the
    // same moment.
    std::sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) {
        return std::tie(a.day, a.start, a.id) < std::tie(b.day, b.start, b.id);
    });
    QHash<int, int> ranks;
    // The first block of each day gets rank 0 and each later one gets one more than the block
    // before it. Monday blocks at 08:00 and 13:00 and a Tuesday block at 09:00 therefore rank 0, 1
    // and 0.
    for (qsizetype i = 0; i < blocks.size(); ++i)
        ranks.insert(blocks[i].recNo, i > 0 && blocks[i - 1].day == blocks[i].day
                                          ? ranks.value(blocks[i - 1].recNo) + 1
                                          : 0);
    return ranks;
}

// Row numbers of the actual rows of each day, read in order of their start.
QHash<qint64, QList<int>> rowsByDay(TClientDataSet& actual) {
    // The start order comes from the loading query's "order by a.PlanDate, a.StartTime,
    // a.ACTUAL_ID"; this function does not sort.
    QHash<qint64, QList<int>> days;
    for (actual.First(); !actual.Eof(); actual.Next())
        days[field(actual, "PlanDate").AsDateTime().dayNumber()].append(actual.RecNo());
    return days;
}

} // namespace

// Returns the resource's planned blocks for the range, each filled from the actual day row of the
// same rank on the same date. The caller takes over the returned dataset. Unless the week is
// frozen, it recomputes and stores each matched row's overtime.
TClientDataSet* TDM::Get_TimeSheet_Week(int EMP_HID, const QString& OwnerApplication,
                                        TDateTime StartDate, TDateTime EndDate) {
    const TimedOperation timing(this, "Get_TimeSheet_Week");
    // Fetched first so that a missing module raises before any data is loaded.
    TDM_COM& com = commonQueries();
    const TDateTime firstDay = StartDate.datePart();
    const TDateTime lastDay = EndDate.datePart();

    TemporaryDataSet actual(m_zrmb, QStringLiteral("relTSEBA"));
    // Left join: a day row without a job type still shows its times.
    Load(*actual.get(),
         {.keyFields = JOV_SCHEDULE_ACTUAL::ACTUAL_ID,
          .requestName = Suffixed(QStringLiteral("relTSEBA")),
          .sql = QStringLiteral(
              "select a.ACTUAL_ID, a.Dayofweek_name, a.PlanDate, a.StartTime, a.EndTime, "
              "a.TotalTime, s.SPEC_desc as jobtype, s.SPEC_CODE as JobType_ID, a.Overtime, "
              "a.Absence, a.DESCRIPTION from JOV_SCHEDULE_ACTUAL a left join JOV_LOC_SPEC s on "
              "(s.SPEC_code = a.item_type) where a.PlanDate between :scheduledatetime and "
              ":scheduleenddatetime and a.EMP_HID = :JOV_ID order by a.PlanDate, a.StartTime, "
              "a.ACTUAL_ID"),
          .params = {{QStringLiteral("scheduledatetime"), firstDay},
                     {QStringLiteral("scheduleenddatetime"), lastDay},
                     {QStringLiteral("JOV_ID"), EMP_HID}}},
         QString());
    // Frozen when the employee has no actual rows in the range or when Get_SubmitWeek_Details_TMS
    // returns true. A frozen week shows the stored overtime instead of recomputing it.
    const bool frozen =
        actual->IsEmpty() || com.Get_SubmitWeek_Details_TMS(EMP_HID, firstDay, lastDay);

    // Job types without a location, ordered by code; the first one becomes the default job type of
    // every block.
    TemporaryDataSet jobTypes(m_zrmb, QStringLiteral("relLOC_SPE"));
    Load(*jobTypes.get(),
         {.requestName = Suffixed(QStringLiteral("relLOC_SPE")),
          .sql = QStringLiteral("select * from jov_LOC_SPEC where LOC_CODE is null order by "
                                "SPEC_CODE")},
         QString());
    // The cursor must be on the first row before the default is read. With no job types, both
    // defaults are null.
    jobTypes->First();
    const Variant defaultJobType =
        jobTypes->IsEmpty() ? Variant() : field(*jobTypes.get(), JOV_LOC_SPEC::SPEC_DESC).Value();
    const Variant defaultJobTypeID =
        jobTypes->IsEmpty() ? Variant() : field(*jobTypes.get(), JOV_LOC_SPEC::SPEC_CODE).Value();

    // Raises when the scheduler configuration module has not been created, before the resource
    // lookup uses it.
    if (!Schedule_ConfData)
        throw Exception(QStringLiteral("The scheduler configuration data module does not exist"));
    const int resource =
        Schedule_ConfData->GetResourceIDByOwner(QString::number(EMP_HID), OwnerApplication);
    std::unique_ptr<TClientDataSet> plan =
        Schedule_ConfData->GetResourcePlan(resource, QString(), firstDay, lastDay);
    // Parents the plan to this module before ownership is released at the end.
    plan->setParent(this);
    field(*plan, "OverTime").setDisplayFormat(QStringLiteral("hhhh:nn"));

    // Both maps are built before the loop, because building them moves the cursors that the loop
    // relies on.
    const QHash<int, int> ranks = rankInDay(*plan);
    const QHash<qint64, QList<int>> actualDays = rowsByDay(*actual.get());
    TClientDataSet& day = *actual.get();
    for (plan->First(); !plan->Eof(); plan->Next()) {
        TClientDataSet& block = *plan;
        block.Edit();
        // Every block starts with the default job type; a matched day row that has its own job
        // type overwrites it further down.
        field(block, "JobType").setValue(defaultJobType);
        field(block, "JobType_ID").setValue(defaultJobTypeID);
        const QList<int> rows = actualDays.value(field(block, "PlanDate").AsDateTime().dayNumber());
        const int rank = ranks.value(block.RecNo());
        // A block ranked past the number of actual rows on its day gets no actual data. With two
        // planned blocks and one actual row, only the rank-0 block is filled.
        if (rank < rows.size()) {
            day.setRecNo(rows[rank]);
            const TDateTime start = field(day, JOV_SCHEDULE_ACTUAL::STARTTIME).AsDateTime();
            const TDateTime end = field(day, JOV_SCHEDULE_ACTUAL::ENDTIME).AsDateTime();
            field(block, "A_StartTime")
                .setValue(field(day, JOV_SCHEDULE_ACTUAL::STARTTIME).Value());
            field(block, "A_EndTime").setValue(field(day, JOV_SCHEDULE_ACTUAL::ENDTIME).Value());
            // In a frozen week, the stored overtime of the actual row is shown unchanged.
            if (frozen) {
                field(block, "OverTime")
                    .setValue(field(day, JOV_SCHEDULE_ACTUAL::OVERTIME).Value());
            } else if (field(day, JOV_SCHEDULE_ACTUAL::ABSENCE).AsDateTime().days() > 0) {
                field(block, "OverTime").setAsDateTime(TDateTime());
            } else {
                // Actual length minus planned length, in days. An actual 08:00-17:30 against a
                // planned 08:00-17:00 gives 0.5 h (about 0.0208 days); with a rate of 1.5 the
                // overtime is 45 minutes.
                const double extra = (end - start) - (field(block, "EndTime").AsDateTime() -
                                                      field(block, "StartTime").AsDateTime());
                // The rate depends on the day-of-week code and on whether the block's time-mask
                // type is "BH".
                const double rate = com.Get_Overtime_Rate(
                    field(block, "DayOfWeek_Code").AsInteger(),
                    field(block, "TimeMaskType_Code").AsString() == QLatin1String("BH"),
                    TDateTime(extra));
                // A duration column cannot hold less than nothing: shorter work than planned
                // would read back as overtime. Kept to the minute, as every duration of a day.
                const TDateTime overTime = TDurationText::ToMinute(std::max(0.0, rate * extra));
                field(block, "OverTime").setAsDateTime(overTime);
                // Writes the recomputed overtime and rate back to the actual row, so each unfrozen
                // view refreshes the stored values.
                com.Set_Actual_Overtime(field(day, JOV_SCHEDULE_ACTUAL::ACTUAL_ID).AsInteger(),
                                        overTime, rate);
            }
            field(block, "Absence").setValue(field(day, JOV_SCHEDULE_ACTUAL::ABSENCE).Value());
            field(block, "DESCRIPTION")
                .setValue(field(day, JOV_SCHEDULE_ACTUAL::DESCRIPTION).Value());
            // The total shown is the actual length, not the planned one.
            field(block, "TotalTime").setAsDateTime(TDateTime(end - start));
            // A day row without a job type of the table keeps the default.
            if (!field(day, "JobType_ID").IsNull()) {
                field(block, "JobType").setValue(field(day, "jobtype").Value());
                field(block, "JobType_ID").setValue(field(day, "JobType_ID").Value());
            }
            field(block, "Actual_ID").setValue(field(day, JOV_SCHEDULE_ACTUAL::ACTUAL_ID).Value());
        }
        block.Post();
    }
    // Leaves the cursor on the last block for the caller.
    plan->Last();
    return plan.release();
}

// ---- Time clock ----------------------------------------------------------------------------

namespace {

// Any event text other than this one counts as a clock-in.
const QString kClockOut = QStringLiteral("OUT");

// The row number of the day's first planned block, or its last; 0 when the day has none.
int plannedBlockOf(TClientDataSet& week, TDateTime day, bool first) {
    // 0 stands for "nothing chosen yet". Only the time of day of StartTime is compared, and a
    // strict comparison keeps the earlier row when two blocks tie. With blocks at 08:00 and 13:00,
    // first picks the 08:00 row and last picks the 13:00 row.
    int chosen = 0;
    double chosenStart = 0;
    for (week.First(); !week.Eof(); week.Next()) {
        if (field(week, "PlanDate").AsDateTime().dayNumber() != day.dayNumber())
            continue;
        const double start = field(week, "StartTime").AsDateTime().timePart().days();
        if (chosen == 0 || (first ? start < chosenStart : start > chosenStart)) {
            chosen = week.RecNo();
            chosenStart = start;
        }
    }
    return chosen;
}

// A null field becomes nullopt; otherwise only the time of day is returned, with the date dropped.
std::optional<TDateTime> timeOrNone(const TClientDataSet& block, const char* name) {
    const TField& f = field(block, name);
    return f.IsNull() ? std::nullopt : std::optional<TDateTime>(f.AsDateTime().timePart());
}

} // namespace

// Loads the employee's clock row through the named relation and reports whether one exists.
bool TDM::GetLast_ClockIn_detail(int EMP_HID) {
    Load(cDS_ClockIn_Detail,
         {.requestName = QStringLiteral("rel_CLOCKIN_DETAIL"),
          .params = {{QStringLiteral("JOV_ID"), EMP_HID}},
          .packetRecords = 1},
         label("GetLast_ClockIn_detail"));
    return !cDS_ClockIn_Detail.IsEmpty();
}

// Opens the history table into cDS_ClockIn_History so that Submit_ClockIn can add a row to it.
void TDM::Prepare_ClockIn_History() {
    Load(cDS_ClockIn_History,
         {.requestName = QStringLiteral("cDS_ClockIn_History"),
          .sql = QStringLiteral("select * from JOV_CLOCKIN_HISTORY"),
          .packetRecords = 0},
         label("Prepare_ClockIn_History"));
}

// Records one clock event. It optionally books an absence and updates the day row of the matching
// planned block, then overwrites the single clock detail row and appends a history row. History is
// saved before the detail; if history fails, the detail is not saved and the result is false.
bool TDM::Submit_ClockIn(bool HasRecord, const QString& Event, TDateTime ClockTime,
                         bool ToTimeSheet, bool ToAbsence) {
    const TimedOperation timing(this, "Submit_ClockIn");
    const bool in = Event != kClockOut;
    const TDateTime day = ClockTime.datePart();
    const TDateTime clockTime = ClockTime.timePart();
    TClientDataSet& clock = cDS_ClockIn_Detail;
    // When the detail dataset is not open, the current employee's clock row is loaded first.
    if (!clock.Active())
        GetLast_ClockIn_detail(Current_EMP_HID);

    if (ToTimeSheet || ToAbsence) {
        // The whole week, so that the lock of its sheet covers the day.
        TOwnedDataSet<TDM> week(*this,
                                Get_TimeSheet_Week(Current_EMP_HID, Globals->ApplicationName,
                                                   getFirstDayofWeek(day), getLastDayofWeek(day)));
        // A clock-in is matched to the day's first planned block and a clock-out to its last. A
        // day with no planned block books neither an absence nor a day-row change.
        if (const int block = plannedBlockOf(*week, day, in); block > 0) {
            week->setRecNo(block);
            const TClockInDay::Event event = in ? TClockInDay::Event::In : TClockInDay::Event::Out;
            // The deviation compares the planned start (for a clock-in) or the planned end (for a
            // clock-out) with the clock time, in minutes, using the rounding from Get_Round_TC.
            const TClockInDay::Deviation deviation = TClockInDay::Of(
                event,
                TClockInDay::MinutesOf(field(*week, in ? "StartTime" : "EndTime").AsDateTime()),
                TClockInDay::MinutesOf(clockTime), Get_Round_TC());
            // The transaction code is read from the current clock row, which still holds the
            // previous event's values. It is null only when there is no row and none is being
            // edited or inserted, and in that case no absence is booked.
            const Variant transCode = clock.IsEmpty() && clock.State() == dsBrowse
                                          ? Variant()
                                          : field(clock, JOV_CLOCKIN::TRANS_CODE).Value();
            if (ToAbsence && transCode.hasValue())
                ClockInAbsence(day, deviation.absenceMinutes(), transCode);
            // The day row is changed only while Get_SubmitWeek_Details_TMS returns false for the
            // week; the rounded clock minutes are turned back into a time.
            if (ToTimeSheet && !commonQueries().Get_SubmitWeek_Details_TMS(
                                   Current_EMP_HID, getFirstDayofWeek(day), getLastDayofWeek(day)))
                ClockInDayRow(*week, in, TClockInDay::TimeOf(deviation.clockMinutes));
        }
    }

    // In browse state, the single detail row is either appended or edited. In any other state the
    // pending edit is reused, so each employee keeps one detail row that every event overwrites.
    if (clock.State() == dsBrowse) {
        if (clock.IsEmpty())
            clock.Append();
        else
            clock.Edit();
    }
    // Without an existing record, a fresh CLOCKIN_CODE is generated, and an empty result raises.
    if (!HasRecord) {
        Variant code;
        m_zrmb.GenerateUniqueID(QStringLiteral("JOV_CLOCKIN_G_NEW_REC"), 1, code);
        if (!code.hasValue())
            throw Exception(QStringLiteral("No key came from JOV_CLOCKIN_G_NEW_REC"));
        field(clock, JOV_CLOCKIN::CLOCKIN_CODE).setValue(code);
    }
    field(clock, JOV_CLOCKIN::EMP_HID).setAsInteger(Current_EMP_HID);
    field(clock, JOV_CLOCKIN::STATUS).setAsString(Event);
    field(clock, JOV_CLOCKIN::SUBMITTED_BY).setAsString(Current_FullName);
    field(clock, JOV_CLOCKIN::SUBMITTED_BY_ID).setAsInteger(Current_EMP_HID);
    field(clock, JOV_CLOCKIN::WORK_DATE).setAsDateTime(day);
    field(clock, JOV_CLOCKIN::WORKTIME).setAsDateTime(clockTime);
    clock.Post();

    TClientDataSet& history = cDS_ClockIn_History;
    if (!history.Active())
        Prepare_ClockIn_History();
    if (NewRecord(&history, QStringLiteral("HISTORY_CODE"),
                  QStringLiteral("JOV_CLOCKIN_HIST_G_NEW_REC")) < 0)
        throw Exception(QStringLiteral("No key came from JOV_CLOCKIN_HIST_G_NEW_REC"));
    field(history, JOV_CLOCKIN_HISTORY::EMP_HID).setAsInteger(Current_EMP_HID);
    field(history, JOV_CLOCKIN_HISTORY::STATUS).setAsString(Event);
    field(history, JOV_CLOCKIN_HISTORY::SUBMITTED_BY).setAsString(Current_FullName);
    field(history, JOV_CLOCKIN_HISTORY::SUBMITTED_BY_ID).setAsInteger(Current_EMP_HID);
    // A clock-in copies the detail's JOB_CODE into history, and a clock-out copies its TRANS_CODE.
    if (in)
        field(history, JOV_CLOCKIN_HISTORY::JOB_CODE)
            .setValue(field(clock, JOV_CLOCKIN::JOB_CODE).Value());
    else
        field(history, JOV_CLOCKIN_HISTORY::TRANS_CODE)
            .setValue(field(clock, JOV_CLOCKIN::TRANS_CODE).Value());
    history.Post();

    if (Audit_ApplyUpdates(&history, 0, QStringLiteral("ClockIn History")) != 0)
        return false;
    return Audit_ApplyUpdates(&clock, 0, QStringLiteral("ClockIn Detail")) == 0;
}

// Books a one-day absence for the current employee in cDS_TRANSACT with TAKEN 'Y'. The result of
// the save is not checked here.
void TDM::ClockInAbsence(TDateTime Day, int Minutes, const Variant& TransCode) {
    Get_Transaction(-1);
    if (NewRecord(&cDS_TRANSACT, QStringLiteral("TRANS_HID"),
                  QStringLiteral("JOV_TRANSACT_G_NEW_REC")) < 0)
        throw Exception(QStringLiteral("No key came from JOV_TRANSACT_G_NEW_REC"));
    field(cDS_TRANSACT, JOV_TRANSACT::EMP_HID).setAsInteger(Current_EMP_HID);
    field(cDS_TRANSACT, JOV_TRANSACT::TAKEN).setAsString(QStringLiteral("Y"));
    field(cDS_TRANSACT, JOV_TRANSACT::START_DATE).setAsDateTime(Day);
    field(cDS_TRANSACT, JOV_TRANSACT::END_DATE).setAsDateTime(Day);
    // HOURS receives the minute count itself, for example 90 for 90 minutes; HRS_VIEW gets the
    // text form from MinutesToHRSInt.
    field(cDS_TRANSACT, JOV_TRANSACT::HOURS).setAsInteger(Minutes);
    field(cDS_TRANSACT, JOV_TRANSACT::HRS_VIEW).setAsString(MinutesToHRSInt(Minutes));
    field(cDS_TRANSACT, JOV_TRANSACT::TRANS_CODE).setValue(TransCode);
    cDS_TRANSACT.Post();
    Audit_ApplyUpdates(&cDS_TRANSACT, 0, QStringLiteral("Transaction - source(TC)"));
    // When cached absences are allowed, Delete_Closed_Year runs for the employee's active year
    // start after each booking.
    if (Globals->Allow_cached_ABS)
        Delete_Closed_Year(Current_EMP_HID, Year_Active_Start);
}

// Block is the current row of the week view. An Actual_ID of -1 creates a new day row from the
// block's planned data; any other ID edits the existing row. RowOf then derives start, end,
// planned, worked, absence and overtime from the planned times, any earlier actual times and the
// clock time.
void TDM::ClockInDayRow(const TClientDataSet& Block, bool In, TDateTime ClockTime) {
    const int actualID = field(Block, "Actual_ID").AsInteger();
    TOwnedDataSet<TDM> day(*this, Get_TimeSheetDataSet(actualID));
    if (actualID == -1) {
        if (NewRecord(day.get(), QStringLiteral("ACTUAL_ID"),
                      QStringLiteral("JOV_SCHEDULE_ACTUAL_G_NEW_REC")) < 0)
            throw Exception(QStringLiteral("No key came from JOV_SCHEDULE_ACTUAL_G_NEW_REC"));
        field(*day, "EMP_HID").setAsInteger(Current_EMP_HID);
        field(*day, "RESOURCEID").setValue(field(Block, "ResourceID").Value());
        field(*day, JOV_SCHEDULE_ACTUAL::ITEM_TYPE).setValue(field(Block, "JobType_ID").Value());
        field(*day, JOV_SCHEDULE_ACTUAL::DAYOFWEEK_NAME)
            .setValue(field(Block, "DayOfWeek_Name").Value());
        field(*day, JOV_SCHEDULE_ACTUAL::PLANDATE).setValue(field(Block, "PlanDate").Value());
        field(*day, JOV_SCHEDULE_ACTUAL::DESCRIPTION).setValue(field(Block, "DESCRIPTION").Value());
    } else {
        // Raises when the row the week view pointed to has been removed since the view was built.
        if (day->IsEmpty())
            throw Exception(QStringLiteral("The day row %1 is no longer there").arg(actualID));
        day->Edit();
    }
    const TClockInDay::DayRow row =
        TClockInDay::RowOf(In ? TClockInDay::Event::In : TClockInDay::Event::Out,
                           {field(Block, "StartTime").AsDateTime().timePart(),
                            field(Block, "EndTime").AsDateTime().timePart(),
                            timeOrNone(Block, "A_StartTime"), timeOrNone(Block, "A_EndTime")},
                           ClockTime);
    field(*day, JOV_SCHEDULE_ACTUAL::STARTTIME).setAsDateTime(row.start);
    field(*day, JOV_SCHEDULE_ACTUAL::ENDTIME).setAsDateTime(row.end);
    field(*day, JOV_SCHEDULE_ACTUAL::SCHEDULE_TIME).setAsDateTime(row.planned);
    field(*day, JOV_SCHEDULE_ACTUAL::TOTALTIME).setAsDateTime(row.worked);
    field(*day, JOV_SCHEDULE_ACTUAL::ABSENCE).setAsDateTime(row.absence);
    field(*day, JOV_SCHEDULE_ACTUAL::OVERTIME).setAsDateTime(row.overTime);
    day->Post();
    // The save runs only when Post left a pending change.
    if (day->ChangeCount() > 0)
        Audit_ApplyUpdates(day.get(), 0, QStringLiteral("Timesheet"));
}
