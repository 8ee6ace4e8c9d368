/*
 * Keeps one session's providers in a map keyed by handle and evicts by least recent use. Each add
 * and each counted get stamps its entry with the next value of a rising clock, and both eviction
 * and closeOldestHeld pick the smallest stamp. A handle joins the label, a random per-pool tag and
 * a per-pool serial.
 */
#include "platform/appserver/ProviderPool.h"

#include "platform/data/EProviderNotFound.h"

#include <QRandomGenerator>

// A capacity below 1 is raised to 1, so add always has room for the new provider. The tag is a
// random 64-bit number written in base 36.
ProviderPool::ProviderPool(int capacity)
    : m_capacity(std::max(1, capacity)),
      m_poolTag(QString::number(QRandomGenerator::system()->generate64(), 36)) {}

QString ProviderPool::add(const QString& label, std::unique_ptr<Provider> provider) {
    // Evicts by a linear scan for the smallest lastUse; with entries stamped 3 and 5 in a full
    // pool of two, the one stamped 3 goes.
    while (int(m_entries.size()) >= m_capacity) {
        auto oldest = m_entries.begin();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
            if (it->second.lastUse < oldest->second.lastUse)
                oldest = it;
        m_entries.erase(oldest);
    }
    // The serial only rises, so a label "Orders" added twice gets two handles, ending ".1" and
    // ".2".
    const QString handle = label + u'#' + m_poolTag + u'.' + QString::number(++m_serial);
    m_entries.emplace(handle, Entry{std::move(provider), ++m_clock});
    return handle;
}

Provider& ProviderPool::get(const QString& handle) {
    const auto it = m_entries.find(handle);
    if (it == m_entries.end())
        throw EProviderNotFound(QStringLiteral("Provider \"%1\" not found").arg(handle));
    // A closed provider is erased at its first access, so the reason is thrown once; later calls
    // with that handle get the not-found message.
    if (const QString closed = it->second.provider->closedReason(); !closed.isEmpty()) {
        m_entries.erase(it);
        throw EProviderNotFound(closed);
    }
    it->second.lastUse = ++m_clock;
    return *it->second.provider;
}

bool ProviderPool::closeOldestHeld(const QString& reason) {
    Entry* oldest = nullptr;
    for (auto& [handle, entry] : m_entries)
        if (entry.provider->heldBytes() > 0 && (!oldest || entry.lastUse < oldest->lastUse))
            oldest = &entry;
    if (!oldest)
        return false;
    oldest->provider->closeResult(reason);
    return true;
}

bool ProviderPool::release(const QString& handle) {
    return m_entries.erase(handle) > 0;
}
