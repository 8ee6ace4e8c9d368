#pragma once

#include "platform/data/TDateTime.h"

#include <QList>
#include <QString>
#include <functional>

// Tiles a period with an employee's individual entitlements and, where none covers a stretch,
// with the versions of the employee's grade valid then. Works on whole days; each day of the
// period is covered at most once, whatever order the rows come in.
class TEntitlementTimeline {
public:
    struct Span {
        TDateTime Start;
        TDateTime End;
    };
    // A grade version; an empty End is open. Key is the caller's, handed back on its rows.
    struct Version {
        TDateTime Start;
        TDateTime End;
        bool Current = false;
        int Key = 0;
    };
    // One stretch of the timeline: from the individual entitlement at index Individual of the
    // list given to Build, or (Individual -1) from the grade version VersionKey.
    struct Row {
        int Individual = -1;
        int VersionKey = -1;
        TDateTime Start;
        TDateTime End;

        bool FromGrade() const { return Individual < 0; }
        friend bool operator==(const Row&, const Row&) = default;
    };
    // The grade's versions valid at some day of From..To, in any order.
    using TVersionsOf = std::function<QList<Version>(TDateTime From, TDateTime To)>;
    // An individual entitlement overlapping what earlier ones cover: its start as cut.
    using TOverlapSeen = std::function<void(int Individual, TDateTime Start)>;

    TEntitlementTimeline(TVersionsOf versionsOf, TOverlapSeen overlapSeen);

    // The rows covering From..To in time order. The grade is asked only for the stretches no
    // individual entitlement covers; raises the user message 100030 when it has no version
    // there.
    QList<Row> Build(TDateTime From, TDateTime To, const QList<Span>& Individuals) const;

    // "2005 (1 - 12) derived from Staff" for a grade row over 2005.
    static QString DerivedDescription(TDateTime Start, TDateTime End, const QString& Version);
    // Whole days from Start to End, both counted.
    static int Days(TDateTime Start, TDateTime End);

private:
    void fillFromGrade(TDateTime From, TDateTime To, QList<Row>& rows) const;

    TVersionsOf m_versionsOf;
    TOverlapSeen m_overlapSeen;
};
