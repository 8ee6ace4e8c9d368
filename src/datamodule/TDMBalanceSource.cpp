/*
 * Answers the balance questions for one employee from the database. Cache rows and absences within
 * the span are read once, either when first needed or together with the entitlement reads in
 * ReadAhead, and are then filtered in memory by the same conditions the SQL applies. Periods
 * outside the span are read directly each time. Lengths come from the data module's duration
 * functions, using the employee's location, which is read once. Entitlements come from the first
 * row of the module's entitlement summary, which is released on every path.
 */
#include "datamodule/TDMBalanceSource.h"

#include "datamodule/JOV_DataModule_Unit.h"
#include "framework/server/TemporaryDataSet.h"
#include "platform/data/TField.h"
#include "schema/JOV_LINKTO_TR.h"
#include "schema/JOV_TRANSCOD.h"

#include <QScopeGuard>
#include <algorithm>

namespace {

// Same bounds as the in-memory filter of CacheRowWithin, so a span read and a period read pick the
// same rows; START_DATE order makes the first match the earliest.
const QString kCacheRowsWithin =
    QStringLiteral("select * from JOV_CLOSED_YEAR where EMP_HID=:EMP_HID AND "
                   "START_DATE>=:START_DATE AND END_DATE<=:END_DATE order by START_DATE");

// AFTER_END is the day after the last day, so an absence starting at any time on that day counts;
// the inner joins leave out an absence whose code or print link has no row.
const QString kAbsences = QStringLiteral(
    "select T.EMP_HID, T.TRANS_HID, T.START_DATE, T.END_DATE, T.DURATION, T.HOURS, T.TAKEN, "
    "T.PRD_CODE, C.DEDUCTABLE, C.WORKDAYS, L.LINKTO from JOV_TRANSACT T inner join JOV_TRANSCOD C "
    "on C.TRANS_CODE = T.TRANS_CODE inner join JOV_LINKTO_TR L on L.LINKTO_CODE = "
    "C.LINKTO_PRINT_CODE where T.EMP_HID = :EMP_HID and T.START_DATE < :AFTER_END and "
    "T.END_DATE >= :FROM_DATE order by T.START_DATE");

// A missing column or a null value is 0.
double valueIn(const TField* field) {
    return field && !field->IsNull() ? field->AsFloat() : 0.0;
}

// A missing column or a null value gives an empty date, which TCacheDecision takes for a row that
// never expires.
TDateTime dateIn(const TField* field) {
    return field && !field->IsNull() ? field->AsDateTime() : TDateTime();
}

double valueOf(const TClientDataSet& dataSet, const QString& name) {
    return valueIn(dataSet.FindField(name));
}

TDateTime dateOf(const TClientDataSet& dataSet, const QString& name) {
    return dateIn(dataSet.FindField(name));
}

// Looked up with FieldByName, not FindField: the column is expected to be there.
QString textOf(const TClientDataSet& dataSet, const char* name) {
    return dataSet.FieldByName(QLatin1String(name))->AsString();
}

TBalanceSource::CacheRow cacheRowOf(const TClientDataSet& row) {
    TBalanceSource::CacheRow cache;
    // Only "T" sets a flag; a null or any other value leaves it false.
    cache.cached = textOf(row, "CACHED") == QLatin1String("T");
    cache.closed = textOf(row, "CLOSED") == QLatin1String("T");
    cache.created = dateOf(row, QStringLiteral("CREATED"));
    cache.expire = dateOf(row, QStringLiteral("EXPIRE_DATE"));
    TAbsenceSummaryRecord& v = cache.values;
    // Same columns as the closed-year store writes; a column missing from the row reads as 0.
    const std::pair<const char*, double*> quantities[] = {
        {"MCARRYFWD", &v.MCARRYFWD},
        {"MCARRYFWD_HRS", &v.MCARRYFWD_HRS},
        {"CARRYFWD", &v.CARRYFWD},
        {"CFHRS", &v.CFHRS},
        {"ANNUAL", &v.ANNUAL},
        {"ANNUALHRS", &v.ANNUALHRS},
        {"PLANNED", &v.PLANNED},
        {"PLANNED_HRS", &v.PLANNED_HRS},
        {"SERV_DAYS", &v.SERV_DAYS},
        {"SERV_HOURS", &v.SERV_HOURS},
        {"OTHERPOS", &v.OTHERPOS},
        {"OTHERPOS_HRS", &v.OTHERPOS_HRS},
        {"OTHERNEG", &v.OTHERNEG},
        {"OTHERNEG_HRS", &v.OTHERNEG_HRS},
        {"UNSICK", &v.UNSICK},
        {"UNSICKHRS", &v.UNSICKHRS},
        {"UNSICK_TAKEN", &v.UNSICK_TAKEN},
        {"UNSICKHRS_TAKEN", &v.UNSICKHRS_TAKEN},
        {"CERTSICK", &v.CERTSICK},
        {"CERTSICKHRS", &v.CERTSICKHRS},
        {"EXAM_STUDY", &v.EXAM_STUDY},
        {"EXAM_STUDY_HRS", &v.EXAM_STUDY_HRS},
        {"OTHER_PLANABLE", &v.OTHER_PLANABLE},
        {"OTHER_PLANABLE_HRS", &v.OTHER_PLANABLE_HRS},
    };
    for (const auto& [name, field] : quantities)
        *field = valueOf(row, QLatin1String(name));
    return cache;
}

} // namespace

std::optional<TBalanceSource::CacheRow> TDMBalanceSource::CacheRowWithin(TDateTime periodStart,
                                                                         TDateTime periodEnd) {
    // With a span of 2020 to 2024, a period in 2023 is served from the span's rows, read at most
    // once; a period in 2025 goes to the server each time and is not kept.
    const bool inSpan = periodStart >= m_spanStart && periodEnd <= m_spanEnd;
    if (inSpan && !m_cacheRows)
        m_cacheRows = CacheRowsWithin(m_spanStart, m_spanEnd);
    const QList<StoredCacheRow> rows =
        inSpan ? *m_cacheRows : CacheRowsWithin(periodStart, periodEnd);
    // The rows are in START_DATE order, so the first one inside the period is the one the server
    // would give first.
    for (const StoredCacheRow& stored : rows)
        if (stored.start >= periodStart && stored.end <= periodEnd)
            return stored.row;
    return std::nullopt;
}

void TDMBalanceSource::ReadAhead() {
    // If either list is already read, by an earlier read-ahead, a lazy read or CacheRowsRead, the
    // whole read-ahead is skipped; the other list is then read when first asked for.
    if (m_cacheRows || m_absences)
        return;
    TemporaryDataSet cacheRows(m_dm.ConnectionModule(), QStringLiteral("cDS_Closed_Year_Detail"));
    TemporaryDataSet absences(m_dm.ConnectionModule(),
                              QStringLiteral("cDS_TRANSACT_Calculate_ABS"));
    QList<TProviderLoader::TRead> reads = {
        {cacheRows.get(), CacheRowsRequest(m_spanStart, m_spanEnd)},
        {absences.get(), AbsencesRequest(m_spanStart, m_spanEnd)}};
    reads.append(m_entitlements.ReadsAhead(m_empHid, m_gradeCode));
    // One round trip for the cache rows, the absences and the entitlement reads that
    // m_entitlements supplies.
    m_dm.LoadTogether(reads, QStringLiteral(" Get_Closed_Year_Detail "));
    // The rows are copied into the lists while the temporary data sets still hold them.
    m_cacheRows = CacheRowsIn(*cacheRows.get());
    m_absences = AbsencesIn(*absences.get());
}

TProviderLoader::TRequest TDMBalanceSource::CacheRowsRequest(TDateTime start, TDateTime end) const {
    return {.requestName = m_dm.Suffixed(QStringLiteral("cDS_Closed_Year_Detail")),
            .sql = kCacheRowsWithin,
            .params = {{QStringLiteral("EMP_HID"), Variant(m_empHid)},
                       {QStringLiteral("START_DATE"), Variant(start)},
                       {QStringLiteral("END_DATE"), Variant(end)}},
            .once = true};
}

QList<TDMBalanceSource::StoredCacheRow> TDMBalanceSource::CacheRowsWithin(TDateTime start,
                                                                          TDateTime end) {
    // A direct read for any range: once for the span, or each time for a period outside it.
    TemporaryDataSet rows(m_dm.ConnectionModule(), QStringLiteral("cDS_Closed_Year_Detail"));
    m_dm.Load(*rows.get(), CacheRowsRequest(start, end),
              QStringLiteral(" Get_Closed_Year_Detail "));
    return CacheRowsIn(*rows.get());
}

QList<TDMBalanceSource::StoredCacheRow> TDMBalanceSource::CacheRowsIn(TClientDataSet& r) {
    QList<StoredCacheRow> found;
    for (r.First(); !r.Eof(); r.Next())
        found.append({dateOf(r, QStringLiteral("START_DATE")),
                      dateOf(r, QStringLiteral("END_DATE")), cacheRowOf(r)});
    return found;
}

bool TDMBalanceSource::AbsenceEndsBetween(TDateTime from, TDateTime to) {
    // Not served from the span's absences: each call goes to the data module.
    return m_dm.Is_Transaction_Between(m_empHid, from, to);
}

QList<TBalanceSource::Absence> TDMBalanceSource::AbsencesTouching(TDateTime from, TDateTime to) {
    // Compared by day, so a time of day on either bound never pushes a request out of the span;
    // outside it the result is read directly and not kept.
    if (from.datePart() < m_spanStart.datePart() || to.datePart() > m_spanEnd.datePart())
        return ReadAbsences(from, to);
    if (!m_absences)
        m_absences = ReadAbsences(m_spanStart, m_spanEnd);
    // The server's condition: starts before the day after `to`, ends on `from` or later.
    QList<Absence> touching;
    for (const Absence& absence : std::as_const(*m_absences))
        if (absence.start < to.datePart() + 1 && absence.end >= from.datePart())
            touching.append(absence);
    return touching;
}

TProviderLoader::TRequest TDMBalanceSource::AbsencesRequest(TDateTime from, TDateTime to) const {
    return {.requestName = m_dm.Suffixed(QStringLiteral("cDS_TRANSACT_Calculate_ABS")),
            .sql = kAbsences,
            .params = {{QStringLiteral("EMP_HID"), Variant(m_empHid)},
                       {QStringLiteral("AFTER_END"), Variant(to.datePart() + 1)},
                       {QStringLiteral("FROM_DATE"), Variant(from.datePart())}},
            .once = true};
}

QList<TBalanceSource::Absence> TDMBalanceSource::ReadAbsences(TDateTime from, TDateTime to) {
    TemporaryDataSet rows(m_dm.ConnectionModule(), QStringLiteral("cDS_TRANSACT_Calculate_ABS"));
    m_dm.Load(*rows.get(), AbsencesRequest(from, to), QString());
    return AbsencesIn(*rows.get());
}

QList<TBalanceSource::Absence> TDMBalanceSource::AbsencesIn(TClientDataSet& r) {
    // The columns are looked up once: a span holds many absences.
    const auto column = [&r](const char* name) { return r.FindField(QLatin1String(name)); };
    const TField* start = column("START_DATE");
    const TField* end = column("END_DATE");
    const TField* days = column("DURATION");
    const TField* minutes = column("HOURS");
    // These four columns are taken from the query's select list with FieldByName; the others come
    // from FindField and read as 0 or an empty date when missing.
    const TField* taken = r.FieldByName(QStringLiteral("TAKEN"));
    const TField* deductable = r.FieldByName(JOV_TRANSCOD::DEDUCTABLE);
    const TField* linkTo = r.FieldByName(JOV_LINKTO_TR::LINKTO);
    const TField* workDays = r.FieldByName(JOV_TRANSCOD::WORKDAYS);
    const TField* periodCode = column("PRD_CODE");
    QList<Absence> absences;
    for (r.First(); !r.Eof(); r.Next())
        absences.append({.start = dateIn(start),
                         .end = dateIn(end),
                         .days = valueIn(days),
                         .minutes = valueIn(minutes),
                         .taken = taken->AsString(),
                         .deductable = deductable->AsString(),
                         .linkTo = linkTo->AsString(),
                         .workDays = workDays->AsString() == QLatin1String("T"),
                         .periodCode = int(valueIn(periodCode))});
    return absences;
}

// A negative length (holidays over a short stretch) counts as none.
TBalanceSource::Length TDMBalanceSource::LengthOf(const Absence& absence, TDateTime from,
                                                  TDateTime to) {
    // Without a part-day period the ratio is 0, and the module is not asked for one.
    const double ratio = absence.periodCode > 0 ? m_dm.Get_Period_Ratio(absence.periodCode) : 0.0;
    const double days = m_dm.Get_Duration_Days(m_empHid, m_gradeCode, Location(), from, to,
                                               absence.workDays, ratio);
    const int minutes =
        m_dm.Get_Duration_Hours(m_empHid, m_gradeCode, Location(), from, to, absence.workDays);
    // Days and minutes are each clamped at 0; the minutes arrive as an int and are widened to
    // double.
    return {std::max(days, 0.0), double(std::max(minutes, 0))};
}

std::optional<TBalanceSource::Entitlement> TDMBalanceSource::EntitlementOf(TDateTime effectiveStart,
                                                                           TDateTime effectiveEnd,
                                                                           TDateTime periodStart,
                                                                           TDateTime periodEnd) {
    TClientDataSet* summary =
        m_dm.Get_Entitlement_Detail_Summary(m_empHid, m_gradeCode, m_empStart, effectiveStart,
                                            effectiveEnd, periodStart, periodEnd, m_entitlements);
    // Releases the summary data set on every return, the empty case included, and when a read
    // below throws.
    const auto release = qScopeGuard([&] { m_dm.Destroy_Dataset(summary); });
    if (!summary || !summary->Active() || summary->IsEmpty())
        return std::nullopt;
    // Only the first summary row is used.
    summary->First();
    const auto value = [summary](const char* name) {
        return valueOf(*summary, QLatin1String(name));
    };
    return Entitlement{.annual = value("ANNUAL"),
                       .annualHours = value("ANNUALHRS"),
                       .serviceDays = value("SERV_DAYS"),
                       .serviceHours = value("SERV_HOURS"),
                       .unsick = value("UNSICK"),
                       .unsickHours = value("UNSICKHRS"),
                       .maxCarry = value("CARRYFWD"),
                       .maxCarryHours = value("CFHRS"),
                       .expire = dateOf(*summary, QStringLiteral("EXPIRE_DATE"))};
}

int TDMBalanceSource::Location() {
    // Read once per source with a one-row request; a missing or null LOC_CODE gives location 0,
    // which is kept like any other value.
    if (!m_location) {
        TemporaryDataSet employee(m_dm.ConnectionModule(), QStringLiteral("pomcDS"));
        m_dm.Load(
            *employee.get(),
            {.requestName = m_dm.Suffixed(QStringLiteral("pomcDS")),
             .sql = QStringLiteral("select LOC_CODE from JOV_EMPLOYEE where EMP_HID=:EMP_HID"),
             .params = {{QStringLiteral("EMP_HID"), Variant(m_empHid)}},
             .packetRecords = 1,
             .once = true},
            QString());
        m_location = int(valueOf(*employee.get(), QStringLiteral("LOC_CODE")));
    }
    return *m_location;
}
