/*
 * Keeps one write per control and drops entries whose QPointer has gone null on every set, remove
 * and writeAll. m_writing makes a writeAll reached from inside a write answer true at once.
 */
#include "platform/data/TPendingWrites.h"

#include <QScopedValueRollback>
#include <algorithm>

void TPendingWrites::set(QObject* control, TWrite write) {
    remove(control);
    m_entries.push_back({control, std::move(write)});
}

void TPendingWrites::remove(QObject* control) {
    std::erase_if(m_entries,
                  [control](const TEntry& e) { return !e.control || e.control == control; });
}

bool TPendingWrites::writeAll() {
    if (m_writing)
        return true;
    const QScopedValueRollback writing(m_writing, true);
    std::erase_if(m_entries, [](const TEntry& e) { return !e.control; });
    // A write may register or remove controls: the list asked is the one of now.
    const std::vector<TEntry> asked = m_entries;
    // all_of stops at the first refusal, leaving later controls unasked.
    return std::all_of(asked.begin(), asked.end(),
                       [](const TEntry& e) { return !e.control || e.write(); });
}
