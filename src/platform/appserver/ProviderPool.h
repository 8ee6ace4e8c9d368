#pragma once

#include "platform/appserver/Provider.h"

#include <QString>
#include <map>
#include <memory>

// The providers of one session under their handles. The client names a provider once per request
// and rarely releases it, so the pool holds at most `capacity` of them: a new one beyond that
// replaces the one used longest ago. A provider whose result was closed goes at its next call.
class ProviderPool {
public:
    explicit ProviderPool(int capacity);

    // Returns the new provider's handle. A client keeps its handles across a new session, even one
    // of a restarted server, so no other pool gives out the same handle.
    QString add(const QString& label, std::unique_ptr<Provider> provider);
    // Throws EProviderNotFound for a handle the pool does not hold (released, replaced or never
    // given) and for a provider whose result was closed, with the reason.
    Provider& get(const QString& handle);
    // Closes the result of the provider used longest ago that holds rows read aside; false when
    // none does.
    bool closeOldestHeld(const QString& reason);
    bool release(const QString& handle);
    bool contains(const QString& handle) const { return m_entries.count(handle) > 0; }
    // The provider under the handle as it is, or null; its use is not counted.
    Provider* find(const QString& handle) const {
        const auto it = m_entries.find(handle);
        return it == m_entries.end() ? nullptr : it->second.provider.get();
    }
    void clear() { m_entries.clear(); }
    int count() const { return int(m_entries.size()); }

private:
    struct Entry {
        std::unique_ptr<Provider> provider;
        quint64 lastUse = 0;
    };

    int m_capacity;
    QString m_poolTag;
    quint64 m_clock = 0;
    quint64 m_serial = 0;
    std::map<QString, Entry> m_entries;
};
