#include "TppBandWalker.h"

#include "TppDBPipeline.h"
#include "TppGroup.h"
#include "TppReport.h"
#include "TppText.h"

#include <QStringList>

TppBandWalker::TppBandWalker(TppReport& report, Emitter emitter)
    : m_report(report), m_emit(std::move(emitter)) {}

void TppBandWalker::OpenGroups(int from) {
    const QList<TppGroup*>& groups = m_report.Groups();
    for (int i = from; i < groups.size(); ++i) {
        TppGroup* g = groups[i];
        for (TppComponent* c : m_report.AllComponents()) {
            if (auto* v = dynamic_cast<TppVariable*>(c); v && v->ResetGroup == g)
                v->Reset();
            else if (auto* calc = dynamic_cast<TppDBCalc*>(c); calc && calc->ResetGroup == g)
                calc->Reset();
        }
        if (g->BeforeGroupBreak)
            g->BeforeGroupBreak(*g);
        if (g->KeepTogether && m_emit.beginKeepTogether)
            m_emit.beginKeepTogether();
        TppBandImage header = g->HeaderBand()->Generate();
        header.NewPageBefore = g->NewPage;
        m_emit.image(std::move(header));
    }
}

void TppBandWalker::CloseGroups(int downTo) {
    const QList<TppGroup*>& groups = m_report.Groups();
    for (int i = int(groups.size()) - 1; i >= downTo; --i) {
        m_emit.image(groups[i]->FooterBand()->Generate());
        if (groups[i]->KeepTogether && m_emit.endKeepTogether)
            m_emit.endKeepTogether();
    }
}

void TppBandWalker::TraverseRecord() {
    for (TppComponent* c : m_report.AllComponents()) {
        if (auto* calc = dynamic_cast<TppDBCalc*>(c))
            calc->Traverse();
        else if (auto* v = dynamic_cast<TppVariable*>(c))
            v->Calc();
    }
    m_emit.image(m_report.DetailBand()->Generate());
}

bool TppBandWalker::Walk() {
    for (TppComponent* c : m_report.AllComponents()) {
        if (auto* v = dynamic_cast<TppVariable*>(c))
            v->Reset();
        else if (auto* calc = dynamic_cast<TppDBCalc*>(c))
            calc->Reset();
    }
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
            if (m_emit.cancelled && m_emit.cancelled())
                return false;
            TraverseRecord();
            pipeline->Next();
            if (pipeline->Eof())
                break;
            const QStringList next = breakValues();
            int changed = 0;
            while (changed < groups.size() && next[changed] == current[changed])
                ++changed;
            if (changed < groups.size()) {
                // Footers print with the data of the group's last record.
                pipeline->Prior();
                CloseGroups(changed);
                pipeline->Next();
                current = breakValues();
                OpenGroups(changed);
            }
        }
        CloseGroups(0);
    }
    m_emit.image(m_report.SummaryBand()->Generate());
    return true;
}
