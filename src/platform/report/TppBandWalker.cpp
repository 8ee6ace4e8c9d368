/*
 * Walks the report's records once and emits band images in printing order: title, group headers,
 * details, group footers, summary. The constructor collects the variables and running totals once.
 * Walk resets them all, then for each record updates them and emits the detail. After each step it
 * compares the groups' break values level by level. A change closes the groups from the innermost
 * down to the changed level, with the pipeline stepped back so footers see the group's last
 * record, then opens them again from that level. Without a pipeline one detail is printed. With an
 * empty pipeline only title and summary are printed.
 */
#include "platform/report/TppBandWalker.h"

#include "platform/report/TppDBPipeline.h"
#include "platform/report/TppGroup.h"
#include "platform/report/TppReport.h"
#include "platform/report/TppText.h"

#include <QStringList>

TppBandWalker::TppBandWalker(TppReport& report, Emitter emitter)
    : m_report(report), m_emit(std::move(emitter)) {
    // Kept in the order AllComponents gives, so counters are updated in that order on each record.
    for (TppComponent* c : m_report.AllComponents()) {
        if (auto* v = dynamic_cast<TppVariable*>(c))
            m_counters.append({v, nullptr});
        else if (auto* calc = dynamic_cast<TppDBCalc*>(c))
            m_counters.append({nullptr, calc});
    }
}

// With null every counter is reset. Otherwise only those whose ResetGroup is that group are reset.
void TppBandWalker::ResetCounters(const TppGroup* group) {
    for (const Counter& c : m_counters) {
        if (c.variable && (!group || c.variable->ResetGroup == group))
            c.variable->Reset();
        else if (c.calc && (!group || c.calc->ResetGroup == group))
            c.calc->Reset();
    }
}

// Counters are reset before BeforeGroupBreak and the header, so the header and the group start
// from zero. Keep-together begins before the header, so the header stays with its group.
void TppBandWalker::OpenGroups(int from) {
    const QList<TppGroup*>& groups = m_report.Groups();
    for (int i = from; i < groups.size(); ++i) {
        TppGroup* g = groups[i];
        ResetCounters(g);
        if (g->BeforeGroupBreak)
            g->BeforeGroupBreak(*g);
        if (g->KeepTogether && m_emit.beginKeepTogether)
            m_emit.beginKeepTogether();
        TppBandImage header = g->HeaderBand()->Generate();
        header.NewPageBefore = g->NewPage;
        m_emit.image(std::move(header));
    }
}

// Footers go out innermost first, each group's keep-together ending after its own footer.
void TppBandWalker::CloseGroups(int downTo) {
    const QList<TppGroup*>& groups = m_report.Groups();
    for (int i = int(groups.size()) - 1; i >= downTo; --i) {
        m_emit.image(groups[i]->FooterBand()->Generate());
        if (groups[i]->KeepTogether && m_emit.endKeepTogether)
            m_emit.endKeepTogether();
    }
}

// Counters are updated before the detail is generated, so the detail shows totals that include its
// own record.
void TppBandWalker::TraverseRecord() {
    for (const Counter& c : m_counters) {
        if (c.calc)
            c.calc->Traverse();
        else
            c.variable->Calc();
    }
    m_emit.image(m_report.DetailBand()->Generate());
}

bool TppBandWalker::Walk() {
    ResetCounters(nullptr);
    m_emit.image(m_report.TitleBand()->Generate());
    TppDBPipeline* pipeline = m_report.DataPipeline;
    if (!pipeline) {
        TraverseRecord();
    } else if (!pipeline->IsEmpty()) {
        const QList<TppGroup*>& groups = m_report.Groups();
        auto breakValues = [&] {
            QStringList values;
            for (TppGroup* g : groups)
                values.append(g->BreakValue());
            return values;
        };
        pipeline->First();
        QStringList current = breakValues();
        OpenGroups(0);
        for (;;) {
            // Asked before each record, so a cancelled walk emits neither the remaining footers
            // nor the summary.
            if (m_emit.cancelled && m_emit.cancelled())
                return false;
            TraverseRecord();
            pipeline->Next();
            if (pipeline->Eof())
                break;
            const QStringList next = breakValues();
            int changed = 0;
            // changed is the first level whose value differs. A change at an outer level also
            // closes and reopens every inner one. Example: [FR, Paris] then [FR, Lyon] gives
            // changed = 1, so only the city group's footer and header print.
            while (changed < groups.size() && next[changed] == current[changed])
                ++changed;
            if (changed < groups.size()) {
                // Footers print with the data of the group's last record.
                pipeline->Prior();
                CloseGroups(changed);
                pipeline->Next();
                // Read again after stepping forward, so current holds the new record's values.
                current = breakValues();
                OpenGroups(changed);
            }
        }
        CloseGroups(0);
    }
    m_emit.image(m_report.SummaryBand()->Generate());
    return true;
}
