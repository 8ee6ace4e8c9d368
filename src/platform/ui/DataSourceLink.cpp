/*
 * Keeps a widget bound to a data source and calls the rebind callback when the source is set or
 * reports bindingChanged.
 */
#include "platform/ui/DataSourceLink.h"

DataSourceLink::DataSourceLink(QObject* owner, std::function<void()> rebind)
    : m_owner(owner), m_rebind(std::move(rebind)) {}

// The connected lambda captures this, so the connection must not outlive the link.
DataSourceLink::~DataSourceLink() {
    QObject::disconnect(m_connection);
}

void DataSourceLink::setSource(TDataSource* source) {
    if (m_source == source)
        return;
    QObject::disconnect(m_connection);
    m_source = source;
    if (m_source)
        m_connection = QObject::connect(m_source, &TDataSource::bindingChanged, m_owner,
                                        [this] { m_rebind(); });
    // Runs even when the source is cleared to null, so the owner can unbind.
    m_rebind();
}
