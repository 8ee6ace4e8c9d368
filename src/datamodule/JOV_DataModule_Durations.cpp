/*
 * Measures an absence in days or in minutes from a grade's working scheme and the holidays of a
 * location. Get_Scheme_Pattern turns the grade's scheme rows into a TSchemePattern, and
 * Get_Holiday_Count counts holiday rows in the range. Each Get_Duration function takes a base
 * length from the pattern or from calendar days and subtracts holidays. It then applies a period
 * ratio or rounds to minutes, and Get_Period_Ratio supplies that ratio.
 */
#include "datamodule/JOV_DataModule_Unit.h"

#include "framework/server/TemporaryDataSet.h"
#include "framework/settings/zrGlobals.h"
#include "framework/settings/zrStopWatch.h"
#include "platform/data/TField.h"
#include "schema/JOV_PERIOD.h"
#include "schema/JOV_SCHEMEDT.h"
#include "schema/JOV_SCHEMES.h"

#include <cmath>

namespace {

// Used for each calendar day and each holiday when no scheme is applied.
constexpr double kHoursPerCalendarDay = 8;

// Each holiday takes `step` off while anything is left, so the last one may take off more.
double withoutHolidays(double amount, int holidays, double step) {
    // A zero or negative count changes nothing. With 2.5 days, three holidays and step 1, the
    // amount goes to 1.5, 0.5, then -0.5, because the test runs before each subtraction.
    for (int i = 0; i < holidays && amount > 0; ++i)
        amount -= step;
    return amount;
}

} // namespace

TSchemePattern TDM::Get_Scheme_Pattern(int GRADE_CODE) {
    TemporaryDataSet rows(m_zrmb, QStringLiteral("cDS_SCHEMEDT_dur"));
    // In key order: the pattern must not depend on the order the server happens to return.
    Load(*rows.get(),
         {.requestName = Suffixed(rows->Name()),
          .sql = QStringLiteral(
              "select JOV_SCHEMEDT.*, JOV_SCHEMES.EFECTIVE from JOV_SCHEMEDT inner join "
              "JOV_SCHEMES on (JOV_SCHEMES.SCHEME_CODE = JOV_SCHEMEDT.SCHEME_CODE) inner join "
              "JOV_GRADES on (JOV_GRADES.SCHEME_CODE = JOV_SCHEMEDT.SCHEME_CODE) where "
              "JOV_GRADES.GRADE_CODE = :GRADE_CODE order by JOV_SCHEMEDT.SCHEMEDT_CODE"),
          .params = {{QStringLiteral("GRADE_CODE"), GRADE_CODE}},
          .once = true},
         QString());
    TSchemePattern pattern;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        pattern.addRow(rows->FieldByName(JOV_SCHEMEDT::NO_DAYS)->AsInteger(),
                       rows->FieldByName(JOV_SCHEMEDT::HRSPERDAY)->AsFloat());
        // Every row sets it, so the value from the last row is the one kept.
        pattern.setEfective(rows->FieldByName(JOV_SCHEMES::EFECTIVE)->AsInteger());
    }
    return pattern;
}

int TDM::Get_Holiday_Count(int LOC_CODE, TDateTime StartDate, TDateTime EndDate) {
    TemporaryDataSet holidays(m_zrmb, QStringLiteral("cDS_Holiday_List"));
    Load(*holidays.get(),
         {.requestName = Suffixed(holidays->Name()),
          .sql = QStringLiteral("select hol_date from JOV_HOLIDAY where hol_date between "
                                ":StartDate and :EndDate and (loc_code=:loc_code or loc_code is "
                                "null)"),
          .params = {{QStringLiteral("StartDate"), StartDate},
                     {QStringLiteral("EndDate"), EndDate},
                     {QStringLiteral("loc_code"), LOC_CODE}},
          .once = true},
         QString());
    // Counts holidays of the location and those with no location, both ends included; rows are
    // counted, not distinct dates.
    return holidays->RecordCount();
}

double TDM::Get_Duration_Days(int /*EMP_HID*/, int GRADE_CODE, int LOC_CODE, TDateTime StartDate,
                              TDateTime EndDate, bool UseScheme, double Ratio) {
    TzrStopWatch watch;
    watch.Start();
    // Without a scheme the base is calendar days with both ends included, so the 1st to the 5th
    // gives 5.
    double days = UseScheme ? Get_Scheme_Pattern(GRADE_CODE).workingDays(StartDate, EndDate)
                            : EndDate - StartDate + 1;
    days = withoutHolidays(days, Get_Holiday_Count(LOC_CODE, StartDate, EndDate), 1);
    // Only a positive ratio scales the days and rounds them to two decimals; otherwise the value
    // is returned unrounded.
    if (Ratio > 0)
        days = RoundTo2(2, Ratio * days);
    watch.Stop();
    Globals->DebugLog({this}, QStringLiteral(" Get_Duration_Days "), watch.ElapsedText());
    return days;
}

int TDM::Get_Duration_Hours(int /*EMP_HID*/, int GRADE_CODE, int LOC_CODE, TDateTime StartDate,
                            TDateTime EndDate, bool UseScheme) {
    TzrStopWatch watch;
    watch.Start();
    // The result is in minutes: two calendar days without a scheme and one holiday give 16 - 8 = 8
    // hours, returned as 480.
    double hours = UseScheme ? Get_Scheme_Pattern(GRADE_CODE).workingHours(StartDate, EndDate)
                             : (EndDate - StartDate + 1) * kHoursPerCalendarDay;
    hours = withoutHolidays(hours, Get_Holiday_Count(LOC_CODE, StartDate, EndDate),
                            kHoursPerCalendarDay);
    // To the nearest minute: in doubles 4.1 hours are 245.99999999999997 minutes.
    const int minutes = int(std::lround(hours * 60));
    watch.Stop();
    Globals->DebugLog({this}, QStringLiteral(" Get_Duration_Hours "), watch.ElapsedText());
    return minutes;
}

double TDM::Get_Period_Ratio(int PRD_CODE) {
    TemporaryDataSet period(m_zrmb, QStringLiteral("pomcDS"));
    // Two rows are enough to tell one from more.
    Load(*period.get(),
         {.requestName = QStringLiteral("pomcDS"),
          .sql = QStringLiteral("select RATIO FROM JOV_PERIOD WHERE PRD_CODE=:PRD_CODE"),
          .params = {{QStringLiteral("PRD_CODE"), PRD_CODE}},
          .packetRecords = 2,
          .once = true},
         QStringLiteral(" Get_Period_Ratio "));
    // No row, or more than one, gives 0, which Get_Duration_Days treats as no ratio.
    return period->RecordCount() == 1 ? period->FieldByName(JOV_PERIOD::RATIO)->AsFloat() : 0;
}

void TDM::Get_Scheme_Hours(int GRADE_CODE, QList<double>& Hours) {
    const TSchemePattern pattern = Get_Scheme_Pattern(GRADE_CODE);
    // Hours is replaced by the pattern's hours, with the EFECTIVE value appended as the last
    // element.
    Hours = QList<double>(pattern.hours().begin(), pattern.hours().end());
    Hours.append(pattern.efective());
}

double TDM::RoundTo2(quint8 Decimals, double Value) {
    return TAbsenceSummary::RoundTo2(Decimals, Value);
}
