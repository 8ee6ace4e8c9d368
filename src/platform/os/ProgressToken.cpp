#include "platform/os/ProgressToken.h"

#include <algorithm>

void ProgressToken::Start(const QString& Unit, int Total, const QString& What) {
    m_unit = Unit;
    m_what = What;
    m_done = 0;
    m_total = std::max(Total, 0);
    Tell();
}

void ProgressToken::Step(int Done, int Total) {
    m_done = std::max(Done, 0);
    // A list still being fetched grows while it is walked.
    m_total = std::max(Total, m_done);
    TellWhenDue();
}

void ProgressToken::Say(const QString& What) {
    m_what = What;
    TellWhenDue();
}

void ProgressToken::Finish() {
    m_done = m_total;
    Tell();
}

QString ProgressToken::Count() const {
    return QStringLiteral("%1 of %2 %3").arg(m_done).arg(m_total).arg(m_unit);
}

void ProgressToken::TellWhenDue() {
    if (!m_sinceTold.isValid() || m_sinceTold.elapsed() >= kTellEveryMs)
        Tell();
}

void ProgressToken::Tell() {
    m_sinceTold.start();
    // The watcher may stop watching while it is told.
    if (const Watcher watcher = m_watcher)
        watcher(*this);
}
