#pragma once

#include "datamodule/TBalanceSource.h"
#include "datamodule/TEntitlementReads.h"

#include <optional>

class TDM;

// An employee's balance data read through the central data module, for the periods within one
// span of days: each kind of row is read once for the whole span and handed out to its periods
// by the conditions the server applies to a period. What lies outside the span is asked for
// directly.
class TDMBalanceSource : public TBalanceSource {
public:
    TDMBalanceSource(TDM& dm, int empHid, int gradeCode, TDateTime empStart, TDateTime spanStart,
                     TDateTime spanEnd)
        : m_dm(dm), m_empHid(empHid), m_gradeCode(gradeCode), m_empStart(empStart),
          m_spanStart(spanStart), m_spanEnd(spanEnd), m_entitlements(dm, spanStart, spanEnd) {}

    std::optional<CacheRow> CacheRowWithin(TDateTime periodStart, TDateTime periodEnd) override;
    bool AbsenceEndsBetween(TDateTime from, TDateTime to) override;
    QList<Absence> AbsencesTouching(TDateTime from, TDateTime to) override;
    Length LengthOf(const Absence& absence, TDateTime from, TDateTime to) override;
    std::optional<Entitlement> EntitlementOf(TDateTime effectiveStart, TDateTime effectiveEnd,
                                             TDateTime periodStart, TDateTime periodEnd) override;

    // Reads the span's rows of every kind now, in one call to the server, for a caller that
    // works out each period of the span and so needs them all.
    void ReadAhead();
    // The read of the span's cache rows, for a caller that reads it together with its own and
    // hands the rows over with CacheRowsRead.
    TProviderLoader::TRequest SpanCacheRowsRequest() const {
        return CacheRowsRequest(m_spanStart, m_spanEnd);
    }
    void CacheRowsRead(TClientDataSet& rows) { m_cacheRows = CacheRowsIn(rows); }

private:
    struct StoredCacheRow {
        TDateTime start;
        TDateTime end;
        CacheRow row;
    };
    QList<StoredCacheRow> CacheRowsWithin(TDateTime start, TDateTime end);
    TProviderLoader::TRequest CacheRowsRequest(TDateTime start, TDateTime end) const;
    static QList<StoredCacheRow> CacheRowsIn(TClientDataSet& r);
    QList<Absence> ReadAbsences(TDateTime from, TDateTime to);
    TProviderLoader::TRequest AbsencesRequest(TDateTime from, TDateTime to) const;
    static QList<Absence> AbsencesIn(TClientDataSet& r);
    int Location();

    TDM& m_dm;
    int m_empHid;
    int m_gradeCode;
    TDateTime m_empStart;
    TDateTime m_spanStart;
    TDateTime m_spanEnd;
    TEntitlementReadAhead m_entitlements;
    std::optional<QList<StoredCacheRow>> m_cacheRows;
    std::optional<QList<Absence>> m_absences;
    std::optional<int> m_location;
};
