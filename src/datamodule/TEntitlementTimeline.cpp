#include "datamodule/TEntitlementTimeline.h"

#include "platform/data/Exception.h"

#include <algorithm>
#include <numeric>

namespace {

const QString kGradeNotFound =
    QStringLiteral("100030|Get_Entitlement_Detail_Summary - Grade wasn't founded!");

// Earlier versions first. On the same start a history version comes before the current one: it
// is what a grade change leaves when the current row's new start never reached the server.
bool versionBefore(const TEntitlementTimeline::Version& a, const TEntitlementTimeline::Version& b) {
    if (a.Start != b.Start)
        return a.Start < b.Start;
    if (a.Current != b.Current)
        return b.Current;
    const bool aOpen = a.End.isEmpty();
    const bool bOpen = b.End.isEmpty();
    if (aOpen != bOpen)
        return bOpen;
    return a.End < b.End;
}

} // namespace

TEntitlementTimeline::TEntitlementTimeline(TVersionsOf versionsOf, TOverlapSeen overlapSeen)
    : m_versionsOf(std::move(versionsOf)), m_overlapSeen(std::move(overlapSeen)) {}

QList<TEntitlementTimeline::Row> TEntitlementTimeline::Build(TDateTime From, TDateTime To,
                                                             const QList<Span>& Individuals) const {
    const TDateTime to = To.datePart();
    QList<int> order(Individuals.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&Individuals](int a, int b) {
        return Individuals[a].Start.datePart() < Individuals[b].Start.datePart();
    });

    QList<Row> rows;
    TDateTime next = From.datePart(); // the first day not covered yet
    for (qsizetype i = 0; i < order.size() && next <= to; ++i) {
        const int index = order[i];
        const TDateTime start = Individuals[index].Start.datePart();
        const TDateTime end = std::min(Individuals[index].End.datePart(), to);
        if (start > next) {
            const TDateTime gapEnd = std::min(start - 1, to);
            fillFromGrade(next, gapEnd, rows);
            next = gapEnd + 1;
            if (next > to)
                break;
        }
        // Only the first row may begin before the period without overlapping anything.
        if (start < next && i > 0)
            m_overlapSeen(index, next);
        const TDateTime cut = std::max(start, next);
        if (end < cut)
            continue; // lies wholly inside what is covered
        rows.append({index, -1, cut, end});
        next = end + 1;
    }
    if (next <= to)
        fillFromGrade(next, to, rows);
    return rows;
}

void TEntitlementTimeline::fillFromGrade(TDateTime From, TDateTime To, QList<Row>& rows) const {
    QList<Version> versions = m_versionsOf(From, To);
    if (versions.isEmpty())
        throw Exception(kGradeNotFound);
    std::stable_sort(versions.begin(), versions.end(), versionBefore);
    TDateTime next = From;
    for (const Version& version : versions) {
        // A version that begins later keeps its own start: the days before it stay uncovered.
        const TDateTime start = std::max(version.Start.datePart(), next);
        const TDateTime end = version.End.isEmpty() ? To : std::min(version.End.datePart(), To);
        if (end < start)
            continue;
        rows.append({-1, version.Key, start, end});
        next = end + 1;
    }
}

QString TEntitlementTimeline::DerivedDescription(TDateTime Start, TDateTime End,
                                                 const QString& Version) {
    return QStringLiteral("%1 (%2 - %3) derived from %4")
        .arg(Start.year())
        .arg(Start.month())
        .arg(End.month())
        .arg(Version);
}

int TEntitlementTimeline::Days(TDateTime Start, TDateTime End) {
    return int(End.datePart() - Start.datePart()) + 1;
}
