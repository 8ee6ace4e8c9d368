/*
 * Reads and writes the set-up row in JOV_SETUP, and loads the years into cDS_Years. Most getters
 * and setters load a fresh copy of the set-up row into a temporary dataset. The setters edit that
 * single row and save it through Audit_ApplyUpdates, while Set_Default_Year edits cDS_SETUP
 * itself. The numeric getters that catch exceptions log them and return -1. The year methods keep
 * Year_Active_Start and Year_Active_End in step with the current row of cDS_Years.
 */
#include "datamodule/JOV_DataModule_Unit.h"

#include "datamodule/TAnniversaryYears.h"
#include "framework/server/TemporaryDataSet.h"
#include "framework/settings/zrGlobals.h"
#include "framework/settings/zrStopWatch.h"
#include "platform/data/Exception.h"
#include "platform/data/TField.h"
#include "schema/JOV_EMPLOYEE.h"
#include "schema/JOV_SETUP.h"
#include "schema/JOV_YEARS.h"

#include <QScopeGuard>
#include <cmath>

namespace {

const QString kSetup = QStringLiteral("select * from JOV_SETUP");
// Newest year first: the latest-ending year is the first row after a load.
const QString kYears = QStringLiteral("select * from JOV_YEARS order by YEAR_END DESC");

} // namespace

bool TDM::Get_Setup() {
    // Only one record is fetched, since the set-up table is read as a single row.
    Load(cDS_SETUP,
         {.requestName = Suffixed(QStringLiteral("cDS_setup")), .sql = kSetup, .packetRecords = 1},
         QStringLiteral(" Get_Setup "));
    return !cDS_SETUP.IsEmpty();
}

// Any exception, such as an unknown column, is logged and gives -1. The log caption is the column
// name with a space on each side.
int TDM::SetupValue(const QString& column) {
    try {
        TemporaryDataSet setup(m_zrmb, QStringLiteral("cDS_setup"));
        Load(*setup.get(),
             {.requestName = Suffixed(QStringLiteral("cDS_setup")),
              .sql = kSetup,
              .packetRecords = 1},
             QLatin1Char(' ') + column + QLatin1Char(' '));
        return setup->FieldByName(column)->AsInteger();
    } catch (const std::exception& e) {
        Globals->LogException(LogSender(this), e);
        return -1;
    }
}

// Example: Decimals 2 gives "###,##0.##"; 0 or a negative value gives "###,##0".
QString TDM::AbsenceNumberFormat(int Decimals) {
    QString format = QStringLiteral("###,##0");
    if (Decimals > 0)
        format += QLatin1Char('.') + QString(Decimals, QLatin1Char('#'));
    return format;
}

int TDM::Get_Round_ABS() {
    // When the read fails, -1 still sets the global format, to one without decimals.
    const int decimals = SetupValue(JOV_SETUP::ROUND_ABS);
    Globals->AbsenceNumberFormat = AbsenceNumberFormat(decimals);
    return decimals;
}

int TDM::Get_Round_TC() {
    return SetupValue(JOV_SETUP::ROUND_TC);
}

// Success means a zero result from Audit_ApplyUpdates; a failure of the load itself is not caught
// here.
bool TDM::SetSetupValue(const QString& column, int value, const QString& caption) {
    TemporaryDataSet setup(m_zrmb, QStringLiteral("cDS_setup"));
    Load(*setup.get(),
         {.requestName = Suffixed(QStringLiteral("cDS_setup")), .sql = kSetup, .packetRecords = 1},
         QString());
    // Editing an empty dataset would insert a set-up row holding this one value.
    if (setup->IsEmpty())
        return false;
    setup->Edit();
    setup->FieldByName(column)->setAsInteger(value);
    setup->Post();
    return Audit_ApplyUpdates(setup.get(), 0, caption) == 0;
}

bool TDM::Set_Default_Year(int YearCode) {
    // The row read before may have been changed since (the other setters write it through
    // datasets of their own), and the server refuses an edit of an outdated row. Pending
    // changes are kept: they are saved with this one.
    if (!cDS_SETUP.Active() || cDS_SETUP.ChangeCount() == 0)
        Get_Setup();
    // Without the set-up row nothing is stored.
    if (cDS_SETUP.IsEmpty())
        return false;
    cDS_SETUP.Edit();
    cDS_SETUP.FieldByName(JOV_SETUP::DEFAULT_YEAR)->setAsInteger(YearCode);
    cDS_SETUP.Post();
    return Audit_ApplyUpdates(&cDS_SETUP, 0, QStringLiteral("Default Year")) == 0;
}

bool TDM::Set_Round_ABS(int Decimals) {
    if (!SetSetupValue(JOV_SETUP::ROUND_ABS, Decimals, QStringLiteral("Set round for ABS")))
        return false;
    // The global format changes only after the new value has been saved.
    Globals->AbsenceNumberFormat = AbsenceNumberFormat(Decimals);
    return true;
}

bool TDM::Set_Round_TC(int Minutes) {
    return SetSetupValue(JOV_SETUP::ROUND_TC, Minutes, QStringLiteral("Set round for TC"));
}

int TDM::Get_Last_Employee_Num() {
    return SetupValue(JOV_SETUP::LAST_EMP_NUMBER);
}

// Digits is the number of characters in the stored maximum: "00427" gives 427 and 5. Text that
// does not convert, or any other exception, gives -1 for both.
int TDM::Get_Last_Employee_Num(int& Digits) {
    try {
        TemporaryDataSet last(m_zrmb, QStringLiteral("cDS_MaxEmpNum"));
        Load(*last.get(),
             {.requestName = Suffixed(QStringLiteral("cDS_MaxEmpNum")),
              .sql = QStringLiteral("select max(emp_num) as MAX_EMP_NUM from JOV_EMPLOYEE"),
              .packetRecords = 1},
             QStringLiteral(" Get_Last_Employee_Num "));
        const QString text = last->FieldByName(QStringLiteral("MAX_EMP_NUM"))->AsString();
        bool ok = false;
        const int number = text.toInt(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
        Digits = int(text.size());
        return number;
    } catch (const std::exception& e) {
        Globals->LogException(LogSender(this), e);
        Digits = -1;
        return -1;
    }
}

int TDM::Take_Last_Employee_Num() {
    TemporaryDataSet taken(m_zrmb, QStringLiteral("cDS_TakeEmpNum"));
    // No SQL is sent, only the named request; its one row's LAST_EMP_NUMBER is returned. Unlike
    // the other getters, exceptions propagate.
    Load(*taken.get(),
         {.requestName = QStringLiteral("rel_Take_Employee_Number"), .packetRecords = 1},
         QStringLiteral(" Take_Last_Employee_Num "));
    return taken->FieldByName(JOV_SETUP::LAST_EMP_NUMBER)->AsInteger();
}

bool TDM::Set_Last_Employee_Num(int Value) {
    return SetSetupValue(JOV_SETUP::LAST_EMP_NUMBER, Value, QStringLiteral("Last Employee Number"));
}

void TDM::Get_Year_Active(bool Refresh, bool GoToDefault, QString& Description) {
    Get_Year_Active(cDS_Years, Refresh, GoToDefault, Description);
    // With no year rows, the active start and end keep their previous values.
    if (!cDS_Years.IsEmpty()) {
        Year_Active_Start = cDS_Years.FieldByName(JOV_YEARS::YEAR_START)->AsDateTime();
        Year_Active_End = cDS_Years.FieldByName(JOV_YEARS::YEAR_END)->AsDateTime();
    }
}

void TDM::Get_Year_Active(TClientDataSet& Into, bool Refresh, bool GoToDefault,
                          QString& Description) {
    TzrStopWatch watch;
    watch.Start();
    Description.clear();
    // The guard turns controls back on at every exit, even when Load throws.
    Into.DisableControls();
    const auto resume = qScopeGuard([&Into] { Into.EnableControls(); });
    const auto load = [this, &Into] {
        Load(Into, {.requestName = Suffixed(QStringLiteral("cDS_Years")), .sql = kYears},
             QString());
    };
    // A dataset that was never opened is loaded and moved to the default year; refreshing it right
    // after would be redundant.
    if (!Into.Active()) {
        load();
        GoToDefault = true;
        Refresh = false;
    }
    // When Refresh_List fails, the full list is reloaded instead.
    if (Refresh && !Refresh_List(&Into, JOV_YEARS::YEAR_CODE, false)) {
        load();
        GoToDefault = true;
    }
    if (!Into.IsEmpty()) {
        // Default_Year -1 means that no default is set, and the current row is kept.
        if (Default_Year != -1 && GoToDefault)
            Into.Locate(JOV_YEARS::YEAR_CODE, Default_Year);
        Description = Into.FieldByName(JOV_YEARS::DESCRIPT)->AsString();
    }
    watch.Stop();
    Globals->DebugLog({this}, QStringLiteral(" Get_Year_Active "), watch.ElapsedText());
}

// EMP_HID is ignored. Unless a refresh is asked for, an already open cDS_Years is only read.
// Otherwise it is reloaded and the anniversary years from StartDate up to EndDate, or today when
// EndDate is empty, are appended.
void TDM::Get_Year_Active(int EMP_HID, bool Refresh, QString& Description, TDateTime StartDate,
                          TDateTime EndDate) {
    Q_UNUSED(EMP_HID);
    const auto fromCurrentRow = [this, &Description] {
        Description = cDS_Years.FieldByName(JOV_YEARS::DESCRIPT)->AsString();
        Year_Active_Start = cDS_Years.FieldByName(JOV_YEARS::YEAR_START)->AsDateTime();
        Year_Active_End = cDS_Years.FieldByName(JOV_YEARS::YEAR_END)->AsDateTime();
    };
    if (cDS_Years.Active() && !Refresh) {
        fromCurrentRow();
        return;
    }
    TzrStopWatch watch;
    watch.Start();
    cDS_Years.DisableControls();
    const auto resume = qScopeGuard([this] { cDS_Years.EnableControls(); });
    Load(cDS_Years,
         {.requestName = Suffixed(QStringLiteral("cDS_Years")), .sql = kYears, .packetRecords = 0},
         QString());
    // From noon on a year's last day the nearest whole day is the next year's first.
    const TDateTime until =
        EndDate.isEmpty() ? TDateTime(std::round(Get_DatabaseDateTime().days())) : EndDate;
    for (const TAnniversaryYears::Year& year : TAnniversaryYears::Build(StartDate, until)) {
        cDS_Years.Append();
        cDS_Years.FieldByName(JOV_YEARS::YEAR_CODE)->setAsInteger(year.Code);
        cDS_Years.FieldByName(JOV_YEARS::YEAR_START)->setAsDateTime(year.Start);
        cDS_Years.FieldByName(JOV_YEARS::YEAR_END)->setAsDateTime(year.End);
        cDS_Years.FieldByName(JOV_YEARS::DESCRIPT)
            ->setAsString(TAnniversaryYears::Description(year, Globals->FormatDateSmallString));
        cDS_Years.Post();
    }
    // The description and active dates come from whichever row is current once the appends are
    // done.
    fromCurrentRow();
    watch.Stop();
    Globals->DebugLog({this}, QStringLiteral(" Get_Year_Active "), watch.ElapsedText());
}

void TDM::Get_Year_includes_Date(TDateTime Day, TDateTime& YearStart, TDateTime& YearEnd,
                                 int& YearCode) {
    // The outputs are cleared first, so a date that falls in no year leaves empty dates and code
    // 0.
    YearStart = TDateTime();
    YearEnd = TDateTime();
    YearCode = 0;
    TemporaryDataSet years(m_zrmb, QStringLiteral("pomcDS"));
    // Both parameters are the same day, so a year matches when it contains Day. Ordering by
    // YEAR_END with one record fetched picks the earliest-ending such year.
    Load(*years.get(),
         {.requestName = Suffixed(QStringLiteral("pomcDS")),
          .sql = QStringLiteral("select * from JOV_YEARS WHERE YEAR_START<=:TODAY and "
                                "YEAR_END>=:EMP_START_DATE order by YEAR_END"),
          .params = {{QStringLiteral("TODAY"), Variant(Day)},
                     {QStringLiteral("EMP_START_DATE"), Variant(Day)}},
          .packetRecords = 1},
         QStringLiteral(" Get_Year_includes_Date "));
    if (years->IsEmpty())
        return;
    YearStart = years->FieldByName(JOV_YEARS::YEAR_START)->AsDateTime();
    YearEnd = years->FieldByName(JOV_YEARS::YEAR_END)->AsDateTime();
    YearCode = years->FieldByName(JOV_YEARS::YEAR_CODE)->AsInteger();
}

// Returns false when the year list is not open, when no stored year contains the day, or when that
// year's code is not in cDS_Years.
bool TDM::Set_Year_Active(TDateTime Day) {
    if (!cDS_Years.Active())
        return false;
    TDateTime yearStart;
    TDateTime yearEnd;
    int yearCode = 0;
    Get_Year_includes_Date(Day, yearStart, yearEnd, yearCode);
    if (yearStart.isEmpty())
        return false;
    return cDS_Years.Locate(JOV_YEARS::YEAR_CODE, yearCode);
}

bool TDM::Is_Date_Between(TDateTime Day, TDateTime FromDate, TDateTime ToDate) {
    // Both ends are inclusive.
    return FromDate <= Day && Day <= ToDate;
}

int TDM::get_GROUP_ID(int EMP_HID) {
    TemporaryDataSet employee(m_zrmb, QStringLiteral("pomcDS"));
    Load(*employee.get(),
         {.requestName = QStringLiteral("pomcDS"),
          .sql = QStringLiteral("select GROUP_ID from JOV_EMPLOYEE where EMP_HID=:EMP_HID"),
          .params = {{QStringLiteral("EMP_HID"), Variant(EMP_HID)}},
          .packetRecords = 1},
         QStringLiteral(" get_GROUP_ID "));
    // Returns 0 when no employee has this EMP_HID.
    return employee->IsEmpty() ? 0 : employee->FieldByName(JOV_EMPLOYEE::GROUP_ID)->AsInteger();
}

void TDM::Get_EmpFullName(int EMP_HID, QString& FullName) {
    TemporaryDataSet employee(m_zrmb, QStringLiteral("pomcDS"));
    Load(*employee.get(),
         {.requestName = Suffixed(QStringLiteral("pomcDS")),
          .sql =
              QStringLiteral("select SURNAME, FIRSTNAME from JOV_EMPLOYEE where EMP_HID=:EMP_HID"),
          .params = {{QStringLiteral("EMP_HID"), Variant(EMP_HID)}},
          .packetRecords = 1},
         QStringLiteral(" Get_EmpFullName "));
    // The result is the surname, a space and the first name, or empty when the employee is not
    // found.
    FullName.clear();
    if (employee->IsEmpty())
        return;
    FullName = employee->FieldByName(JOV_EMPLOYEE::SURNAME)->AsString() + QLatin1Char(' ') +
               employee->FieldByName(JOV_EMPLOYEE::FIRSTNAME)->AsString();
}
