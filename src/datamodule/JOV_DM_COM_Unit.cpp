/*
 * Runs small server queries through a TProviderLoader built from the current connection module.
 * Results go into one of the module's own datasets, which the next call overwrites, into a
 * temporary dataset, or into a new dataset handed to the caller. Datasets made for callers, most
 * member datasets and the overtime writer send server refusals to ClientDataSetReconcileError,
 * which shows the reconcile-error form. ConnectionModule raises while dmZRMB is null, so every
 * query needs a live connection module.
 */
#include "datamodule/JOV_DM_COM_Unit.h"

#include "framework/server/TemporaryDataSet.h"
#include "framework/server/zrmb_Interface.h"
#include "framework/server/zrmb_reconcile.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/Exception.h"
#include "platform/data/TField.h"
#include "schema/JOV_EMPLOYEE.h"
#include "schema/JOV_OVERTIME_RATE.h"
#include "schema/JOV_SCHEDULE_ACTUAL.h"

#include <cmath>

// The constructor sets this and the destructor clears it only while it still points at that
// instance, so destroying an older module never unsets a newer one.
TDM_COM* DM_COM = nullptr;

namespace {

// Pads the operation name for the load's log text, e.g. "Is_Superior" becomes " Is_Superior ".
QString label(const char* operation) {
    return QLatin1Char(' ') + QLatin1String(operation) + QLatin1Char(' ');
}

// SubmitWeekLocked fills %1 with the sheet table and %2 with its key column. Only sheets lying
// wholly inside the period match.
const QString kSubmitWeekSql = QStringLiteral(
    "select %2, STATUS, START_DATE, END_DATE, SUBMIT_UPDATE, SUBMITTED_BY, SUBMITTED_DATE, "
    "APPROVED_BY_ID, APPROVED_BY, APPROVED_DATE, NOTES from %1 where START_DATE >= :START_DATE "
    "and END_DATE <= :END_DATE and EMP_HID = :EMP_HID order by START_DATE, %2");

// The bands of a kind of day, by the weekday numbers of the bands (1 = Sunday .. 7 = Saturday).
QString overtimeBandSet(int DayCode, bool BankHoliday) {
    // A bank holiday takes its bands whatever the day code is.
    if (BankHoliday)
        return QStringLiteral("BANK_HOLIDAY = 'T'");
    // Monday to Friday (2..6) share the bands that have no weekday, e.g. DayCode 3 gives
    // "DAY_OF_WEEK is null and BANK_HOLIDAY = 'F'".
    if (DayCode >= 2 && DayCode <= 6)
        return QStringLiteral("DAY_OF_WEEK is null and BANK_HOLIDAY = 'F'");
    // A weekend day has bands of its own, e.g. DayCode 7 gives "DAY_OF_WEEK = 7".
    if (DayCode == 1 || DayCode == 7)
        return QStringLiteral("DAY_OF_WEEK = %1").arg(DayCode);
    // A code outside 1..7 falls back to the bank-holiday bands.
    return QStringLiteral("BANK_HOLIDAY = 'T'");
}

} // namespace

TDM_COM::TDM_COM(QObject* Owner) : QObject(Owner) {
    setObjectName(QStringLiteral("DM_COM"));
    // Refusals on applying these datasets go to the shared reconcile handler.
    for (TClientDataSet* dataSet :
         {&cDS_Query, &cds_Exp_lookup, &cDS_Expense_detail, &cDS_EXP_TYPE, &cDS_Expense_detail_view,
          &cDS_SubmitWeek_Details, &cDS_zrGroups})
        dataSet->OnReconcileError = [this](TClientDataSet& DataSet, TReconcileError& E,
                                           TUpdateKind UpdateKind, TReconcileAction& Action) {
            Action = ClientDataSetReconcileError(DataSet, E, UpdateKind);
        };
    // A second instance replaces the global pointer.
    DM_COM = this;
}

TDM_COM::~TDM_COM() {
    if (DM_COM == this)
        DM_COM = nullptr;
}

// The pointer is checked on every call, not cached, so each query uses whichever connection module
// exists at that moment.
TdmZRMB& TDM_COM::ConnectionModule() const {
    if (!dmZRMB)
        throw Exception(QStringLiteral("DM_COM: no connection to the application server"));
    return *dmZRMB;
}

// Gives the new dataset the same reconcile handler as the member datasets. Callers free it with
// Destroy_Dataset.
TClientDataSet* TDM_COM::NewDataSet(const QString& name) {
    auto* dataSet = new TClientDataSet(this, name);
    dataSet->OnReconcileError = [this](TClientDataSet& DataSet, TReconcileError& E,
                                       TUpdateKind UpdateKind, TReconcileAction& Action) {
        Action = ClientDataSetReconcileError(DataSet, E, UpdateKind);
    };
    return dataSet;
}

// ---- Small queries ---------------------------------------------------------------------------

void TDM_COM::Get_EmpFullName(int EMP_HID, QString& FullName) {
    TemporaryDataSet name(ConnectionModule(), QStringLiteral("pomcDS"));
    Load(*name.get(),
         {.requestName = Loader().Suffixed(QStringLiteral("pomcDS")),
          .sql = QStringLiteral("select SURNAME, FIRSTNAME from JOV_EMPLOYEE where EMP_HID = "
                                ":EMP_HID"),
          .params = {{QStringLiteral("EMP_HID"), EMP_HID}}},
         label("Get_EmpFullName"));
    // No employee row gives an empty name. Otherwise the result is the surname, a space, then the
    // first name.
    FullName = name->IsEmpty()
                   ? QString()
                   : name->FieldByName(JOV_EMPLOYEE::SURNAME)->AsString() + QLatin1Char(' ') +
                         name->FieldByName(JOV_EMPLOYEE::FIRSTNAME)->AsString();
}

// The caller owns the returned dataset.
TClientDataSet* TDM_COM::GET_Superiors_Emails(int GroupID) {
    TClientDataSet* result = NewDataSet(QStringLiteral("result"));
    try {
        Load(*result,
             {.requestName = Loader().Suffixed(QStringLiteral("result")),
              .sql = QStringLiteral(
                  "select e.EMAIL, e.SURNAME, e.FIRSTNAME, s.EMAIL as SEND from JOV_SECEMP s "
                  "inner join JOV_EMPLOYEE e on (e.EMP_HID = s.EMP_HID) where s.GROUP_ID = "
                  ":GROUP_ID order by e.SURNAME, e.FIRSTNAME, e.EMP_HID"),
              .params = {{QStringLiteral("GROUP_ID"), GroupID}}},
             label("GET_Superiors_Emails"));
    } catch (...) {
        // A failed load releases the new dataset before rethrowing, so no dataset is left behind.
        Destroy_Dataset(result);
        throw;
    }
    return result;
}

void TDM_COM::GET_Employee_Email(int EMP_HID, QString& Email) {
    Email = EmployeeValue(EMP_HID, JOV_EMPLOYEE::EMAIL).toString();
}

bool TDM_COM::Destroy_Dataset(TClientDataSet*& DataSet) {
    try {
        TzrStopWatch watch;
        watch.Start();
        // A non-zero Tag makes the connection module release the dataset's server side before
        // deletion. A null pointer skips this, and deleting it does nothing.
        if (DataSet && DataSet->Tag() != 0)
            ConnectionModule().ReleaseDataSet(DataSet);
        // When ReleaseDataSet throws, these lines are skipped: the error is logged, false is
        // returned and the caller's pointer is left as it was.
        delete DataSet;
        DataSet = nullptr;
        watch.Stop();
        Globals->DebugLog({this}, label("Destroy_Dataset"), watch.ElapsedText());
        return true;
    } catch (const std::exception& e) {
        Globals->HandleException(LogSender(this), e);
        return false;
    }
}

bool TDM_COM::Is_Superior(int EMP_HID) {
    // This uses the shared cDS_Query, so whatever that dataset held before is replaced.
    Load(cDS_Query,
         {.requestName = Loader().Suffixed(cDS_Query.Name()),
          .sql = QStringLiteral("select EMP_HID from JOV_SECEMP where EMP_HID=:EMP_HID"),
          .params = {{QStringLiteral("EMP_HID"), EMP_HID}}},
         label("Is_Superior"));
    return !cDS_Query.IsEmpty();
}

int TDM_COM::Get_Next_ID(const QString& Generator) {
    Variant value;
    ConnectionModule().GenerateUniqueID(Generator, 1, value);
    // -1 when the generator gives no value.
    return value.hasValue() ? value.toInt() : -1;
}

Variant TDM_COM::EmployeeValue(int EMP_HID, const QString& column) {
    TemporaryDataSet employee(ConnectionModule(), QStringLiteral("cDS_emp_email"));
    Load(*employee.get(),
         {.requestName = Loader().Suffixed(QStringLiteral("cDS_emp_email")),
          .sql = QStringLiteral("select %1 from JOV_EMPLOYEE where EMP_HID = :EMP_HID").arg(column),
          .params = {{QStringLiteral("EMP_HID"), EMP_HID}}},
         QString());
    // No employee row gives an unset Variant. Callers turn that into an empty string or a default
    // TDateTime.
    return employee->IsEmpty() ? Variant() : employee->FieldByName(column)->Value();
}

TDateTime TDM_COM::Get_Employee_Start(int EMP_HID) {
    const Variant start = EmployeeValue(EMP_HID, QStringLiteral("START_DATE"));
    return start.hasValue() ? start.toDateTime() : TDateTime();
}

TDateTime TDM_COM::Get_Employee_End(int EMP_HID) {
    const Variant end = EmployeeValue(EMP_HID, QStringLiteral("END_DATE"));
    return end.hasValue() ? end.toDateTime() : TDateTime();
}

// ---- Week locks --------------------------------------------------------------------------------

bool TDM_COM::SubmitWeekLocked(const char* table, const char* key, const char* provider,
                               int EMP_HID, TDateTime StartDate, TDateTime EndDate) {
    // The key fields are the sheet's key column, and the provider name serves both for the request
    // name and for the log label.
    Load(cDS_SubmitWeek_Details,
         {.keyFields = QLatin1String(key),
          .requestName = Loader().Suffixed(QLatin1String(provider)),
          .sql = kSubmitWeekSql.arg(QLatin1String(table), QLatin1String(key)),
          .params = {{QStringLiteral("START_DATE"), StartDate.datePart()},
                     {QStringLiteral("END_DATE"), EndDate.datePart()},
                     {QStringLiteral("EMP_HID"), EMP_HID}}},
         QLatin1Char(' ') + QLatin1String(provider) + QLatin1Char(' '));
    // Only the first row decides, which is the earliest start date and then the lowest key. An
    // empty result counts as unlocked.
    cDS_SubmitWeek_Details.First();
    return !cDS_SubmitWeek_Details.IsEmpty() &&
           cDS_SubmitWeek_Details.FieldByName(QStringLiteral("SUBMIT_UPDATE"))->AsString() ==
               QLatin1String("disabled");
}

bool TDM_COM::Get_SubmitWeek_Details_TMS(int EMP_HID, TDateTime StartDate, TDateTime EndDate) {
    return SubmitWeekLocked("JOV_TIMESHEETS", "TIMESHEETID", "cDS_SubmitWeek_Details_TMS", EMP_HID,
                            StartDate, EndDate);
}

bool TDM_COM::Get_SubmitWeek_Details_EXP(int EMP_HID, TDateTime StartDate, TDateTime EndDate) {
    return SubmitWeekLocked("JOV_EXPENSE_SHEETS", "EXPENSE_SHEETS_CODE",
                            "cDS_SubmitWeek_Details_EXP", EMP_HID, StartDate, EndDate);
}

// ---- Overtime ----------------------------------------------------------------------------------

double TDM_COM::Get_Overtime_Rate(int DayCode, bool BankHoliday, TDateTime OverTime) {
    const double days = OverTime.days();
    // A duration whose fractional part is zero or negative gets rate 1.0 without a query. For
    // example 2.0 days, 0 and -0.5 all do, while 1.5 days (fraction 0.5) goes on to the bands.
    if (days - std::trunc(days) <= 0)
        return 1.0;
    TemporaryDataSet bands(ConnectionModule(), QStringLiteral("cDS_OT"));
    // The band limits hold durations as date-time values; so does the overtime compared to them.
    Load(*bands.get(),
         {.requestName = Loader().Suffixed(QStringLiteral("cDS_OT")),
          .sql = QStringLiteral("select RATE from JOV_OVERTIME_RATE where %1 and FROMH_TS < "
                                ":OVERTIME and TOH_TS >= :OVERTIME order by FROMH_TS, "
                                "OVERTIME_IDCODE")
                     .arg(overtimeBandSet(DayCode, BankHoliday)),
          .params = {{QStringLiteral("OVERTIME"), OverTime}}},
         label("Get_Overtime_Rate"));
    // The first band whose range (FROMH_TS, TOH_TS] holds the overtime wins, ordered by FROMH_TS
    // and then OVERTIME_IDCODE. No band means rate 1.0.
    bands->First();
    return bands->IsEmpty() ? 1.0 : bands->FieldByName(JOV_OVERTIME_RATE::RATE)->AsFloat();
}

void TDM_COM::Set_Actual_Overtime(int ActualID, TDateTime OverTime, double Rate) {
    TemporaryDataSet actual(ConnectionModule(), QStringLiteral("cDS_SCH_ACT"));
    // This temporary dataset is applied below, so it needs the reconcile handler too.
    actual->OnReconcileError = [this](TClientDataSet& DataSet, TReconcileError& E,
                                      TUpdateKind UpdateKind, TReconcileAction& Action) {
        Action = ClientDataSetReconcileError(DataSet, E, UpdateKind);
    };
    Load(*actual.get(),
         {.keyFields = JOV_SCHEDULE_ACTUAL::ACTUAL_ID,
          .requestName = Loader().Suffixed(QStringLiteral("cDS_SCH_ACT")),
          .sql = QStringLiteral("select ACTUAL_ID, OVERTIME, OT_RATE from JOV_SCHEDULE_ACTUAL "
                                "where ACTUAL_ID = :ACTUAL_ID"),
          .params = {{QStringLiteral("ACTUAL_ID"), ActualID}}},
         label("Set_Actual_Overtime"));
    // No row or several rows means nothing is written.
    if (actual->RecordCount() != 1)
        return;
    actual->Edit();
    actual->FieldByName(JOV_SCHEDULE_ACTUAL::OVERTIME)->setAsDateTime(OverTime);
    actual->FieldByName(JOV_SCHEDULE_ACTUAL::OT_RATE)->setAsFloat(Rate);
    actual->Post();
    // Zero tolerated errors: any refusal goes to the reconcile handler.
    actual->ApplyUpdates(0);
}

// ---- Dataset helpers ---------------------------------------------------------------------------

void TDM_COM::Copy_Record(const TClientDataSet& Source, TClientDataSet& Target) {
    // Only Target fields with the same name that are data fields receive a value. Target is left
    // in edit mode for the caller to post.
    Target.Edit();
    for (const auto& field : Source.Fields())
        if (TField* to = Target.FindField(field->FieldName()); to && to->FieldKind() == fkData)
            to->setValue(field->Value());
}

// Closes Target and rebuilds its field definitions from Source's data fields only. Wide strings
// become ftString of the same size. Create makes an empty in-memory dataset; otherwise only the
// definitions are set.
void TDM_COM::Copy_Structure(const TClientDataSet& Source, TClientDataSet& Target, bool Create) {
    Target.Close();
    TFieldDefs defs;
    for (const auto& field : Source.Fields())
        if (field->FieldKind() == fkData)
            defs.append({field->FieldName(),
                         field->DataType() == ftWideString ? ftString : field->DataType(),
                         field->Size()});
    Target.FieldDefs() = defs;
    if (Create)
        Target.CreateDataSet();
}

// The form's choice becomes the action that the dataset's handler hands back.
TReconcileAction TDM_COM::ClientDataSetReconcileError(TClientDataSet& DataSet, TReconcileError& E,
                                                      TUpdateKind UpdateKind) {
    return TReconcileErrorForm::HandleReconcileError(&DataSet, UpdateKind, E);
}
