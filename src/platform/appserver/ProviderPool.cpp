#include "ProviderPool.h"

#include "EProviderNotFound.h"

#include <QRandomGenerator>

ProviderPool::ProviderPool(int capacity)
    : m_capacity(std::max(1, capacity)),
      m_poolTag(QString::number(QRandomGenerator::system()->generate64(), 36)) {}

QString ProviderPool::add(const QString& label, std::unique_ptr<Provider> provider) {
    while (int(m_entries.size()) >= m_capacity) {
        auto oldest = m_entries.begin();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
            if (it->second.lastUse < oldest->second.lastUse)
                oldest = it;
        m_entries.erase(oldest);
    }
    const QString handle = label + u'#' + m_poolTag + u'.' + QString::number(++m_serial);
    m_entries.emplace(handle, Entry{std::move(provider), ++m_clock});
    return handle;
}

Provider& ProviderPool::get(const QString& handle) {
    const auto it = m_entries.find(handle);
    if (it == m_entries.end())
        throw EProviderNotFound(QStringLiteral("Provider \"%1\" not found").arg(handle));
    it->second.lastUse = ++m_clock;
    return *it->second.provider;
}

bool ProviderPool::release(const QString& handle) {
    return m_entries.erase(handle) > 0;
}
