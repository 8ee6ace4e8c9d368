#include "JOV_DataModule_Unit.h"

#include "DelphiFormat.h"
#include "TAbsencePlugin.h"
#include "TAnniversaryYears.h"
#include "TDMBalanceSource.h"
#include "TField.h"
#include "TPeriodBalance.h"
#include "TYearChain.h"
#include "TemporaryDataSet.h"
#include "schema/JOV_CLOSED_YEAR.h"
#include "schema/JOV_YEARS.h"
#include "zrGlobals.h"
#include "zrStopWatch.h"

#include <QScopeGuard>
#include <optional>

namespace {

const QString kClosedYearKey = QStringLiteral("CLOSED_YEAR_CODE");
const QString kWithinPeriod =
    QStringLiteral("select * from JOV_CLOSED_YEAR where EMP_HID=:EMP_HID AND "
                   "START_DATE>=:START_DATE AND END_DATE<=:END_DATE");
const QString kNotClosed = QStringLiteral("(CLOSED IS NULL OR CLOSED <> 'T')");

// Assigns only a value that differs, so that a balance that did not change is no change.
bool assign(TField& field, const Variant& value) {
    if (!field.IsNull() && field.Value() == value)
        return false;
    field.setValue(value);
    return true;
}

} // namespace

std::unique_ptr<TAbsenceSummary> TDM::Calculate_Absence_Full(int EMP_HID, int GRADE_CODE,
                                                             TDateTime EmpStart, TDateTime EmpEnd,
                                                             TDateTime PeriodStart,
                                                             TDateTime PeriodEnd, TDateTime AsOf,
                                                             bool Anniversary, bool CloseYears) {
    // A module whose initialisation failed is never asked: the balance is worked out here.
    if (Globals->PluginActiveModule >= 0 && m_plugin->IsReady())
        return m_plugin->Calculate(EMP_HID, GRADE_CODE, EmpStart, EmpEnd, PeriodStart, PeriodEnd,
                                   AsOf, Anniversary, Globals->Allow_cached_ABS, CloseYears);
    TzrStopWatch watch;
    watch.Start();
    const auto log = qScopeGuard([&] {
        watch.Stop();
        Globals->DebugLog({this}, QStringLiteral(" Calculate_Absence_Full "), watch.ElapsedText());
    });
    const TDateTime now = Get_DatabaseDateTime();
    if (Is_Year_Cached(EMP_HID, PeriodStart, PeriodEnd)) {
        auto summary =
            Calculate_Absence(EMP_HID, GRADE_CODE, EmpStart, EmpEnd, PeriodStart, PeriodEnd, AsOf);
        summary->Calculate();
        if (Globals->Allow_cached_ABS && !summary->CACHED)
            Close_Year(EMP_HID, *summary, false);
        return summary;
    }
    QList<TYearChain::Year> years;
    if (Anniversary) {
        for (const TAnniversaryYears::Year& year :
             TAnniversaryYears::StartingBefore(EmpStart, AsOf))
            years.append({year.Start, year.End});
    } else {
        TemporaryDataSet table(m_zrmb, QStringLiteral("cDS_Years_Calc_ABS"));
        Load(*table.get(),
             {.requestName = Suffixed(QStringLiteral("cDS_Years_Calc_ABS")),
              .sql = QStringLiteral("select * from JOV_YEARS WHERE YEAR_START<=:TODAY and "
                                    "YEAR_END>=:EMP_START_DATE order by YEAR_END"),
              .params = {{QStringLiteral("TODAY"), Variant(AsOf)},
                         {QStringLiteral("EMP_START_DATE"), Variant(EmpStart)}}},
             QString());
        for (table->First(); !table->Eof(); table->Next())
            years.append({table->FieldByName(JOV_YEARS::YEAR_START)->AsDateTime(),
                          table->FieldByName(JOV_YEARS::YEAR_END)->AsDateTime()});
    }
    if (years.isEmpty())
        return nullptr;
    // Every year of the chain reads its rows from one read of the whole chain.
    TDMBalanceSource source(*this, EMP_HID, GRADE_CODE, EmpStart, years.first().start,
                            years.last().end);
    TYearChain::StoreYear store;
    if (Globals->Allow_cached_ABS)
        store = [&](TAbsenceSummary& summary, bool close) {
            Close_Year(EMP_HID, summary, close);
            source.ForgetCacheRows();
        };
    TYearChain chain(
        [&](const TYearChain::Year& year) {
            return Calculate_Absence(source, EmpStart, EmpEnd, year.start, year.end, AsOf);
        },
        store);
    return chain.Run(years, EmpEnd, CloseYears, now);
}

std::unique_ptr<TAbsenceSummary> TDM::Calculate_Absence(int EMP_HID, int GRADE_CODE,
                                                        TDateTime EmpStart, TDateTime EmpEnd,
                                                        TDateTime PeriodStart, TDateTime PeriodEnd,
                                                        TDateTime AsOf) {
    TDMBalanceSource source(*this, EMP_HID, GRADE_CODE, EmpStart, PeriodStart, PeriodEnd);
    return Calculate_Absence(source, EmpStart, EmpEnd, PeriodStart, PeriodEnd, AsOf);
}

std::unique_ptr<TAbsenceSummary> TDM::Calculate_Absence(TDMBalanceSource& source,
                                                        TDateTime EmpStart, TDateTime EmpEnd,
                                                        TDateTime PeriodStart, TDateTime PeriodEnd,
                                                        TDateTime AsOf) {
    TzrStopWatch watch;
    watch.Start();
    auto summary = TPeriodBalance(source, EmpStart, EmpEnd, Globals->Allow_cached_ABS)
                       .Calculate(PeriodStart, PeriodEnd, AsOf);
    watch.Stop();
    Globals->DebugLog({this}, QStringLiteral(" Calculate_Absence "), watch.ElapsedText());
    return summary;
}

bool TDM::Is_Year_Cached(int EMP_HID, TDateTime PeriodStart, TDateTime PeriodEnd) {
    TemporaryDataSet rows(m_zrmb, QStringLiteral("pomcDS"));
    Load(*rows.get(),
         {.requestName = Suffixed(QStringLiteral("pomcDS")),
          .sql = QStringLiteral("SELECT CACHED,CLOSED FROM  JOV_CLOSED_YEAR where "
                                "EMP_HID=:EMP_HID AND START_DATE>=:START_DATE AND "
                                "END_DATE<=:END_DATE"),
          .params = {{QStringLiteral("EMP_HID"), Variant(EMP_HID)},
                     {QStringLiteral("START_DATE"), Variant(PeriodStart)},
                     {QStringLiteral("END_DATE"), Variant(PeriodEnd)}},
          .packetRecords = 1},
         QStringLiteral(" Is_Year_Cached "));
    return !rows->IsEmpty() &&
           rows->FieldByName(JOV_CLOSED_YEAR::CACHED)->AsString() == QLatin1String("T");
}

bool TDM::Get_Closed_Year_Detail(int EMP_HID, TDateTime PeriodStart, TDateTime PeriodEnd) {
    try {
        Load(cDS_Closed_Year_Detail,
             {.keyFields = kClosedYearKey,
              .requestName = Suffixed(QStringLiteral("cDS_Closed_Year_Detail")),
              .sql = kWithinPeriod,
              .params = {{QStringLiteral("EMP_HID"), Variant(EMP_HID)},
                         {QStringLiteral("START_DATE"), Variant(PeriodStart)},
                         {QStringLiteral("END_DATE"), Variant(PeriodEnd)}},
              .packetRecords = 1},
             QStringLiteral(" Get_Closed_Year_Detail "));
        return !cDS_Closed_Year_Detail.IsEmpty();
    } catch (const std::exception& e) {
        Globals->LogException(LogSender(this), e);
        return false;
    }
}

bool TDM::Get_Closed_Year_Detail(int EMP_HID) {
    try {
        Load(cDS_Closed_Year_Detail,
             {.keyFields = kClosedYearKey,
              .requestName = Suffixed(QStringLiteral("cDS_Closed_Year_Detail")),
              .sql = QStringLiteral("select * from JOV_CLOSED_YEAR where EMP_HID=:EMP_HID order "
                                    "by START_DATE"),
              .params = {{QStringLiteral("EMP_HID"), Variant(EMP_HID)}}},
             QStringLiteral(" Get_Closed_Year_Detail "));
        return !cDS_Closed_Year_Detail.IsEmpty();
    } catch (const std::exception& e) {
        Globals->LogException(LogSender(this), e);
        return false;
    }
}

bool TDM::Close_Year(int EMP_HID, TAbsenceSummary& Summary, bool Close) {
    TzrStopWatch watch;
    watch.Start();
    const auto log = qScopeGuard([&] {
        watch.Stop();
        Globals->DebugLog({this}, QStringLiteral(" Close_Year "), watch.ElapsedText());
    });
    TClientDataSet& row = cDS_Closed_Year_Detail;
    const TDateTime start(Summary.START_DATE);
    const TDateTime end(Summary.END_DATE);
    if (Get_Closed_Year_Detail(EMP_HID, start, end))
        row.Edit();
    else if (NewRecord(&row, kClosedYearKey, QStringLiteral("JOV_CLOSED_YEAR_G_NEW_REC")) < 0)
        return false;
    const auto field = [&row](const char* name) -> TField& {
        return *row.FieldByName(QLatin1String(name));
    };
    const bool wasClosed = field("CLOSED").AsString() == QLatin1String("T");
    bool changed = row.State() == dsInsert;
    changed |= assign(field("EMP_HID"), Variant(EMP_HID));
    changed |= assign(field("START_DATE"), Variant(start));
    changed |= assign(field("END_DATE"), Variant(end));
    const std::pair<const char*, double> quantities[] = {
        {"MCARRYFWD", Summary.MCARRYFWD},
        {"MCARRYFWD_HRS", Summary.MCARRYFWD_HRS},
        {"CARRYFWD", Summary.CARRYFWD},
        {"CFHRS", Summary.CFHRS},
        {"ANNUAL", Summary.ANNUAL},
        {"ANNUALHRS", Summary.ANNUALHRS},
        {"PLANNED", Summary.PLANNED},
        {"PLANNED_HRS", Summary.PLANNED_HRS},
        {"SERV_DAYS", Summary.SERV_DAYS},
        {"SERV_HOURS", Summary.SERV_HOURS},
        {"OTHERPOS", Summary.OTHERPOS},
        {"OTHERPOS_HRS", Summary.OTHERPOS_HRS},
        {"OTHERNEG", Summary.OTHERNEG},
        {"OTHERNEG_HRS", Summary.OTHERNEG_HRS},
        {"UNSICK", Summary.UNSICK},
        {"UNSICKHRS", Summary.UNSICKHRS},
        {"UNSICK_TAKEN", Summary.UNSICK_TAKEN},
        {"UNSICKHRS_TAKEN", Summary.UNSICKHRS_TAKEN},
        {"CERTSICK", Summary.CERTSICK},
        {"CERTSICKHRS", Summary.CERTSICKHRS},
        {"EXAM_STUDY", Summary.EXAM_STUDY},
        {"EXAM_STUDY_HRS", Summary.EXAM_STUDY_HRS},
        {"OTHER_PLANABLE", Summary.OTHER_PLANABLE},
        {"OTHER_PLANABLE_HRS", Summary.OTHER_PLANABLE_HRS},
    };
    for (const auto& [name, value] : quantities) {
        // A closed year's carry-forward is fixed.
        const bool carry = qstrcmp(name, "CARRYFWD") == 0 || qstrcmp(name, "CFHRS") == 0;
        if (!(carry && wasClosed))
            changed |= assign(field(name), Variant(value));
    }
    changed |= assign(field("CACHED"), Variant(QStringLiteral("T")));
    if (Close)
        changed |= assign(field("CLOSED"), Variant(QStringLiteral("T")));
    // A row that still holds the same balance keeps the day it was worked out on: a later day
    // alone is no change to store or audit.
    if (changed) {
        field("CREATED").setAsDateTime(TDateTime(Summary.CALC_DATE));
        row.Post();
    } else {
        row.Cancel();
    }
    Summary.CLOSED = field("CLOSED").AsString() == QLatin1String("T");
    Summary.CACHED = field("CACHED").AsString() == QLatin1String("T");
    if (row.ChangeCount() == 0)
        return false;
    return Audit_ApplyUpdates(&row, 0, QStringLiteral("Close year")) == 0;
}

bool TDM::Is_Transaction_Between(int EMP_HID, TDateTime FromDate, TDateTime ToDate) {
    TemporaryDataSet rows(m_zrmb, QStringLiteral("pomcDS"));
    Load(*rows.get(),
         {.requestName = Suffixed(QStringLiteral("pomcDS")),
          .sql = QStringLiteral("select trans_hid from JOV_TRANSACT where EMP_HID=:EMP_HID AND "
                                "END_DATE>=:START_DATE and END_DATE<=:END_DATE"),
          .params = {{QStringLiteral("EMP_HID"), Variant(EMP_HID)},
                     {QStringLiteral("START_DATE"), Variant(FromDate)},
                     {QStringLiteral("END_DATE"), Variant(ToDate)}},
          .packetRecords = 1},
         QStringLiteral(" Is_Transaction_Between "));
    return !rows->IsEmpty();
}

namespace {

// The employees whose cached rows go: one, those of a grade, or (neither) every employee.
struct TCachedOf {
    std::optional<int> empHid;
    std::optional<int> grade;
};

// Drops the employees' unclosed rows and marks their closed ones as no longer standing for a
// calculation, each from `from` on when given; without an employee or grade, every unclosed row.
void invalidate(TDM& dm, TCachedOf of, std::optional<TDateTime> from) {
    QString where;
    TParamValues params;
    if (of.empHid) {
        where += QStringLiteral(" and EMP_HID=:EMP_HID");
        params.append({QStringLiteral("EMP_HID"), Variant(*of.empHid)});
    }
    if (of.grade) {
        // A history version of a grade is held through the grade it refers to.
        where += QStringLiteral(
            " and EMP_HID in (select EMP_HID from JOV_EMPLOYEE where GRADE_CODE=:GRADE_CODE or "
            "GRADE_CODE=(select PARENT_GRADE_CODE from JOV_GRADES where GRADE_CODE=:VERSION))");
        params.append({QStringLiteral("GRADE_CODE"), Variant(*of.grade)});
        params.append({QStringLiteral("VERSION"), Variant(*of.grade)});
    }
    if (from) {
        where += QStringLiteral(" and START_DATE>=:FROM_DATE");
        params.append({QStringLiteral("FROM_DATE"), Variant(*from)});
    }
    QStringList commands{QStringLiteral("delete from JOV_CLOSED_YEAR where ") + kNotClosed + where};
    if (of.empHid || of.grade)
        commands << QStringLiteral("update JOV_CLOSED_YEAR set CACHED=NULL where CLOSED='T'") +
                        where;
    for (const QString& sql : commands) {
        TemporaryDataSet command(dm.ConnectionModule(), QStringLiteral("pomcDS"));
        dm.Load(*command.get(),
                {.requestName = dm.Suffixed(QStringLiteral("pomcDS")),
                 .sql = sql,
                 .params = params,
                 .execute = true},
                QString());
    }
}

} // namespace

bool TDM::Delete_Closed_Year(int EMP_HID, TDateTime FromDate) {
    invalidate(*this, {.empHid = EMP_HID, .grade = std::nullopt}, FromDate.datePart());
    Globals->DebugLog({this},
                      QStringLiteral(" Delete_Closed_Year for employee ID: ") +
                          QString::number(EMP_HID) + QStringLiteral(" from date : ") +
                          DelphiFormat::FormatDateTime(Globals->FormatDateString, FromDate),
                      QString());
    return true;
}

void TDM::Delete_Closed_Year(int EMP_HID) {
    invalidate(*this, {.empHid = EMP_HID, .grade = std::nullopt}, std::nullopt);
    Globals->DebugLog(
        {this}, QStringLiteral(" Delete_Closed_Year for employee ID: ") + QString::number(EMP_HID),
        QString());
}

bool TDM::Delete_Closed_Year() {
    invalidate(*this, {}, std::nullopt);
    Globals->DebugLog({this}, QStringLiteral(" Delete_Closed_Year "), QString());
    return true;
}

void TDM::Delete_Closed_Year_Of_Grade(int GRADE_CODE) {
    invalidate(*this, {.empHid = std::nullopt, .grade = GRADE_CODE}, std::nullopt);
    Globals->DebugLog(
        {this}, QStringLiteral(" Delete_Closed_Year for grade: ") + QString::number(GRADE_CODE),
        QString());
}
