/*
 * Keeps three counters under one mutex: connections per client address, connections not yet
 * greeted, and greeted sessions. A connection goes through admit, then at most one successful
 * greet, then release, which must be told whether greet succeeded so that it takes back the right
 * counter.
 */
#include "server/ConnectionAdmission.h"

#include "server/ServerSettings.h"

ConnectionAdmission::ConnectionAdmission(const ServerSettings& settings)
    : m_maxSessions(settings.MaxSessions), m_maxUngreeted(settings.MaxUngreetedConnections),
      m_maxPerAddress(settings.MaxConnectionsPerAddress) {}

ConnectionAdmission::~ConnectionAdmission() {
    const std::lock_guard lock(m_mutex); // after the last session's release
}

QString ConnectionAdmission::admit(const QString& address) {
    const std::lock_guard lock(m_mutex);
    // value() gives 0 for an address not counted yet, without adding it to the hash.
    if (m_perAddress.value(address) >= m_maxPerAddress)
        return QStringLiteral("%1 connections from this address are open").arg(m_maxPerAddress);
    if (m_ungreeted >= m_maxUngreeted)
        return QStringLiteral("%1 connections are waiting for their greeting").arg(m_maxUngreeted);
    ++m_perAddress[address];
    ++m_ungreeted;
    return {};
}

bool ConnectionAdmission::greet() {
    const std::lock_guard lock(m_mutex);
    // A refused greet changes nothing: the connection stays counted as ungreeted until it is
    // released with greeted false.
    if (m_sessions >= m_maxSessions)
        return false;
    --m_ungreeted;
    ++m_sessions;
    return true;
}

void ConnectionAdmission::release(const QString& address, bool greeted) {
    const std::lock_guard lock(m_mutex);
    --(greeted ? m_sessions : m_ungreeted);
    const auto it = m_perAddress.find(address);
    // An address whose count drops to 0 is removed, so the hash holds only addresses with open
    // connections.
    if (it != m_perAddress.end() && --*it <= 0)
        m_perAddress.erase(it);
}

int ConnectionAdmission::sessions() const {
    const std::lock_guard lock(m_mutex);
    return m_sessions;
}
