/*
 * Works out an employee's absence balance for a period and keeps the closed-year cache rows in
 * JOV_CLOSED_YEAR that can short-cut it. Calculate_Absence_Full first hands the work to an active
 * plugin. Otherwise it reads the period's cache flag, its cache rows and, unless anniversary years
 * are used, the leave years, all in one batched load. A cached period is worked out from its rows
 * alone. Otherwise a TYearChain runs every leave year through Calculate_Absence over one
 * TDMBalanceSource that reads ahead for the whole span, and a TClosedYearStore saves the years
 * once at the end; the invalidate helper behind each Delete_Closed_Year variant drops unclosed
 * rows and un-caches closed ones.
 */
#include "datamodule/JOV_DataModule_Unit.h"

#include "datamodule/TAbsencePlugin.h"
#include "datamodule/TAnniversaryYears.h"
#include "datamodule/TClosedYearStore.h"
#include "datamodule/TDMBalanceSource.h"
#include "datamodule/TOwnedDataSet.h"
#include "datamodule/TPeriodBalance.h"
#include "datamodule/TYearChain.h"
#include "framework/server/TemporaryDataSet.h"
#include "framework/settings/zrGlobals.h"
#include "framework/settings/zrStopWatch.h"
#include "platform/data/DelphiFormat.h"
#include "platform/data/TField.h"
#include "schema/JOV_CLOSED_YEAR.h"
#include "schema/JOV_YEARS.h"

#include <QScopeGuard>
#include <optional>

namespace {

// Used as keyFields whenever JOV_CLOSED_YEAR rows are loaded into cDS_Closed_Year_Detail.
const QString kClosedYearKey = QStringLiteral("CLOSED_YEAR_CODE");
// Matches only rows lying wholly inside the period: a row starting before it or ending after it is
// left out.
const QString kWithinPeriod =
    QStringLiteral("select * from JOV_CLOSED_YEAR where EMP_HID=:EMP_HID AND "
                   "START_DATE>=:START_DATE AND END_DATE<=:END_DATE");
// Matches rows whose CLOSED is anything but 'T', a null included; invalidate deletes these.
const QString kNotClosed = QStringLiteral("(CLOSED IS NULL OR CLOSED <> 'T')");

// The first cache row within the period, which tells whether it is cached.
TProviderLoader::TRequest yearCachedRequest(TDM& dm, int EMP_HID, TDateTime PeriodStart,
                                            TDateTime PeriodEnd) {
    // packetRecords 1 fetches at most one row, which is enough for cachedIn, since it looks at the
    // first row only.
    return {.requestName = dm.Suffixed(QStringLiteral("pomcDS")),
            .sql = QStringLiteral("SELECT CACHED,CLOSED FROM  JOV_CLOSED_YEAR where "
                                  "EMP_HID=:EMP_HID AND START_DATE>=:START_DATE AND "
                                  "END_DATE<=:END_DATE"),
            .params = {{QStringLiteral("EMP_HID"), Variant(EMP_HID)},
                       {QStringLiteral("START_DATE"), Variant(PeriodStart)},
                       {QStringLiteral("END_DATE"), Variant(PeriodEnd)}},
            .packetRecords = 1,
            .once = true};
}

// No row means not cached; otherwise only the CACHED flag of the first fetched row counts, and it
// must be exactly "T".
bool cachedIn(const TClientDataSet& rows) {
    return !rows.IsEmpty() &&
           rows.FieldByName(JOV_CLOSED_YEAR::CACHED)->AsString() == QLatin1String("T");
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
    // The scope guard below stops the watch and logs the elapsed time on every return after this
    // point, the nullptr one included; the plugin path above is not timed.
    TzrStopWatch watch;
    watch.Start();
    const auto log = qScopeGuard([&] {
        watch.Stop();
        Globals->DebugLog({this}, QStringLiteral(" Calculate_Absence_Full "), watch.ElapsedText());
    });
    // Database time is taken before any reading and is the time the year chain is run against.
    const TDateTime now = Get_DatabaseDateTime();
    // Whether the period is cached, its cache rows and the leave years a calculation would work
    // out, in one call.
    TDMBalanceSource period(*this, EMP_HID, GRADE_CODE, EmpStart, PeriodStart, PeriodEnd);
    // All three datasets are filled by the one LoadTogether call; the years table stays unread
    // when Anniversary is set.
    TemporaryDataSet cached(m_zrmb, QStringLiteral("pomcDS"));
    TemporaryDataSet periodRows(m_zrmb, QStringLiteral("cDS_Closed_Year_Detail"));
    TemporaryDataSet table(m_zrmb, QStringLiteral("cDS_Years_Calc_ABS"));
    QList<TProviderLoader::TRead> reads = {
        {cached.get(), yearCachedRequest(*this, EMP_HID, PeriodStart, PeriodEnd)},
        {periodRows.get(), period.SpanCacheRowsRequest()}};
    // Leave years overlapping the span from the employee's start to AsOf (start on or before AsOf,
    // end on or after EmpStart), ordered by end date.
    if (!Anniversary)
        reads.append({table.get(),
                      {.requestName = Suffixed(QStringLiteral("cDS_Years_Calc_ABS")),
                       .sql = QStringLiteral("select * from JOV_YEARS WHERE YEAR_START<=:TODAY and "
                                             "YEAR_END>=:EMP_START_DATE order by YEAR_END"),
                       .params = {{QStringLiteral("TODAY"), Variant(AsOf)},
                                  {QStringLiteral("EMP_START_DATE"), Variant(EmpStart)}},
                       .once = true}});
    LoadTogether(reads, QStringLiteral(" Is_Year_Cached "));
    // A cached period skips the chain: its rows, already read, are handed to the period source and
    // one calculation covers the whole period.
    if (cachedIn(*cached.get())) {
        period.CacheRowsRead(*periodRows.get());
        auto summary = Calculate_Absence(period, EmpStart, EmpEnd, PeriodStart, PeriodEnd, AsOf);
        summary->Calculate();
        // When caching is allowed, a summary that did not come from cache rows is written back
        // through Close_Year with Close false.
        if (Globals->Allow_cached_ABS && !summary->CACHED)
            Close_Year(EMP_HID, *summary, false);
        return summary;
    }
    // Each year is a start/end pair: anniversary years run from the employee's start up to AsOf,
    // otherwise they are the JOV_YEARS rows read above, in their order.
    QList<TYearChain::Year> years;
    if (Anniversary) {
        for (const TAnniversaryYears::Year& year :
             TAnniversaryYears::StartingBefore(EmpStart, AsOf))
            years.append({year.Start, year.End});
    } else {
        for (table->First(); !table->Eof(); table->Next())
            years.append({table->FieldByName(JOV_YEARS::YEAR_START)->AsDateTime(),
                          table->FieldByName(JOV_YEARS::YEAR_END)->AsDateTime()});
    }
    // No year to run means no balance, and the caller gets nullptr.
    if (years.isEmpty())
        return nullptr;
    // Every year of the chain reads its rows from one read of the whole chain, and the years it
    // stores are written together once it has worked them all out.
    TDMBalanceSource source(*this, EMP_HID, GRADE_CODE, EmpStart, years.first().start,
                            years.last().end);
    source.ReadAhead();
    TOwnedDataSet<TDM> cacheRows(*this, NewDataSet(QStringLiteral("cDS_Closed_Year_Detail")));
    TClosedYearStore stored(*this, *cacheRows, EMP_HID, years.first().start, years.last().end);
    TYearChain::StoreYear store;
    // Without caching, store stays a default-constructed StoreYear and nothing is bound to the
    // closed-year store.
    if (Globals->Allow_cached_ABS)
        store = [&](TAbsenceSummary& summary, bool close) { stored.Store(summary, close); };
    TYearChain chain(
        [&](const TYearChain::Year& year) {
            return Calculate_Absence(source, EmpStart, EmpEnd, year.start, year.end, AsOf);
        },
        store);
    // The chain's result is returned as is, after Save writes what the store collected; Save is
    // called whether or not caching bound a store.
    auto last = chain.Run(years, EmpEnd, CloseYears, now);
    stored.Save();
    return last;
}

// Builds a source for just this period and delegates to the overload that takes a source.
std::unique_ptr<TAbsenceSummary> TDM::Calculate_Absence(int EMP_HID, int GRADE_CODE,
                                                        TDateTime EmpStart, TDateTime EmpEnd,
                                                        TDateTime PeriodStart, TDateTime PeriodEnd,
                                                        TDateTime AsOf) {
    TDMBalanceSource source(*this, EMP_HID, GRADE_CODE, EmpStart, PeriodStart, PeriodEnd);
    return Calculate_Absence(source, EmpStart, EmpEnd, PeriodStart, PeriodEnd, AsOf);
}

// Shared by the cached path, the single-period overload and each year of the chain: the caller's
// source supplies the rows, and Allow_cached_ABS is passed on to TPeriodBalance.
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

// Runs the same single-row request and test as the cache check in Calculate_Absence_Full, on its
// own.
bool TDM::Is_Year_Cached(int EMP_HID, TDateTime PeriodStart, TDateTime PeriodEnd) {
    TemporaryDataSet rows(m_zrmb, QStringLiteral("pomcDS"));
    Load(*rows.get(), yearCachedRequest(*this, EMP_HID, PeriodStart, PeriodEnd),
         QStringLiteral(" Is_Year_Cached "));
    return cachedIn(*rows.get());
}

// Loads the member cDS_Closed_Year_Detail with the employee's rows lying wholly inside the period
// and returns true when any row came back; a load that throws is logged and reported as false.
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

// Loads every row of the employee, earliest start first, with no packet limit.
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

// Works on the member cDS_Closed_Year_Detail for the summary's own dates, and the result is
// Save's; the guard logs the time even if Store or Save throws.
bool TDM::Close_Year(int EMP_HID, TAbsenceSummary& Summary, bool Close) {
    TzrStopWatch watch;
    watch.Start();
    const auto log = qScopeGuard([&] {
        watch.Stop();
        Globals->DebugLog({this}, QStringLiteral(" Close_Year "), watch.ElapsedText());
    });
    TClosedYearStore store(*this, cDS_Closed_Year_Detail, EMP_HID, TDateTime(Summary.START_DATE),
                           TDateTime(Summary.END_DATE));
    store.Store(Summary, Close);
    return store.Save();
}

// True when any transaction of the employee ends between FromDate and ToDate, both ends included;
// its start date is not looked at.
bool TDM::Is_Transaction_Between(int EMP_HID, TDateTime FromDate, TDateTime ToDate) {
    TemporaryDataSet rows(m_zrmb, QStringLiteral("pomcDS"));
    Load(*rows.get(),
         {.requestName = Suffixed(QStringLiteral("pomcDS")),
          .sql = QStringLiteral("select trans_hid from JOV_TRANSACT where EMP_HID=:EMP_HID AND "
                                "END_DATE>=:START_DATE and END_DATE<=:END_DATE"),
          .params = {{QStringLiteral("EMP_HID"), Variant(EMP_HID)},
                     {QStringLiteral("START_DATE"), Variant(FromDate)},
                     {QStringLiteral("END_DATE"), Variant(ToDate)}},
          .packetRecords = 1,
          .once = true},
         QStringLiteral(" Is_Transaction_Between "));
    return !rows->IsEmpty();
}

namespace {

// The employees whose cached rows go: one, those of a grade, or (neither) every employee.
struct TCachedOf {
    // When set, only this employee's rows are touched.
    std::optional<int> empHid;
    // When set, only rows of employees on this grade or on this grade's parent grade are touched.
    std::optional<int> grade;
};

// Drops the employees' unclosed rows and marks their closed ones as no longer standing for a
// calculation, each from `from` on when given; without an employee or grade, every unclosed row.
void invalidate(TDM& dm, TCachedOf of, std::optional<TDateTime> from) {
    // Each condition starts with " and " so that it follows the fixed CLOSED test; an employee and
    // a date give "delete from JOV_CLOSED_YEAR where (CLOSED IS NULL OR CLOSED <> 'T') and
    // EMP_HID=:EMP_HID and START_DATE>=:FROM_DATE".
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
        // The same grade is bound twice, once for each placeholder name.
        params.append({QStringLiteral("VERSION"), Variant(*of.grade)});
    }
    if (from) {
        where += QStringLiteral(" and START_DATE>=:FROM_DATE");
        params.append({QStringLiteral("FROM_DATE"), Variant(*from)});
    }
    // The delete always runs. The update that un-caches closed rows runs only when an employee or
    // grade narrows it, so a call with neither leaves the CACHED flag of every closed row as it
    // is.
    QStringList commands{QStringLiteral("delete from JOV_CLOSED_YEAR where ") + kNotClosed + where};
    if (of.empHid || of.grade)
        commands << QStringLiteral("update JOV_CLOSED_YEAR set CACHED=NULL where CLOSED='T'") +
                        where;
    // The delete runs before the update, each through its own temporary dataset as an executed
    // command, and both use the same parameters.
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
    // Only the date part counts, so rows starting on FromDate at any hour are included; the result
    // is true whatever was touched.
    invalidate(*this, {.empHid = EMP_HID, .grade = std::nullopt}, FromDate.datePart());
    Globals->DebugLog({this},
                      QStringLiteral(" Delete_Closed_Year for employee ID: ") +
                          QString::number(EMP_HID) + QStringLiteral(" from date : ") +
                          DelphiFormat::FormatDateTime(Globals->FormatDateString, FromDate),
                      QString());
    return true;
}

void TDM::Delete_Closed_Year(int EMP_HID) {
    // No date limit: every unclosed row of the employee goes, and all of the employee's closed
    // rows are un-cached.
    invalidate(*this, {.empHid = EMP_HID, .grade = std::nullopt}, std::nullopt);
    Globals->DebugLog(
        {this}, QStringLiteral(" Delete_Closed_Year for employee ID: ") + QString::number(EMP_HID),
        QString());
}

bool TDM::Delete_Closed_Year() {
    // Deletes the unclosed rows of every employee, while closed rows keep their CACHED flag.
    invalidate(*this, {}, std::nullopt);
    Globals->DebugLog({this}, QStringLiteral(" Delete_Closed_Year "), QString());
    return true;
}

void TDM::Delete_Closed_Year_Of_Grade(int GRADE_CODE) {
    // Covers employees on the grade or on its parent grade.
    invalidate(*this, {.empHid = std::nullopt, .grade = GRADE_CODE}, std::nullopt);
    Globals->DebugLog(
        {this}, QStringLiteral(" Delete_Closed_Year for grade: ") + QString::number(GRADE_CODE),
        QString());
}
